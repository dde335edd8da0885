/*
 * Turns the listed sources, the chosen kind and the chosen source into all that the source cards
 * page shows. map builds the tiles, prompt, cards and headline separately, each from the input
 * alone, so the same input gives the same result and nothing is remembered between calls. Regions
 * are the special case: they are in no list, so their cards and names are derived from the
 * displays they lie on.
 */
#include "RecordingFeature/UI/Sources/SourceCardsViewModelMapper.h"

#include "RecordingFeature/RecordingStrings.h"

#include <MappingKit/Mapping.h>

namespace RecordingFeature {

// Stops the build here, not at some distant use, when the mapper no longer satisfies the concept.
static_assert(MappingKit::Mapping<SourceCardsViewModelMapper>);

namespace S = RecordingStrings;

namespace {

// Null both when nothing is chosen and when the choice is of another type. The pointer refers into
// the given optional, so it is valid only while that lives unchanged.
const SourceID::Region* regionOf(const std::optional<SourceID>& source)
{
    return source ? std::get_if<SourceID::Region>(&source->value) : nullptr;
}

// Comparing the optional with a source is false when nothing is chosen, so no separate check is
// needed.
SourceCardViewModel itemCard(const SourceItemViewModel& item, const char* symbol, const std::optional<SourceID>& chosen)
{
    return {item.id, SourceCardTarget::choose(item.source), item.title, item.sizeText, symbol, item.picture,
            chosen == item.source, std::nullopt};
}

} // namespace

const SourceCardsViewModel& SourceCardsViewModel::initial()
{
    // Built through map on the first call and kept for the whole run, so the returned reference
    // stays valid and the initial page follows the same rules as later ones.
    static const SourceCardsViewModel initial =
        SourceCardsViewModelMapper{}.map({SourcesViewModel::empty(), SourceKind::display, std::nullopt});
    return initial;
}

SourceCardsViewModel SourceCardsViewModelMapper::map(const SourceCardsInput& input) const
{
    return {kinds(input.kind), prompt(input), cards(input), headline(input)};
}

std::vector<KindTileViewModel> SourceCardsViewModelMapper::kinds(SourceKind chosen)
{
    std::vector<KindTileViewModel> tiles = {
        {SourceKind::display, "display", std::string(S::displayKind), std::string(S::displayKindDetail), false},
        {SourceKind::window, "macwindow", std::string(S::windowKind), std::string(S::windowKindDetail), false},
        {SourceKind::region, "rectangle.dashed", std::string(S::regionKind), std::string(S::regionKindDetail), false},
        {SourceKind::camera, "video", std::string(S::cameraKind), std::string(S::cameraKindDetail), false},
    };
    // The kinds in the table differ from one another, so at most one tile is marked.
    for (auto& tile : tiles) tile.isChosen = tile.kind == chosen;
    return tiles;
}

std::vector<SourceCardViewModel> SourceCardsViewModelMapper::cards(const SourceCardsInput& input)
{
    std::vector<SourceCardViewModel> cards;
    switch (input.kind) {
    case SourceKind::display:
        for (const auto& item : input.sources.displays) cards.push_back(itemCard(item, "display", input.chosen));
        break;
    case SourceKind::window:
        for (const auto& item : input.sources.windows) cards.push_back(itemCard(item, "macwindow", input.chosen));
        break;
    case SourceKind::region:
        // One card for each display, not for each drawn region: the display is what the user draws
        // on.
        for (const auto& item : input.sources.displays) cards.push_back(areaCard(item, input.chosen));
        break;
    case SourceKind::camera:
        for (const auto& camera : input.sources.cameras) {
            const auto source = SourceID::camera(camera.id);
            cards.push_back({"camera-" + camera.id, SourceCardTarget::choose(source), camera.name, camera.kindLabel,
                             "video", nullptr, input.chosen == source, std::nullopt});
        }
        break;
    }
    return cards;
}

// The click target is the area picker even when the card is already chosen, so a chosen area can
// be drawn anew. The card starts out unchosen and is completed only if the chosen region lies on
// this display.
SourceCardViewModel SourceCardsViewModelMapper::areaCard(const SourceItemViewModel& display,
                                                         const std::optional<SourceID>& chosen)
{
    const auto* displayID = std::get_if<SourceID::Display>(&display.source.value);
    const std::uint32_t number = displayID ? displayID->number : 0;
    SourceCardViewModel card{display.id, SourceCardTarget::drawArea(number), display.title, std::string(S::drawArea),
                             "rectangle.dashed", display.picture, false, std::nullopt};
    const auto* region = regionOf(chosen);
    // The displayID test matters as well: without it the fallback number 0 could match a region on
    // a display numbered 0.
    if (!displayID || !region || region->display != number) return card;

    card.isChosen = true;
    card.detail = S::drawAgain(region->area.size);
    // A display without a size cannot place the area; the card still shows it is chosen.
    const auto frame = display.frameSize;
    if (frame.width > 0 && frame.height > 0) {
        const auto& area = region->area;
        // Dividing by the display's size makes the area independent of the picture's resolution.
        // On a 2000 by 1000 display, an area at (500, 250) of 1000 by 500 becomes (0.25, 0.25,
        // 0.5, 0.5).
        card.area = FoundationKit::Rect(area.x() / frame.width, area.y() / frame.height, area.width() / frame.width,
                                        area.height() / frame.height);
    }
    return card;
}

std::optional<std::string> SourceCardsViewModelMapper::prompt(const SourceCardsInput& input)
{
    const auto& sources = input.sources;
    switch (input.kind) {
    case SourceKind::display:
        // With a single screen there is nothing to ask, and with none there is nothing to choose
        // from.
        if (sources.displays.size() >= 2) return std::string(S::whichScreen);
        return std::nullopt;
    case SourceKind::window:
        // An empty window list means "no windows" only once loading is done; until then the usual
        // question stands.
        if (sources.windows.empty() && sources.isLoaded) return std::string(S::noWindows);
        return std::string(S::whichWindow);
    case SourceKind::region:
        return std::string(S::drawPrompt);
    case SourceKind::camera:
        if (sources.cameras.empty()) return std::string(S::noCamera);
        if (sources.cameras.size() == 1) return std::nullopt;
        return std::string(S::whichCamera);
    }
    return std::nullopt;
}

// A region takes its display's title, wrapped by areaOf, and a camera is matched by id alone.
// Other sources are looked up by equality among displays and windows. None is returned when the
// source, or the region's display, is not listed.
std::optional<std::string> SourceCardsViewModelMapper::title(const SourceID& source, const SourcesViewModel& sources)
{
    const auto itemTitle = [&](const SourceID& wanted) -> std::optional<std::string> {
        for (const auto* list : {&sources.displays, &sources.windows})
            for (const auto& item : *list)
                if (item.source == wanted) return item.title;
        return std::nullopt;
    };
    if (const auto* region = std::get_if<SourceID::Region>(&source.value)) {
        for (const auto& item : sources.displays)
            if (item.source == SourceID::display(region->display)) return S::areaOf(item.title);
        return std::nullopt;
    }
    if (const auto* camera = std::get_if<SourceID::Camera>(&source.value)) {
        for (const auto& device : sources.cameras)
            if (device.id == camera->id) return device.name;
        return std::nullopt;
    }
    return itemTitle(source);
}

HeadlineViewModel SourceCardsViewModelMapper::headline(const SourceCardsInput& input)
{
    if (input.chosen) {
        // A choice that is not in the lists has no name, so it falls through to the warning for
        // the current kind, just as if nothing were chosen.
        if (auto name = title(*input.chosen, input.sources)) return {S::readyToRecord(*name), false};
    }
    switch (input.kind) {
    case SourceKind::display: return {std::string(S::chooseScreen), true};
    case SourceKind::window: return {std::string(S::chooseWindow), true};
    case SourceKind::region: return {std::string(S::drawFirst), true};
    case SourceKind::camera: return {std::string(S::chooseCamera), true};
    }
    // Reached only with a value outside the four kinds; it gives the function a result on that
    // path too.
    return {std::string(S::chooseScreen), true};
}

} // namespace RecordingFeature
