/*
 * Turns the zooms part and the editor's selection into the texts, flags and optional parts that
 * the inspector section shows. The selection is first resolved to an index into the stretches, and
 * that index decides between the picked stretch and the note that asks for a pick. An absent
 * optional is how the mapper tells the view to hide something, so filling or leaving out a field
 * here changes what is visible.
 */
#include "EditorFeature/UI/Zooms/ZoomSectionViewModel.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/ClockText.h>
#include <MappingKit/Mapping.h>

#include <cmath>
#include <string>

namespace EditorFeature {

// Stops the build here if the mapper no longer satisfies the mapping concept.
static_assert(MappingKit::Mapping<ZoomSectionViewModelMapper>);

namespace {

constexpr const char* zoomSectionPickNote = "Click a zoom on its track to change it.";
constexpr const char* zoomSectionClicksTitle = "Zoom in on my clicks";
constexpr const char* zoomSectionHereTitle = "Zoom in here";
constexpr const char* zoomSectionHereDetail = "Off leaves this part of the recording as it was, without zooming.";

// Gives nothing when there is no selection, when something other than a zoom is selected, or when
// the selected id is no longer among the stretches. A stale selection is thus treated as no pick.
std::optional<std::size_t> zoomSectionPickedIndex(const ZoomsPart& part, const std::optional<EditorSelection>& selection)
{
    const auto* zoom = selection ? std::get_if<EditorSelection::Zoom>(&selection->value) : nullptr;
    if (!zoom) return std::nullopt;
    for (std::size_t i = 0; i < part.stretches.size(); ++i)
        if (part.stretches[i].id == zoom->zoom) return i;
    return std::nullopt;
}

std::string zoomSectionClock(double seconds)
{
    return DesignKit::clockText(seconds, true).toStdString();
}

} // namespace

ZoomSectionViewModel ZoomSectionViewModel::empty()
{
    // Goes through the mapper, so the empty section has the same fixed titles and help as a mapped
    // one.
    return ZoomSectionViewModelMapper{}.map({ZoomsPart::empty(), std::nullopt});
}

ZoomSectionViewModel ZoomSectionViewModelMapper::map(const ZoomSectionInput& input) const
{
    const ZoomsPart& part = input.part;
    const std::size_t n = part.stretches.size();
    const auto index = zoomSectionPickedIndex(part, input.selection);

    ZoomSectionViewModel section;
    // The index counts from 0 and the label from 1: index 1 of 5 stretches reads "2 / 5". A lone
    // picked zoom cannot step, as there is no other to go to; with none picked, stepping is
    // allowed even for "1 zoom".
    if (n > 0 && index) section.stepper = {std::to_string(*index + 1) + " / " + std::to_string(n), n != 1};
    else if (n > 0) section.stepper = {std::to_string(n) + (n == 1 ? " zoom" : " zooms"), true};
    // With stretches, exactly one of the picked stretch and the note is set; without any, neither
    // is.
    if (index) section.picked = picked(part, part.stretches[*index]);
    else if (n > 0) section.pickNote = zoomSectionPickNote;
    if (part.hasPointer) {
        section.clicksSwitch = ZoomSwitchViewModel{zoomSectionClicksTitle, EditorStrings::Zooms::clicksDetail(part.clicks), part.isOn};
        // The level is offered only while zooming on clicks is on and there are clicks for it to
        // act on.
        if (part.isOn && part.clicks > 0) section.clicksLevel = levelViewModel(part.levelText, part.level);
    }
    section.ownTitle = "Zooms of your own";
    // Counts the placed zooms only, while the stepper counts all stretches. With none placed the
    // count is left out instead of showing 0.
    if (!part.placed.empty()) section.ownCount = std::to_string(part.placed.size());
    section.ownNote = "Put the playhead where the picture should zoom in, and add one. Drag its block to move it, and "
                      "the ends of the block to make it longer or shorter.";
    section.addTitle = "Add a zoom here";
    section.addHelp = std::string(EditorStrings::Zooms::trackAddHelp);
    return section;
}

PickedZoomViewModel ZoomSectionViewModelMapper::picked(const ZoomsPart& part, const ZoomStretchPart& stretch)
{
    const PlacedZoomPart* placed = stretch.placed ? part.placedZoom(*stretch.placed) : nullptr;
    PickedZoomViewModel picked;
    // By the stretch's own field: a placed id whose zoom is gone is still the user's.
    picked.title = stretch.placed ? "This zoom \u00B7 yours" : "This zoom \u00B7 on a click";
    picked.spanText = zoomSectionClock(stretch.start) + " \u2013 " + zoomSectionClock(stretch.back);
    if (placed) {
        picked.placed = placed->id;
        picked.level = levelViewModel(placed->levelText, placed->level);
    } else {
        picked.clickStart = stretch.start;
        // The switch reads on only if zooming on clicks is on as a whole and this stretch is not
        // turned off.
        picked.hereSwitch = ZoomSwitchViewModel{zoomSectionHereTitle, zoomSectionHereDetail, part.isOn && !stretch.isOff};
    }
    picked.removeTitle = "Remove this zoom";
    picked.removeHelp = "Remove this zoom (Delete)";
    return picked;
}

ZoomLevelViewModel ZoomSectionViewModelMapper::levelViewModel(const std::string& levelText, double level)
{
    ZoomLevelViewModel model{"Zoom level", levelText, level, 2.0, {1.2, 3.0}, {}};
    // The quick levels lie 0.5 apart and the reach is 0.08, so at most one is chosen: 2.05 is 0.05
    // from 2.0 and chooses it, while 2.1 chooses none.
    for (const double quick : quickLevels)
        model.quickLevels.push_back({quick, zoomLevelText(quick), std::abs(level - quick) < quickLevelReach});
    return model;
}

} // namespace EditorFeature
