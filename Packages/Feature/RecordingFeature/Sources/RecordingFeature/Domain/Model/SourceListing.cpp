/*
 * Answers whether a chosen source is still on offer by visiting its case and searching the
 * matching lists: cards for displays, windows and regions, devices for cameras. Empty lists give
 * false; isLoaded and failure are not consulted.
 */
#include "RecordingFeature/Domain/Model/SourceListing.h"

#include <algorithm>

namespace RecordingFeature {

namespace {

template <class Subject>
bool listed(const std::vector<SourceCard>& cards, std::uint32_t number)
{
    return std::any_of(cards.begin(), cards.end(), [number](const SourceCard& card) {
        // The case is tested before the number, so window 7 does not answer for display 7.
        const auto* subject = std::get_if<Subject>(&card.subject.value);
        return subject && subject->number == number;
    });
}

template <class Subject>
bool listedAnywhere(const SourceListing& listing, std::uint32_t number)
{
    return listed<Subject>(listing.displays, number) || listed<Subject>(listing.windows, number);
}

} // namespace

bool SourceListing::contains(const SourceID& source) const
{
    using Display = SourceCard::Subject::Display;
    using Window = SourceCard::Subject::Window;
    return std::visit(
        [this](const auto& id) {
            using Case = std::decay_t<decltype(id)>;
            // Chosen at compile time for each case. The final branch takes whatever is left, so it
            // needs a case with an id member.
            if constexpr (std::is_same_v<Case, SourceID::Display>) return listedAnywhere<Display>(*this, id.number);
            else if constexpr (std::is_same_v<Case, SourceID::Window>) return listedAnywhere<Window>(*this, id.number);
            else if constexpr (std::is_same_v<Case, SourceID::Region>) return listed<Display>(displays, id.display);
            else
                return std::any_of(cameras.begin(), cameras.end(),
                                   [&](const CameraDevice& camera) { return camera.id == id.id; });
        },
        source.value);
}

} // namespace RecordingFeature
