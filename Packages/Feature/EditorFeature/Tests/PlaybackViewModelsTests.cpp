// What the user sees of playback: the bar's play group and clock, the eyes at the playhead, the pieces a cut
// there would split and the zoom whose aim the stage shows.
#include <EditorFeature/UI/Playback/PlaybackViewModelMapper.h>
#include <EditorFeature/UI/Playback/PlayheadPartMapper.h>
#include <EditorFeature/UI/Playback/PlayheadPlaceViewModelMapper.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace EditorFeature;
using FoundationKit::Uuid;

namespace playback_view_models_tests {

// A frame over `reel` on a scale of `duration` seconds, 800 points wide.
TrackFrame playbackFrame(ReelMap reel, double duration = 4000, double zoom = 1, double offset = 0)
{
    TrackFrame frame;
    frame.reel = std::move(reel);
    frame.duration = duration;
    frame.fps = 30;
    frame.width = 800;
    // Only the drawn scale takes the zoom and offset given here, and plain is then a copy of it. A
    // test that needs the two scales to differ must replace drawn afterwards.
    frame.drawn = TimeScale(duration, frame.width, zoom, offset);
    frame.plain = frame.drawn;
    return frame;
}

// One uncut piece. Its three numbers are recorded start, recorded end and the kept time at which
// the piece begins, so with a last number of 0 kept time equals recorded time.
ReelMap wholeReel(double duration)
{
    return ReelMap{{ReelPiece{0, duration, 0}}};
}

// The defaults give a paused player over an uncut reel of 4000 seconds with no zoom to aim. A test
// names only what it is about, but must spell out the frame to reach the playing flag or the zoom
// behind it.
PlaybackInput inputAt(double time, PlayheadPart part = {}, TrackFrame frame = playbackFrame(wholeReel(4000)),
                      bool playing = false, std::optional<AimableZoom> aimable = std::nullopt)
{
    return PlaybackInput{PlayheadInputs{std::move(frame), std::move(part), aimable}, time, playing};
}

// An angle eye placed over `pieces` (start inclusive, end exclusive) and filmed over `spans` (both inclusive).
EyeInput angleEye(std::string file, int number, std::vector<RodeDid::Range> pieces,
                  std::vector<RodeDid::ClosedRange> spans, bool hidden = false)
{
    return EyeInput{std::move(file), number, AngleShowing{std::move(pieces), std::move(spans), hidden}};
}

// An eye without a file stands for the recording itself, and its number 1 is the key that brings
// the recording back.
const EyeInput recordingEye{std::nullopt, 1, std::nullopt};

PlayheadPlaceViewModel placeAt(double time, std::vector<EyeInput> eyes)
{
    PlayheadPart part;
    part.eyes = std::move(eyes);
    return PlayheadPlaceViewModelMapper{}.map(inputAt(time, part));
}

// The help texts are written out in full here instead of being asked of the mapper, so a changed
// word or key in the view model fails a test.
const std::string recordingLitHelp = "The recording's own picture is the one showing here.";
const std::string recordingUnlitHelp = "Click, or press 1, to show the recording's own picture from the playhead on.";
const std::string angleLitHelp =
    "This angle is the one showing here. Click, or press 1, to go back to the recording from the playhead on.";

std::string angleUnlitHelp(int number)
{
    return "Click, or press " + std::to_string(number) + ", to show this angle from the playhead on.";
}

} // namespace playback_view_models_tests

using namespace playback_view_models_tests;

// The playhead's recorded time is first turned into kept time by the reel and then cut down to
// tenths, not rounded: 75.25 reads 01:15.2. Minutes run on past 59, so 3600 seconds read 60:00.0.
TEST(PlaybackViewModel, TheClockReadsKeptTimeWithTenthsAndNeverWrapsIntoHours)
{
    struct Case {
        const char* name;
        double time;
        ReelMap reel;
        std::string clock;
    };
    // Recorded time from 2 to 5 is cut out. Time 6 therefore reads 2 + (6 - 5) = 3 seconds, and
    // 3.5, inside the gap, reads 2, the kept time at which the gap closes.
    const ReelMap cut{{ReelPiece{0, 2, 0}, ReelPiece{5, 10, 2}}};
    const std::vector<Case> cases{
        {"the start", 0, wholeReel(4000), "00:00.0"},
        {"a quarter past is still the tenth below", 75.25, wholeReel(4000), "01:15.2"},
        {"before the start", -3, wholeReel(4000), "00:00.0"},
        {"an hour", 3600, wholeReel(4000), "60:00.0"},
        {"after a cut-out stretch", 6, cut, "00:03.0"},
        {"inside the cut-out stretch", 3.5, cut, "00:02.0"},
        {"an empty reel", 12, ReelMap{}, "00:00.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaybackViewModelMapper{}.map(inputAt(c.time, {}, playbackFrame(c.reel))).clock, c.clock);
    }
}

// The length adds up the kept pieces: (11 - 1) + (30.5 - 20) = 20.5 seconds in the trimmed case.
// The help follows the isTrimmed flag and not the reel, which is why a reel without pieces still
// has the plain help.
TEST(PlaybackViewModel, TheLengthIsTheKeptLengthAndItsHelpTellsOfATrim)
{
    struct Case {
        const char* name;
        ReelMap reel;
        bool trimmed;
        std::string length;
        std::string help;
    };
    const std::vector<Case> cases{
        {"whole", wholeReel(83.4), false, "of 01:23.4", "Length of the recording"},
        {"no pieces", ReelMap{}, false, "of 00:00.0", "Length of the recording"},
        {"trimmed and cut", ReelMap{{ReelPiece{1, 11, 0}, ReelPiece{20, 30.5, 10}}}, true, "of 00:20.5",
         "Length once trimmed, of 01:23.4 recorded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayheadPart part;
        part.isTrimmed = c.trimmed;
        // The recorded length arrives as finished text. It is set in the untrimmed cases too,
        // where it must not turn up in the help.
        part.recordedText = "01:23.4";
        const auto view = PlaybackViewModelMapper{}.map(inputAt(0, part, playbackFrame(c.reel, 83.4)));
        EXPECT_EQ(view.length, c.length);
        EXPECT_EQ(view.lengthHelp, c.help);
    }
}

TEST(PlaybackViewModel, ThePlayButtonSaysWhatAPressWouldDoAndXSitsOnTheDrawnScale)
{
    const auto paused = PlaybackViewModelMapper{}.map(inputAt(2));
    EXPECT_EQ(paused.playSymbol, "play.fill");
    EXPECT_EQ(paused.playHelp, "Play (Space)");
    const auto playing = PlaybackViewModelMapper{}.map(inputAt(2, {}, playbackFrame(wholeReel(4000)), true));
    EXPECT_EQ(playing.playSymbol, "pause.fill");
    EXPECT_EQ(playing.playHelp, "Pause (Space)");
    // The blank view is that of a paused player with empty texts and zero positions, so the button
    // already has its symbol and help before there is anything to play.
    EXPECT_EQ(PlaybackViewModel::blank(), (PlaybackViewModel{"play.fill", "Play (Space)", "", "", "", 0, 0, false}));

    // The scale folds the cut-out stretch: a playhead in it sits where the next kept piece begins.
    const ReelMap cut{{ReelPiece{0, 2, 0}, ReelPiece{5, 10, 2}}};
    TrackFrame frame = playbackFrame(cut, 10, 2, 30);
    // playbackFrame builds a scale without folds, so drawn is replaced by one that folds 2 to 5,
    // while plain stays unfolded. The mapper has to take x from drawn for the checks below to
    // hold.
    frame.drawn = TimeScale(10, 800, 2, 30, {{2, 5}});
    for (double t : {0.0, 1.5, 3.0, 5.0, 7.5}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(PlaybackViewModelMapper{}.map(inputAt(t, {}, frame)).x, frame.drawn.x(t));
    }
    // Times 3 and 5 share one x, because the folded stretch has no width on the drawn scale.
    EXPECT_EQ(PlaybackViewModelMapper{}.map(inputAt(3, {}, frame)).x, PlaybackViewModelMapper{}.map(inputAt(5, {}, frame)).x);
    // At time 0 the x is 14 less the scroll offset of 30, which is -16. A playhead scrolled out on
    // the left keeps its negative x and is not held at the edge.
    EXPECT_EQ(PlaybackViewModelMapper{}.map(inputAt(0, {}, frame)).x, 14 - 30);

    // The line crosses every row; it glides only while the player plays, so a seek shows at once.
    frame.height = 192;
    EXPECT_EQ(PlaybackViewModelMapper{}.map(inputAt(1, {}, frame)).lineHeight, 192);
    EXPECT_FALSE(PlaybackViewModelMapper{}.map(inputAt(1, {}, frame)).glides);
    EXPECT_TRUE(PlaybackViewModelMapper{}.map(inputAt(1, {}, frame, true)).glides);
}

// The part is what can be worked out from the recording alone, without the playhead's time. Eyes
// come in lane order after the recording's own, so the angles are numbered from 2.
TEST(PlayheadPart, HoldsTheRecordingsEyeThenOnePerAngleEveryAnglePieceAndTheRecordedLength)
{
    EditedRecording recording = EditedRecording::preview();
    recording.duration = 83.4;
    recording.trim.isTrimmed = true;
    AngleLane first{.file = "a.mov"};
    first.pieces = {AnglePiece{Uuid{{1}}, 1, 2}, AnglePiece{Uuid{{2}}, 3, 4}};
    first.spans = {AngleSpan{.start = 0, .end = 9}};
    AngleLane second{.file = "b.mov", .isHidden = true};
    // The same id again: the later range stands.
    second.pieces = {AnglePiece{Uuid{{2}}, 5, 6}};
    recording.angles = {first, second};

    const PlayheadPart part = PlayheadPartMapper{}.map(recording);
    // The expected eyes use the same showing() helper on the same lanes, so this compares order,
    // files and numbers. The hidden flag is therefore checked on its own below.
    EXPECT_EQ(part.eyes, (std::vector<EyeInput>{recordingEye, EyeInput{"a.mov", 2, showing(first)},
                                                EyeInput{"b.mov", 3, showing(second)}}));
    EXPECT_TRUE(part.eyes[2].showing->isHidden);
    // Three angle pieces leave two entries: the second lane's 5 to 6 replaces the 3 to 4 which the
    // first lane stored under the same id.
    EXPECT_EQ(part.anglePieces, (std::map<Uuid, RodeDid::ClosedRange>{{Uuid{{1}}, {1, 2}}, {Uuid{{2}}, {5, 6}}}));
    EXPECT_TRUE(part.isTrimmed);
    // The text comes from the full duration of 83.4 seconds, although the recording is marked as
    // trimmed.
    EXPECT_EQ(part.recordedText, "01:23.4");

    // The part keeps the recording's eye even when no angle is left. Leaving that eye out of the
    // view is the work of the place mapper, tested next.
    recording.angles.clear();
    recording.trim.isTrimmed = false;
    const PlayheadPart alone = PlayheadPartMapper{}.map(recording);
    EXPECT_EQ(alone.eyes, std::vector<EyeInput>{recordingEye});
    EXPECT_TRUE(alone.anglePieces.empty());
    EXPECT_FALSE(alone.isTrimmed);
}

// With no angle there is nothing to switch to, so the recording's eye is left out as well, whether
// or not the list holds one.
TEST(PlayheadPlace, WithoutAnglesThereAreNoEyesAndTheThirdAnglesKeyIsFour)
{
    const auto none = placeAt(5, {recordingEye});
    EXPECT_FALSE(none.recordingEye);
    EXPECT_TRUE(none.angleEyes.empty());
    const auto noEyes = placeAt(5, {});
    EXPECT_FALSE(noEyes.recordingEye);
    EXPECT_TRUE(noEyes.angleEyes.empty());

    // None of the three angles has a piece, so none shows and the recording is lit. The key in
    // each help is the number of the eye itself, which makes it 4 for the third angle.
    const auto three = placeAt(5, {recordingEye, angleEye("a.mov", 2, {}, {}), angleEye("b.mov", 3, {}, {}),
                                   angleEye("c.mov", 4, {}, {})});
    EXPECT_EQ(three.recordingEye, (EyeViewModel{true, "eye.fill", recordingLitHelp}));
    ASSERT_EQ(three.angleEyes.size(), 3u);
    EXPECT_EQ(three.angleEyes.at("c.mov"), (EyeViewModel{false, "eye.slash", angleUnlitHelp(4)}));
    EXPECT_EQ(three.angleEyes.at("a.mov").help, "Click, or press 2, to show this angle from the playhead on.");
}

// An angle shows when the playhead is inside one of its pieces and one of its filmed spans and the
// angle is not hidden. Of several that show, the last in the list wins; if none does, the
// recording is lit.
TEST(PlayheadPlace, TheTopmostAngleShowingAtThePlayheadIsLit)
{
    struct Case {
        const char* name;
        std::vector<EyeInput> eyes;
        double t;
        // The lit angle's file, or none for the recording.
        std::optional<std::string> lit;
    };
    // This span covers each playhead time used below, so in the cases that share it the pieces and
    // the hidden flag alone decide.
    const std::vector<RodeDid::ClosedRange> filmed{{0, 100}};
    const std::vector<Case> cases{
        {"two showing: the later", {recordingEye, angleEye("a", 2, {{1, 9}}, filmed), angleEye("b", 3, {{4, 6}}, filmed)}, 5, "b"},
        {"the later outside its piece", {recordingEye, angleEye("a", 2, {{1, 9}}, filmed), angleEye("b", 3, {{4, 6}}, filmed)}, 7, "a"},
        {"the later hidden", {recordingEye, angleEye("a", 2, {{1, 9}}, filmed), angleEye("b", 3, {{4, 6}}, filmed, true)}, 5, "a"},
        {"hidden alone", {recordingEye, angleEye("a", 2, {{1, 9}}, filmed, true)}, 5, std::nullopt},
        {"placed but not filmed there", {recordingEye, angleEye("a", 2, {{1, 9}}, {{0, 4}})}, 5, std::nullopt},
        {"a piece's start shows", {recordingEye, angleEye("a", 2, {{5, 9}}, filmed)}, 5, "a"},
        {"a piece's end does not", {recordingEye, angleEye("a", 2, {{1, 5}}, filmed)}, 5, std::nullopt},
        {"a span's end does", {recordingEye, angleEye("a", 2, {{1, 9}}, {{0, 5}})}, 5, "a"},
        {"an eye without a showing never shows", {recordingEye, EyeInput{"a", 2, std::nullopt}}, 5, std::nullopt},
        {"no recording eye in the list: key 1 all the same",
         {angleEye("a", 2, {{1, 9}}, filmed), angleEye("b", 3, {}, {})}, 5, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto place = placeAt(c.t, c.eyes);
        // Asserted, not merely expected, because the next check dereferences the eye.
        ASSERT_TRUE(place.recordingEye);
        const EyeViewModel recordingExpected = c.lit ? EyeViewModel{false, "eye.slash", recordingUnlitHelp}
                                                     : EyeViewModel{true, "eye.fill", recordingLitHelp};
        EXPECT_EQ(*place.recordingEye, recordingExpected);
        for (const auto& eye : c.eyes) {
            if (!eye.file) continue;
            SCOPED_TRACE(*eye.file);
            // With no lit file the comparison is false for each name, so all angles are expected
            // unlit.
            const bool lit = c.lit == *eye.file;
            const EyeViewModel expected = lit ? EyeViewModel{true, "eye.fill", angleLitHelp}
                                              : EyeViewModel{false, "eye.slash", angleUnlitHelp(eye.number)};
            EXPECT_EQ(place.angleEyes.at(*eye.file), expected);
        }
    }

    // One file twice: the later eye stands for it.
    const auto twice = placeAt(5, {recordingEye, angleEye("a", 2, {{1, 9}}, filmed), angleEye("a", 3, {}, {})});
    EXPECT_EQ(twice.angleEyes.size(), 1u);
    // The first eye for the file does show at 5, which is why the recording stays unlit. The later
    // eye has no pieces and overwrites the entry, so the file ends up unlit with key 3.
    EXPECT_EQ(twice.angleEyes.at("a"), (EyeViewModel{false, "eye.slash", angleUnlitHelp(3)}));
    EXPECT_FALSE(twice.recordingEye->isLit);
}

// The playhead needs at least 0.2 seconds of the piece on either side, with exactly 0.2 still
// enough. The result holds the indices of reel pieces, so a time in the gap or off the reel gives
// an empty set.
TEST(PlayheadPlace, APieceIsCuttableOnlyWithRoomOnBothSidesOfThePlayhead)
{
    // Kept 0.25...0.65 and 3...9; a cut-out gap between. The times are picked so the margins are exact.
    const ReelMap reel{{ReelPiece{0.25, 0.65, 0}, ReelPiece{3, 9, 0.4}}};
    struct Case {
        double t;
        std::set<int> cuttable;
    };
    // For the second piece the bounds are 3 + 0.2 = 3.2 and 9 - 0.2 = 8.8: 3.2 passes, while 3.19
    // and 8.81 fail.
    const std::vector<Case> cases{
        {0.45, {0}},  // 0.2 s after the start and 0.2 s before the end
        {0.44, {}},   // 0.19 s after the start
        {0.46, {}},   // 0.19 s before the end
        {1.5, {}},    // in the gap
        {3.2, {1}},   {3.19, {}}, {8.81, {}}, {6, {1}},
        {-1, {}},     {12, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(PlayheadPlaceViewModelMapper{}.map(inputAt(c.t, {}, playbackFrame(reel, 9))).cuttablePieces, c.cuttable);
    }
}

// Angle pieces need only 0.1 seconds on each side, half of what the recording's pieces need. Each
// is judged alone, so where two overlap both can be cuttable.
TEST(PlayheadPlace, AnAnglePieceIsCuttableFromATenthAfterItsStartToATenthBeforeItsEnd)
{
    PlayheadPart part;
    const Uuid first{{1}}, second{{2}};
    part.anglePieces = {{first, {2, 4}}, {second, {3, 8}}};
    struct Case {
        double t;
        std::set<Uuid> cuttable;
    };
    // At 3.9 the first piece has exactly 0.1 left and the second is 0.9 in, so both count. At 3.05
    // the second is only 0.05 in and drops out.
    const std::vector<Case> cases{
        {2.1, {first}}, {2.09, {}}, {3.9, {first, second}}, {3.91, {second}}, {3.05, {first}}, {7.875, {second}}, {7.95, {}}, {8, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(PlayheadPlaceViewModelMapper{}.map(inputAt(c.t, part)).cuttableAnglePieces, c.cuttable);
    }
}

// The mapper is handed the one zoom that may be aimed and only decides whether the playhead allows
// it. Both ends are excluded, so 2 and 5 give none while 2.01 and 4.99 do, and playing clears it
// anywhere.
TEST(PlayheadPlace, TheAimedZoomIsThePickedOneStrictlyInsideItWhilePaused)
{
    const Uuid zoom{{9}};
    const AimableZoom aimable{zoom, 2, 5};
    struct Case {
        double t;
        bool playing;
        std::optional<AimableZoom> aimable;
        std::optional<Uuid> aimed;
    };
    const std::vector<Case> cases{
        {3, false, aimable, zoom},           {3, true, aimable, std::nullopt},  {2, false, aimable, std::nullopt},
        {5, false, aimable, std::nullopt},   {2.01, false, aimable, zoom},      {4.99, false, aimable, zoom},
        {3, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace names the playing state too, since time 3 is tried both playing and paused.
        SCOPED_TRACE(testing::Message() << c.t << (c.playing ? " playing" : " paused"));
        EXPECT_EQ(PlayheadPlaceViewModelMapper{}
                      .map(inputAt(c.t, {}, playbackFrame(wholeReel(4000)), c.playing, c.aimable))
                      .aimedZoom,
                  c.aimed);
    }
}
