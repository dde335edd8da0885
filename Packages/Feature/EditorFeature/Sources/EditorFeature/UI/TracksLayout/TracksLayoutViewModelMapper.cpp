/*
 * Builds the whole view model of the tracks area from the layout, the measured sizes and the
 * latest frame. The keyboard help is prepared in the constructor and copied into each result. Both
 * forms of `map` end in the same code, where a missing frame gives no rows and a height of 0.
 */
#include "EditorFeature/UI/TracksLayout/TracksLayoutViewModelMapper.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/TracksLayout/TracksHeightRule.h"
#include "EditorFeature/UI/TracksLayout/TracksZoomReducer.h"

#include <MappingKit/Mapping.h>

#include <algorithm>

namespace EditorFeature {

static_assert(MappingKit::Mapping<TracksLayoutViewModelMapper>);

namespace {

// Small rounding differences do not count as zoomed: 1.0005 still reads as fitted.
constexpr double zoomedAbove = 1.001;
constexpr double edgesBelow = 5;
constexpr double waitingAbove = 12;

} // namespace

TracksLayoutViewModelMapper::TracksLayoutViewModelMapper(std::string stopRecordingKey)
    : stopRecordingKey_(std::move(stopRecordingKey))
{
    for (auto& line : EditorStrings::Keys::lines(stopRecordingKey_))
        keys_.push_back({std::move(line.key), std::move(line.does)});
}

double TracksLayoutViewModelMapper::widenLimit(const std::optional<TrackFrame>& frame)
{
    // Magnification is at least 1 once the zoom child has set it, so 0.999 turns widening off. The
    // negated test also sends a NaN duration here.
    if (!frame || !(frame->duration / 2 > 1)) return 0.999;
    // A take of 10 s gives 4.999 unless `most` is lower. The child stops at 5, and the margin
    // turns widening off there even if rounding leaves it slightly short.
    return std::min(TracksZoomReducer::most, frame->duration / 2) - 0.001;
}

TracksLayoutViewModel TracksLayoutViewModelMapper::map(const TracksLayoutInput& input) const
{
    return map(input.layout, input.available, input.width, input.magnified, input.showsKeys, input.frame);
}

TracksLayoutViewModel TracksLayoutViewModelMapper::map(const EditorLayout& layout, double available, double width,
                                                       double magnified, bool showsKeys,
                                                       const std::optional<TrackFrame>& frame) const
{
    const double needed = frame ? frame->needed : 0;
    const bool folded = layout.folded;
    const bool alone = layout.alone;

    TracksLayoutViewModel view;
    view.shownHeight = TracksHeightRule::shown(needed, available, layout.tracks);
    if (frame) view.rows = frame->rows;
    const bool zoomed = frame && frame->drawn.zoom > zoomedAbove;

    // The rows must be in place by now, since the positions below are all measured from the top
    // they give.
    view.screenTop = TrackRow::screenTop(view.rows);
    view.screenEdgesTop = view.screenTop + edgesBelow;
    view.arrivingY = view.screenTop + edgesBelow;
    view.waitingY = view.screenTop - waitingAbove;
    view.tracksHeight = frame ? frame->height : 0;
    view.scrollIsOn = zoomed && !frame->isOpened;
    view.isParting = frame && frame->isParting;
    view.keys = keys_;

    view.showsTracks = !folded && !alone;
    // Scrolling up and down follows from this: rows needing 300 in a height of 262 are tall, in a
    // height of 300 they are not.
    view.isTall = view.shownHeight < needed;
    view.sidewaysOnly = view.isTall;
    view.width = width;
    view.canNarrow = magnified > zoomedAbove;
    view.canWiden = magnified < widenLimit(frame);
    view.showsFit = magnified > zoomedAbove;
    view.foldSymbol = folded ? "chevron.up" : "chevron.down";
    view.foldHelp = std::string(folded ? EditorStrings::Layout::unfoldHelp : EditorStrings::Layout::foldHelp);
    view.foldIsEnabled = !alone;
    view.aloneSymbol = alone ? "arrow.down.right.and.arrow.up.left" : "arrow.up.left.and.arrow.down.right";
    view.aloneHelp = std::string(alone ? EditorStrings::Layout::backHelp : EditorStrings::Layout::aloneHelp);
    view.showsKeys = showsKeys;
    return view;
}

} // namespace EditorFeature
