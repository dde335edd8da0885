/*
 * Plays generated movies whose pictures carry their own frame number, so a test can ask which
 * frame is on screen instead of comparing images. The fixtures are made with ffmpeg and reused
 * within a run. Playback time comes from a TestClock that moves when a test advances it, while
 * opening and decoding take real time. The tests therefore advance the clock, wait for the result,
 * and drain the main executor before they count callbacks. Beyond the player, the tests cover the
 * reader, stretches and takes joined end to end, the scripted player, and playing without a sound
 * server.
 */
#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/ItemVideo.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakeBed.h>
#include <MediaKit/Upright.h>
#include <MediaKit/VideoReader.h>
#include <TestSupport.h>

#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>
#include <RodeDid/Take.h>
#include <FoundationKit/Log.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <fstream>

using namespace MediaKit;
using namespace MediaKitTests;
using AsyncKit::TestClock;

namespace {

// The ffmpeg arguments in codedMovie spell out 30 for the rate and the key frame interval, so a
// change here needs one there too.
constexpr int fps = 30;
constexpr double frameTime = 1.0 / fps;

// The frame's index is coded in two concentric greys, which read the same on a picture that was turned:
// the ring holds index / 16, the middle block index % 16. A white mark sits in the stored top-left corner.
Frame codedFrame(int index, int width, int height)
{
    Frame frame(width, height);
    // Adding 8 puts each grey in the middle of its 16-wide step, so compression can shift it by up
    // to 7 levels without changing the digit. Index 100 gives ring 6 * 16 + 8 = 104 and middle 4 *
    // 16 + 8 = 72. One byte per grey limits the index to 255.
    const auto ring = uint8_t((index / 16) * 16 + 8), middle = uint8_t((index % 16) * 16 + 8);
    frame.fill(ring, ring, ring);
    // On a 96 by 64 picture the block covers columns 32 to 63 and rows 16 to 47, well clear of the
    // edge points that indexOf samples for the ring.
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 3; x < width * 2 / 3; ++x) {
            uint8_t* p = frame.row(y) + x * 4;
            p[0] = p[1] = p[2] = middle;
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = frame.row(y) + x * 4;
            p[0] = p[1] = p[2] = 255;
        }
    return frame;
}

// The mean of green over 3 by 3 pixels, which evens out compression noise. Neighbours are read
// without a bounds check, so the point must be at least one pixel in from each edge.
int greenAround(const Frame& frame, int x, int y)
{
    int sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += frame.row(y + dy)[(x + dx) * 4 + 1];
    return sum / 9;
}

int indexOf(const Frame& frame)
{
    const int w = frame.width(), h = frame.height();
    // The middles of the four sides lie on the ring however the picture was turned by quarters,
    // and they miss the white corner mark.
    std::array<int, 4> edges{greenAround(frame, w / 2, 3), greenAround(frame, w / 2, h - 4),
                             greenAround(frame, 3, h / 2), greenAround(frame, w - 4, h / 2)};
    std::sort(edges.begin(), edges.end());
    // After sorting, the lowest and highest samples are dropped, so one disturbed side cannot
    // change the result.
    const int ring = (edges[1] + edges[2]) / 2;
    const int middle = greenAround(frame, w / 2, h / 2);
    // Undoes the coding: ring 104 gives 6 and middle 72 gives 4, so 6 * 16 + 4 = 100.
    return int(std::lround((ring - 8) / 16.0)) * 16 + int(std::lround((middle - 8) / 16.0));
}

// Six seconds at 30 fps, 96 × 64, a key frame every second and at no other frame; frame n carries n.
std::filesystem::path codedMovie()
{
    static const std::filesystem::path file = [] {
        const auto folder = TestSupport::makeTempFolder("player");
        const auto raw = folder / "coded.bgra", path = folder / "coded.mov";
        {
            // The stream lives in its own block, so the raw file is complete and closed before
            // ffmpeg reads it.
            std::ofstream out(raw, std::ios::binary);
            for (int n = 0; n < 6 * fps; ++n) {
                const Frame frame = codedFrame(n, 96, 64);
                // Rows are written one by one at exactly 96 * 4 bytes, because raw video must have
                // nothing between them.
                for (int y = 0; y < 64; ++y) out.write(reinterpret_cast<const char*>(frame.row(y)), 96 * 4);
            }
        }
        // Equal largest and smallest key frame intervals, with scene detection off, pin the key
        // frames to 0, 30, 60 and so on. The seek tests depend on those places. The low -crf keeps
        // the greys close to what was drawn.
        EXPECT_TRUE(ffmpeg({"-f", "rawvideo", "-pix_fmt", "bgra", "-s", "96x64", "-r", "30", "-i",
                            QString::fromStdString(raw.string()), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf",
                            "10", "-g", "30", "-keyint_min", "30", "-sc_threshold", "0",
                            QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

// The same pictures stored on their side: a display rotation of 90 degrees.
std::filesystem::path rotatedMovie()
{
    static const std::filesystem::path file = [] {
        const auto path = codedMovie().parent_path() / "rotated.mov";
        // The streams are copied, not encoded again, so the stored pictures stay 96 by 64 and it
        // is up to the reader to turn them.
        EXPECT_TRUE(ffmpeg({"-i", QString::fromStdString(codedMovie().string()), "-c", "copy", "-metadata:s:v:0",
                            "rotate=90", QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

// Waits in real time for work that runs outside the test's own steps; it does not move the
// TestClock.
bool waitFor(const std::function<bool()>& condition) { return TestSupport::waitUntil(condition, 20000); }

struct Rig {
    // Declared before the player, which is built on it, so that it is destroyed after the player.
    TestClock clock;
    DecodingPlayer player{clock};
    int ended = 0;
    int ready = 0;
    std::vector<EngineItem::Status> statuses;
    std::shared_ptr<EngineItem> item;

    explicit Rig(const std::filesystem::path& file) : Rig(std::make_shared<EngineItem>(file)) {}
    explicit Rig(std::shared_ptr<EngineItem> played)
    {
        // The handlers are, in order, time tick, end, ready and item status. They are set before
        // the item goes in, so its first status change is not missed.
        player.setHandlers({{}, [this] { ++ended; }, [this] { ++ready; },
                            [this](EngineItem::Status s) { statuses.push_back(s); }});
        item = std::move(played);
        player.replaceItem(item);
        AsyncKit::MainExecutor::shared().drain();
    }

    // True for a failed item as well, since it waits only for the status to leave unknown.
    bool opened() { return waitFor([&] { return item->status() != EngineItem::Status::unknown; }); }

    // Seeks and waits for the completion; the index then on screen, or -1.
    int seekTo(double t, double before = 0, double after = 0)
    {
        int completions = 0;
        bool finished = false;
        player.seek(t, before, after, [&](bool f) {
            ++completions;
            finished = f;
        });
        // A seek that never completes and one that reports false both give -1, which no coded
        // frame can have.
        if (!waitFor([&] { return completions > 0; }) || !finished) return -1;
        // Draining once more lets a wrongly repeated completion arrive before the count is
        // checked.
        AsyncKit::MainExecutor::shared().drain();
        EXPECT_EQ(completions, 1);
        return shownIndex();
    }

    int shownIndex() const
    {
        const auto shown = player.frameAt(clock.now());
        return shown ? indexOf(shown->frame) : -1;
    }

    // Waits until the picture on screen now is the one the clock asks for; its index.
    int settledIndex()
    {
        // The clock stands still while this waits, so the time can be read once.
        const double t = player.currentTime();
        waitFor([&] {
            const auto shown = player.frameAt(clock.now());
            // The start is loosened and the end tightened by a microsecond, so a time on a
            // boundary belongs to the picture that begins there.
            return shown && shown->time <= t + 1e-6 && t < shown->time + shown->duration - 1e-6;
        });
        // If the wait runs out, the index of whatever is on screen is returned, and the caller's
        // comparison fails with a telling number.
        return shownIndex();
    }
};

} // namespace

TEST(PlayerEngine, FixturePicturesCarryTheirIndex)
{
    VideoReader reader(codedMovie());
    // The extra millisecond keeps the time off the frame boundary, where rounding could pick the
    // frame before.
    for (int n : {0, 17, 100, 179}) EXPECT_EQ(indexOf(reader.frame(n * frameTime + 0.001)->frame), n);
}

TEST(PlayerEngine, ExactSeeksShowTheFrameOnScreenAtTheTime)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    EXPECT_EQ(rig.item->status(), EngineItem::Status::ready);
    EXPECT_NEAR(rig.item->duration(), 6.0, 1e-6);
    EXPECT_EQ(rig.statuses, std::vector{EngineItem::Status::ready});
    struct Case {
        const char* name;
        double time;
        int index;
        // The player's time after the seek is the asked time held within 0 to 6. Seeking to 9.0
        // leaves it at 6.0 while the last frame, 179, stays on screen.
        double current;
    } cases[] = {
        {"start", 0, 0, 0},
        {"a frame boundary", 45 * frameTime, 45, 45 * frameTime},
        {"just before a boundary", 46 * frameTime - 0.001, 45, 46 * frameTime - 0.001},
        {"a key frame", 2.0, 60, 2.0},
        {"backwards", 0.5, 15, 0.5},
        {"the last frame", 6.0 - 0.5 * frameTime, 179, 6.0 - 0.5 * frameTime},
        {"past the end", 9.0, 179, 6.0},
        {"before the start", -3, 0, 0},
    };
    // The cases share one player, so their order also gives seeks forwards, backwards and from
    // beyond the end.
    for (const auto& c : cases) {
        EXPECT_EQ(rig.seekTo(c.time), c.index) << c.name;
        EXPECT_NEAR(rig.player.currentTime(), c.current, 1e-9) << c.name;
    }
    EXPECT_EQ(rig.ready, 1);
}

TEST(PlayerEngine, TolerantSeeksLandOnAKeyFrameInTheWindowOrOnTheTime)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    // The window from 1.5 to 3.5 s holds key frames at 2 and 3 s. The earlier one is taken, and
    // the clock moves there too instead of staying at 2.5.
    EXPECT_EQ(rig.seekTo(2.5, 1, 1), 60);  // the key frame at 2 s
    EXPECT_NEAR(rig.player.currentTime(), 2.0, 1e-6);
    EXPECT_EQ(rig.seekTo(3.5, 0.1, 0.1), 105);  // no key frame that close: the exact frame
    EXPECT_NEAR(rig.player.currentTime(), 3.5, 1e-9);
    // Playing on from a key frame shows the frames after it, not a jump to the time asked.
    rig.player.setWaitsForMedia(false);
    // The window 3.9 to 4.9 s holds the key frame at 4 s, frame 120. One frame later 121 must
    // show; a jump to the time asked would show 147.
    EXPECT_EQ(rig.seekTo(4.9, 1, 0), 120);
    rig.player.play();
    rig.clock.advance(frameTime + 0.001);
    EXPECT_EQ(rig.settledIndex(), 121);
}

// A screen that stood still: pictures only at 0, 1, 2.5 and 4 s, each a key frame or not.
std::filesystem::path sparseMovie()
{
    static const std::filesystem::path file = [] {
        const auto path = TestSupport::makeTempFolder("sparse") / "sparse.mov";
        // The time stamps count in 1/600 s, so 0, 600, 1500 and 2400 are 0, 1, 2.5 and 4 s.
        // Passthrough keeps ffmpeg from evening the gaps out to a constant rate.
        EXPECT_TRUE(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=1:duration=4", "-vf",
                            "settb=1/600,setpts='if(eq(N,0),0,if(eq(N,1),600,if(eq(N,2),1500,2400)))'",
                            "-fps_mode", "passthrough", "-enc_time_base", "1/600", "-c:v", "libx264", "-bf", "0",
                            "-pix_fmt", "yuv420p", "-video_track_timescale", "600", QString::fromStdString(path.string())}));
        return path;
    }();
    return file;
}

// A tolerant seek that lands on a key frame still standing at the time asked keeps the clock at that time, and
// playing goes on from there, not from where the picture began.
TEST(PlayerEngine, ATolerantSeekIntoAPictureThatStandsKeepsItsTime)
{
    Rig rig(sparseMovie());
    ASSERT_TRUE(rig.opened());
    rig.player.setWaitsForMedia(false);
    rig.seekTo(2.0, 1, 1);
    const auto shown = rig.player.frameAt(rig.clock.now());
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->time, 1.0, 1e-6);  // the picture from 1 s stands until 2.5 s
    EXPECT_NEAR(rig.player.currentTime(), 2.0, 1e-6);
    rig.player.play();
    // A clock that had moved back to the picture's start would read 1.3 here.
    rig.clock.advance(0.3);
    EXPECT_NEAR(rig.player.currentTime(), 2.3, 1e-6);
}

TEST(PlayerEngine, ForwardSeeksWithinAnIntervalDecodeOnWithoutSeeking)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    ASSERT_EQ(rig.seekTo(3.1), 93);
    // The first seek may have moved the reader, so counting starts after it.
    const int seeks = rig.player.readerSeeks();
    // These times all lie between the key frames at 3 and 4 s. The repeated 3.4 shows that asking
    // for the current picture again costs no seek either.
    for (auto [t, index] : {std::pair{3.2, 96}, {3.4, 102}, {3.4, 102}, {3.9, 117}}) {
        EXPECT_EQ(rig.seekTo(t), index) << t;
        EXPECT_EQ(rig.player.readerSeeks(), seeks) << t;
    }
    // Past the next key frame, or backwards, a seek is cheaper.
    EXPECT_EQ(rig.seekTo(4.5), 135);
    EXPECT_EQ(rig.player.readerSeeks(), seeks + 1);
    EXPECT_EQ(rig.seekTo(4.2), 126);
    EXPECT_EQ(rig.player.readerSeeks(), seeks + 2);
}

TEST(PlayerEngine, OvertakenSeeksCompleteOnceEachInOrder)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    std::vector<std::pair<int, bool>> done;
    // The times are 1, 2.3, 3.6 and 4.9 s, and each seek is made before the one ahead of it could
    // report.
    for (int n = 0; n < 4; ++n)
        rig.player.seek(1 + n * 1.3, 0, 0, [&done, n](bool finished) { done.emplace_back(n, finished); });
    EXPECT_TRUE(done.empty());  // never inside the call
    ASSERT_TRUE(waitFor([&] { return done.size() == 4; }));
    AsyncKit::MainExecutor::shared().drain();
    // The overtaken seeks report false, the last reports true, and the calls keep the order in
    // which the seeks were made.
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}, {3, true}}));
    EXPECT_EQ(rig.settledIndex(), int(std::floor((1 + 3 * 1.3) * fps)));
    // A new item overtakes a pending seek too.
    bool replaced = true;
    // The counter catches a second call, which the flag alone would not show.
    int calls = 0;
    rig.player.seek(2, 0, 0, [&](bool finished) { replaced = finished, ++calls; });
    rig.player.replaceItem(std::make_shared<EngineItem>(codedMovie()));
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(replaced);
}

TEST(PlayerEngine, TimesThatAreNotFiniteAreRefused)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    ASSERT_EQ(rig.seekTo(2), 60);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (double bad : {nan, inf, -inf}) {
        std::optional<bool> finished;
        // The completion is still called, with false, so a caller waiting for it is not left
        // hanging.
        rig.player.seek(bad, 0, 0, [&](bool f) { finished = f; });
        ASSERT_TRUE(waitFor([&] { return finished.has_value(); }));
        EXPECT_FALSE(*finished);
        // A bad media time, a bad host time and a bad forward end are tried in turn. None may
        // change the status, the current time or the end already set.
        rig.player.start(1, bad, rig.clock.now());
        rig.player.start(1, 1, bad);
        rig.item->setForwardEnd(bad);
        EXPECT_EQ(rig.player.status(), EnginePlayer::Status::paused);
        EXPECT_DOUBLE_EQ(rig.player.currentTime(), 2.0);
        EXPECT_DOUBLE_EQ(rig.item->forwardEnd(), 6.0);
    }
    // A finite end past the item is not kept as given: the item's own end of 6 s still holds.
    rig.item->setForwardEnd(99);
    EXPECT_DOUBLE_EQ(rig.item->forwardEnd(), 6.0);
    // The reader itself takes any time: far beyond the end is the last frame.
    VideoReader reader(codedMovie());
    // 1e300 is beyond a 64-bit integer and 9.2e18 is close to its limit, so the reader must hold
    // such times to the movie's range before it counts in time stamps.
    for (double t : {inf, 1e300, 9.2e18})
        EXPECT_EQ(indexOf(reader.frame(t)->frame), 179) << t;
    EXPECT_EQ(indexOf(reader.frame(-inf)->frame), 0);
}

TEST(PlayerEngine, ThePictureFollowsTheClockAndTheForwardEndPausesOnce)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    std::vector<double> ticks;
    // This replaces the rig's own handlers, so its ready count and status list stop here, while
    // the end count goes on through the new handler.
    rig.player.setHandlers({[&](double t) { ticks.push_back(t); }, [&] { ++rig.ended; }, {}, {}});
    ASSERT_EQ(rig.seekTo(1), 30);
    rig.item->setForwardEnd(2.5);
    rig.player.play();
    EXPECT_EQ(rig.player.status(), EnginePlayer::Status::waiting);  // for the picture at 1 s
    ASSERT_TRUE(waitFor([&] { return rig.player.status() == EnginePlayer::Status::playing; }));
    // Waiting for the picture did not use up any media time.
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 1.0);
    for (int step = 1; step <= 10; ++step) {
        rig.clock.advance(0.1);
        // The small addition stops a product that lands a hair under a whole number from being
        // floored to the frame before: step 1 is 1.1 * 30 = 33, not 32.
        EXPECT_EQ(rig.settledIndex(), int(std::floor((1 + 0.1 * step) * fps + 1e-6))) << step;
    }
    // One second has been played at about 30 ticks a second; 29 leaves room for one lost to
    // rounding.
    EXPECT_GE(ticks.size(), 29u);
    // From 2 s this would reach 3 s, but the forward end holds the time at 2.5, where frame 75
    // begins.
    rig.clock.advance(1);
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(rig.player.status(), EnginePlayer::Status::paused);
    EXPECT_DOUBLE_EQ(rig.player.currentTime(), 2.5);
    EXPECT_EQ(rig.settledIndex(), 75);
    // More time after the end must not report it again, which is why the count is checked only
    // after this step.
    rig.clock.advance(1);
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(rig.ended, 1);
    EXPECT_DOUBLE_EQ(ticks.back(), 2.5);
}

// Paused pictures may come from another reader than playback's: play goes on from the picture shown, each
// picture once, whether playback's reader was behind it (never used), ahead of it or elsewhere.
TEST(PlayerEngine, PlayGoesOnFromThePausedPictureOneByOne)
{
    Rig rig(codedMovie());
    ASSERT_TRUE(rig.opened());
    // A failed ASSERT in here leaves only the lambda, and the test goes on to its next seek. At
    // the end it pauses and drains, so the next seek starts from rest.
    auto playsOnFrom = [&](int index, const char* name) {
        rig.player.play();
        ASSERT_TRUE(waitFor([&] { return rig.player.status() == EnginePlayer::Status::playing; })) << name;
        for (int step = 1; step <= 8; ++step) {
            rig.clock.advance(frameTime);
            EXPECT_EQ(rig.settledIndex(), index + step) << name << " " << step;
        }
        rig.player.pause();
        AsyncKit::MainExecutor::shared().drain();
    };
    // Half a frame past the boundary, so that eight rounded steps of one frame each stay well
    // inside their pictures.
    ASSERT_EQ(rig.seekTo(1 + 0.5 * frameTime), 30);
    playsOnFrom(30, "first play");
    ASSERT_EQ(rig.seekTo(0.5 + 0.5 * frameTime), 15);
    playsOnFrom(15, "back");
    // Two short seeks forward in a row, to frames 126 and 129, move the paused picture on before
    // playing resumes from the second.
    ASSERT_EQ(rig.seekTo(4.2 + 0.5 * frameTime), 126);
    ASSERT_EQ(rig.seekTo(4.3 + 0.5 * frameTime), 129);
    playsOnFrom(129, "forward, stepped");
}

TEST(PlayerEngine, TwoPlayersStartedAtOneHostTimeShowTheSameFrame)
{
    TestClock clock;
    DecodingPlayer a(clock), b(clock);
    auto itemA = std::make_shared<EngineItem>(codedMovie()), itemB = std::make_shared<EngineItem>(codedMovie());
    a.replaceItem(itemA);
    b.replaceItem(itemB);
    clock.advance(0.4);  // b's file is opened a little later than a's
    // This seek is still pending when start is called, and start has to win over it.
    b.seek(5, 0, 0);
    // The host time lies 0.25 s ahead. Both players count from it, so after 3.25 s each is at 0.5
    // + (3.25 - 0.25) = 3.5 s, frame 105, whenever its file was opened.
    const double host = clock.now() + 0.25;
    a.start(1, 0.5, host);
    b.start(1, 0.5, host);
    // A start at a host time does not wait for pictures; the status is playing at once.
    EXPECT_EQ(a.status(), EnginePlayer::Status::playing);
    clock.advance(3.25);
    const double t = a.currentTime();
    EXPECT_DOUBLE_EQ(t, 3.5);
    EXPECT_DOUBLE_EQ(b.currentTime(), t);
    // Each player decodes at its own pace, so each is waited for before the frames are compared.
    for (DecodingPlayer* p : {&a, &b})
        ASSERT_TRUE(waitFor([&] {
            const auto shown = p->frameAt(clock.now());
            return shown && shown->time <= t + 1e-6 && t < shown->time + shown->duration;
        }));
    EXPECT_EQ(indexOf(a.frameAt(clock.now())->frame), 105);
    EXPECT_EQ(indexOf(b.frameAt(clock.now())->frame), 105);
}

TEST(PlayerEngine, ARotatedFixtureShowsUpright)
{
    Rig rig(rotatedMovie());
    ASSERT_TRUE(rig.opened());
    const char* folder = std::getenv("VANTREL_PLAYER_PICTURES");
    // An environment variable can send the pictures elsewhere; otherwise they go to the folder set
    // at build time.
    const std::filesystem::path out = folder ? folder : VANTREL_PLAYER_PICTURES;
    std::filesystem::create_directories(out);
    for (auto [t, index, name] : {std::tuple{0.0, 0, "rotated-0.png"}, {1.5, 45, "rotated-1.5.png"},
                                  {6.0, 179, "rotated-end.png"}}) {
        ASSERT_EQ(rig.seekTo(t), index) << t;
        const Frame frame = rig.player.frameAt(rig.clock.now())->frame;
        EXPECT_EQ(frame.width(), 64);
        EXPECT_EQ(frame.height(), 96);
        // The mark of the stored top-left corner stands where the file's own turning puts it (the reader's
        // turning is checked against the ffmpeg command's), and only there.
        EXPECT_GT(greenAround(frame, 3, 92), 240);
        // The limit of 200 separates the white mark from the brightest ring used here: frame 179
        // has ring 11 * 16 + 8 = 184.
        for (auto [x, y] : {std::pair{3, 3}, {60, 3}, {60, 92}}) EXPECT_LT(greenAround(frame, x, y), 200);
        EXPECT_TRUE(frame.image().save(QString::fromStdString((out / name).string())));
    }
    EXPECT_FALSE(rig.item->showsUsualLook());  // SDR: no usual look is needed
    Upright::showInTheUsualColours(rig.item);
    // Gives a change of look that should not happen the time to show itself before the second
    // check.
    rig.clock.advance(0.1);
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_FALSE(rig.item->showsUsualLook());
}

TEST(PlayerEngine, AMissingOrBrokenFileFailsWithoutBlocking)
{
    const auto folder = TestSupport::makeTempFolder("player");
    {
        std::ofstream junk(folder / "junk.mov", std::ios::binary);
        junk << std::string(5000, 'x');
    }
    for (const auto& file : {folder / "missing.mov", folder / "junk.mov"}) {
        TestClock clock;
        DecodingPlayer player(clock);
        std::vector<EngineItem::Status> statuses;
        player.setHandlers({{}, {}, {}, [&](EngineItem::Status s) { statuses.push_back(s); }});
        auto item = std::make_shared<EngineItem>(file);
        player.replaceItem(item);
        // The file is not opened inside the call, so even a missing one is still unknown here.
        EXPECT_EQ(item->status(), EngineItem::Status::unknown);
        // Playing an item that has not opened yet waits; the failure arrives later through the
        // status handler.
        player.play();
        EXPECT_EQ(player.status(), EnginePlayer::Status::waiting);
        ASSERT_TRUE(waitFor([&] { return !statuses.empty(); })) << file;
        EXPECT_EQ(statuses, std::vector{EngineItem::Status::failed});
        EXPECT_EQ(item->status(), EngineItem::Status::failed);
        EXPECT_FALSE(player.frameAt(clock.now()));
        // Starts as true, so the false checked below can only have come from the completion.
        bool finished = true;
        bool called = false;
        player.seek(1, 0, 0, [&](bool f) { finished = f, called = true; });
        // The item is taken away right after the seek; the completion must still come, and report
        // false.
        player.replaceItem(nullptr);
        ASSERT_TRUE(waitFor([&] { return called; }));
        EXPECT_FALSE(finished);
    }
}

TEST(PlayerEngine, HdrShowsInTheUsualLookOnceAsked)
{
    const auto file = TestSupport::makeTempFolder("player") / "hlg.mov";
    // Ten-bit video tagged with BT.2020 colours and the HLG transfer curve, which makes it HDR.
    // Six frames last 0.2 s, enough for a still picture.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=0xC0A080:size=64x48:rate=30", "-frames:v", "6", "-pix_fmt",
                        "yuv420p10le", "-c:v", "libx265", "-x265-params", "log-level=none", "-color_primaries",
                        "bt2020", "-color_trc", "arib-std-b67", "-colorspace", "bt2020nc", "-tag:v", "hvc1",
                        QString::fromStdString(file.string())}));
    Rig rig(file);
    ASSERT_TRUE(rig.opened());
    ASSERT_NE(rig.seekTo(0), -1);
    EXPECT_FALSE(rig.item->showsUsualLook());
    // Kept for comparison: the wait below looks for a new pixel address, not for new colours.
    const Frame own = rig.player.frameAt(rig.clock.now())->frame;
    Upright::showInTheUsualColours(rig.item);
    ASSERT_TRUE(waitFor([&] { return rig.item->showsUsualLook(); }));
    // The picture on screen is made again in the usual look.
    ASSERT_TRUE(waitFor([&] {
        const auto shown = rig.player.frameAt(rig.clock.now());
        return shown && shown->frame.data() != own.data();
    }));
    const Frame usual = rig.player.frameAt(rig.clock.now())->frame;
    EXPECT_EQ(usual.width(), 64);
    EXPECT_EQ(usual.format(), Frame::Format::bgra8);
}

TEST(PlayerEngine, TheScriptedStandInKeepsTheClockAndLandsSeeksWhenTold)
{
    TestClock clock;
    ScriptedPlayer player(clock);
    std::vector<double> ticks;
    int ended = 0;
    player.setHandlers({[&](double t) { ticks.push_back(t); }, [&] { ++ended; }, {}, {}});
    auto item = std::make_shared<EngineItem>("take.mov");
    player.replaceItem(item);
    // The scripted item is told its status and its length of 10 s by hand, so take.mov need not
    // exist.
    player.settleItem(EngineItem::Status::ready, 10);
    std::vector<std::pair<int, bool>> done;
    player.seek(2, 0, 0, [&](bool f) { done.emplace_back(1, f); });
    player.seek(3, 1.0 / 30, 1.0 / 30, [&](bool f) { done.emplace_back(2, f); });
    // The second seek has already replaced the first, so one is left to land.
    EXPECT_EQ(player.pendingSeeks(), 1u);
    // The seek lands wherever the test says, here 0.02 s before the time asked, and that becomes
    // the current time.
    player.landSeek(2.98);
    EXPECT_TRUE(done.empty());
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_DOUBLE_EQ(player.currentTime(), 2.98);
    player.setWaitsForMedia(false);
    player.play();
    clock.advance(0.5);
    EXPECT_NEAR(player.currentTime(), 3.48, 1e-9);
    // Half a second at 30 ticks a second; landing the seek added no tick.
    EXPECT_EQ(ticks.size(), 15u);
    player.reachEnd();
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(player.status(), EnginePlayer::Status::paused);
    // The record holds the requests made of the player, with play as "rate 1". Settling the item,
    // landing the seek and reaching the end are the test's own doing and leave no entry.
    EXPECT_EQ(player.calls(), (std::vector<std::string>{"replace take.mov", "seek 2 0 0",
                                                        "seek 3 0.03333333333333333 0.03333333333333333", "rate 1"}));
}

namespace {

// Counts every use; its sleepers are never woken.
class CountingClock final : public AsyncKit::Clock {
public:
    double now() const override { return ++uses, 0; }
    // Mutable, because now() is const and yet must count.
    mutable int uses = 0;

protected:
    void add(std::shared_ptr<Sleeper>) override { ++uses; }
    void remove(const std::shared_ptr<Sleeper>&) override { ++uses; }
};

} // namespace

// A stand-in made and dropped before the main executor ran may have taken its clock with it (a test's local).
TEST(PlayerEngine, TheScriptedStandInDroppedBeforeItsTickerRanLeavesItsClockAlone)
{
    CountingClock clock;
    std::make_shared<ScriptedPlayer>(clock).reset();
    // Uses during construction and destruction are allowed; the count is taken afterwards, so only
    // work left on the main executor can change it.
    const int uses = clock.uses;
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(clock.uses, uses);
}

namespace {

// A take whose screen movie is the coded one with a sine beside it.
RodeDid::Take codedTake()
{
    static const std::filesystem::path folder = [] {
        const auto made = TestSupport::makeTempFolder("bed");
        // The video is copied unchanged, so frame numbers and key frames are those of codedMovie.
        EXPECT_TRUE(ffmpeg({"-i", QString::fromStdString(codedMovie().string()), "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=48000:duration=6", "-c:v", "copy", "-c:a", "aac",
                            "-shortest", QString::fromStdString((made / "screen.mov").string())}));
        return made;
    }();
    // The folder is shared between calls but the take is built anew, so a caller can set its trim
    // and cuts without affecting the next.
    RodeDid::Take take;
    take.folder = folder;
    take.duration = 6;
    take.fps = fps;
    return take;
}

RodeDid::Cut cutOut(double start, double end, bool crossfade = false)
{
    RodeDid::Cut c;
    c.start = start;
    c.end = end;
    // For a plain cut the transition stays unset.
    if (crossfade) {
        RodeDid::Transition t;
        t.duration = 0.3;
        t.crossfadesAudio = true;
        c.transition = t;
    }
    return c;
}

// Maps an output time to its source time and then to a frame: a source time of 3.5 s is frame 105.
// The small addition guards whole numbers against rounding down.
int sourceIndex(const RodeDid::Reel& reel, double output) { return int(std::floor(reel.source(output) * fps + 1e-6)); }

} // namespace

TEST(PlayerEngine, ABedShowsTheSourceFramesOfItsReelAcrossEachJoint)
{
    struct Case {
        const char* name;
        std::optional<double> trimStart;
        std::vector<RodeDid::Cut> cuts;
    } cases[] = {
        {"one piece", 0.5, {}},
        {"a plain cut", std::nullopt, {cutOut(2, 3)}},
        {"a cross-fading joint and a plain one", std::nullopt, {cutOut(2, 3, true), cutOut(4, 4.5)}},
    };
    for (const auto& c : cases) {
        RodeDid::Take take = codedTake();
        take.trimStart = c.trimStart;
        if (!c.cuts.empty()) take.cuts = c.cuts;
        const TakeBed bed = TakeBed::make(take, true);
        ASSERT_TRUE(bed.video) << c.name;
        const RodeDid::Reel& reel = bed.reel;
        Rig rig(EngineItem::bed(bed));
        ASSERT_TRUE(rig.opened()) << c.name;
        EXPECT_NEAR(rig.item->duration(), reel.length(), 1e-3) << c.name;

        // Seeking: each output time shows the frame of its source time.
        std::vector<double> times{0, 1.2};
        // Tries 10 ms before, at and after the start of each piece, less than one frame away, so a
        // joint that is a frame early or late shows. Times outside the reel are left out.
        for (const auto& piece : reel.pieces())
            for (double d : {-0.01, 0.0, 0.01})
                if (piece.at + d >= 0 && piece.at + d < reel.length()) times.push_back(piece.at + d);
        times.push_back(reel.length() - 0.01);
        for (double t : times) EXPECT_EQ(rig.seekTo(t), sourceIndex(reel, t)) << c.name << " at " << t;

        // Playing on through every joint.
        // (Off the joints by half a step, so rounding never decides which side of one a time is on.)
        ASSERT_EQ(rig.seekTo(0.025), sourceIndex(reel, 0.025));
        rig.player.play();
        ASSERT_TRUE(waitFor([&] { return rig.player.status() == EnginePlayer::Status::playing; })) << c.name;
        for (double t = 0.075; t < reel.length() - 0.05; t += 0.05) {
            rig.clock.advance(0.05);
            // The expected frame comes from the player's own time, not from the loop's, so
            // rounding that builds up over the steps does not matter.
            const double now = rig.player.currentTime();
            EXPECT_EQ(rig.settledIndex(), sourceIndex(reel, now)) << c.name << " playing at " << now;
        }
    }
}

// A reader decodes on past its range's end to a later range when no key frame lies between (the coded movie has
// one each second); a second reader made from its probe reads the same pictures.
TEST(PlayerEngine, AReaderDecodesOnToALaterRangeAndASecondOneOpensFromItsProbe)
{
    VideoReader reader(codedMovie());
    reader.setRange(2.2, 2.5);
    std::vector<int> read;
    while (auto s = reader.next()) read.push_back(indexOf(s->frame));
    // The range includes its start and excludes its end: 2.2 s is frame 66, and frame 75, which
    // begins at 2.5 s, is left out.
    EXPECT_EQ(read, (std::vector<int>{66, 67, 68, 69, 70, 71, 72, 73, 74}));
    EXPECT_TRUE(reader.decodesOnFrom(2.5, 2.8));
    // The key frame at 3 s lies between 2.5 and 3.1, so a seek would be the better way there.
    EXPECT_FALSE(reader.decodesOnFrom(2.5, 3.1));
    // A refusal must leave the reader as it was, since the very next call decodes on from the same
    // place.
    EXPECT_FALSE(reader.decodeOnTo(3.1));
    ASSERT_TRUE(reader.decodeOnTo(2.8, 3.0));
    read.clear();
    while (auto s = reader.next()) read.push_back(indexOf(s->frame));
    EXPECT_EQ(read, (std::vector<int>{84, 85, 86, 87, 88, 89}));
    // The one seek belongs to setRange; decoding on added none.
    EXPECT_EQ(reader.seekCount(), 1);

    VideoReader second(reader.probe());
    EXPECT_EQ(second.track(), reader.track());
    for (double t : {0.0, 1.5, 4.99}) EXPECT_EQ(indexOf(second.frame(t)->frame), int(t * fps + 1e-6)) << t;
}

// Stretches of a file laid end to end: a short gap with no key frame in it is decoded on by the same reader (no
// seek); across a key frame the next stretch has a reader of its own, made ready ahead.
TEST(PlayerEngine, ItemVideoShowsEveryStretchAcrossJointsDecodedOnOrReadAhead)
{
    // Each segment is from, to and its place in the output. The gap 2.2 to 2.7 s has no key frame,
    // and 3.5 to 4.2 s contains the one at 4 s. The gap from 5 s starts on a key frame and is
    // still decoded on.
    const std::vector<SoundLanes::Segment> segments{{0, 2.2, 0}, {2.7, 3.5, 2.2}, {4.2, 5, 3.0}, {5.2, 5.9, 3.8}};
    ItemVideo video(codedMovie(), segments, {});
    EXPECT_NEAR(video.duration(), 4.5, 1e-9);
    video.setRange(0);
    std::vector<int> expected, read;
    for (const auto& s : segments)
        for (int n = int(std::lround(s.from * fps)); n < int(std::lround(s.to * fps)); ++n) expected.push_back(n);
    double at = 0;
    while (auto s = video.next()) {
        read.push_back(indexOf(s->frame));
        // Each picture must begin where the one before it ended, so a hole or an overlap at a
        // joint in output time would fail here.
        EXPECT_NEAR(s->time, at, 1e-6) << read.back();
        at = s->time + s->duration;
    }
    EXPECT_EQ(read, expected);
    EXPECT_NEAR(at, 4.5, 1e-6);
    EXPECT_EQ(video.seekCount(), 2);  // the start, and the stretch from 4.2 s
}

TEST(PlayerEngine, WithoutASoundServerPlayEndsOnTime)
{
    // The capture starts before the sound output exists, so a message logged early is not missed.
    FoundationKit::LogCapture log;
    TestClock clock;
    // The second function yields no connection, which is how the test plays the part of a machine
    // without a sound server.
    auto output = std::make_shared<SoundOutput>([&clock] { return clock.now(); }, [] { return nullptr; });
    DecodingPlayer player(clock, output);
    int ended = 0;
    player.setHandlers({{}, [&] { ++ended; }, {}, {}});
    // This movie has a sound track, so playing it really does ask for sound output.
    auto item = std::make_shared<EngineItem>(codedTake().folder / "screen.mov");
    player.replaceItem(item);
    player.setWaitsForMedia(false);
    ASSERT_TRUE(waitFor([&] { return item->status() == EngineItem::Status::ready; }));
    player.play();
    AsyncKit::MainExecutor::shared().drain();
    ASSERT_EQ(player.status(), EnginePlayer::Status::playing);
    // The message may be logged some time after play was called, so it is waited for in real time.
    EXPECT_TRUE(waitFor([&] { return log.contains("app.vantrel.Vantrel.sound", "No sound server"); }));
    // The movie lasts 6 s: at 5.9 s the end must not have come, and at 6.1 s it must have come
    // once, with the clock alone keeping time.
    clock.advance(5.9);
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(ended, 0);
    clock.advance(0.2);
    AsyncKit::MainExecutor::shared().drain();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(player.status(), EnginePlayer::Status::paused);
}
