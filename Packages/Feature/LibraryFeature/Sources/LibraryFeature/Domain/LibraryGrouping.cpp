/*
 * Converts a grouping to its text and back, looking only among the values in allCases when
 * reading.
 */
#include "LibraryGrouping.h"

namespace LibraryFeature {

std::string_view toString(LibraryGrouping grouping)
{
    switch (grouping) {
    case LibraryGrouping::byDate: return "byDate";
    case LibraryGrouping::byProject: return "byProject";
    }
    // Reached only by a value that is no enumerator.
    return {};
}

std::optional<LibraryGrouping> fromString(FoundationKit::EnumTag<LibraryGrouping> tag, std::string_view text)
{
    return FoundationKit::findCase(allCases(tag), text);
}

} // namespace LibraryFeature
