/*
 * Checks the mappers behind the added sounds as plain functions: values in, view models out, with
 * no store, widget or event loop. A recording first becomes a part, which holds the texts, clips
 * and lanes; from the part come the rows of the section, given a selection, and the lanes of
 * blocks on the track, given a frame, waveforms and a held clip. The helpers build small
 * recordings on a scale with round numbers, so expected positions can be worked out by hand. Track
 * tests run through the part's mapper too, so a change there can show up in both groups.
 */
#include <EditorFeature/UI/Clips/ClipSectionViewModel.h>
#include <EditorFeature/UI/Clips/ClipsPart.h>
#include <EditorFeature/UI/Clips/ClipsTrackViewModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace clips_models_tests {

// Ids only need to differ. clipC also serves as a selection that matches no row, and laneBare as a
// lane without sounds or, elsewhere, as one the recording does not list.
const Uuid clipA{{0xCA}};
const Uuid clipB{{0xCB}};
const Uuid clipC{{0xCC}};
const Uuid laneOne{{0x11}};
const Uuid laneTwo{{0x22}};
const Uuid laneBare{{0x33}};

// Compared twice, in the part and in the section, which must hand it on unchanged.
constexpr const char* clipsEmptyNote = "Music, or a voice recorded elsewhere. Each gets a track of its own under the "
                                       "picture, where you drag it to when it should start.";

// Each sound comes from a 10 s file with nothing skipped; heard is how much of it plays. Tests
// that need a skipped part set it afterwards.
AddedSound addedClip(Uuid id, std::string name, double start, double heard, Uuid lane, double volume = 1, bool muted = false)
{
    return {id, std::move(name), start, 10, 0, heard, lane, volume, muted};
}

// The default reel is one uncut piece, so source and output times agree unless a test passes cuts.
// The duration stays 10 whatever the reel covers.
EditedRecording clipsRecording(std::vector<AddedSound> clips, std::vector<Uuid> lanes,
                               ReelMap reel = ReelMap{{ReelPiece{0, 10, 0}}})
{
    EditedRecording recording;
    recording.duration = 10;
    recording.reel = std::move(reel);
    recording.clips = std::move(clips);
    recording.lanes = std::move(lanes);
    return recording;
}

// 10 s on 958 points: 930 usable, so x(t) = 14 + 93 t at zoom 1.
TrackFrame clipsFrame(double zoom = 1, double offset = 0, std::optional<EditorSelection> selection = std::nullopt)
{
    TrackFrame frame;
    frame.duration = 10;
    frame.width = 958;
    // Zoom stretches the seconds but not the margin of 14: at zoom 2 a second takes 186 points, so
    // 4 s lies at 14 + 744 = 758. The offset is then taken off.
    frame.drawn = TimeScale(10, 958, zoom, offset);
    frame.selection = std::move(selection);
    return frame;
}

// Full peaks over the first half of the file, silence over the second.
std::vector<float> halfLoud()
{
    // 100 peaks for a 10 s file are 10 a second, so the loud ones cover 0...5 s.
    std::vector<float> peaks(100, 0);
    for (std::size_t i = 0; i < 50; ++i) peaks[i] = 1;
    return peaks;
}

// Goes through both mappers, as the texts, lanes and clips of a track come from the part.
// Waveforms are keyed by clip; leaving one out is allowed and gives a block without bars.
ClipsTrackViewModel clipsTrack(const EditedRecording& recording, TrackFrame frame,
                               std::map<Uuid, std::vector<float>> waveforms = {}, std::optional<Uuid> held = std::nullopt)
{
    return ClipsTrackViewModelMapper{}.map({ClipsPartMapper{}.map(recording), std::move(frame), std::move(waveforms), held});
}

// The reference points into the track, so the track has to outlive it. at() throws when a lane or
// block is missing, which fails the test instead of reading past the end.
const ClipBlockViewModel& onlyBlock(const ClipsTrackViewModel& track)
{
    return track.lanes.at(0).blocks.at(0);
}

} // namespace clips_models_tests

using namespace clips_models_tests;

// The recording lists a lane here, but a lane without a sound on it gets no entry. The count is
// absent and not "0".
TEST(ClipsPart, WithoutSoundsOnlyTheEmptyNote)
{
    const ClipsPart part = ClipsPartMapper{}.map(clipsRecording({}, {laneOne}));
    EXPECT_TRUE(part.clips.empty());
    EXPECT_TRUE(part.lanes.empty());
    EXPECT_FALSE(part.countText);
    EXPECT_EQ(part.emptyNote, clipsEmptyNote);
    EXPECT_EQ(part.reel, (ReelMap{{ReelPiece{0, 10, 0}}}));

    const ClipSectionViewModel section = ClipSectionViewModelMapper{}.map({part, std::nullopt});
    EXPECT_EQ(section.title, "Added sounds");
    EXPECT_TRUE(section.rows.empty());
    EXPECT_FALSE(section.count);
    EXPECT_EQ(section.emptyNote, clipsEmptyNote);
    EXPECT_EQ(section.addTitle, "Add a sound file");
    EXPECT_EQ(section.addHelp, "Add music or a voice to the recording, starting where the playhead is");
    // An empty part is not the same as a part mapped from a recording without sounds: it has no
    // note at all, so the section shows none either.
    EXPECT_EQ(ClipSectionViewModelMapper{}.map({ClipsPart::empty(), std::nullopt}).emptyNote, std::nullopt);
}

// The level in whole percent, halves away from zero; a level that is no finite number reads as silence.
TEST(ClipsPart, CountAndLevelTexts)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // 0.005 is 0.5 percent and goes up to 1%, 0.004 is 0.4 and goes down to 0%. Levels above 1 are
    // written out in full, as 150%. Being muted comes before any reading of the level, so even a
    // level that is no number says "Silenced".
    const struct {
        double volume;
        bool muted;
        const char* text;
    } rows[] = {{0.5, false, "50%"},  {1, false, "100%"}, {1.234, false, "123%"}, {0.005, false, "1%"},
                {0.004, false, "0%"}, {1.5, false, "150%"}, {0, false, "0%"},     {nan, false, "0%"},
                {inf, false, "0%"},   {-inf, false, "0%"}, {0.4, true, "Silenced"}, {nan, true, "Silenced"}};
    for (const auto& row : rows) {
        const ClipsPart part =
            ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "a", 0, 1, laneOne, row.volume, row.muted)}, {laneOne}));
        EXPECT_EQ(part.clips.at(0).levelText, row.text) << row.volume;
    }
    // The count is of sounds and not of lanes: three sounds on two lanes give "3".
    const ClipsPart three = ClipsPartMapper{}.map(clipsRecording(
        {addedClip(clipA, "a", 0, 1, laneOne), addedClip(clipB, "b", 1, 1, laneOne), addedClip(clipC, "c", 2, 1, laneTwo)},
        {laneOne, laneTwo}));
    EXPECT_EQ(three.countText, "3");
    EXPECT_FALSE(three.emptyNote);
    EXPECT_EQ(ClipSectionViewModelMapper{}.map({three, std::nullopt}).count, "3");
    EXPECT_EQ(ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "a", 0, 1, laneOne)}, {laneOne})).countText, "1");
}

// Silenced: the row keeps the level it had for its slider, and says how to hear it again.
TEST(ClipsPart, ASilencedRowKeepsItsVolume)
{
    const ClipsPart part = ClipsPartMapper{}.map(clipsRecording(
        {addedClip(clipA, "Voice", 0, 1, laneOne, 0.4, true), addedClip(clipB, "Music", 0, 1, laneOne, 0.8)}, {laneOne}));
    // Muting belongs to the sound and not to its lane: both rows share one lane, and only the
    // first is silenced.
    const auto rows = ClipSectionViewModelMapper{}.map({part, std::nullopt}).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Voice");
    EXPECT_EQ(rows[0].levelText, "Silenced");
    EXPECT_EQ(rows[0].volume, 0.4);
    EXPECT_TRUE(rows[0].levelIsWarning);
    EXPECT_TRUE(rows[0].sliderIsDimmed);
    EXPECT_EQ(rows[0].muteSymbol, "speaker.slash");
    EXPECT_EQ(rows[0].muteHelp, "Hear it again");
    EXPECT_EQ(rows[1].levelText, "80%");
    EXPECT_FALSE(rows[1].levelIsWarning);
    EXPECT_FALSE(rows[1].sliderIsDimmed);
    EXPECT_EQ(rows[1].muteSymbol, "speaker.wave.2");
    EXPECT_EQ(rows[1].muteHelp, "Silence it, here and in the video");
    EXPECT_EQ(rows[1].removeTitle, "Remove");
    EXPECT_EQ(rows[1].removeHelp, "Take this sound out of the recording (Delete)");
}

// A lane is muted only once every sound on it is; its title and help name its first sound in clip order.
TEST(ClipsPart, LanesFollowTheRecordingsOrder)
{
    // The first clip lies on the last lane, the middle lane has no sound, and the fourth clip is
    // on a lane the recording does not list. Two entries are expected: laneOne, then laneTwo, in
    // the recording's order of lanes and not in that of the clips.
    const auto lanes = [](bool firstMuted, bool secondMuted) {
        return ClipsPartMapper{}
            .map(clipsRecording({addedClip(clipA, "Voice", 0, 1, laneTwo, 1, firstMuted), addedClip(clipB, "Music", 1, 1, laneOne),
                                 addedClip(clipC, "Hum", 2, 1, laneTwo, 1, secondMuted),
                                 addedClip(Uuid{{0xCD}}, "Stray", 2, 1, Uuid{{0x99}})},
                                {laneOne, laneBare, laneTwo}))
            .lanes;
    };
    // laneTwo holds "Voice" and "Hum". With only the first of them muted the lane still counts as
    // heard, so its button offers to silence it.
    const auto some = lanes(true, false);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].lane, laneOne);
    EXPECT_EQ(some[0].title, "Music");
    EXPECT_EQ(some[1].lane, laneTwo);
    EXPECT_EQ(some[1].title, "Voice");
    EXPECT_FALSE(some[1].isMuted);
    EXPECT_EQ(some[1].muteHelp, "Silence this sound, here and in the video");
    EXPECT_EQ(some[1].help, "Voice: a sound you added. Drag it along its track to choose when it starts, its ends to "
                            "shorten it, and the line across it to make it louder or quieter.");
    const auto all = lanes(true, true);
    EXPECT_TRUE(all[1].isMuted);
    EXPECT_EQ(all[1].muteHelp, "Silenced: it will not be in the video. Click to hear it again.");
    // A sound on a lane the recording does not list still has its part, and counts.
    const ClipsPart part = ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "Stray", 0, 1, laneBare)}, {laneOne}));
    EXPECT_EQ(part.clips.size(), 1u);
    EXPECT_TRUE(part.lanes.empty());
    EXPECT_EQ(part.countText, "1");
    EXPECT_EQ(part.clips[0].blockHelp, "Stray. Drag it to choose when it starts, its ends to shorten it; press Delete to remove it.");
}

// The note gives the start in the edited video: a cut before the sound moves it earlier, one under it to the
// next kept piece; the tenth is cut, not rounded.
TEST(ClipsPart, TheNoteCountsTheEditedVideo)
{
    // A piece is its source start, its source end and its output start. After the cut 10...15,
    // source 65.25 is 10 + (65.25 - 15) = 60.25, shown as 01:00.2. Source 12 lies in the cut and
    // goes to the next piece's output start, 10. The hundredths drop off: 65.25 gives 01:05.2.
    const struct {
        const char* name;
        ReelMap reel;
        double start;
        const char* note;
    } rows[] = {
        {"uncut", ReelMap{{ReelPiece{0, 100, 0}}}, 65.25, "Starts at 01:05.2, lasts 00:12.5."},
        {"cut before", ReelMap{{ReelPiece{0, 10, 0}, ReelPiece{15, 100, 10}}}, 65.25, "Starts at 01:00.2, lasts 00:12.5."},
        {"in the cut", ReelMap{{ReelPiece{0, 10, 0}, ReelPiece{15, 100, 10}}}, 12, "Starts at 00:10.0, lasts 00:12.5."},
    };
    for (const auto& row : rows) {
        const ClipsPart part = ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "a", row.start, 12.5, laneOne)}, {laneOne}, row.reel));
        EXPECT_EQ(part.clips[0].note, row.note) << row.name;
        // Only the note is in output time; the part's start stays in source time, where the track
        // needs it.
        EXPECT_EQ(part.clips[0].start, row.start) << row.name;
    }
}

// A selection has a kind as well as an id. The angle and sound rows use clipA's own id and must
// still pick nothing, so comparing ids alone would fail here.
TEST(ClipsSection, OnlyTheClipsOwnSelectionPicksItsRow)
{
    const ClipsPart part = ClipsPartMapper{}.map(
        clipsRecording({addedClip(clipA, "a", 0, 1, laneOne), addedClip(clipB, "b", 1, 1, laneOne)}, {laneOne}));
    const struct {
        const char* name;
        std::optional<EditorSelection> selection;
        std::vector<bool> picked;
    } rows[] = {
        {"none", std::nullopt, {false, false}},
        {"clip b", EditorSelection::clip(clipB), {false, true}},
        {"another clip", EditorSelection::clip(clipC), {false, false}},
        {"an angle piece", EditorSelection::angle(clipA), {false, false}},
        {"a sound part", EditorSelection::sound(OwnSoundKind::microphone, clipA), {false, false}},
    };
    for (const auto& row : rows) {
        std::vector<bool> picked;
        for (const auto& r : ClipSectionViewModelMapper{}.map({part, row.selection}).rows) picked.push_back(r.isPicked);
        EXPECT_EQ(picked, row.picked) << row.name;
    }
}

// The track is built from the part's lanes. A lane without clips keeps its name and an empty row,
// while a clip whose lane is not listed has nowhere to be drawn.
TEST(ClipsTrack, LanesWithoutClipsAndClipsWithoutLanes)
{
    ClipsPart lanesOnly;
    lanesOnly.lanes = {{laneOne, "Music", true, "help", "muteHelp"}, {laneTwo, "Voice", false, "help 2", "muteHelp 2"}};
    const ClipsTrackViewModel track = ClipsTrackViewModelMapper{}.map({lanesOnly, clipsFrame(), {}, std::nullopt});
    ASSERT_EQ(track.lanes.size(), 2u);
    EXPECT_TRUE(track.lanes[0].blocks.empty());
    // A muted lane changes both its symbol and its flags. The two help texts stand in the opposite
    // order in the part above, and they differ in wording, so swapping them would show.
    EXPECT_EQ(track.names, (std::vector<ClipNameViewModel>{
                               {laneOne, "music.note", "Music", true, "speaker.slash.fill", true, "muteHelp", "help"},
                               {laneTwo, "music.note", "Voice", false, "speaker.wave.2.fill", false, "muteHelp 2", "help 2"}}));

    ClipsPart clipsOnly = ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "a", 0, 1, laneOne)}, {laneOne}));
    // The clip itself stays in the part; with its lane gone the result equals the empty track.
    clipsOnly.lanes.clear();
    EXPECT_EQ(ClipsTrackViewModelMapper{}.map({clipsOnly, clipsFrame(), {}, std::nullopt}), ClipsTrackViewModel::empty());
}

// x on the drawn scale; near and far clip the block to the visible width at either edge.
TEST(ClipsTrack, NearAndFarAtBothEdges)
{
    // At zoom 2 and offset 300 a start of 1 s gives 14 + 186 - 300 = -100, so the first 100 block
    // points are hidden and near is 100. A block at 758 has 958 - 758 = 200 points before the
    // right edge, hence far 200. One at 1688 gets 958 - 1688 = -730: far below near means nothing
    // of it is visible.
    const struct {
        const char* name;
        double zoom, offset, start, heard;
        double x, width, near, far;
    } rows[] = {
        {"inside", 1, 0, 2, 3, 200, 279, 0, 279},
        {"past the left", 2, 300, 1, 3, -100, 558, 100, 558},
        {"past the right", 2, 0, 4, 3, 758, 558, 0, 200},
        {"off to the right", 2, 0, 9, 1, 1688, 186, 0, -730},
    };
    for (const auto& row : rows) {
        const auto track = clipsTrack(clipsRecording({addedClip(clipA, "a", row.start, row.heard, laneOne)}, {laneOne}),
                                      clipsFrame(row.zoom, row.offset), {{clipA, halfLoud()}});
        const ClipBlockViewModel& block = onlyBlock(track);
        EXPECT_DOUBLE_EQ(block.x, row.x) << row.name;
        EXPECT_DOUBLE_EQ(block.width, row.width) << row.name;
        EXPECT_DOUBLE_EQ(block.near, row.near) << row.name;
        EXPECT_DOUBLE_EQ(block.far, row.far) << row.name;
        // Bars only over the visible stretch, x counted from near.
        for (const auto& bar : block.bars) EXPECT_LT(bar.x() + block.near, block.far) << row.name;
        // The loop above passes on an empty list, so whether there are bars at all is checked on
        // its own.
        if (row.far <= row.near) EXPECT_TRUE(block.bars.empty()) << row.name;
        else EXPECT_FALSE(block.bars.empty()) << row.name;
    }
}

// After the edited video's end: 10 points at the end, nothing shown and no bars.
TEST(ClipsTrack, AClipAfterTheEnd)
{
    // The sound starts at 12 s in a video of 10 s, so x stays at the end, 14 + 930 = 944, and the
    // width falls to the least of 10 points. A waveform is given, so the missing bars come from
    // the position and not from missing peaks.
    const auto track = clipsTrack(clipsRecording({addedClip(clipA, "a", 12, 3, laneOne)}, {laneOne}), clipsFrame(),
                                  {{clipA, halfLoud()}});
    const ClipBlockViewModel& block = onlyBlock(track);
    EXPECT_DOUBLE_EQ(block.x, 944);
    EXPECT_EQ(block.width, 10);
    EXPECT_TRUE(block.bars.empty());
}

// Bars read the file from its skipped part on: a clip that skips the loud first half draws flat bars, one
// that does not draws full ones first. Volume 0 flattens them, 1.5 caps them; no waveform, no bars.
TEST(ClipsTrack, BarsFollowTheFileAndTheVolume)
{
    // Builds one clip of 5 s from the start of the track, varying only its volume, the skipped
    // part of its file and whether peaks are known.
    const auto bars = [](double volume, double skipped, bool wave = true) {
        EditedRecording recording = clipsRecording({addedClip(clipA, "a", 0, 5, laneOne, volume)}, {laneOne});
        recording.clips[0].skipped = skipped;
        std::map<Uuid, std::vector<float>> waveforms;
        if (wave) waveforms[clipA] = halfLoud();
        // The track is a temporary, but the lambda returns the block by value, so it is copied
        // before the track goes.
        return onlyBlock(clipsTrack(recording, clipsFrame(), waveforms));
    };
    const ClipBlockViewModel full = bars(1, 0);
    // 5 s on 465 points: 155 bars on a 3-point pitch.
    ASSERT_EQ(full.bars.size(), 155u);
    // Bars are 2 points wide and start 1 point into each 3-point step. A full one covers y 4...22,
    // the same span the volume line moves in.
    EXPECT_EQ(full.bars[0], (FoundationKit::Rect{1, 4, 2, 18}));
    EXPECT_EQ(full.lineY, 4);
    const ClipBlockViewModel skipped = bars(1, 5);
    ASSERT_EQ(skipped.bars.size(), 155u);
    // Bar 10 starts at 10 * 3 + 1 = 31. Skipping 5 s puts it in the silent half, where a bar keeps
    // a height of 1 around the middle, y 13, instead of vanishing.
    EXPECT_EQ(skipped.bars[10], (FoundationKit::Rect{31, 12.5, 2, 1}));
    const ClipBlockViewModel loud = bars(1.5, 0);
    // Above volume 1 neither the bars nor the line go higher, though the level text still goes
    // past 100%.
    EXPECT_EQ(loud.bars, full.bars);
    EXPECT_EQ(loud.lineY, 4);
    const ClipBlockViewModel silent = bars(0, 0);
    EXPECT_EQ(silent.lineY, 22);
    for (const auto& bar : silent.bars) EXPECT_EQ(bar.height(), 1);
    // Halfway between 22 and 4: 22 - 0.5 * 18 = 13.
    EXPECT_EQ(bars(0.5, 0).lineY, 13);
    EXPECT_TRUE(bars(1, 0, false).bars.empty());
}

// A level that is no finite number counts as silence: the line at the bottom, flat bars, "0%".
TEST(ClipsTrack, ALevelThatIsNoNumberIsSilence)
{
    for (const double volume : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const auto track = clipsTrack(clipsRecording({addedClip(clipA, "a", 0, 5, laneOne, volume)}, {laneOne}), clipsFrame(),
                                      {{clipA, halfLoud()}});
        const ClipBlockViewModel& block = onlyBlock(track);
        EXPECT_EQ(block.lineY, 22) << volume;
        EXPECT_EQ(block.levelText, "0%") << volume;
        // Without this the loop over the bars would pass on an empty list and prove nothing.
        ASSERT_FALSE(block.bars.empty());
        for (const auto& bar : block.bars) EXPECT_EQ(bar.height(), 1) << volume;
        const ClipsPart part = ClipsPartMapper{}.map(clipsRecording({addedClip(clipA, "a", 0, 5, laneOne, volume)}, {laneOne}));
        // The slider gets a real 0 and not the odd value itself. A muted sound differs: it keeps
        // its stored volume.
        EXPECT_EQ(ClipSectionViewModelMapper{}.map({part, std::nullopt}).rows[0].volume, 0) << volume;
    }
}

// With a cut held open, the tracks show the cut-out stretch: the block is drawn across it, without bars there.
TEST(ClipsTrack, NoBarsOverAnOpenedCut)
{
    // Source 0...3 is kept at output 0 and source 5...10 at output 3, so 3...5 is the stretch cut
    // out. The block spans it, since x follows source time while the sound's length counts in
    // output time.
    const ReelMap reel{{ReelPiece{0, 3, 0}, ReelPiece{5, 10, 3, Uuid{{0x7C}}}}};
    // Peaks are full throughout, so a gap in the bars can only come from the cut.
    std::vector<float> loud(100, 1);
    const auto track = clipsTrack(clipsRecording({addedClip(clipA, "a", 2, 5, laneOne)}, {laneOne}, reel), clipsFrame(),
                                  {{clipA, loud}});
    const ClipBlockViewModel& block = onlyBlock(track);
    // The start is 14 + 2 * 93 = 200. Output second 7 is source 5 + (7 - 3) = 9, so the width is
    // (9 - 2) * 93 = 651.
    EXPECT_DOUBLE_EQ(block.x, 200);
    // It ends at the source time of its output end: 2 + 5 output seconds is source 9.
    EXPECT_DOUBLE_EQ(block.width, 651);
    std::vector<double> xs;
    for (const auto& bar : block.bars) xs.push_back(bar.x());
    // The stretch 3...5 s lies at block points 93...279.
    for (const double x : xs) EXPECT_FALSE(x > 94 && x < 280) << x;
    // Bars sit at 3 i + 1, so 94 is the one whose step starts at the cut's left edge, 93, and 280
    // the first after its right edge, 279. Both must be there.
    EXPECT_NE(std::find(xs.begin(), xs.end(), 94), xs.end());
    EXPECT_NE(std::find(xs.begin(), xs.end(), 280), xs.end());
    // 651 points hold 217 steps. The bars from 97 to 277 are left out, which is (277 - 97) / 3 + 1
    // = 61.
    EXPECT_EQ(xs.size(), 217u - 61u);
}

// Picked follows the frame's selection, held the id passed beside it, and muted the sound itself.
// The second mapping picks one clip while holding the other, so neither can stand in for the
// other.
TEST(ClipsTrack, PickedHeldAndMuted)
{
    EditedRecording recording = clipsRecording({addedClip(clipA, "a", 0, 1, laneOne), addedClip(clipB, "b", 2, 1, laneOne, 1, true)}, {laneOne});
    const auto both = clipsTrack(recording, clipsFrame(1, 0, EditorSelection::clip(clipA)), {}, clipA);
    EXPECT_TRUE(both.lanes[0].blocks[0].isPicked);
    EXPECT_TRUE(both.lanes[0].blocks[0].isHeld);
    EXPECT_FALSE(both.lanes[0].blocks[1].isPicked);
    EXPECT_TRUE(both.lanes[0].blocks[1].isMuted);
    // Muting leaves the line at the sound's own level, here volume 1 at y 4; it does not drop to
    // 22 as volume 0 does.
    EXPECT_EQ(both.lanes[0].blocks[1].lineY, 4);
    const auto apart = clipsTrack(recording, clipsFrame(1, 0, EditorSelection::clip(clipA)), {}, clipB);
    EXPECT_FALSE(apart.lanes[0].blocks[0].isHeld);
    EXPECT_TRUE(apart.lanes[0].blocks[1].isHeld);
    EXPECT_EQ(apart.lanes[0].blocks[1].help, "b. Drag it to choose when it starts, its ends to shorten it; press Delete to remove it.");
}
