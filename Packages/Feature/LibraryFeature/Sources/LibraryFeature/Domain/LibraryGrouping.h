#pragma once

#include <FoundationKit/EnumText.h>

#include <array>
#include <optional>
#include <string_view>

namespace LibraryFeature {

// How the list groups its entries. Its text form is what the library keeps in the user defaults.
enum class LibraryGrouping {
    byDate,
    byProject,
};

constexpr std::array<LibraryGrouping, 2> allCases(FoundationKit::EnumTag<LibraryGrouping>)
{
    return {LibraryGrouping::byDate, LibraryGrouping::byProject};
}

std::string_view toString(LibraryGrouping grouping);
// Exactly one of the two texts, letter case included; anything else is no grouping.
std::optional<LibraryGrouping> fromString(FoundationKit::EnumTag<LibraryGrouping>, std::string_view text);

} // namespace LibraryFeature
