/*
 * Turns the stretches of the zoom row into blocks measured in points. One pass over the stretches
 * sorts them: a stretch whose placed zoom is found becomes a block with grips, the others become
 * click blocks, and both lists keep the order of the stretches. Positions come from the frame's
 * drawn scale, so a new scale or selection means mapping again.
 */
#include "EditorFeature/UI/Zooms/ZoomsTrackViewModel.h"

#include <FoundationKit/NumberText.h>
#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<ZoomsTrackViewModelMapper>);

namespace {

constexpr const char* zoomRowPlacedHelp = "A zoom you placed. Drag it to move it, its ends to make it longer or shorter.";
constexpr const char* zoomRowOffHelp = "A zoom on your clicks, switched off. Click to change it.";
constexpr const char* zoomRowOnHelp = "The picture zooms in on your clicks here. Click to change it.";
constexpr const char* zoomRowOffLabel = "Clicks \u00B7 off";
constexpr const char* zoomRowEmptyNote = "No zooms yet. Press + to add one where the playhead is.";

} // namespace

ZoomsTrackViewModel ZoomsTrackViewModelMapper::map(const ZoomsTrackInput& input) const
{
    using M = ZoomsTrackViewModelMapper;
    const ZoomsPart& part = input.part;
    const TimeScale& scale = input.frame.drawn;
    const std::optional<EditorSelection>& selection = input.frame.selection;
    const double rowEnd = scale.width();
    // Once per call, not once per block.
    const std::string clicksLabel = "Clicks \u00B7 " + zoomLevelText(part.level);

    ZoomsTrackViewModel track;
    for (const ZoomStretchPart& stretch : part.stretches) {
        const double x = scale.x(stretch.start);
        const double span = scale.x(stretch.back) - x;
        const bool isPicked = selection && *selection == EditorSelection::zoom(stretch.id);
        // A stretch naming a placed zoom that the part can't find falls through and is drawn as a
        // click block.
        const PlacedZoomPart* placed = stretch.placed ? part.placedZoom(*stretch.placed) : nullptr;
        if (placed) {
            PlacedZoomBlockViewModel block{placed->id, x, std::max(M::placedMinWidth, span), isPicked, {}, zoomRowPlacedHelp};
            if (block.width > M::placedLabelAbove) block.label = placed->levelText;
            track.placedBlocks.push_back(std::move(block));
            continue;
        }
        // Switching the whole part off turns its click blocks off too; the placed blocks above
        // don't read that switch.
        const bool isOff = !part.isOn || stretch.isOff;
        ClickZoomBlockViewModel block{stretch.id, x, std::max(M::clickMinWidth, span), isOff, isPicked, {}, 0, {}};
        if (block.width > M::clickLabelAbove) block.label = block.isOff ? zoomRowOffLabel : clicksLabel;
        // Centred in the block, but kept 52 points from either end of the row; the left end wins on a narrow row.
        const double fromLeft = M::labelMargin - x;
        // With x = -260, width 600 and a 400-point row, the block's middle (300) would lie at row
        // point 40. fromLeft is 312 and the right limit 608, so the label goes to 312, which is
        // row point 52.
        block.labelX = std::min(std::max(fromLeft, rowEnd - x - M::labelMargin), std::max(fromLeft, block.width * 0.5));
        block.help = block.isOff ? zoomRowOffHelp : zoomRowOnHelp;
        track.clickBlocks.push_back(std::move(block));
    }
    if (part.stretches.empty()) track.emptyNote = zoomRowEmptyNote;
    track.emptyNoteX = scale.x(0) + 2;
    return track;
}

} // namespace EditorFeature
