/*
 * Finds the title for a source by looking its identifier up in the listing, with one branch for
 * each kind of source. Displays and regions share displayName(), so a region is named after the
 * display it lies on. A source that is not listed yields no title, which differs from a listed
 * display without a name.
 */
#include "RecordingFeature/Data/Mapper/SourceTitleMapper.h"

#include "RecordingFeature/RecordingStrings.h"

#include <algorithm>

namespace RecordingFeature {

namespace {

std::optional<std::string> displayName(std::uint32_t number, const SourceListing& listing)
{
    for (const auto& card : listing.displays) {
        const auto* display = std::get_if<SourceCard::Subject::Display>(&card.subject.value);
        if (!display || display->number != number) continue;
        // A listed display without a name falls back to its own number, so number 3 gives "Display
        // 3".
        return display->name ? *display->name : "Display " + std::to_string(number);
    }
    return std::nullopt;
}

std::optional<std::string> windowTitle(std::uint32_t number, const SourceListing& listing)
{
    for (const auto& card : listing.windows) {
        const auto* window = std::get_if<SourceCard::Subject::Window>(&card.subject.value);
        // The first window with this number decides, and its title is built from both the
        // application and the window title.
        if (window && window->number == number) return RecordingStrings::window(window->app, window->title);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> SourceTitleMapper::map(const SourceID& source, const SourceListing& listing)
{
    return std::visit(
        [&](const auto& id) -> std::optional<std::string> {
            using Case = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<Case, SourceID::Display>) {
                return displayName(id.number, listing);
            } else if constexpr (std::is_same_v<Case, SourceID::Window>) {
                return windowTitle(id.number, listing);
            } else if constexpr (std::is_same_v<Case, SourceID::Region>) {
                auto name = displayName(id.display, listing);
                // Without its display a region has no title, rather than a bare "Area of".
                if (!name) return std::nullopt;
                return "Area of " + *name;
            } else {
                // Cameras are matched by identifier, so two with the same name stay distinct.
                auto camera = std::find_if(listing.cameras.begin(), listing.cameras.end(),
                                           [&](const CameraDevice& device) { return device.id == id.id; });
                if (camera == listing.cameras.end()) return std::nullopt;
                return camera->name;
            }
        },
        source.value);
}

} // namespace RecordingFeature
