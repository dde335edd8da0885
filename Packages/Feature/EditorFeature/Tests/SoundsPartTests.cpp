/*
 * Checks how a recording's sounds become the texts and values the sound lanes show. Most tests
 * build an EditedRecording with uncut() and soundsRecording(), run SoundsPartMapper over it and
 * compare the resulting lanes. The level rules are also checked directly on SoundLevels with
 * numbers that are not finite. The mapper is given plain values and keeps nothing the tests depend
 * on, so no order of calls is needed.
 */
#include <EditorFeature/UI/Sounds/SoundLevels.h>
#include <EditorFeature/UI/Sounds/SoundsPart.h>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace sounds_part_tests {

// Ends the name help of each lane, whatever the sound is called, so the expected texts below share
// it.
const std::string dragWords = "Drag the line across it up or down to make it louder or quieter, its ends to shorten "
                              "it, and press C to cut it where the playhead is.";

// An uncut sound: one part with the all-zero id over the recording's 30 s.
OwnSound uncut(OwnSoundKind kind, double volume = 1, bool muted = false)
{
    // The volume is given twice, for the sound and for its single part, so that both agree as long
    // as the sound is uncut.
    return OwnSound{kind, volume, muted, false, {SoundPart{Uuid{}, 0, 30, volume}}};
}

// The 30 s match the part made by uncut(). Without an origin the sounds count as recorded with the
// screen.
EditedRecording soundsRecording(std::vector<OwnSound> sounds, std::optional<RecordingOrigin> origin = std::nullopt)
{
    EditedRecording recording;
    recording.duration = 30;
    recording.source.origin = origin;
    recording.sounds = std::move(sounds);
    return recording;
}

} // namespace sounds_part_tests

using namespace sounds_part_tests;

TEST(SoundsPartTest, LanesByWhatWasRecorded)
{
    const SoundsPartMapper mapper;
    struct Row {
        const char* name;
        EditedRecording recording;
        std::vector<std::string> titles;
        std::vector<std::string> symbols;
        std::vector<std::string> notes;
        std::vector<std::string> nameHelps;
    };
    // The same system sound reads "Computer" or "Sound" depending on the recording's origin. The
    // lanes come in the order of the recording's sounds.
    const std::vector<Row> rows{
        {"both sounds", soundsRecording({uncut(OwnSoundKind::system), uncut(OwnSoundKind::microphone)}),
         {"Computer", "Microphone"},
         {"speaker.wave.2", "mic"},
         {"What the computer was playing.", "Your voice."},
         {"Computer: recorded with the screen. " + dragWords, "Microphone: recorded with the screen. " + dragWords}},
        {"the microphone alone", soundsRecording({uncut(OwnSoundKind::microphone)}),
         {"Microphone"}, {"mic"}, {"Your voice."}, {"Microphone: recorded with the screen. " + dragWords}},
        {"a brought-in video's sound", soundsRecording({uncut(OwnSoundKind::system)}, RecordingOrigin::video),
         {"Sound"}, {"speaker.wave.2"}, {"The sound the video came with."},
         {"Sound: what the video came with. " + dragWords}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SoundsPart part = mapper.map(row.recording);
        // A recording with at least one sound has no note.
        EXPECT_EQ(part.noSoundNote, std::nullopt);
        std::vector<std::string> titles, symbols, notes, helps;
        for (const auto& lane : part.lanes) {
            titles.push_back(lane.title);
            symbols.push_back(lane.symbol);
            notes.push_back(lane.note);
            helps.push_back(lane.nameHelp);
        }
        EXPECT_EQ(titles, row.titles);
        EXPECT_EQ(symbols, row.symbols);
        EXPECT_EQ(notes, row.notes);
        EXPECT_EQ(helps, row.nameHelps);
    }
    // The rows compare only texts, so the lane's kind is checked here.
    const SoundsPart mic = mapper.map(soundsRecording({uncut(OwnSoundKind::microphone)}));
    EXPECT_EQ(mic.lanes.at(0).kind, OwnSoundKind::microphone);
}

// A recording without sound carries the note; the part before any recording has none.
TEST(SoundsPartTest, NoSoundsGivesTheNoteButTheEmptyPartHasNone)
{
    const SoundsPart part = SoundsPartMapper{}.map(soundsRecording({}));
    EXPECT_TRUE(part.lanes.empty());
    EXPECT_EQ(part.noSoundNote, "Nothing was recorded with this one. To record sound, choose Computer, Microphone or "
                                "Both under Sound before you start. You can still add a sound file to it below.");
    EXPECT_TRUE(SoundsPart::empty().lanes.empty());
    EXPECT_EQ(SoundsPart::empty().noSoundNote, std::nullopt);
    // Both have no lanes; the note alone keeps them apart, so a silent recording is not taken for
    // no recording at all.
    EXPECT_NE(part, SoundsPart::empty());
}

TEST(SoundsPartTest, LevelTextsAndMuteHelps)
{
    struct Row {
        double volume;
        bool muted;
        const char* level;
        const char* muteHelp;
        const char* panelMuteHelp;
    };
    const char* plainHelp = "Silence this sound, here and in the video";
    const char* plainPanel = "Silence it, here and in the video";
    const char* mutedHelp = "Silenced: it will not be in the video. Click to hear it again.";
    // Percentages round to whole numbers with halves going up: 0.125 is 12.5 and reads 13%, 0.995
    // is 99.5 and reads 100%. Levels above 1 are not capped in the text. A muted sound reads
    // "Silenced" at any volume.
    const std::vector<Row> rows{
        {1, false, "100%", plainHelp, plainPanel},
        {0, false, "0%", plainHelp, plainPanel},
        {0.995, false, "100%", plainHelp, plainPanel},
        {0.125, false, "13%", plainHelp, plainPanel},
        {1.5, false, "150%", plainHelp, plainPanel},
        {0.5, true, "Silenced", mutedHelp, "Hear it again"},
        {0, true, "Silenced", mutedHelp, "Hear it again"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.volume) + (row.muted ? " muted" : ""));
        const SoundsPart part = SoundsPartMapper{}.map(soundsRecording({uncut(OwnSoundKind::system, row.volume, row.muted)}));
        const OwnSoundPart& lane = part.lanes.at(0);
        EXPECT_EQ(lane.levelText, row.level);
        EXPECT_EQ(lane.muteHelp, row.muteHelp);
        EXPECT_EQ(lane.panelMuteHelp, row.panelMuteHelp);
        // The volume is passed on unrounded and survives muting, so the old level is still known
        // when the sound is heard again.
        EXPECT_EQ(lane.volume, row.volume);
        EXPECT_EQ(lane.muted, row.muted);
    }
}

// A level from take.json that is not a number, or beyond any whole number, is never converted as it stands.
TEST(SoundsPartTest, LevelsThatAreNotFiniteReadSafely)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double volume;
        const char* level;
        double lineY;
        double shown;
    };
    // Converting a double beyond the integer's range is undefined in C++, so such levels stop at
    // the largest or smallest 64-bit number and NaN reads as 0. The line stays within 4 (full) and
    // 22 (silent) and the shown level within 0...1. -0.004 rounds to zero and must not read "-0%".
    const std::vector<Row> rows{
        {std::numeric_limits<double>::quiet_NaN(), "0%", 22, 0},
        {inf, "9223372036854775807%", 4, 1},
        {-inf, "-9223372036854775808%", 22, 0},
        {1e300, "9223372036854775807%", 4, 1},
        {-1e300, "-9223372036854775808%", 22, 0},
        {-0.004, "0%", 22, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        // The false means not muted; a muted sound would give a word and hide the number.
        EXPECT_EQ(SoundLevels::levelText(row.volume, false), row.level);
        EXPECT_EQ(SoundLevels::lineY(row.volume), row.lineY);
        EXPECT_EQ(SoundLevels::shown(row.volume), row.shown);
    }
}

// Cut sounds keep their parts' recorded times, levels and order, folded away or not.
TEST(SoundsPartTest, PartsKeepTheirRecordedTimesAndOrder)
{
    const Uuid a{{0xA1}}, b{{0xB2}}, c{{0xC3}};
    // The sound's own 0.5 differs from all three part levels, so mixing the two up would show.
    // Level 0 and a level above 1 must come through unchanged.
    OwnSound cut{OwnSoundKind::microphone, 0.5, false, true,
                 {SoundPart{a, 0, 4.25, 0.8}, SoundPart{b, 4.25, 12, 0}, SoundPart{c, 12, 30, 1.25}}};
    EditedRecording recording = soundsRecording({uncut(OwnSoundKind::system, 0.7), cut});
    // Trimmed and cut: the kept pieces do not change the parts' times.
    recording.reel = ReelMap{{ReelPiece{2, 5, 0}, ReelPiece{9, 20, 3, Uuid{{0xCC}}}}};
    const SoundsPart part = SoundsPartMapper{}.map(recording);

    const OwnSoundPart& system = part.lanes.at(0);
    EXPECT_FALSE(system.isCut);
    // An uncut sound still has one span over the whole 30 s, so code that draws parts needs no
    // special case for it.
    EXPECT_EQ(system.parts, (std::vector<SoundSpanPart>{{Uuid{}, 0, 30, 0.7}}));
    const OwnSoundPart& mic = part.lanes.at(1);
    EXPECT_TRUE(mic.isCut);
    EXPECT_EQ(mic.volume, 0.5);
    // The reel begins at 2 s and leaves out 5...9, yet the parts still run from 0 to 30: their
    // times are recorded time, not output time.
    EXPECT_EQ(mic.parts, (std::vector<SoundSpanPart>{{a, 0, 4.25, 0.8}, {b, 4.25, 12, 0}, {c, 12, 30, 1.25}}));
}

// A single part's level makes a new, unequal part, down through the lane to the whole.
TEST(SoundsPartTest, EqualityReachesOnePartsLevel)
{
    const Uuid a{{0xA1}}, b{{0xB2}};
    const OwnSound cut{OwnSoundKind::microphone, 1, false, true, {SoundPart{a, 0, 10, 0.8}, SoundPart{b, 10, 30, 1}}};
    const SoundsPart before = SoundsPartMapper{}.map(soundsRecording({cut}));
    // Two separate runs over equal input give equal results, so the differences found below come
    // from the changes alone.
    EXPECT_EQ(before, SoundsPartMapper{}.map(soundsRecording({cut})));

    OwnSound changed = cut;
    // Only the part's level changes, by 0.01. The sound's own volume stays 1, so a comparison that
    // looked at the lane's level alone would miss it.
    changed.parts[1].volume = 0.99;
    const SoundsPart after = SoundsPartMapper{}.map(soundsRecording({changed}));
    EXPECT_NE(after.lanes[0].parts[1], before.lanes[0].parts[1]);
    EXPECT_EQ(after.lanes[0].parts[0], before.lanes[0].parts[0]);
    EXPECT_NE(after.lanes[0], before.lanes[0]);
    EXPECT_NE(after, before);

    SoundsPart retitled = before;
    // Texts count in the comparison too: one added character in one help makes the whole unequal.
    retitled.lanes[0].panelMuteHelp += ".";
    EXPECT_NE(retitled, before);
}
