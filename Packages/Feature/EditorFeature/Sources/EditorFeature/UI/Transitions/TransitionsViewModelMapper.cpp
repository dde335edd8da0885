/*
 * Turns one transitions input into everything the transitions' views draw, keeping nothing between
 * calls except a menu list built once. The track frame supplies the scale from seconds to points,
 * so blocks and drop targets exist only when there is a frame. The menu, the lifted chip and the
 * options popover do not need it. Blocks come from joins that have a look, while targets come from
 * joins with or without one, and only during a carry.
 */
#include "EditorFeature/UI/Transitions/TransitionsViewModel.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/Transitions/TransitionKindTable.h"

#include <FoundationKit/NumberText.h>

#include <algorithm>

namespace EditorFeature {

namespace {

const std::vector<ShelfChipViewModel>& menuChips()
{
    // Built on the first call and shared after that; each view model gets its own copy, so
    // changing one cannot alter the next.
    static const std::vector<ShelfChipViewModel> chips = [] {
        std::vector<ShelfChipViewModel> all;
        for (const TransitionKindEntry& entry : TransitionKindTable::all)
            all.push_back({entry.kind, std::string(entry.title), std::string(entry.symbol),
                           EditorStrings::Transitions::menuHelp(entry.kind), false});
        return all;
    }();
    return chips;
}

bool picks(const std::optional<EditorSelection>& selection, const FoundationKit::Uuid& cut)
{
    // An empty selection picks no cut, and it must be tested before it is dereferenced.
    return selection && *selection == EditorSelection::transition(cut);
}

} // namespace

TransitionsViewModel TransitionsViewModelMapper::map(const TransitionsInput& input) const
{
    TransitionsViewModel view;
    // Without a frame there is no scale to place anything by, so both lists stay empty.
    if (input.frame) {
        view.blocks = blocks(input, *input.frame);
        view.targets = targets(input, *input.frame);
    }
    if (input.carried) {
        const TransitionKindEntry& entry = TransitionKindTable::of(input.carried->look.kind);
        // y grows downwards, so taking the rise away lifts the chip: a pointer at y 100 puts its
        // centre at 96.
        view.lifted = LiftedChipViewModel{std::string(entry.title), std::string(entry.symbol),
                                          {input.carried->at.x, input.carried->at.y - liftedRise}};
    }
    // A carry with nowhere to go explains itself.
    view.showsExplain = input.isExplaining || (input.carried && !input.part.hasTwoPieces);
    view.isHidden = input.frame && input.frame->isParting;
    view.showsMenu = input.showsMenu;
    view.menu = menuChips();
    view.options = options(input);
    return view;
}

std::vector<TransitionBlockViewModel> TransitionsViewModelMapper::blocks(const TransitionsInput& input,
                                                                         const TrackFrame& frame)
{
    std::vector<TransitionBlockViewModel> blocks;
    const TimeScale& scale = frame.drawn;
    for (const JoinPart& join : input.part.joins) {
        // A cut without a look has no transition, so it gets no block, though it can still be a
        // target.
        if (!join.look) continue;
        const TransitionLook& look = *join.look;
        const double x = scale.x(join.from);
        // The join's own length wins over the look's duration, so the drawn block can be shorter
        // or longer than the stored value.
        const double end = scale.x(join.from + join.length.value_or(look.duration));
        const double shade = std::max(0.0, end - x);
        // With 10 points covered, shade stays 10, the block is drawn 26 wide and the badge lands
        // at x + 6. With 100 covered, both are 100, the title shows and the badge lands at x + 80.
        const double width = std::max(narrowest, shade);
        const TransitionKindEntry& entry = TransitionKindTable::of(look.kind);
        std::optional<std::string> live;
        // The badge reads what is stored, which is what the drag changes.
        if (input.draggingCut == join.cut) live = FoundationKit::fixedText(look.duration, 2) + " s";
        // The values are matched to fields by position, so they must follow the declared order;
        // swapping two of the doubles would still compile.
        blocks.push_back({join.cut, x, width, x, shade, picks(frame.selection, join.cut),
                          input.carried && input.carried->from == join.cut, width > titledAbove,
                          std::string(entry.title), std::string(entry.symbol),
                          EditorStrings::Transitions::blockHelp(look.kind), std::move(live), x + width - badgeInset});
    }
    return blocks;
}

std::vector<TransitionTargetViewModel> TransitionsViewModelMapper::targets(const TransitionsInput& input,
                                                                           const TrackFrame& frame)
{
    std::vector<TransitionTargetViewModel> targets;
    if (!input.carried) return targets;
    const CarriedTransition& carried = *input.carried;
    const std::string_view carriedSymbol = TransitionKindTable::of(carried.look.kind).symbol;
    for (const JoinPart& join : input.part.joins) {
        // Hovering over the cut it came from: nothing to show there.
        if (carried.from == join.cut && carried.aim == join.cut) continue;
        const bool aimed = carried.aim == join.cut;
        // The aimed target is wider and previews the carried kind's symbol; the others show a
        // plus. The cut the carry came from is among those others once the aim leaves it.
        targets.push_back({join.cut, frame.drawn.x(join.from), aimed, aimed ? aimedTargetWidth : targetWidth,
                           aimed ? std::string(carriedSymbol) : std::string("plus")});
    }
    return targets;
}

std::optional<TransitionOptionsViewModel> TransitionsViewModelMapper::options(const TransitionsInput& input)
{
    if (!input.optionsShown) return std::nullopt;
    const auto found = input.part.options.find(*input.optionsShown);
    // The open cut may no longer have options in the part; the popover then has nothing to show
    // instead of stale values.
    if (found == input.part.options.end()) return std::nullopt;
    const TransitionOptionsPart& entry = found->second;

    TransitionOptionsViewModel options;
    options.cut = *input.optionsShown;
    for (const TransitionKindEntry& kind : TransitionKindTable::all)
        options.kinds.push_back({std::string(kind.title), std::string(kind.symbol), kind.kind, kind.kind == entry.kind});
    static constexpr std::pair<TransitionCurve, std::string_view> curves[]{
        {TransitionCurve::snappy, "Snappy"}, {TransitionCurve::smooth, "Smooth"}, {TransitionCurve::linear, "Linear"}};
    for (const auto& [curve, title] : curves) options.curves.push_back({std::string(title), curve, curve == entry.curve});
    options.selectedCurve = entry.curve;
    struct Direction {
        TransitionDirection direction;
        std::string_view title;
        std::string_view symbol;
    };
    static constexpr Direction directions[]{{TransitionDirection::left, "Left", "arrow.left"},
                                            {TransitionDirection::right, "Right", "arrow.right"},
                                            {TransitionDirection::up, "Up", "arrow.up"},
                                            {TransitionDirection::down, "Down", "arrow.down"}};
    // All four directions are filled in for every kind; hasDirection tells the view whether they
    // apply.
    for (const Direction& row : directions)
        options.directions.push_back(
            {std::string(row.title), std::string(row.symbol), row.direction, row.direction == entry.direction});
    options.hasDirection = hasDirection(entry.kind);
    options.crossfadesAudio = entry.crossfadesAudio;
    options.supportsAudioCrossfade = supportsAudioCrossfade(entry.kind);
    // Counts every join, with or without a transition: one cut gives false, two give true.
    options.canApplyToAll = input.part.joins.size() > 1;
    options.note = entry.note;
    options.lengthText = entry.lengthText;
    options.duration = entry.duration;
    // Only the slider's limits; the duration above is passed on as stored, not clamped to them.
    options.range = {0.2, 1.5};
    return options;
}

} // namespace EditorFeature
