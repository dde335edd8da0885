/*
 * Turns a source kind into its text through a switch, and a text into a kind by searching
 * allCases().
 */
#include "RecordingFeatureInterface/RecordingSourceKind.h"

namespace RecordingFeatureInterface {

std::string_view toString(RecordingSourceKind kind)
{
    switch (kind) {
    case RecordingSourceKind::display: return "display";
    case RecordingSourceKind::window: return "window";
    case RecordingSourceKind::region: return "region";
    case RecordingSourceKind::camera: return "camera";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "display";
}

std::optional<RecordingSourceKind> fromString(FoundationKit::EnumTag<RecordingSourceKind> tag, std::string_view text)
{
    return FoundationKit::findCase(allCases(tag), text);
}

} // namespace RecordingFeatureInterface
