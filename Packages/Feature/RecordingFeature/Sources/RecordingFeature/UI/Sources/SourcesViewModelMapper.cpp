/*
 * Turns a source listing into the view model of the source step, keeping the order of displays,
 * windows and cameras. Displays and windows arrive as the same card type and share one visitor,
 * which differs only in the identity and title it derives; cameras go through their own public
 * conversion. The mapper holds no state.
 */
#include "RecordingFeature/UI/Sources/SourcesViewModelMapper.h"

#include "RecordingFeature/RecordingStrings.h"

#include <MappingKit/Mapping.h>

namespace RecordingFeature {

// Breaks the build here if the mapper stops meeting the Mapping concept.
static_assert(MappingKit::Mapping<SourcesViewModelMapper>);

namespace {

// Holds the card by reference, so it must not outlive the visit call it is created for.
struct ItemOf {
    const SourceCard& card;

    SourceItemViewModel operator()(const SourceCard::Subject::Display& display) const
    {
        // A display without a name gets a title made from its number.
        return item(SourceID::display(display.number),
                    display.name ? *display.name : RecordingStrings::display(display.number));
    }
    SourceItemViewModel operator()(const SourceCard::Subject::Window& window) const
    {
        return item(SourceID::window(window.number),
                    RecordingStrings::window(window.app, window.title));
    }
    SourceItemViewModel item(SourceID source, std::string title) const
    {
        return {card.id(), std::move(source), std::move(title), RecordingStrings::size(card.frame.size),
                card.frame.size, card.picture};
    }
};

std::vector<SourceItemViewModel> items(const std::vector<SourceCard>& cards)
{
    std::vector<SourceItemViewModel> items;
    items.reserve(cards.size());
    for (const auto& card : cards) items.push_back(std::visit(ItemOf{card}, card.subject.value));
    return items;
}

} // namespace

const SourcesViewModel& SourcesViewModel::empty()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const SourcesViewModel empty;
    return empty;
}

SourcesViewModel SourcesViewModelMapper::map(const SourceListing& listing) const
{
    SourcesViewModel model;
    model.displays = items(listing.displays);
    model.windows = items(listing.windows);
    for (const auto& device : listing.cameras) model.cameras.push_back(camera(device));
    model.isLoaded = listing.isLoaded;
    // A failure is added beside the lists, not instead of them.
    if (listing.failure) model.failureLine = RecordingStrings::listingFailed(*listing.failure);
    return model;
}

CameraViewModel SourcesViewModelMapper::camera(const CameraDevice& device)
{
    // With a kind outside the three cases the label stays empty.
    std::string_view label;
    switch (device.kind) {
    case CameraDevice::Kind::builtIn: label = RecordingStrings::builtInCamera; break;
    case CameraDevice::Kind::external: label = RecordingStrings::externalCamera; break;
    case CameraDevice::Kind::continuity: label = RecordingStrings::continuityCamera; break;
    }
    return {device.id, device.name, std::string(label)};
}

} // namespace RecordingFeature
