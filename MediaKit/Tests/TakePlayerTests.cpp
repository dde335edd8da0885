/*
 * Drives a TakePlayer through gtest cases, mostly on scripted engine players and a test clock, so
 * that seeks land, media arrives and items end when the test says so. Rig owns the clock, the take
 * and the list of players its factory has made; the order of that list, with the main player
 * first, is how a test reaches the camera, reel or angle players. The usual course is to build,
 * settle the item as ready, scrub or play, land the seeks and advance the clock. Stream readers
 * run as tasks on the main executor, so it has to be drained before their values are checked. One
 * case runs the decoding player on a movie made with ffmpeg instead.
 */
#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/MediaTime.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>
#include <TestSupport.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <charconv>
#include <limits>

using namespace MediaKit;
using AsyncKit::TestClock;

namespace {

void drain() { AsyncKit::MainExecutor::shared().drain(); }

// Three seconds of a tiny camera video.
std::filesystem::path cameraMovie()
{
    // Being static, the movie is made on the first call only and shared by later ones, so callers
    // must copy it and leave the original in place.
    static const std::filesystem::path file = [] {
        const auto path = TestSupport::makeTempFolder("camera") / "camera.mov";
        // ASSERT_TRUE cannot be used here because it returns void from a lambda that returns a
        // path. A failed ffmpeg run marks the test as failed, but the path still comes back.
        EXPECT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=3", "-c:v",
                                           "libx264", "-pix_fmt", "yuv420p", QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

// Everything a stream gave, and whether it ended.
template <class T>
struct Collected {
    // Shared so that the reading task's copy and the test's copy point at the same vector: values
    // that arrive after collect() has returned still show up in the test.
    std::shared_ptr<std::vector<T>> values = std::make_shared<std::vector<T>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
};

// Reads the stream in a task until next() gives nothing, which is what sets ended.
template <class T>
Collected<T> collect(AsyncKit::AsyncStream<T> stream)
{
    Collected<T> collected;
    AsyncKit::spawn(AsyncKit::mainExecutor(),
                    [stream = std::move(stream), collected]() mutable -> AsyncKit::Task<void> {
                        while (auto value = co_await stream.next()) collected.values->push_back(*value);
                        *collected.ended = true;
                    });
    // Runs the reader up to its first wait, so whatever the stream gives at once is already in
    // values on return.
    drain();
    return collected;
}

// Members are destroyed in reverse order, so the player goes before the scripted players, the take
// and the clock it works with. The factory in engine() captures this, so a Rig must stay where it
// is while its player lives.
struct Rig {
    TestClock clock;
    std::vector<std::shared_ptr<ScriptedPlayer>> made;
    RodeDid::Take take;
    std::shared_ptr<TakePlayer> player;

    Rig()
    {
        // The cases about the end count on this length: a scrub to 12 stands at 10, for example.
        take.duration = 10;
        take.folder = TestSupport::makeTempFolder("take");
    }

    // Each call of the factory appends to made, so the index of a player is the order in which the
    // TakePlayer asked for it.
    TakePlayer::Engine engine()
    {
        return {&clock, [this] {
                    // The local name hides the member, hence this->made on the next line.
                    auto made = std::make_shared<ScriptedPlayer>(clock);
                    this->made.push_back(made);
                    return made;
                }};
    }

    // Take settings and files have to be in place before this call, since make() works from them.
    // The reference is good until player is reset or built again.
    TakePlayer& build(std::optional<TakePlayer::Legacy> after = std::nullopt)
    {
        player = TakePlayer::make(take, std::move(after), engine());
        drain();
        return *player;
    }

    // The main player, settled as a ready 10 s item.
    ScriptedPlayer& main() { return *made.front(); }
    // Until this is called the main item has no settled status or duration, so a test that leaves
    // it out checks the player before its movie is ready.
    ScriptedPlayer& ready()
    {
        main().settleItem(EngineItem::Status::ready, take.duration);
        drain();
        return main();
    }

    void advance(double seconds) { clock.advance(seconds); }

    // A camera of 3 s placed at `offset`, with its spans read.
    void withCamera(double offset)
    {
        // Must come before build(): a camera whose file is absent at that point gets no player.
        std::filesystem::copy_file(cameraMovie(), take.folder / "camera.mov");
        take.webcam = RodeDid::Webcam{"camera.mov", offset};
    }
    // Waits for the spans without moving the test clock, so the playhead stays put meanwhile. It
    // returns false when the wait runs out, so callers assert on it.
    bool spansRead()
    {
        return TestSupport::waitUntil([&] { return !player->webcamSpans().empty(); }, 10000);
    }
};

// rfind with position 0 can match only at the very start, which makes it a test for a prefix.
int countCalls(const ScriptedPlayer& player, const std::string& prefix)
{
    return int(std::count_if(player.calls().begin(), player.calls().end(),
                             [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// Keeps the whole text of each seek in order, so a comparison covers the time and both tolerances:
// "seek 5 0 0" is an exact seek to 5.
std::vector<std::string> seeks(const ScriptedPlayer& player)
{
    std::vector<std::string> found;
    for (const auto& call : player.calls())
        if (call.rfind("seek ", 0) == 0) found.push_back(call);
    return found;
}

// Two tolerances of 1/30 s, as they appear in the call log of a quick seek. The log is compared as
// text, so every digit counts.
const std::string quickTolerance = " 0.03333333333333333 0.03333333333333333";

} // namespace

// MARK: - Building

TEST(TakePlayerBuilding, FileNamesDefaultAndOnlyPlainNamesAreRead)
{
    // The same track with one click is written under two names, so a click count of 1 shows that a
    // file was read and 0 that none was.
    Rig rig;
    RodeDid::CursorTrack track;
    track.t = {0, 1};
    track.x = {10, 20};
    track.y = {10, 20};
    track.clicks = {{0.5, 0.6, 0, 15, 15}};
    track.write(rig.take.folder / "cursor.json");
    track.write(rig.take.folder / "other.json");

    auto& player = rig.build();
    EXPECT_EQ(rig.main().item()->path(), rig.take.folder / "screen.mov");
    EXPECT_EQ(player.track().clicks.size(), 1u);
    EXPECT_EQ(player.duration(), 10);
    player.close();

    struct Case {
        const char* name;
        std::optional<std::string> media, trackFile;
        std::string movie;
        std::size_t clicks;
    };
    // The refused track name does not fall back to cursor.json: that file is in the folder with
    // its click, yet the expected count is 0.
    for (const Case& c : {Case{"named", "take.mov", "other.json", "take.mov", 1},
                          Case{"paths are refused", "../screen.mov", "../cursor.json", "", 0}}) {
        SCOPED_TRACE(c.name);
        Rig named;
        named.take.folder = rig.take.folder;
        named.take.media = c.media;
        named.take.trackFile = c.trackFile;
        auto& built = named.build();
        // For a refused movie name only one thing is fixed: the item must not lie in the parent
        // folder.
        if (c.movie.empty()) EXPECT_NE(named.main().item()->path().parent_path(), named.take.folder.parent_path());
        else EXPECT_EQ(named.main().item()->path(), named.take.folder / c.movie);
        EXPECT_EQ(built.track().clicks.size(), c.clicks);
        built.close();
    }
}

TEST(TakePlayerBuilding, ATrimmedStartOpensAtTheTrimWithASeek)
{
    Rig untrimmed;
    auto& whole = untrimmed.build();
    EXPECT_EQ(whole.time(), 0);
    EXPECT_TRUE(seeks(untrimmed.main()).empty());
    // Longer than the 75 ms after which a scrub gets its exact seek, so a late seek would show up
    // here.
    untrimmed.advance(0.2);
    EXPECT_TRUE(seeks(untrimmed.main()).empty());

    Rig trimmed;
    trimmed.take.trimStart = 2;
    auto& player = trimmed.build();
    EXPECT_EQ(player.time(), 2);
    // The item is not ready and the clock has not moved, so the one quick seek comes from building
    // alone.
    EXPECT_EQ(seeks(trimmed.main()), std::vector<std::string>{"seek 2" + quickTolerance});
}

TEST(TakePlayerBuilding, AMissingCameraGivesNoWebcam)
{
    Rig rig;
    rig.take.webcam = RodeDid::Webcam{"camera.mov", 0};
    auto& player = rig.build();
    EXPECT_EQ(player.webcam(), nullptr);
    for (double t : {0.0, 1.0, 5.0}) EXPECT_FALSE(player.sees(t));
    // Only the main player was made: the factory is not asked for a camera player when the file is
    // absent.
    EXPECT_EQ(rig.made.size(), 1u);
}

TEST(TakePlayerBuilding, TheCameraIsSeenWithinTwoHundredthsOfItsSpan)
{
    Rig rig;
    rig.withCamera(2);
    auto& player = rig.build();
    ASSERT_NE(player.webcam(), nullptr);
    EXPECT_TRUE(player.webcam()->isMuted());
    ASSERT_TRUE(rig.spansRead());
    ASSERT_EQ(player.webcamSpans().size(), 1u);
    // Three seconds of camera placed at 2 cover 2 to 5. The upper end depends on the length read
    // from the file, hence its wider tolerance.
    EXPECT_NEAR(player.webcamSpans()[0].lower, 2, 1e-9);
    EXPECT_NEAR(player.webcamSpans()[0].upper, 5, 0.001);
    // The margin of 0.02 s counts on both sides: 1.98 and 5.02 are seen, 1.97 and 5.03 are not.
    for (auto [t, seen] : std::vector<std::pair<double, bool>>{{1.98, true}, {5.02, true}, {1.97, false},
                                                               {5.03, false}, {3, true}})
        EXPECT_EQ(player.sees(t), seen) << t;
}

TEST(TakePlayerBuilding, AHandOverShowsItsPicturesAtOnceAndDropsTheBridgeWithinTwoAndAHalfSeconds)
{
    Rig rig;
    TakePlayer::Legacy legacy;
    legacy.time = 4;
    legacy.picture = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    legacy.filmstrip = {{0, 5, legacy.picture}};
    legacy.waveforms = {{RodeDid::SoundKind::microphone, {0.5f}}};
    // The main item is never settled in this test, so it is the clock alone that drops the bridge,
    // at 2.4 + 0.1 = 2.5 s.
    auto& player = rig.build(legacy);
    EXPECT_EQ(player.time(), 4);
    EXPECT_EQ(player.filmstrip().size(), 1u);
    EXPECT_EQ(player.waveforms().size(), 1u);
    EXPECT_EQ(player.bridge(), legacy.picture);
    rig.advance(2.4);
    EXPECT_EQ(player.bridge(), legacy.picture);
    rig.advance(0.1);
    EXPECT_EQ(player.bridge(), nullptr);
}

// MARK: - Streams

TEST(TakePlayerStreams, ReadersGetTheStandingFirstThenOnePerAssignmentAndOnePerTickWhilePlaying)
{
    Rig rig;
    auto& player = rig.build();
    rig.ready();
    player.scrub(1);  // no reader yet: nothing is sent
    auto standings = collect(player.standing());
    ASSERT_EQ(*standings.values, (std::vector<TakePlayer::Standing>{{1, false}}));

    player.scrub(2);
    player.pause();  // paused already: no standing
    drain();
    EXPECT_EQ(*standings.values, (std::vector<TakePlayer::Standing>{{1, false}, {2, false}}));

    // Passes the 75 ms wait so that the exact seek is made too; the loop then lands everything,
    // and playing starts with no seek under way.
    rig.advance(0.1);
    while (rig.main().pendingSeeks() > 0) rig.main().landSeek();
    drain();
    // Empties the vector the reader is still writing to, so the counts below begin with play().
    standings.values->clear();
    // The item ends at 2.05: after it the playhead stands still, yet every tick still tells.
    rig.main().settleItem(EngineItem::Status::ready, 2.05);
    player.play();
    rig.main().mediaArrives();
    drain();
    for (int i = 0; i < 6; ++i) rig.advance(1.0 / 30);
    // One standing for play() and one for each of the six ticks. The first tick reaches 2.033; the
    // second would reach 2.067, past the item's end, so from there on the time stays at 2.05.
    ASSERT_EQ(standings.values->size(), 7u);
    EXPECT_EQ(standings.values->front(), (TakePlayer::Standing{2, true}));
    EXPECT_EQ(standings.values->back(), (TakePlayer::Standing{2.05, true}));
    EXPECT_EQ((*standings.values)[5], (TakePlayer::Standing{2.05, true}));

    auto pictures = collect(player.pictures());
    EXPECT_EQ(pictures.values->size(), 1u);

    player.close();
    drain();
    EXPECT_TRUE(*standings.ended);
    EXPECT_TRUE(*pictures.ended);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(rig.main().rate(), 0);

    // A reader that comes after close() still gets the last standing, and then its stream ends at
    // once.
    auto late = collect(player.standing());
    EXPECT_EQ(late.values->size(), 1u);
    EXPECT_TRUE(*late.ended);

    const double time = player.time();
    // With the log cleared, any call to the engine by the second close() would be seen.
    rig.main().clearCalls();
    player.close();
    drain();
    EXPECT_EQ(player.time(), time);
    EXPECT_TRUE(rig.main().calls().empty());
}

TEST(TakePlayerStreams, APlayerDroppedWithoutClosingPausesItsPlayersAndEndsItsStreams)
{
    Rig rig;
    auto& player = rig.build();
    rig.ready();
    player.play();
    auto standings = collect(player.standing());
    // Stays lockable after the reset below because rig.made also holds the player.
    std::weak_ptr<ScriptedPlayer> main = rig.made.front();
    EXPECT_EQ(rig.main().rate(), 1);
    // The reference named player dangles from here on, so the checks use only the streams and the
    // rig.
    rig.player.reset();
    drain();
    EXPECT_TRUE(*standings.ended);
    // A last standing with playing false is sent before the stream ends, so a reader is not left
    // believing that the take still runs.
    EXPECT_EQ(standings.values->back().playing, false);
    EXPECT_EQ(main.lock()->rate(), 0);
    rig.advance(0.2);  // ticks of the players reach nobody
}

// MARK: - Ends

TEST(TakePlayerEnds, TheItemsEndPausesAndAForeignEndIsIgnored)
{
    Rig rig;
    rig.withCamera(0);
    auto& player = rig.build();
    ASSERT_TRUE(rig.spansRead());
    rig.ready();
    player.scrub(9.9);
    rig.advance(0.1);
    player.play();
    drain();
    auto& camera = *rig.made[1];
    camera.settleItem(EngineItem::Status::ready, 3);
    // The camera's item ends while the main item still has a tenth of a second to go. Only the
    // main item's end may pause the take.
    camera.reachEnd();
    drain();
    EXPECT_TRUE(player.playing());

    rig.advance(0.1);
    rig.main().reachEnd();
    drain();
    EXPECT_FALSE(player.playing());
    EXPECT_NEAR(player.time(), 10, 1.0 / 20);
}

TEST(TakePlayerEnds, APreviewStopsAtItsEnd)
{
    struct Case {
        double from, to, stop;
    };
    // An end past the take is cut to its duration, 100 to 10, and a start below zero is raised to
    // 0.
    for (const Case& c : {Case{1, 3, 3}, Case{2, 100, 10}, Case{-1, 1.5, 1.5}}) {
        SCOPED_TRACE(c.to);
        Rig rig;
        auto& player = rig.build();
        rig.ready();
        player.previewRange(c.from, c.to);
        rig.main().mediaArrives();
        EXPECT_TRUE(player.playing());
        EXPECT_EQ(player.time(), std::max(c.from, 0.0));
        rig.main().landSeek();
        drain();
        // The main player's seek stands until it lands; from then on the clock runs.
        for (int i = 0; i < 1000 && player.playing(); ++i) rig.advance(1.0 / 60);
        EXPECT_FALSE(player.playing());
        EXPECT_GE(player.time(), c.stop - 1e-9);
        // The end is noticed on a tick, so the playhead may overrun it by up to 1/30 s.
        EXPECT_LE(player.time(), c.stop + 1.0 / 30 + 1e-9);
    }
}

TEST(TakePlayerEnds, TimesThatAreNotNumbersAreIgnored)
{
    Rig rig;
    auto& player = rig.build();
    rig.ready();
    player.scrub(4);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    player.scrub(nan);
    player.scrub(inf);
    player.previewRange(nan, 3);
    player.previewRange(1, nan);
    EXPECT_EQ(player.time(), 4);
    EXPECT_FALSE(player.playing());
    // Finite times out of range are clamped to the take, unlike the ones above, which change
    // nothing.
    player.scrub(-1);
    EXPECT_EQ(player.time(), 0);
    player.scrub(12);
    EXPECT_EQ(player.time(), 10);
}

// MARK: - Scrubbing

TEST(TakePlayerScrubbing, FastScrubsMakeAtMostOneQuickSeekAtATimeAndOneExactAfterSeventyFiveMilliseconds)
{
    struct Case {
        const char* name;
        double landsAfter;  // after the fifth scrub
        std::vector<std::string> seeks;
    };
    // The seek to 1 is under way while 2 to 5 come in, so 2, 3 and 4 are never sought. The fifth
    // scrub is at 0.02 s, which makes the exact seek due at 0.095 s: a landing at 0.055 s leaves
    // time for a quick seek to 5, one at 0.125 s does not.
    const std::vector<Case> cases{
        {"lands before the exact seek", 0.03, {"seek 1" + quickTolerance, "seek 5" + quickTolerance, "seek 5 0 0"}},
        {"lands after it", 0.1, {"seek 1" + quickTolerance, "seek 5 0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto& player = rig.build();
        rig.ready();
        for (int i = 1; i <= 5; ++i) {
            player.scrub(i);
            rig.advance(0.005);
        }
        rig.advance(c.landsAfter);
        rig.main().landSeek();
        drain();
        rig.advance(0.1);
        // Landing one seek can bring on the next, so this repeats until none is pending.
        while (rig.main().pendingSeeks() > 0) {
            rig.main().landSeek();
            drain();
        }
        rig.advance(0.1);
        EXPECT_EQ(seeks(rig.main()), c.seeks);
        EXPECT_EQ(player.time(), 5);
    }
}

TEST(TakePlayerScrubbing, AScrubThenPlayOrCloseWithinSeventyFiveMillisecondsMakesNoExactSeek)
{
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "close" : "play");
        Rig rig;
        auto& player = rig.build();
        rig.ready();
        player.scrub(3);
        rig.main().landSeek();
        drain();
        // Still within the 75 ms. The 0.1 s after play or close passes the moment the exact seek
        // would have been due, so its absence shows that it was dropped.
        rig.advance(0.05);
        if (closes) player.close();
        else player.play();
        rig.advance(0.1);
        EXPECT_EQ(seeks(rig.main()), std::vector<std::string>{"seek 3" + quickTolerance});
    }
}

// MARK: - Transport

TEST(TakePlayerTransport, PlayAtTheEndRestartsFromTheKeptStart)
{
    struct Case {
        double at, from;
    };
    // 9.97 is close enough to the end to start over, and 0.5 lies before the kept start, so both
    // play from 1; 4 plays from where it stands.
    for (const Case& c : {Case{9.97, 1}, Case{0.5, 1}, Case{4, 4}}) {
        SCOPED_TRACE(c.at);
        Rig rig;
        rig.take.trimStart = 1;
        auto& player = rig.build();
        rig.ready();
        player.scrub(c.at);
        player.play();
        EXPECT_TRUE(player.playing());
        EXPECT_EQ(player.time(), c.from);
        EXPECT_EQ(rig.main().rate(), 1);
        // Calls of play() do not add up: one pause() is enough after two of them.
        player.play();
        player.pause();
        EXPECT_FALSE(player.playing());
    }
}

TEST(TakePlayerTransport, RollingOnABedShowsTheReelAndHandsBackOnlyOnceTheMainPlayerStands)
{
    Rig rig;
    auto& player = rig.build();
    rig.ready();
    TakeBed bed;
    RodeDid::Cut cut;
    cut.start = 3;
    cut.end = 5;
    // Cutting 3 to 5 out of 10 s leaves a reel of 8 s. Take times from 5 on lie 2 s earlier in the
    // reel, so 5 is reel time 3.
    bed.reel = RodeDid::Reel({0, 10}, {cut});
    player.installBed(bed, "bed", "bed");
    ASSERT_NE(player.reelPlayer(), nullptr);
    auto& reel = *rig.made.back();
    reel.settleItem(EngineItem::Status::ready, 8);
    player.scrub(4);  // inside the cut-out stretch
    rig.main().landSeek();
    drain();
    // Lets the exact seek of the scrub be made, so that it can be landed and cleared and only the
    // seek made by pause() is counted later.
    rig.advance(0.1);
    rig.main().landSeek();
    drain();
    rig.main().clearCalls();

    player.play();
    drain();
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(rig.main().rate(), 0);
    // Play at 4, inside the cut, jumps to the cut's end. The main player stays stopped while the
    // reel runs.
    EXPECT_EQ(player.time(), 5);
    EXPECT_EQ(seeks(reel), std::vector<std::string>{"seek 3 0 0"});
    // The reel is shown only once its seek has landed; until then the main picture stays.
    EXPECT_FALSE(player.showsReel());
    reel.landSeek();
    drain();
    EXPECT_TRUE(player.showsReel());
    EXPECT_EQ(reel.rate(), 1);
    reel.mediaArrives();

    rig.advance(0.5);
    EXPECT_NEAR(player.time(), 5.5, 1.0 / 30 + 1e-9);
    player.pause();
    drain();
    EXPECT_FALSE(player.playing());
    // Closer than the tick-wide tolerance above: after pause() the playhead stands on the exact
    // moment, not on the last tick.
    EXPECT_NEAR(player.time(), 5.5, 1e-9);
    // The main player still stands where the scrub left it, so the reel stays in view until the
    // exact seek to 5.5 has landed.
    EXPECT_TRUE(player.showsReel());
    ASSERT_EQ(seeks(rig.main()).size(), 1u);
    EXPECT_EQ(seeks(rig.main())[0], "seek 5.5 0 0");
    rig.main().landSeek();
    drain();
    EXPECT_FALSE(player.showsReel());
}

TEST(TakePlayerTransport, ACancelledBuildSetsPlayingBackToFalse)
{
    Rig rig;
    auto& player = rig.build();
    rig.ready();
    TakeBed bed;
    bed.reel = RodeDid::Reel({0, 10}, {RodeDid::Cut{FoundationKit::Uuid::random(), 3, 5, std::nullopt}});
    // Sleeps on the test clock, which this test never advances, so only cancel() can end the task.
    auto building = AsyncKit::spawn(AsyncKit::mainExecutor(), [&rig]() -> AsyncKit::Task<void> {
        co_await rig.clock.sleep(10);
    });
    player.installBed(bed, "wanted", "older", building);
    auto standings = collect(player.standing());
    player.play();
    drain();
    // The take already counts as playing while the bed is still being built, which is why a
    // cancelled build has to take that back.
    EXPECT_TRUE(player.playing());
    building.cancel();
    drain();
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.reelPlayer()->rate(), 0);
    EXPECT_EQ(standings.values->back(), (TakePlayer::Standing{0, false}));
}

TEST(TakePlayerTransport, TheCameraIsSoughtAgainOnlyWhenItDriftsMoreThanNineHundredths)
{
    struct Case {
        double drift;
        bool sought;
    };
    for (const Case& c : {Case{0.05, false}, Case{0.1, true}}) {
        SCOPED_TRACE(c.drift);
        Rig rig;
        rig.withCamera(1);
        auto& player = rig.build();
        ASSERT_TRUE(rig.spansRead());
        rig.ready();
        auto& camera = *rig.made[1];
        camera.settleItem(EngineItem::Status::ready, 3);
        player.scrub(2);
        rig.advance(0.1);
        // Either player's landing can lead to another seek, so both are landed in turn until
        // neither has one pending.
        while (rig.main().pendingSeeks() || camera.pendingSeeks()) {
            if (rig.main().pendingSeeks()) rig.main().landSeek();
            if (camera.pendingSeeks()) camera.landSeek();
            drain();
        }
        player.play();
        rig.main().mediaArrives();
        drain();
        camera.landSeek();  // the catch-up seek of the start
        drain();
        camera.mediaArrives();
        drain();
        ASSERT_EQ(camera.rate(), 1);
        // With an offset of 1, the camera belongs at the main time minus 1. This places it a
        // further drift behind: 0.05 is within the 0.09 allowed, 0.1 is beyond it.
        camera.start(1, rig.main().currentTime() - 1 - c.drift, rig.clock.now());
        camera.clearCalls();
        // A little over 1/30 s, so that one tick surely falls within it and rounding cannot leave
        // it just ahead.
        rig.advance(1.0 / 30 + 0.001);
        EXPECT_EQ(countCalls(camera, "seek "), c.sought ? 1 : 0);
    }
}

// MARK: - Real engine

TEST(TakePlayerEngine, PlayingASecondAndPausingStandsOnThatFrame)
{
    const auto folder = TestSupport::makeTempFolder("real");
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=60:duration=2", "-f", "lavfi",
                                       "-i", "sine=frequency=440:duration=2", "-c:v", "libx264", "-preset",
                                       "ultrafast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest",
                                       QString::fromStdString((folder / "screen.mov").string())}));
    RodeDid::CursorTrack track;
    track.t = {0, 2};
    track.x = {100, 900};
    track.y = {100, 500};
    track.write(folder / "cursor.json");

    TestClock clock;
    RodeDid::Take take;
    take.duration = 2;
    take.folder = folder;
    auto player = TakePlayer::make(
        take, std::nullopt,
        {&clock, [&clock] { return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>()); }});
    const auto main = player->player();
    // Opening and decoding do not follow the test clock, so the test has to wait for them.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->item()->status() == EngineItem::Status::ready; }, 20000));
    EXPECT_EQ(player->track().t.size(), 2u);
    auto standings = collect(player->standing());

    player->play();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return main->status() == EnginePlayer::Status::playing; }, 20000));
    for (int i = 0; i < 60; ++i) {
        clock.advance(1.0 / 60);
        // The condition is never true, so this is only a short wait that gives the decoder time to
        // work between clock steps. Sixty steps of 1/60 s make the one second played.
        TestSupport::waitUntil([&] { return false; }, 2);
    }
    player->pause();
    drain();
    const double frame = 1.0 / 60;
    EXPECT_FALSE(standings.values->back().playing);
    EXPECT_NEAR(standings.values->back().time, 1, frame + 1e-6);
    EXPECT_NEAR(player->time(), 1, frame + 1e-6);
    // The picture for the paused time may come later than pause() itself, so the shown frame is
    // polled until it is less than one frame away from the playhead.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            const auto shown = main->frameAt(clock.now());
            return shown && std::abs(shown->time - player->time()) < frame;
        },
        20000));
    player->close();
}

// MARK: - Angles

namespace {

RodeDid::Angle angleOf(std::string file, RodeDid::Angle::Span span, std::vector<RodeDid::Angle::Piece> pieces)
{
    RodeDid::Angle angle;
    angle.file = std::move(file);
    angle.name = angle.file;
    // Longer than the 10 s take, so in these cases an angle stops because of its span and not
    // because its file runs out.
    angle.duration = 20;
    angle.spans = {span};
    angle.pieces = std::move(pieces);
    return angle;
}

// A take with two angles: "wide.mov" over the whole take and never shown, "side.mov" from 1 to 8 (its file from
// 0.5), shown from 2 to 6. Players: main, wide, side.
struct AngleRig : Rig {
    AngleRig()
    {
        // An angle's own time is the take time minus the span's start plus the file's start. For
        // the side angle, 3 - 1 + 0.5 = 2.5, which is why the cases below subtract 0.5; the wide
        // angle's time equals the take's.
        take.angles = std::vector<RodeDid::Angle>{angleOf("wide.mov", {0, 10, 0}, {}),
                                                  angleOf("side.mov", {1, 8, 0.5}, {{FoundationKit::Uuid::random(), 2, 6}})};
        // Angles get players only when their files are there; the scripted players never read them.
        for (const char* file : {"wide.mov", "side.mov"}) std::ofstream(take.folder / file).put('\0');
    }
    ScriptedPlayer& wide() { return *made[1]; }
    ScriptedPlayer& side() { return *made[2]; }

    // Builds, stands at `at` with every seek landed, and plays with the main player running.
    TakePlayer& playingAt(double at)
    {
        auto& player = build();
        ready();
        for (auto* angle : {&wide(), &side()}) angle->settleItem(EngineItem::Status::ready, 20);
        player.scrub(at);
        // Passes the 75 ms wait, so landAll() also lands the exact seeks before playing starts.
        advance(0.1);
        landAll();
        player.play();
        main().mediaArrives();
        drain();
        return player;
    }
    void landAll()
    {
        // Goes round until a whole pass lands nothing, because the drain after a landing may bring
        // new seeks.
        for (bool landed = true; landed;) {
            landed = false;
            for (auto& p : made)
                if (p->pendingSeeks()) {
                    p->landSeek();
                    landed = true;
                }
            drain();
        }
    }
    // Slightly more than a tick's length, so rounding cannot leave the tick just out of reach.
    void tick() { advance(1.0 / 30 + 0.0001); }
};

} // namespace

TEST(TakePlayerAngles, WithoutAnglesNothingIsMadeAndAnglePlayersAreMutedAndNeverWait)
{
    Rig plain;
    auto& player = plain.build();
    plain.ready();
    player.play();
    plain.main().mediaArrives();
    plain.advance(0.2);
    // Playing, ticking and scrubbing have all happened by now, and still only the main player was
    // made.
    player.scrub(3);
    EXPECT_EQ(plain.made.size(), 1u);
    EXPECT_TRUE(player.anglePlayers().empty());

    AngleRig rig;
    rig.build();
    ASSERT_EQ(rig.made.size(), 3u);
    for (auto* angle : {&rig.wide(), &rig.side()}) {
        EXPECT_TRUE(angle->isMuted());
        EXPECT_FALSE(angle->waitsForMedia());
    }
    EXPECT_EQ(rig.player->anglePlayers().at("side.mov").get(), &rig.side());
}

TEST(TakePlayerAngles, EveryAngleWithMediaRunsWithTheTake)
{
    enum class State { stopped, running };
    struct Case {
        const char* name;
        State state;
        double off;
        std::vector<std::string> calls;  // of the side angle on the next tick ("~" stands for its angle time)
    };
    // A small offset is left alone, a middling one is mended by starting again at the right time
    // without a seek, and a large one needs a seek first.
    const std::vector<Case> cases{
        {"0.1 s off and stopped: restarted on the clock", State::stopped, 0.1, {"start 1 ~"}},
        {"0.04 s off and running: left alone", State::running, 0.04, {}},
        {"0.1 s off and running: restarted on the clock", State::running, 0.1, {"start 1 ~"}},
        {"0.2 s off: one quick seek", State::running, 0.2, {"seek ~" + quickTolerance}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AngleRig rig;
        auto& player = rig.playingAt(3);
        // Lets the angles make and land whatever seeks playing began with, so the side angle is
        // running before it is put off on purpose.
        rig.tick();
        rig.landAll();
        rig.tick();
        auto& side = rig.side();
        ASSERT_EQ(side.rate(), 1);
        const double angleTime = player.now() - 0.5;
        side.start(1, angleTime - c.off, rig.clock.now());
        if (c.state == State::stopped) side.pause();
        // The start and pause made by hand are logged too, so they are cleared before the tick
        // under test.
        side.clearCalls();
        rig.tick();
        // The tick lands on the 1/30 s grid, a hair before now.
        const double due = player.now() - 0.5;
        ASSERT_EQ(side.calls().size(), c.calls.size());
        for (std::size_t i = 0; i < c.calls.size(); ++i) {
            const auto& call = side.calls()[i];
            // The text before "~" must open the call and the text after it must close it. The
            // number between them is read with stod, which stops at the next space, and is
            // compared with a tolerance.
            const std::string head = c.calls[i].substr(0, c.calls[i].find('~'));
            const std::string tail = c.calls[i].substr(c.calls[i].find('~') + 1);
            ASSERT_EQ(call.rfind(head, 0), 0u) << call;
            EXPECT_NEAR(std::stod(call.substr(head.size())), due, 0.001) << call;
            if (!tail.empty()) EXPECT_EQ(call.substr(call.size() - tail.size()), tail);
        }
        if (c.off == 0.2) {
            side.clearCalls();
            rig.tick();
            rig.tick();
            EXPECT_TRUE(side.calls().empty()) << "left alone while its seek is under way";
            side.landSeek();
            drain();
            // Once its seek has landed the angle is started again at the time due now, which makes
            // up for the two ticks that went by during the seek.
            ASSERT_EQ(side.calls().size(), 1u);
            EXPECT_EQ(side.calls()[0].rfind("start 1 ", 0), 0u);
            EXPECT_NEAR(side.currentTime(), player.now() - 0.5, 1e-9);
        }
    }
}

TEST(TakePlayerAngles, AnglesPauseWhenTheTakeDoesNotRunOrTheirSpansEnd)
{
    AngleRig rig;
    // Two ticks from 7.9 reach about 7.97, still inside the side angle's span, which ends at 8.
    // The 0.2 s further on pass that end, while the wide angle's span goes on to 10.
    auto& player = rig.playingAt(7.9);
    rig.tick();
    rig.landAll();
    rig.tick();
    EXPECT_EQ(rig.side().rate(), 1);
    EXPECT_EQ(rig.wide().rate(), 1);
    rig.advance(0.2);  // past the side angle's span
    EXPECT_EQ(rig.side().rate(), 0);
    EXPECT_EQ(rig.wide().rate(), 1);
    EXPECT_TRUE(player.playing());

    // The main player waits for its picture after a seek: the take does not run.
    player.pause();
    player.scrub(3);
    rig.landAll();
    rig.advance(0.1);
    rig.landAll();
    // Started by hand so that there is a running angle for the take to stop.
    rig.wide().start(1, 3, rig.clock.now());
    // With no mediaArrives() after play(), the main player stays waiting.
    rig.main().setWaitsForMedia(true);
    player.play();
    drain();
    EXPECT_EQ(rig.main().status(), EnginePlayer::Status::waiting);
    EXPECT_EQ(rig.wide().rate(), 0);
}

// While scrubbing only the angle in view follows; once it settles every angle is at its own moment.
TEST(TakePlayerAngles, ScrubbingSeeksTheVisibleAngleAndOnceItSettlesEveryAngle)
{
    AngleRig rig;
    auto& player = rig.build();
    // Both angles are set running first, so that stopping them shows in their logs as "rate 0".
    rig.wide().start(1, 0, 0);
    rig.side().start(1, 0, 0);
    rig.wide().clearCalls();
    rig.side().clearCalls();
    player.scrub(3);
    EXPECT_EQ(rig.wide().calls(), std::vector<std::string>{"rate 0"});
    // Take time 3 is inside the side angle's piece from 2 to 6, so it alone gets a quick seek, to
    // its own time 2.5.
    EXPECT_EQ(rig.side().calls(), (std::vector<std::string>{"rate 0", "seek 2.5" + quickTolerance}));
    rig.landAll();
    rig.advance(0.1);
    rig.landAll();
    EXPECT_EQ(rig.side().calls().back(), "seek 2.5 0 0");
    // The wide angle's only seek is the exact one after the scrub has settled.
    EXPECT_EQ(rig.wide().calls(), (std::vector<std::string>{"rate 0", "seek 3 0 0"}));
}

TEST(TakePlayerAngles, SeenNamesTheAngleWithAPlayerElseTheMovie)
{
    AngleRig rig;
    auto& player = rig.build();
    struct Case {
        double at;
        std::string file;
        double time;
        std::string of;
    };
    // 7 and 1 lie within the side angle's span but outside its piece, so the movie is seen there.
    // In the text of an angle's picture a whole number keeps its decimal: time 2 is written 2.0.
    for (const Case& c : {Case{3, "side.mov", 2.5, "angle side.mov 2.5"}, Case{2.5, "side.mov", 2, "angle side.mov 2.0"},
                          Case{7, "screen.mov", 7, ""}, Case{1, "screen.mov", 1, ""}}) {
        SCOPED_TRACE(c.at);
        const auto seen = player.seen(c.at);
        EXPECT_EQ(seen.url, rig.take.folder / c.file);
        EXPECT_EQ(seen.time, c.time);
        EXPECT_EQ(seen.of, c.of);
    }
}
