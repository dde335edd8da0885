/*
 * Checks the numbers that the sounds track mappers work out: where blocks lie, which stretch of
 * them is in sight, and how bars, level lines and texts come out. The helpers build a frame and
 * lanes whose points can be worked out by hand, and trackOf runs them through the track mapper in
 * one call, without a store or reducer. The last test feeds one part to both the inspector and the
 * name cell mappers, to show which texts and symbols each takes.
 */
#include <EditorFeature/UI/Sounds/SoundSectionViewModel.h>
#include <EditorFeature/UI/Sounds/SoundsTrackViewModel.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Rect;
using FoundationKit::Uuid;

namespace sounds_track_tests {

// Both ids are used in more than one lane on purpose, since a part is known by its sound and its
// id together.
const Uuid trackPartA{{0xA1}};
const Uuid trackPartB{{0xB2}};

// 10 s on tracks 628 points wide: 600 usable points, 60 points a second at magnification 1, x(t) = 14 + 60 t.
TrackFrame soundsFrame(ReelMap reel = ReelMap{{ReelPiece{0, 10, 0}}}, double magnified = 1, double offset = 0,
                       std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrameInput input;
    input.reel = std::move(reel);
    input.duration = 10;
    input.width = 628;
    // Magnification stretches the points per second and the offset shifts everything left: at 2
    // and 0 a time t lies at 14 + 120 t, at 1 and 20 at 14 + 60 t - 20.
    input.magnified = magnified;
    input.offset = offset;
    input.selection = std::move(selection);
    return TrackFrameMapper().map(input);
}

// The lane counts as cut unless told otherwise, so its own volume takes part in the height of the
// bars. At the default volume of 1 that makes no difference.
OwnSoundPart soundLane(OwnSoundKind kind, std::vector<SoundSpanPart> parts, double volume = 1, bool muted = false,
                       bool isCut = true)
{
    OwnSoundPart lane;
    lane.kind = kind;
    lane.volume = volume;
    lane.muted = muted;
    lane.isCut = isCut;
    lane.parts = std::move(parts);
    return lane;
}

// Peaks of one level, 100 a second over the 10 s.
std::map<OwnSoundKind, std::vector<float>> flatWaves(float level, OwnSoundKind kind = OwnSoundKind::system)
{
    return {{kind, std::vector<float>(1000, level)}};
}

// Without waves the blocks come out with no bars, which the tests on widths and marks do not need.
// The held part goes in where the reducer passes its volumeHeld.
SoundsTrackViewModel trackOf(std::vector<OwnSoundPart> lanes, TrackFrame frame = soundsFrame(),
                             std::map<OwnSoundKind, std::vector<float>> waves = {},
                             std::optional<SoundPartKey> held = std::nullopt)
{
    return SoundsTrackViewModelMapper{}.map({SoundsPart{std::move(lanes), std::nullopt}, std::move(frame),
                                             std::move(waves), held});
}

} // namespace sounds_track_tests

using namespace sounds_track_tests;

TEST(SoundsTrackTest, NoLanesAndTheBaseLine)
{
    EXPECT_TRUE(trackOf({}).lanes.empty());
    const auto track = trackOf({soundLane(OwnSoundKind::microphone, {})}, soundsFrame(ReelMap{{ReelPiece{0, 10, 0}}}, 1, 20));
    ASSERT_EQ(track.lanes.size(), 1u);
    EXPECT_EQ(track.lanes[0].kind, OwnSoundKind::microphone);
    // The line starts where the sound starts, at 14 - 20 = -6, and keeps the full 600 points
    // although part of it is scrolled out of sight. A lane without parts still has its line.
    EXPECT_EQ(track.lanes[0].silence, Rect(-6, 17.5, 600, 1));
    EXPECT_TRUE(track.lanes[0].blocks.empty());
}

// Which parts get a block, and how wide: folded or empty parts none, narrow ones 8 points.
TEST(SoundsTrackTest, BlockWidths)
{
    // 4...6 s folds away between two kept pieces.
    const ReelMap cut{{ReelPiece{0, 4, 0}, ReelPiece{6, 10, 4, Uuid{{0xCC}}}}};
    // A row without x and width expects no block at all, not a block of no width.
    struct Row {
        const char* name;
        double start, end;
        std::optional<double> x, width;
    };
    const std::vector<Row> rows{
        {"inside the fold", 4.5, 5.5, std::nullopt, std::nullopt},
        {"start equal to end", 2, 2, std::nullopt, std::nullopt},
        {"narrower than 0.01 points", 1, 1.0001, std::nullopt, std::nullopt},
        {"0.015 points", 1, 1.0002, 89, 8},
        {"7.5 points", 1, 1.1, 89, 8},
        {"across the fold", 3, 7, 239, 150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 8 s laid on 600 points: 75 points a second.
        const auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, row.start, row.end, 1}})}, soundsFrame(cut));
        const auto& blocks = track.lanes.at(0).blocks;
        if (!row.x) {
            EXPECT_TRUE(blocks.empty());
            continue;
        }
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_NEAR(blocks[0].x, *row.x, 1e-9);
        EXPECT_NEAR(blocks[0].width, *row.width, 1e-9);
    }
}

// The visible stretch of a block and the bars over it.
TEST(SoundsTrackTest, VisibleStretchAndBars)
{
    const ReelMap whole{{ReelPiece{0, 10, 0}}};
    {
        // Scrolled 19 points: the block starts 5 points left of sight; the first pitch at 3 lies at -1.
        const auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 2, 1}})}, soundsFrame(whole, 1, 19), flatWaves(1));
        const auto& block = track.lanes.at(0).blocks.at(0);
        EXPECT_EQ(block.x, -5);
        // near and far are measured from the block's own left edge, not from the track's: 5 points
        // are hidden, and the block ends at 2 s * 60 = 120.
        EXPECT_EQ(block.near, 5);
        EXPECT_EQ(block.far, 120);
        ASSERT_FALSE(block.bars.empty());
        // Pitches are 3 points wide and counted from the block's start, so bars keep their place
        // on the sound while it scrolls. The pitch from 0 to 3 is wholly hidden and dropped; the
        // next one, 3 to 6, is partly in sight and kept.
        EXPECT_EQ(block.bars.front(), Rect(-1, 4, 2, 18));
        EXPECT_EQ(block.bars[1].x(), 2);
        // The block holds 120 / 3 = 40 pitches, less the hidden first one.
        EXPECT_EQ(block.bars.size(), 39u);
    }
    {
        // At magnification 2 the whole sound runs past the right edge; a part right of sight has no bars.
        const auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 8, 1}, {trackPartB, 9, 10, 1}})},
                                   soundsFrame(whole, 2), flatWaves(0.5));
        const auto& blocks = track.lanes.at(0).blocks;
        ASSERT_EQ(blocks.size(), 2u);
        // The track ends at 628 and the block starts at 14, so 614 points of its 960 are in sight.
        // A last pitch that is only partly in sight still gets its bar: 614 / 3 = 204.7, hence
        // 205.
        EXPECT_EQ(blocks[0].far, 614);
        EXPECT_EQ(blocks[0].near, 0);
        EXPECT_EQ(blocks[0].bars.size(), 205u);
        EXPECT_EQ(blocks[1].x, 1094);
        // far is not held at 0: for a block right of sight it is 628 - 1094 = -466. Code that
        // reads the stretch must take far below near as nothing in sight.
        EXPECT_LT(blocks[1].far, blocks[1].near);
        EXPECT_TRUE(blocks[1].bars.empty());
    }
    {
        // No waveform for the sound, or a recording of no length: blocks without bars.
        const auto noWave = trackOf({soundLane(OwnSoundKind::microphone, {{trackPartA, 0, 10, 1}})}, soundsFrame(), flatWaves(1));
        EXPECT_TRUE(noWave.lanes.at(0).blocks.at(0).bars.empty());
        TrackFrame zero = soundsFrame();
        // Set after the frame was mapped, so its scale still places the block; only the bars
        // depend on this duration.
        zero.duration = 0;
        const auto noLength = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 10, 1}})}, zero, flatWaves(1));
        ASSERT_EQ(noLength.lanes.at(0).blocks.size(), 1u);
        EXPECT_TRUE(noLength.lanes.at(0).blocks[0].bars.empty());
    }
}

// Volumes, gains and peaks: the line, the level text and the bars' height.
TEST(SoundsTrackTest, LevelsLinesAndBars)
{
    struct Row {
        const char* name;
        double laneVolume;
        bool isCut;
        bool muted;
        double partVolume;
        float peak;
        double lineY;
        const char* level;
        double half;
    };
    // The line lies at 22 - 18 * volume and the text gives the part's volume in whole percent, so
    // 0.125 is drawn at 19.75 and reads 13%. Half a bar is 9 * peak * gain, at least 0.5. The gain
    // is the part's volume, times the lane's only when the lane is cut: 9 * 0.5 * 0.8 = 3.6
    // against 9 * 0.8 = 7.2 uncut. Above 1 the line and bars stop at full while the text goes on
    // to 150%.
    const std::vector<Row> rows{
        {"full", 1, false, false, 1, 1, 4, "100%", 9},
        {"peak 0", 1, false, false, 1, 0, 4, "100%", 0.5},
        {"volume 0", 1, false, false, 0, 1, 22, "0%", 0.5},
        {"volume 1.5 draws like 1", 1, false, false, 1.5, 1, 4, "150%", 9},
        {"volume 0.125", 1, false, false, 0.125, 1, 19.75, "13%", 1.125},
        {"volume 0.5", 1, false, false, 0.5, 1, 13, "50%", 4.5},
        {"cut at 0.5, part 0.8", 0.5, true, false, 0.8, 1, 7.6, "80%", 3.6},
        {"uncut lane 0.5 uses the part alone", 0.5, false, false, 0.8, 1, 7.6, "80%", 7.2},
        {"muted: silenced, bars as if not", 1, false, true, 0.5, 1, 13, "Silenced", 4.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 10, row.partVolume}}, row.laneVolume,
                                              row.muted, row.isCut)},
                                   soundsFrame(), flatWaves(row.peak));
        const auto& block = track.lanes.at(0).blocks.at(0);
        EXPECT_NEAR(block.lineY, row.lineY, 1e-12);
        EXPECT_EQ(block.levelText, row.level);
        EXPECT_EQ(block.isMuted, row.muted);
        ASSERT_EQ(block.bars.size(), 200u);
        // The waveform is flat, so one bar stands for the rest. Bars grow both ways from the
        // middle of the band, y 13.
        EXPECT_NEAR(block.bars[7].height(), 2 * row.half, 1e-6);
        EXPECT_NEAR(block.bars[7].y(), 13 - row.half, 1e-6);
    }
}

// Each bar shows the loudest peak of the stretch its pitch covers.
TEST(SoundsTrackTest, BarsShowTheLoudestPeakOfTheirPitch)
{
    // 100 peaks a second, 0.05 s a pitch at 60 points a second: five peaks each.
    std::vector<float> peaks(1000, 0);
    // Peak 12 falls among the peaks 10 to 14, the five that bar 2 covers. Its neighbours stay at
    // the least height of 1, so a peak must not spill into the next bar.
    peaks[12] = 1;
    auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 10, 1}})}, soundsFrame(), {{OwnSoundKind::system, peaks}});
    const auto& bars = track.lanes.at(0).blocks.at(0).bars;
    EXPECT_EQ(bars[1].height(), 1);
    EXPECT_EQ(bars[2].height(), 18);
    EXPECT_EQ(bars[3].height(), 1);
}

TEST(SoundsTrackTest, WaveBarsNeedPeaksWidthAndAStretch)
{
    const std::vector<float> none;
    const std::vector<float> some(10, 1);
    const auto reading = [](double p) -> std::optional<double> { return p / 100; };
    struct Row {
        const char* name;
        // A pointer, so that a missing waveform and an empty one are separate cases; both must
        // give no bars. The vectors above have to outlive the rows.
        const std::vector<float>* peaks;
        double width, near, far;
        std::size_t bars;
    };
    const std::vector<Row> rows{
        {"no waveform", nullptr, 30, 0, 30, 0},
        {"no peaks", &none, 30, 0, 30, 0},
        {"no width", &some, 0, 0, 30, 0},
        {"near at far", &some, 30, 12, 12, 0},
        {"a stretch", &some, 30, 0, 30, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 30 points at 3 a pitch make the 10 bars of the last row. Each of the other rows takes
        // away one thing the bars need; with near equal to far the stretch is empty.
        EXPECT_EQ(WaveBarsMapper{}.map({row.peaks, row.width, row.near, row.far, reading, 0.03, 1, 1}).size(), row.bars);
    }
}

TEST(SoundsTrackTest, PickedAndHeldMatchKindAndPart)
{
    // The pick is on the microphone's part B and the hold on the system's part B. Matching by id
    // alone would mark both lanes.
    const auto frame = soundsFrame(ReelMap{{ReelPiece{0, 10, 0}}}, 1, 0, EditorSelection::sound(OwnSoundKind::microphone, trackPartB));
    const auto track = trackOf({soundLane(OwnSoundKind::system, {{trackPartA, 0, 5, 1}, {trackPartB, 5, 10, 1}}),
                                soundLane(OwnSoundKind::microphone, {{trackPartA, 0, 5, 1}, {trackPartB, 5, 10, 1}})},
                               frame, {}, SoundPartKey{OwnSoundKind::system, trackPartB});
    // Filled lane by lane, so the four places are system A, system B, microphone A and microphone
    // B.
    std::vector<bool> picked, held;
    for (const auto& lane : track.lanes)
        for (const auto& block : lane.blocks) {
            picked.push_back(block.isPicked);
            held.push_back(block.isHeld);
        }
    EXPECT_EQ(picked, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
}

// The inspector's rows use the panel wording and plain symbols, the name cells the timeline's and filled ones.
TEST(SoundsTrackTest, SectionRowsAndNameCells)
{
    OwnSoundPart system = soundLane(OwnSoundKind::system, {}, 0.25, true);
    system.title = "Computer";
    system.symbol = "speaker.wave.2";
    system.note = "What the computer was playing.";
    // The texts are given to the lane ready made. The mappers pass them on, which is why any
    // wording will do here, as long as the three help texts differ from one another.
    system.levelText = "Silenced";
    system.muteHelp = "timeline help";
    system.panelMuteHelp = "Hear it again";
    system.nameHelp = "name help";
    OwnSoundPart mic = soundLane(OwnSoundKind::microphone, {}, 0.8);
    mic.title = "Microphone";
    mic.symbol = "mic";
    mic.levelText = "80%";
    mic.panelMuteHelp = "Silence it, here and in the video";
    const SoundsPart part{{system, mic}, std::nullopt};

    const auto section = SoundSectionViewModelMapper{}.map(part);
    ASSERT_EQ(section.rows.size(), 2u);
    // The fields are compared by position. Muting turns on the warning and dims the slider, yet
    // the slider keeps its 0.25 and does not drop to 0. The help comes from panelMuteHelp, not
    // from muteHelp.
    EXPECT_EQ(section.rows[0], (SoundRowViewModel{OwnSoundKind::system, "Computer", "speaker.wave.2",
                                                  "What the computer was playing.", "Silenced", true, 0.25, true,
                                                  "speaker.slash", "Hear it again"}));
    EXPECT_EQ(section.rows[1].muteSymbol, "speaker.wave.2");
    EXPECT_FALSE(section.rows[1].levelIsWarning);
    EXPECT_FALSE(section.rows[1].sliderIsDimmed);
    EXPECT_EQ(section.noSoundNote, std::nullopt);
    // The note is handed through as given; the part above has none, so there the section has none
    // either.
    EXPECT_EQ(SoundSectionViewModelMapper{}.map(SoundsPart{{}, "note"}).noSoundNote, "note");

    const auto names = SoundNameViewModelMapper{}.map(part);
    ASSERT_EQ(names.size(), 2u);
    // The same muted lane seen by the name cell: here the button takes muteHelp and the filled
    // symbol, and the cell's own help is nameHelp.
    EXPECT_EQ(names[0], (SoundNameViewModel{OwnSoundKind::system, "speaker.wave.2", "Computer", true,
                                            "speaker.slash.fill", true, "timeline help", "name help"}));
    EXPECT_EQ(names[1].muteSymbol, "speaker.wave.2.fill");
    EXPECT_FALSE(names[1].isDimmed);
}
