/*
 * Checks the two steps that turn a stored recording into what the transitions track shows. partOf
 * runs a take through EditorRecordingMapper and TransitionsPartMapper, which gives joins in reel
 * order and an options map keyed by cut id. The view tests start after that step: they build a
 * part by hand, put it into a TransitionsInput with a frame and the passing state of a gesture,
 * and compare what TransitionsViewModelMapper returns. Places and widths follow the frame's drawn
 * scale, while the open options are read from the options map. Both suites run under two locales
 * with the same expected texts.
 */
#include "EditsComputingSamples.h"

#include <EditorFeature/Data/Mapper/EditorRecordingMapper.h>
#include <EditorFeature/EditorStrings.h>
#include <EditorFeature/UI/Transitions/TransitionKindTable.h>
#include <EditorFeature/UI/Transitions/TransitionsPart.h>
#include <EditorFeature/UI/Transitions/TransitionsViewModel.h>

#include <TestLocales.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace transitions_models_tests {

using EditsComputingSamples::cutAt;
using EditsComputingSamples::screenTake;
using RT = RodeDid::Transition;

// Snappy, left and false are the values the expected looks below repeat, so a test that changes
// one of them has to change the look it compares with as well.
RT fadeOf(double duration, RT::Curve curve = RT::Curve::snappy)
{
    return RT{RT::Kind::fade, duration, curve, RT::Direction::left, false};
}

// Goes through the real recording mapper instead of filling a part by hand, so the trim, the order
// of the cuts and the played lengths are worked out from the take. The take comes by value: its
// cuts are replaced here without touching the caller's sample.
TransitionsPart partOf(RodeDid::Take take, std::vector<RodeDid::Cut> cuts)
{
    take.cuts = std::move(cuts);
    return TransitionsPartMapper{}.map(EditorRecordingMapper::map(take, std::nullopt, false, false));
}

// The words and numbers of a part, as a person reads them off the options.
std::vector<std::string> optionTexts(const TransitionsPart& part, const std::vector<RodeDid::Cut>& cuts)
{
    // Follows the order of the given cuts, not that of the map, so the expected texts can be
    // written in the order a case lists its cuts. A cut without options is passed over, which is
    // why the caller also compares the size of the map.
    std::vector<std::string> texts;
    for (const RodeDid::Cut& cut : cuts) {
        const auto found = part.options.find(cut.id);
        if (found != part.options.end()) texts.push_back(found->second.title + " " + found->second.lengthText);
    }
    return texts;
}

// Takes its locale from the suite parameter, so the tests have to be TEST_P and need the
// instantiation below to run.
class TransitionsPartTest : public TestSupport::LocaleTest {};

// A join stands at the end of its cut, the time where the next kept piece starts: the cut from 2
// to 3 gives a join at 3. A bare cut still makes a join, with neither look nor length, but gets no
// entry in the options.
TEST_P(TransitionsPartTest, JoinsAndOptionsOfARecording)
{
    const RodeDid::Cut bare = cutAt(3, 4);
    const RodeDid::Cut half = cutAt(2, 3, fadeOf(0.5));
    const RodeDid::Cut quarter = cutAt(5, 6, fadeOf(1.25));
    const RodeDid::Cut longest = cutAt(8, 9, fadeOf(1.5));
    // 4.7 ... 5 is kept: 0.3 s after the cut, so the fade plays 0.27 s of its 0.5.
    const RodeDid::Cut beforeShort = cutAt(3, 4.7, fadeOf(0.5));
    // Taken by itself this is an ordinary cut. It falls outside only in the case that trims the
    // end to 6, where 8 to 9 lies past the kept reel.
    const RodeDid::Cut outside = cutAt(8, 9, fadeOf(0.5));

    struct Case {
        const char* name;
        RodeDid::Take take;
        std::vector<RodeDid::Cut> cuts;
        std::vector<JoinPart> joins;
        bool hasTwoPieces;
        std::vector<std::string> texts;
    };
    // With the end at 6, the cut at 8 to 9 separates no kept pieces and makes no join. Its stored
    // transition still has options, so that case expects one join but two texts.
    RodeDid::Take trimmed = screenTake(10);
    trimmed.trimEnd = 6;
    // Shared by the joins of three cases, the short piece among them: there the look keeps the
    // stored 0.5 and just the join's length drops to 0.27.
    const TransitionLook halfLook{TransitionKind::fade, 0.5, TransitionCurve::snappy, TransitionDirection::left, false};
    // In the looks with empty braces the curve and direction are value-initialized. They equal
    // what fadeOf stores as long as snappy and left are the zero enumerators; reordering those
    // enums would make this case fail. The third case also lists its cuts as 9, 3, 6 and expects
    // the joins as 3, 6, 9.
    const std::vector<Case> cases{
        {"no cut", screenTake(10), {}, {}, false, {}},
        {"one bare cut", screenTake(10), {bare}, {{bare.id, 4, std::nullopt, std::nullopt}}, true, {}},
        {"three lengths, cuts listed out of reel order",
         screenTake(12),
         {longest, half, quarter},
         {{half.id, 3, halfLook, 0.5},
          {quarter.id, 6, TransitionLook{TransitionKind::fade, 1.25, {}, {}, false}, 1.25},
          {longest.id, 9, TransitionLook{TransitionKind::fade, 1.5, {}, {}, false}, 1.5}},
         true,
         {"Fade 1.50 s", "Fade 0.50 s", "Fade 1.25 s"}},
        {"a transition before a short piece", screenTake(5), {beforeShort},
         {{beforeShort.id, 4.7, halfLook, 0.27}}, true, {"Fade 0.50 s"}},
        {"a cut outside the kept reel", trimmed, {half, outside}, {{half.id, 3, halfLook, 0.5}}, true,
         {"Fade 0.50 s", "Fade 0.50 s"}},
    };
    for (const Case& c : cases) {
        const TransitionsPart part = partOf(c.take, c.cuts);
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(part.joins.size(), c.joins.size()) << c.name;
        for (std::size_t i = 0; i < c.joins.size(); ++i) {
            EXPECT_EQ(part.joins[i].cut, c.joins[i].cut) << c.name << " join " << i;
            EXPECT_DOUBLE_EQ(part.joins[i].from, c.joins[i].from) << c.name << " join " << i;
            EXPECT_EQ(part.joins[i].look, c.joins[i].look) << c.name << " join " << i;
            // Compared first and fatally, because the next line reads through the optional of the
            // mapped join whenever the expected one holds a length.
            ASSERT_EQ(part.joins[i].length.has_value(), c.joins[i].length.has_value()) << c.name << " join " << i;
            // A tolerance is needed here: 5 - 4.7 is not exactly 0.3 in binary, so the played 0.27
            // can differ in its last digits.
            if (c.joins[i].length) EXPECT_NEAR(*part.joins[i].length, *c.joins[i].length, 1e-9) << c.name;
        }
        EXPECT_EQ(part.hasTwoPieces, c.hasTwoPieces) << c.name;
        EXPECT_EQ(optionTexts(part, c.cuts), c.texts) << c.name;
        // Catches options for a cut that was not asked about; optionTexts looks up known cuts and
        // would not see a surplus entry.
        EXPECT_EQ(part.options.size(), c.texts.size()) << c.name;
    }

    // The played length is the join's; the options keep what is stored.
    const TransitionOptionsPart shortOptions = partOf(screenTake(5), {beforeShort}).options.at(beforeShort.id);
    EXPECT_EQ(shortOptions, (TransitionOptionsPart{TransitionKind::fade, TransitionCurve::snappy,
                                                   TransitionDirection::left, false, "Fade",
                                                   "Dips smoothly to black and comes back on the next piece.",
                                                   "0.50 s", 0.5}));
}

// The order in which a recording lists its cuts must not make two parts differ, or an unchanged
// recording would look changed. A different curve must make them differ, though no time or length
// moves.
TEST_P(TransitionsPartTest, EqualForOneRecordingUnequalForAnotherCurve)
{
    const RodeDid::Cut first = cutAt(2, 3, fadeOf(0.5));
    const RodeDid::Cut second = cutAt(5, 6, fadeOf(0.75));
    // The copy keeps the id of first, so the change is the curve alone and the options can still
    // be looked up under first.id.
    RodeDid::Cut smoother = first;
    smoother.transition->curve = RT::Curve::smooth;
    EXPECT_EQ(partOf(screenTake(10), {first, second}), partOf(screenTake(10), {second, first}));
    const TransitionsPart changed = partOf(screenTake(10), {smoother, second});
    EXPECT_NE(partOf(screenTake(10), {first, second}), changed);
    // The curve is held twice, in the options and in the join's look, and both copies have to
    // follow. The cut at 2 to 3 comes first in the reel, hence joins[0].
    EXPECT_EQ(changed.options.at(first.id).curve, TransitionCurve::smooth);
    EXPECT_EQ(changed.joins[0].look->curve, TransitionCurve::smooth);
}

// Runs the tests above once per name. German writes a decimal comma, yet "1.50 s" is expected with
// a point in both runs, so a formatter that follows the global locale would fail the second.
INSTANTIATE_TEST_SUITE_P(Locales, TransitionsPartTest, testing::Values("C", "de_DE.UTF-8"));

// Ten points a second from x 14, no scroll: a time t is drawn at 14 + 10 t.
TrackFrame paceFrame(std::optional<EditorSelection> selection = std::nullopt, bool isParting = false)
{
    TrackFrame frame;
    frame.duration = 100;
    frame.width = 1000;
    frame.drawn = TimeScale(100, 1000, 1, 0, {}, 10.0);
    frame.plain = frame.drawn;
    frame.selection = std::move(selection);
    frame.isParting = isParting;
    return frame;
}

// Fixed ids, not random ones, so that the hand-made part, the selection and the expected view
// models can name the same cut.
const Uuid cutA{{0xA1}};
const Uuid cutB{{0xB2}};
const Uuid cutC{{0xC3}};

TransitionLook lookOf(TransitionKind kind, double duration)
{
    return {kind, duration, TransitionCurve::snappy, TransitionDirection::left, true};
}

// Cuts at 10, 20 and 30 s: a 0.5 s dissolve on A, nothing on B, a 1 s slide on C.
TransitionsPart threeCuts()
{
    TransitionsPart part;
    part.hasTwoPieces = true;
    part.joins = {{cutA, 10, lookOf(TransitionKind::dissolve, 0.5), 0.5},
                  {cutB, 20, std::nullopt, std::nullopt},
                  {cutC, 30, lookOf(TransitionKind::slide, 1), 1}};
    part.options[cutA] = {TransitionKind::dissolve, TransitionCurve::snappy, TransitionDirection::left, true,
                          "Dissolve", "The piece before fades smoothly into the next one.", "0.50 s", 0.5};
    part.options[cutC] = {TransitionKind::slide, TransitionCurve::smooth, TransitionDirection::up, false, "Slide",
                          "The next piece slides in and pushes the one before out.", "1.00 s", 1};
    return part;
}

// Leaves the gesture fields at their defaults: nothing carried, dragged or opened. Pass
// std::nullopt as the frame for the state before anything is laid out; leaving it out gives the
// ten-point pace.
TransitionsInput inputOf(TransitionsPart part, std::optional<TrackFrame> frame = paceFrame())
{
    TransitionsInput input;
    input.part = std::move(part);
    input.frame = std::move(frame);
    return input;
}

// An empty from means a new transition that was not lifted off a cut, an empty aim means it is
// over no cut. The fixed point 150, 60 matters to the lifted chip alone, the targets go by aim.
CarriedTransition carriedOf(std::optional<Uuid> from, std::optional<Uuid> aim,
                            TransitionLook look = lookOf(TransitionKind::dissolve, 0.5))
{
    return {look, from, {150, 60}, aim};
}

const TransitionTargetViewModel* targetOn(const TransitionsViewModel& view, const Uuid& cut)
{
    for (const auto& target : view.targets)
        if (target.cut == cut) return &target;
    return nullptr;
}

class TransitionsViewModelTest : public TestSupport::LocaleTest {};

// Block A, worked through: the cut at 10 s gives x 14 + 10 × 10 = 114, half a second covers 5
// points of shade, and the block is widened to 26 so it can still be seen and held. The badge sits
// 20 points before the block's right end: 114 + 26 - 20 = 120.
TEST_P(TransitionsViewModelTest, BlocksStandOnTheirCuts)
{
    TransitionsInput input = inputOf(threeCuts());
    // The live length belongs to the dragged block alone: C gets "1.00 s", while A, not being
    // dragged, expects no text.
    input.draggingCut = cutC;
    const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
    ASSERT_EQ(view.blocks.size(), 2u) << "the bare cut has no block";
    EXPECT_EQ(view.blocks[0], (TransitionBlockViewModel{cutA, 114, 26, 114, 5, false, false, false, "Dissolve",
                                                        "circle.lefthalf.filled",
                                                        EditorStrings::Transitions::blockHelp(TransitionKind::dissolve),
                                                        std::nullopt, 120}));
    EXPECT_EQ(view.blocks[1].cut, cutC);
    EXPECT_EQ(view.blocks[1].liveLengthText, "1.00 s");
    EXPECT_TRUE(view.targets.empty()) << "targets only while carrying";
    EXPECT_FALSE(view.lifted);
    EXPECT_FALSE(view.isHidden);
}

// Two numbers drive a block. The played length sets the shade and, down to a floor of 26 points,
// the width; the stored duration sets the badge text.
TEST_P(TransitionsViewModelTest, WidthsTitlesAndTheLiveBadge)
{
    struct Case {
        const char* name;
        double length;
        double duration;
        double width;
        double shade;
        bool showsTitle;
        std::string badge;
    };
    // The cases stand around both limits. At 26 points the floor and the covered width agree; 78
    // points still hide the title and 78.5 show it. In the last one 0.27 s of play gives 2.7
    // points of shade inside a 26 point block, while the badge reads the stored 0.75 s.
    const std::vector<Case> cases{
        {"10 points of cover", 1.0, 1.0, 26, 10, false, "1.00 s"},
        {"nothing covered", 0, 0.5, 26, 0, false, "0.50 s"},
        {"26 points", 2.6, 2.6, 26, 26, false, "2.60 s"},
        {"78 points", 7.8, 7.8, 78, 78, false, "7.80 s"},
        {"78.5 points", 7.85, 7.85, 78.5, 78.5, true, "7.85 s"},
        {"played shorter than stored", 0.27, 0.75, 26, 2.7, false, "0.75 s"},
    };
    for (const Case& c : cases) {
        TransitionsPart part;
        // The options map stays empty: a block is built from its join, so none is needed here.
        part.joins = {{cutA, 10, lookOf(TransitionKind::wipe, c.duration), c.length}};
        TransitionsInput input = inputOf(part);
        input.draggingCut = cutA;
        const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
        ASSERT_EQ(view.blocks.size(), 1u) << c.name;
        const TransitionBlockViewModel& block = view.blocks[0];
        EXPECT_NEAR(block.width, c.width, 1e-9) << c.name;
        EXPECT_NEAR(block.shadeWidth, c.shade, 1e-9) << c.name;
        EXPECT_EQ(block.showsTitle, c.showsTitle) << c.name;
        EXPECT_EQ(block.liveLengthText, c.badge) << c.name;
        EXPECT_NEAR(block.liveBadgeX, 114 + c.width - 20, 1e-9) << c.name;
    }
    // Without a played length the block ends at the stored duration.
    TransitionsPart part;
    // The stored 4 s at ten points a second give the 40 points.
    part.joins = {{cutA, 10, lookOf(TransitionKind::wipe, 4), std::nullopt}};
    EXPECT_NEAR(TransitionsViewModelMapper{}.map(inputOf(part)).blocks[0].shadeWidth, 40, 1e-9);
}

// Both the sort of selection and the cut id have to match. Selecting the cut mark under A, or the
// transition on C, leaves the block of A unpicked.
TEST_P(TransitionsViewModelTest, PickedOnlyByItsTransition)
{
    const auto pickedBy = [](std::optional<EditorSelection> selection) {
        // The selection reaches the mapper inside the frame, not as a field of its own, and
        // blocks[0] is the block of A.
        return TransitionsViewModelMapper{}.map(inputOf(threeCuts(), paceFrame(std::move(selection)))).blocks[0].isPicked;
    };
    EXPECT_TRUE(pickedBy(EditorSelection::transition(cutA)));
    EXPECT_FALSE(pickedBy(EditorSelection::cut(cutA)));
    EXPECT_FALSE(pickedBy(EditorSelection::transition(cutC)));
    EXPECT_FALSE(pickedBy(std::nullopt));
}

// While something is carried, a cut becomes a drop target unless the transition was lifted off it
// and is aimed back at it. The aimed target grows from 26 to 44 and shows the symbol of the
// carried kind in place of the plus.
TEST_P(TransitionsViewModelTest, TargetsWhileCarrying)
{
    struct Case {
        const char* name;
        CarriedTransition carried;
        std::vector<TransitionTargetViewModel> targets;
        bool awayFromA;
    };
    const TransitionTargetViewModel plainA{cutA, 114, false, 26, "plus"};
    const TransitionTargetViewModel plainB{cutB, 214, false, 26, "plus"};
    const TransitionTargetViewModel plainC{cutC, 314, false, 26, "plus"};
    // In the first case A is left out since from and aim agree; as soon as the aim moves away, A
    // returns as a plain target to go back to. In the last one C shows the zoom symbol although it
    // holds a slide: the symbol tells what would land there.
    const std::vector<Case> cases{
        {"lifted off A, over A", carriedOf(cutA, cutA), {plainB, plainC}, true},
        {"lifted off A, aimed at the bare B", carriedOf(cutA, cutB),
         {plainA, {cutB, 214, true, 44, "circle.lefthalf.filled"}, plainC}, true},
        {"lifted off A, aimed at nothing", carriedOf(cutA, std::nullopt), {plainA, plainB, plainC}, true},
        {"a new zoom aimed at C", carriedOf(std::nullopt, cutC, lookOf(TransitionKind::zoom, 0.5)),
         {plainA, plainB, {cutC, 314, true, 44, "arrow.up.left.and.arrow.down.right"}}, false},
    };
    for (const Case& c : cases) {
        TransitionsInput input = inputOf(threeCuts());
        input.carried = c.carried;
        const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
        EXPECT_EQ(view.targets, c.targets) << c.name;
        // A block counts as away from the moment it is lifted, wherever the carry is aimed. A new
        // transition has no origin, so the last case expects false.
        EXPECT_EQ(view.blocks[0].isAway, c.awayFromA) << c.name;
        EXPECT_FALSE(view.blocks[1].isAway) << c.name;
        EXPECT_FALSE(view.showsExplain) << c.name;
    }
}

TEST_P(TransitionsViewModelTest, LiftedChipAndExplanation)
{
    TransitionsInput input = inputOf(threeCuts());
    input.carried = carriedOf(std::nullopt, std::nullopt, lookOf(TransitionKind::fadeWhite, 0.5));
    const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
    // The chip takes its title and symbol from the carried kind and floats 4 points above the
    // carried point: 60 - 4 = 56.
    EXPECT_EQ(view.lifted, (LiftedChipViewModel{"White", "sun.max.fill", {150, 56}}));
    for (const ShelfChipViewModel& chip : view.menu) EXPECT_FALSE(chip.isDimmed) << chip.title;

    TransitionsPart onePiece;
    // A default part has no joins and no two pieces, so a carried transition has no cut to land
    // on. That alone brings up the explanation; once the carry ends, isExplaining has to ask for
    // it.
    input.part = onePiece;
    EXPECT_TRUE(TransitionsViewModelMapper{}.map(input).showsExplain) << "carrying with nowhere to go";
    input.carried.reset();
    EXPECT_FALSE(TransitionsViewModelMapper{}.map(input).showsExplain);
    input.isExplaining = true;
    EXPECT_TRUE(TransitionsViewModelMapper{}.map(input).showsExplain);
}

// Blocks and targets need a scale and come out empty without one. The chip, the options and the
// menu depend on the carry and the part, so they must not vanish while no frame is there.
TEST_P(TransitionsViewModelTest, WithoutAFrameTheRestIsBuilt)
{
    TransitionsInput input = inputOf(threeCuts(), std::nullopt);
    input.carried = carriedOf(cutA, cutB);
    input.optionsShown = cutA;
    input.showsMenu = true;
    const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
    EXPECT_TRUE(view.blocks.empty());
    EXPECT_TRUE(view.targets.empty());
    EXPECT_FALSE(view.isHidden);
    EXPECT_TRUE(view.lifted);
    EXPECT_TRUE(view.options);
    EXPECT_TRUE(view.showsMenu);
    EXPECT_EQ(view.menu.size(), 7u);

    // Hiding comes from the frame's isParting; the missing frame above counts as not parting.
    EXPECT_TRUE(TransitionsViewModelMapper{}.map(inputOf(threeCuts(), paceFrame(std::nullopt, true))).isHidden);
    const TransitionsViewModel empty = TransitionsViewModel::empty();
    EXPECT_TRUE(empty.menu.empty() && empty.blocks.empty() && !empty.lifted && !empty.options && !empty.showsMenu);
}

// The order is part of the contract, as the options list its kinds in the same one. A help text is
// the title, a colon and the same note that the options of that kind show. The chips are built
// even though showsMenu is false.
TEST_P(TransitionsViewModelTest, MenuOfEveryKind)
{
    const TransitionsViewModel view = TransitionsViewModelMapper{}.map(inputOf(threeCuts()));
    const std::vector<ShelfChipViewModel> expected{
        {TransitionKind::dissolve, "Dissolve", "circle.lefthalf.filled",
         "Dissolve: The piece before fades smoothly into the next one.", false},
        {TransitionKind::blurDissolve, "Blur", "aqi.medium",
         "Blur: Softly blurs while dissolving from one piece into the next.", false},
        {TransitionKind::fade, "Fade", "moon.fill", "Fade: Dips smoothly to black and comes back on the next piece.",
         false},
        {TransitionKind::fadeWhite, "White", "sun.max.fill",
         "White: Dips smoothly to white and comes back on the next piece.", false},
        {TransitionKind::slide, "Slide", "arrow.right.to.line",
         "Slide: The next piece slides in and pushes the one before out.", false},
        {TransitionKind::wipe, "Wipe", "rectangle.lefthalf.inset.filled.arrow.left",
         "Wipe: A clean directional wipe reveals the next piece underneath.", false},
        {TransitionKind::zoom, "Zoom", "arrow.up.left.and.arrow.down.right",
         "Zoom: The piece before scales out while the next settles into frame.", false},
    };
    EXPECT_EQ(view.menu, expected);
    EXPECT_FALSE(view.showsMenu);
}

TEST_P(TransitionsViewModelTest, OptionsOfTheOpenTransition)
{
    // Opens C, whose entry in the options map differs from its join's look. Smooth, up and no
    // audio crossfade are the values of the map, so the view must not fall back on the join.
    TransitionsInput input = inputOf(threeCuts());
    input.optionsShown = cutC;
    const std::optional<TransitionOptionsViewModel> options = TransitionsViewModelMapper{}.map(input).options;
    ASSERT_TRUE(options);
    EXPECT_EQ(options->cut, cutC);
    ASSERT_EQ(options->kinds.size(), 7u);
    // Slide is the fifth chip of the menu, therefore index 4 here. It is the chosen one, and
    // dissolve at index 0 stands for the others.
    EXPECT_EQ(options->kinds[4], (TransitionKindChoiceViewModel{"Slide", "arrow.right.to.line", TransitionKind::slide, true}));
    EXPECT_EQ(options->kinds[0], (TransitionKindChoiceViewModel{"Dissolve", "circle.lefthalf.filled",
                                                                TransitionKind::dissolve, false}));
    EXPECT_EQ(options->curves, (std::vector<TransitionCurveChoiceViewModel>{
                                   {"Snappy", TransitionCurve::snappy, false},
                                   {"Smooth", TransitionCurve::smooth, true},
                                   {"Linear", TransitionCurve::linear, false}}));
    EXPECT_EQ(options->selectedCurve, TransitionCurve::smooth);
    EXPECT_EQ(options->directions, (std::vector<TransitionDirectionChoiceViewModel>{
                                       {"Left", "arrow.left", TransitionDirection::left, false},
                                       {"Right", "arrow.right", TransitionDirection::right, false},
                                       {"Up", "arrow.up", TransitionDirection::up, true},
                                       {"Down", "arrow.down", TransitionDirection::down, false}}));
    EXPECT_TRUE(options->hasDirection);
    EXPECT_FALSE(options->crossfadesAudio);
    EXPECT_TRUE(options->supportsAudioCrossfade);
    EXPECT_TRUE(options->canApplyToAll) << "three cuts, one of them bare";
    EXPECT_EQ(options->note, "The next piece slides in and pushes the one before out.");
    EXPECT_EQ(options->lengthText, "1.00 s");
    EXPECT_EQ(options->duration, 1);
    // The bounds offered for the length, in seconds; the stored 1 lies inside them.
    EXPECT_EQ(options->range, (RodeDid::ClosedRange{0.2, 1.5}));

    input.optionsShown = cutB;
    EXPECT_FALSE(TransitionsViewModelMapper{}.map(input).options) << "a bare cut has no options";

    // Two cuts, one bare: still more than one to apply to; one cut alone: not.
    TransitionsPart two = threeCuts();
    two.joins.pop_back();
    input.part = two;
    input.optionsShown = cutA;
    EXPECT_TRUE(TransitionsViewModelMapper{}.map(input).options->canApplyToAll);
    two.joins.pop_back();
    input.part = two;
    EXPECT_FALSE(TransitionsViewModelMapper{}.map(input).options->canApplyToAll);
}

// Slide and wipe are the two kinds with a direction, the two fades the ones without an audio
// crossfade.
TEST_P(TransitionsViewModelTest, KindFlagsOfEveryKind)
{
    struct Case {
        TransitionKind kind;
        bool hasDirection;
        bool supportsAudioCrossfade;
    };
    const std::vector<Case> cases{
        {TransitionKind::dissolve, false, true}, {TransitionKind::blurDissolve, false, true},
        {TransitionKind::fade, false, false},    {TransitionKind::fadeWhite, false, false},
        {TransitionKind::slide, true, true},     {TransitionKind::wipe, true, true},
        {TransitionKind::zoom, false, true},
    };
    for (const Case& c : cases) {
        TransitionsPart part = threeCuts();
        // Changes the kind in the options alone; the join of A stays a dissolve, so the flags and
        // the chosen row must come from the options.
        part.options[cutA].kind = c.kind;
        TransitionsInput input = inputOf(part);
        input.optionsShown = cutA;
        const auto options = TransitionsViewModelMapper{}.map(input).options;
        ASSERT_TRUE(options);
        const std::string title(TransitionKindTable::of(c.kind).title);
        EXPECT_EQ(options->hasDirection, c.hasDirection) << title;
        EXPECT_EQ(options->supportsAudioCrossfade, c.supportsAudioCrossfade) << title;
        EXPECT_EQ(options->directions.size(), 4u) << title << ": the rows are built for every kind";
        for (const auto& row : options->kinds) EXPECT_EQ(row.isChosen, row.kind == c.kind) << title;
    }
}

// With a folded gap, magnified 3 times and scrolled, blocks and targets still sit on the scale's x of their cut.
TEST_P(TransitionsViewModelTest, PlacesFollowTheDrawnScale)
{
    TrackFrameInput laying;
    // The third number of a piece is where it starts once the gaps are closed: 4 s are kept before
    // the second piece, and 4 + 6 = 10 before the third. The gaps from 4 to 6 and from 12 to 15
    // are the folds.
    laying.reel = ReelMap{{ReelPiece{0, 4, 0}, ReelPiece{6, 12, 4, cutA, lookOf(TransitionKind::fade, 0.5), 0.5},
                           ReelPiece{15, 20, 10, cutB}}};
    laying.duration = 20;
    laying.width = 628;
    laying.magnified = 3;
    laying.offset = 137;
    const TrackFrame frame = TrackFrameMapper().map(laying);
    TransitionsPart part;
    part.hasTwoPieces = true;
    part.joins = {{cutA, 6, lookOf(TransitionKind::fade, 0.5), 0.5}, {cutB, 15, lookOf(TransitionKind::zoom, 1), 1}};
    TransitionsInput input = inputOf(part, frame);
    // A new transition aimed at B has no origin to leave out, so both cuts stay targets.
    input.carried = carriedOf(std::nullopt, cutB);
    const TransitionsViewModel view = TransitionsViewModelMapper{}.map(input);
    ASSERT_EQ(view.blocks.size(), 2u);
    ASSERT_EQ(view.targets.size(), 2u);
    // Compared exactly and against the frame's own scale, not against written numbers: a block or
    // target that recomputed its place without the folds, the magnifying or the scroll would miss
    // it.
    EXPECT_EQ(view.blocks[0].x, frame.drawn.x(6));
    EXPECT_EQ(view.blocks[0].seamX, frame.drawn.x(6));
    EXPECT_EQ(view.blocks[1].x, frame.drawn.x(15));
    EXPECT_EQ(view.targets[0].x, frame.drawn.x(6));
    EXPECT_EQ(view.targets[1].x, frame.drawn.x(15));
    // The shade is a distance, one second on from B at 15. Taking the difference of two places
    // cancels the scroll and keeps the magnifying.
    EXPECT_NEAR(view.blocks[1].shadeWidth, frame.drawn.x(16) - frame.drawn.x(15), 1e-9);
    // The fold takes no width: the first cut sits where the first piece ends.
    EXPECT_NEAR(frame.drawn.x(4), frame.drawn.x(6), 1e-9);
}

// A parameterised suite needs an instantiation of its own; the one above covers the part tests
// alone.
INSTANTIATE_TEST_SUITE_P(Locales, TransitionsViewModelTest, testing::Values("C", "de_DE.UTF-8"));

} // namespace transitions_models_tests
