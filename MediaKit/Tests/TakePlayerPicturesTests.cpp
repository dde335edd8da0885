#include "Probe.h"

#include <MediaKit/DecodingPlayer.h>
#include <MediaKit/MediaCache.h>
#include <MediaKit/ScriptedPlayer.h>
#include <MediaKit/SoundOutput.h>
#include <MediaKit/TakePlayer.h>
#include <TestSupport.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TestClock.h>

#include <FoundationKit/AtomicFile.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>

using namespace MediaKit;
using AsyncKit::TestClock;
using RodeDid::SoundKind;
using Still = TakePlayer::Still;

namespace {

void drainMain() { AsyncKit::MainExecutor::shared().drain(); }
// The condition is never met, so the full time passes. It gives an unwanted extra result the
// chance to appear before a test says there is none.
void linger(int ms) { TestSupport::waitUntil([] { return false; }, ms); }

TakePlayer::Image picture(int shade)
{
    // Each call makes a new image, so two pictures are different pointers even when their shade is
    // the same.
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(shade, shade, shade));
    return std::make_shared<const QImage>(image);
}

// What the stand-in generators were asked, shared with the test; pictures fail at the listed times, and the
// request numbered `gateAt` waits until the test opens the gate.
struct Requests {
    struct Asked {
        std::string file;
        double at;
        double before;
        double after;
        std::optional<FoundationKit::Size> box;
    };
    // Guards the fields below, since a request can wait at the gate while the test goes on. The
    // tests set failing and gateAt before build(), and exactFails once the strip is whole.
    std::mutex mutex;
    std::condition_variable opened;
    std::vector<Asked> asked;
    std::vector<double> failing;
    int generators = 0;
    std::optional<std::size_t> gateAt;
    bool gateOpen = false;
    bool exactFails = false;

    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return asked.size();
    }
    void open()
    {
        std::lock_guard lock(mutex);
        // The gate stays open from here on, so a request that reaches it later passes straight
        // through.
        gateOpen = true;
        opened.notify_all();
    }
};

class StandInGenerator final : public Upright::Generator {
public:
    StandInGenerator(std::shared_ptr<Requests> requests, std::string file, std::optional<FoundationKit::Size> box)
        : requests_(std::move(requests)), file_(std::move(file)), box_(box)
    {
    }

    std::optional<Frame> picture(double at, double before, double after) override
    {
        std::unique_lock lock(requests_->mutex);
        // A request's number is the count before it is logged, starting at 0. Logging comes before
        // the gate, so with gateAt at 8 the count already reads 9 while that request waits.
        // Waiting gives up the mutex, which lets count() and open() in.
        const std::size_t n = requests_->asked.size();
        requests_->asked.push_back({file_, at, before, after, box_});
        if (requests_->gateAt == n) requests_->opened.wait(lock, [&] { return requests_->gateOpen; });
        for (double failing : requests_->failing)
            if (std::abs(at - failing) < 1e-9) return std::nullopt;
        // Refuses only a request without tolerance on either side, as a file would that has no
        // picture at exactly that time.
        if (requests_->exactFails && before == 0 && after == 0) return std::nullopt;
        Frame frame(8, 6);
        // The number goes into the first channel so that successive pictures differ; it wraps
        // after 255.
        frame.fill(uint8_t(n), 0, 0);
        return frame;
    }

private:
    std::shared_ptr<Requests> requests_;
    std::string file_;
    std::optional<FoundationKit::Size> box_;
};

struct PicturesRig {
    // Declared before the player, so it is still there when the player is destroyed. The engine
    // and the signal handler use the rig's address, so a rig must not be moved or copied after
    // build().
    TestClock clock;
    std::vector<std::shared_ptr<ScriptedPlayer>> made;
    std::shared_ptr<Requests> requests = std::make_shared<Requests>();
    RodeDid::Take take;
    std::shared_ptr<TakePlayer> player;
    // The sizes of the filmstrip at each publication.
    std::vector<std::size_t> published;

    explicit PicturesRig(double duration)
    {
        take.duration = duration;
        take.folder = TestSupport::makeTempFolder("pictures");
    }

    TakePlayer::Engine engine()
    {
        // The generator factory holds its own share of the requests, so a generator that outlives
        // the rig still has a place to log to. The players made are kept so that a test can land
        // seeks and settle items by hand.
        return {&clock,
                [this] {
                    auto player = std::make_shared<ScriptedPlayer>(clock);
                    made.push_back(player);
                    return player;
                },
                {},
                [requests = requests](const std::filesystem::path& file, std::optional<FoundationKit::Size> box) {
                    {
                        std::lock_guard lock(requests->mutex);
                        ++requests->generators;
                    }
                    return std::make_unique<StandInGenerator>(requests, file.filename().string(), box);
                }};
    }

    TakePlayer& build(std::optional<TakePlayer::Legacy> after = std::nullopt)
    {
        player = TakePlayer::make(take, std::move(after), engine());
        // Connected before the executor is drained, so publications that make() has queued are
        // recorded; one sent inside make() itself would not be.
        QObject::connect(player.get(), &TakePlayer::filmstripChanged, player.get(),
                         [this] { published.push_back(player->filmstrip().size()); });
        drainMain();
        return *player;
    }

    // A movie file on disk, so the cache can tell it by its path, size and time.
    std::filesystem::path movieBytes()
    {
        const auto file = take.folder / "screen.mov";
        FoundationKit::writeFileAtomically(file, "movie");
        return file;
    }
};

template <class T>
std::optional<T> awaited(AsyncKit::Task<T> task)
{
    // Shared with the coroutine, so a task that ends after the 10 s limit still has a place to
    // write. An empty result means the task did not finish in time, which for pictures is
    // different from a finished task that gives null.
    auto result = std::make_shared<std::optional<T>>();
    auto handle = AsyncKit::spawn(AsyncKit::mainExecutor(),
                                  [task = std::move(task), result]() mutable -> AsyncKit::Task<void> {
                                      *result = co_await std::move(task);
                                  });
    TestSupport::waitUntil([&] { return result->has_value(); }, 10000);
    return *result;
}

// A movie of `seconds` with `tracks` sine sound tracks of different pitches.
std::filesystem::path soundMovie(const std::filesystem::path& folder, int tracks, double seconds = 2)
{
    const auto file = folder / "screen.mov";
    QStringList args{"-f", "lavfi", "-i", QString("testsrc=size=64x40:rate=10:duration=%1").arg(seconds)};
    // Input 0 is the video and the tones follow from input 1, at 300, 500 and 700 Hz for three
    // tracks. Mapping them in that order makes tone i the sound track i of the file.
    for (int i = 0; i < tracks; ++i)
        args << "-f" << "lavfi" << "-i" << QString("sine=frequency=%1:duration=%2").arg(300 + 200 * i).arg(seconds);
    args << "-map" << "0:v";
    for (int i = 0; i < tracks; ++i) args << "-map" << QString("%1:a").arg(i + 1);
    args << "-c:v" << "libx264" << "-pix_fmt" << "yuv420p" << "-c:a" << "aac"
         << QString::fromStdString(file.string());
    EXPECT_TRUE(MediaKitTests::ffmpeg(args));
    return file;
}

} // namespace

// MARK: - Filmstrips

TEST(TakePlayerFilmstrips, OneStillEveryOneAndAHalfSecondsBetweenSixAndForty)
{
    struct Case {
        double duration;
        int count;
    };
    const double endless = std::numeric_limits<double>::infinity();
    // One still for each 1.5 s, held between 6 and 40: 15 s gives 10, while 61 s would give more
    // than 40. Endless, not-a-number and huge lengths end at the upper limit, though none of them
    // has a value that fits an int.
    for (const Case& c : {Case{3, 6}, {9.1, 6}, {15, 10}, {61, 40}, {600, 40}, {0, 6}, {endless, 40},
                          {std::nan(""), 40}, {1e300, 40}})
        EXPECT_EQ(TakePlayer::stripCount(c.duration), c.count) << c.duration;

    // Where the stills are taken and what they stand for.
    struct Placed {
        double duration;
        double first;
        double span;
    };
    // A still stands for duration / count and is taken in the middle of that span: 3 s over 6
    // stills gives spans of 0.5 with the first taken at 0.25, and 600 s over 40 gives 15 and 7.5.
    for (const Placed& c : {Placed{3, 0.25, 0.5}, {9.1, 9.1 / 12, 9.1 / 6}, {61, 61.0 / 80, 1.525}, {600, 7.5, 15}}) {
        SCOPED_TRACE(c.duration);
        PicturesRig rig(c.duration);
        auto& player = rig.build();
        const int n = TakePlayer::stripCount(c.duration);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return int(player.filmstrip().size()) == n; }));
        EXPECT_NEAR(rig.requests->asked.front().at, c.first, 1e-9);
        EXPECT_EQ(rig.requests->asked.front().before, 2);
        EXPECT_EQ(rig.requests->asked.front().after, 2);
        EXPECT_EQ(rig.requests->asked.front().box, (FoundationKit::Size{200, 120}));
        EXPECT_NEAR(player.filmstrip()[1].from, c.span, 1e-9);
        EXPECT_NEAR(player.filmstrip().back().to, c.duration, 1e-9);
    }

    // stripCount(0) is 6, yet an empty recording gets no generator and no strip at all.
    PicturesRig none(0);
    none.build();
    linger(100);
    EXPECT_EQ(none.requests->generators, 0);
    EXPECT_TRUE(none.player->filmstrip().empty());
}

TEST(TakePlayerFilmstrips, AGrowingStripIsShownSixStillsAtATimeAndAsideOnlyWhenWhole)
{
    struct Case {
        const char* name;
        bool aside;
        std::vector<double> failing;
        std::vector<std::size_t> published;
    };
    // A 30 s take has 20 stills, so three sixes are followed by a rest of two. The failing time is
    // the last position, 19 × 1.5 + 0.75 = 29.25: it is still asked for, hence 20 requests, but
    // leaves 19 stills.
    for (const Case& c : {Case{"new", false, {}, {6, 12, 18, 20}},
                          Case{"aside", true, {}, {20}},
                          Case{"last fails", false, {29.25}, {6, 12, 18, 19}}}) {
        SCOPED_TRACE(c.name);
        PicturesRig rig(30);
        rig.requests->failing = c.failing;
        std::optional<TakePlayer::Legacy> legacy;
        // The carried strip already covers the whole take. Six new stills in its place would leave
        // most of it bare, so nothing is published before all 20 are there.
        if (c.aside) legacy = TakePlayer::Legacy{0, nullptr, {{0, 30, picture(9)}}, {}, {}, {}};
        rig.build(legacy);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !rig.published.empty() && rig.published.back() == c.published.back(); }));
        linger(50);
        EXPECT_EQ(rig.requests->count(), 20u);
        EXPECT_EQ(rig.published, c.published);
    }
}

TEST(TakePlayerFilmstrips, AMadeStripIsKeptAndAReopenedTakeShowsItInOneStepWithoutMakingOrWritingIt)
{
    PicturesRig first(30);
    const auto movie = first.movieBytes();
    first.build();
    std::optional<std::vector<MediaCache::CachedStill>> kept;
    // Waits for the cache and not for the player, because the strip can be on screen before it is
    // saved. The number in the key is the count of stills.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (kept = MediaCache::loadFilmstrip(movie, "screen-20")).has_value(); }));
    ASSERT_EQ(kept->size(), 20u);
    EXPECT_EQ(kept->at(3).from, 4.5);
    EXPECT_EQ(kept->at(3).to, 6);
    const auto manifest = MediaCache::root().value() / "filmstrips" /
                          MediaCache::fingerprint(movie, "screen-20").value() / "manifest.json";
    // A second save would move this time, so finding it unchanged below shows that a reopened take
    // leaves the saved strip alone.
    const auto written = std::filesystem::last_write_time(manifest);

    for (bool aside : {false, true}) {
        PicturesRig again(30);
        // The same folder gives the same movie path, size and time, and so the same cache entry.
        again.take.folder = first.take.folder;
        std::optional<TakePlayer::Legacy> legacy;
        if (aside) legacy = TakePlayer::Legacy{};
        auto& player = again.build(legacy);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return player.filmstrip().size() == 20; }));
        linger(100);
        EXPECT_EQ(again.published, std::vector<std::size_t>{20});
        EXPECT_EQ(again.requests->generators, 0);
        EXPECT_EQ(player.filmstrip()[19].to, 30);
        EXPECT_EQ(std::filesystem::last_write_time(manifest), written);
    }
}

TEST(TakePlayerFilmstrips, AFailedStillLeavesAGapOnScreenAndRepeatsThePictureBeforeItInAnAngle)
{
    PicturesRig rig(15);
    RodeDid::Angle side;
    side.file = "side.mov";
    side.name = "side";
    side.duration = 15;
    side.spans = {{0, 15, 0}};
    rig.take.angles = std::vector<RodeDid::Angle>{side};
    FoundationKit::writeFileAtomically(rig.take.folder / "side.mov", "angle");  // only angles on disk get players
    // The fourth position, taken at 3 × 1.5 + 0.75.
    rig.requests->failing = {5.25};
    auto& player = rig.build();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const auto& strips = player.angleStrips();
        return player.filmstrip().size() == 9 && strips.count("side.mov") && strips.at("side.mov").size() == 10;
    }));
    const auto& screen = player.filmstrip();
    // Nothing may overlap 4.5 to 6: the neighbours are not stretched over the hole.
    for (const Still& still : screen) EXPECT_FALSE(still.from < 6 && still.to > 4.5) << still.from;
    EXPECT_EQ(screen[3].from, 6);
    const auto& angle = player.angleStrips().at("side.mov");
    EXPECT_EQ(angle[3].from, 4.5);
    EXPECT_EQ(angle[3].to, 6);
    // The angle's fourth still has its own span but shares the image taken at 3.75 s.
    EXPECT_EQ(angle[3].image, angle[2].image);
    EXPECT_NE(angle[4].image, angle[3].image);

    PicturesRig first(15);
    first.take.angles = std::vector<RodeDid::Angle>{side};
    FoundationKit::writeFileAtomically(first.take.folder / "side.mov", "angle");
    // With the first position failing there is no earlier picture to repeat, so the angle's strip
    // starts at 1.5 and has 9 stills.
    first.requests->failing = {0.75};
    auto& other = first.build();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return other.angleStrips().count("side.mov") && other.angleStrips().at("side.mov").size() == 9; }));
    EXPECT_EQ(other.angleStrips().at("side.mov").front().from, 1.5);
}

TEST(TakePlayerFilmstrips, ADroppedPlayerStopsAtItsNextStillAndSavesNothingMore)
{
    PicturesRig rig(30);
    const auto movie = rig.movieBytes();
    // Holds up the ninth request, when six stills are published and two more are made but not yet
    // shown.
    rig.requests->gateAt = 8;
    rig.build();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.requests->count() == 9 && !rig.published.empty(); }));
    EXPECT_EQ(rig.published, std::vector<std::size_t>{6});
    // The player goes while that request waits, so its picture is finished with nobody left to
    // take it. A count that stays at 9 shows that no tenth was asked for, and the empty cache that
    // a partial strip is not saved.
    rig.player.reset();
    rig.requests->open();
    linger(200);
    EXPECT_EQ(rig.requests->count(), 9u);
    EXPECT_FALSE(MediaCache::loadFilmstrip(movie, "screen-20"));
}

// MARK: - Sound peaks

TEST(TakePlayerWaveforms, EachRecordedSoundGetsItsPeaksInTrackOrderAndTheCacheKeepsThem)
{
    struct Case {
        int tracks;
        RodeDid::Sound sound;
        std::vector<SoundKind> kinds;
        std::vector<std::string> keys;  // kept in the cache
        std::vector<std::string> missing;
    };
    // Tracks are matched in file order to the sounds the take says it has, system before
    // microphone. With the microphone alone, track 0 is the microphone. A sound without a track
    // gets no peaks, and a track without a sound is passed over.
    const std::vector<Case> cases{
        {3, {true, true}, {SoundKind::system, SoundKind::microphone}, {"track-0-system", "track-1-microphone"},
         {"track-2-system", "track-2-microphone"}},
        {1, {true, true}, {SoundKind::system}, {"track-0-system"}, {"track-1-microphone"}},
        {2, {false, true}, {SoundKind::microphone}, {"track-0-microphone"}, {"track-1-system", "track-0-system"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tracks);
        PicturesRig rig(2);
        const auto movie = soundMovie(rig.take.folder, c.tracks);
        rig.take.sound = c.sound;
        auto& player = rig.build();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return player.waveforms().size() == c.kinds.size(); }, 20000));
        linger(100);
        ASSERT_EQ(player.waveforms().size(), c.kinds.size());
        for (SoundKind kind : c.kinds) {
            ASSERT_EQ(player.waveforms().at(kind).size(), 1600u);
            // The size alone proves little, as silence could fill 1600 values too; a level above
            // 0.05 shows that the tone was read.
            EXPECT_GT(*std::max_element(player.waveforms().at(kind).begin(), player.waveforms().at(kind).end()), 0.05f);
        }
        for (const auto& key : c.keys) {
            const auto kept = MediaCache::loadWaveform(movie, key, 1600);
            ASSERT_TRUE(kept) << key;
            EXPECT_EQ(kept->size(), 1600u);
        }
        for (const auto& key : c.missing) EXPECT_FALSE(MediaCache::loadWaveform(movie, key, 1600)) << key;
    }
}

TEST(TakePlayerWaveforms, AClipGetsTwelveHundredPeaksAndOneWithoutSoundGetsNoEntry)
{
    PicturesRig rig(2);
    const auto audio = rig.take.folder / "audio";
    std::filesystem::create_directories(audio);
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=500:duration=1", "-c:a", "aac",
                                       QString::fromStdString((audio / "voice.m4a").string())}));
    ASSERT_TRUE(MediaKitTests::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=32x32:rate=10:duration=1", "-c:v",
                                       "libx264", "-pix_fmt", "yuv420p",
                                       QString::fromStdString((audio / "silent.mov").string())}));
    RodeDid::Mix mix;
    RodeDid::Mix::Clip voice, silent, outside;
    voice.file = "voice.m4a";
    voice.duration = 1;
    silent.file = "silent.mov";
    silent.duration = 1;
    // This path leads out of the audio folder to a place where no file was made, and the clip is
    // expected to get no peaks.
    outside.file = "../voice.m4a";
    outside.duration = 1;
    mix.clips = {voice, silent, outside};
    rig.take.mix = mix;
    auto& player = rig.build();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player.clipWaveforms().count(voice.id); }, 20000));
    // Only the voice has a result to wait for; the other two clips get this time to add an entry
    // they should not have.
    linger(300);
    EXPECT_EQ(player.clipWaveforms().size(), 1u);
    EXPECT_EQ(player.clipWaveforms().at(voice.id).size(), 1200u);
    const auto kept = MediaCache::loadWaveform(audio / "voice.m4a", "clip", 1200);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, player.clipWaveforms().at(voice.id));

    // A hand-over's clip peaks are shown and not read again.
    PicturesRig next(2);
    next.take.folder = rig.take.folder;
    next.take.mix = mix;
    TakePlayer::Legacy legacy;
    // Reading the file would give 1200 values, so a single one that is still there afterwards can
    // only be the carried one.
    legacy.clipWaveforms = {{voice.id, {0.5f}}};
    auto& successor = next.build(legacy);
    linger(300);
    EXPECT_EQ(successor.clipWaveforms().at(voice.id), std::vector<float>{0.5f});
}

// MARK: - Stills

TEST(TakePlayerStills, APictureOnRequestIsLimitedToTheRecording)
{
    struct Case {
        double asked;
        double taken;
    };
    PicturesRig rig(6);
    auto& player = rig.build();
    // The strip's requests go into the same log, so it has to be whole before the count can show
    // what one picture adds.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player.filmstrip().size() == 6; }));
    // Times are brought into 0 to 6: -3 becomes 0 and 9 becomes 6. Not-a-number compares false
    // with both ends, so it needs a result of its own, which is 0.
    for (const Case& c : {Case{-3, 0}, {9, 6}, {2.5, 2.5}, {std::nan(""), 0}}) {
        SCOPED_TRACE(c.asked);
        const std::size_t before = rig.requests->count();
        const auto image = awaited(player.picture(c.asked));
        ASSERT_TRUE(image.has_value());
        EXPECT_NE(*image, nullptr);
        ASSERT_EQ(rig.requests->count(), before + 1);
        const auto asked = rig.requests->asked.back();
        EXPECT_EQ(asked.at, c.taken);
        EXPECT_EQ(asked.before, 0.5);
        EXPECT_EQ(asked.box, (FoundationKit::Size{640, 640}));
        EXPECT_EQ(asked.file, "screen.mov");
    }
}

TEST(TakePlayerStills, TheStillAtThePlayheadIsExactElseTheNearestTheFileHas)
{
    for (bool exactFails : {false, true}) {
        SCOPED_TRACE(exactFails);
        PicturesRig rig(6);
        auto& player = rig.build();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return player.filmstrip().size() == 6; }));
        rig.requests->exactFails = exactFails;
        player.scrub(3);
        const std::size_t before = rig.requests->count();
        const auto image = awaited(player.still());
        ASSERT_TRUE(image.has_value());
        EXPECT_NE(*image, nullptr);
        // The exact request comes first, without tolerance or size limit. If it gives nothing, a
        // second one may reach back without limit, so a file that lacks the exact picture costs
        // two requests.
        ASSERT_EQ(rig.requests->count(), before + (exactFails ? 2 : 1));
        const auto& asked = rig.requests->asked;
        EXPECT_EQ(asked[before].at, 3);
        EXPECT_EQ(asked[before].before, 0);
        EXPECT_FALSE(asked[before].box.has_value());
        if (exactFails) EXPECT_EQ(asked.back().before, std::numeric_limits<double>::infinity());
    }
}

// MARK: - Hand-over

TEST(TakePlayerHandOver, TracksMoveToMakeRoomForWhatWasPutIn)
{
    const auto a = picture(1), b = picture(2), c = picture(3), put = picture(4);
    struct Case {
        const char* name;
        double length;
        double at;
        TakePlayer::Image standing;
        std::vector<Still> before;
        std::vector<Still> after;
    };
    // With 5 s put in at 2, b from 1 to 3 is cut into 1 to 2 and 7 to 8, c moves from 2 to 4 to 7
    // to 9, and the new picture fills 2 to 7. A length of 0 still cuts b in two, and without a
    // picture the 5 s stay bare.
    const std::vector<Case> cases{
        {"split, shift and the put-in still in time order", 5, 2, put,
         {{0, 2, a}, {1, 3, b}, {2, 4, c}},
         {{0, 2, a}, {1, 2, b}, {2, 7, put}, {7, 8, b}, {7, 9, c}}},
        {"nothing put in still splits", 0, 2, put, {{1, 3, b}}, {{1, 2, b}, {2, 3, b}}},
        {"no picture of the put-in recording", 5, 2, nullptr, {{0, 2, a}, {2, 4, c}}, {{0, 2, a}, {7, 9, c}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moved = TakePlayer::Tracks{0, c.before, {}, 4}.moved(c.length, c.at, c.standing);
        EXPECT_EQ(moved.filmstrip, c.after);
        EXPECT_EQ(moved.duration, 4 + c.length);
    }

    struct Playhead {
        double time;
        double length;
        double moved;
    };
    // A playhead exactly at the place moves with what follows it, so 2 becomes 7, while 1.999
    // stays.
    for (const Playhead& p : {Playhead{2, 5, 7}, {1.999, 5, 1.999}, {3, 0, 3}})
        EXPECT_EQ((TakePlayer::Tracks{p.time, {}, {}, 4}.moved(p.length, 2, nullptr).time), p.moved) << p.time;

    const std::map<SoundKind, std::vector<float>> peaks{{SoundKind::system, {0.1f, 0.2f, 0.3f, 0.4f}},
                                                        {SoundKind::microphone, {}}};
    // The number of peaks stays while their time grows: 4 over 4 s become 4 over 8 s, 2 s each.
    // The middles of the new ones are 1, 3, 5 and 7 s. The first is old second 1, the next two lie
    // in the silent part put in, and the last is old second 3, which gives 0.2, 0, 0 and 0.4. The
    // microphone, having no peaks, loses its entry.
    const auto moved = TakePlayer::Tracks{0, {}, peaks, 4}.moved(4, 2, nullptr);
    EXPECT_EQ(moved.waveforms,
              (std::map<SoundKind, std::vector<float>>{{SoundKind::system, {0.2f, 0, 0, 0.4f}}}));
    const TakePlayer::Tracks nothing{0, {}, peaks, 4};
    EXPECT_EQ(nothing.moved(0, 2, nullptr).waveforms.at(SoundKind::system), peaks.at(SoundKind::system));
    // A recording of length 0 has no time to spread its peaks over, so the result has none.
    const TakePlayer::Tracks empty{0, {}, peaks, 0};
    EXPECT_TRUE(empty.moved(4, 2, nullptr).waveforms.empty());
}

TEST(TakePlayerHandOver, TheLegacyCarriesTheMovedTracksAndEverythingElseAsItIs)
{
    PicturesRig rig(10);
    rig.requests->gateAt = 0;  // the player's own strip waits, so the carried one stays
    const FoundationKit::Uuid clip = FoundationKit::Uuid::random();
    // The members are, in order, the playhead, the bridge picture, the filmstrip, the sound peaks,
    // the clip peaks and the angle strips.
    TakePlayer::Legacy given{3, nullptr, {{0, 10, picture(1)}}, {{SoundKind::system, {0.5f, 0.25f}}},
                             {{clip, {0.75f}}}, {{"side.mov", {{0, 4, picture(2)}}}}};
    auto& player = rig.build(given);
    const auto bridge = picture(7), standing = picture(8);
    // Puts 2 s in at 1 s, so the playhead goes from 3 to 5 and the one still splits around 1 to 3.
    // Both peaks keep their values: the middles of the new 6 s halves, 3 and 9 s, were seconds 1
    // and 7 before.
    const auto legacy = player.legacy(2, 1, bridge, standing);
    EXPECT_EQ(legacy.time, 5);
    EXPECT_EQ(legacy.picture, bridge);
    EXPECT_EQ(legacy.filmstrip, (std::vector<Still>{{0, 1, given.filmstrip[0].image}, {1, 3, standing},
                                                     {3, 12, given.filmstrip[0].image}}));
    EXPECT_EQ(legacy.waveforms.at(SoundKind::system), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(legacy.clipWaveforms, given.clipWaveforms);
    EXPECT_EQ(legacy.angleStrips, given.angleStrips);
    // legacy() describes the successor's start and leaves this player's own playhead and strip as
    // they were.
    EXPECT_EQ(player.time(), 3);
    EXPECT_EQ(player.filmstrip().size(), 1u);
    // Frees the request still waiting at the gate, which would otherwise never return.
    rig.requests->open();
}

TEST(TakePlayerHandOver, TheBridgeGoesEightHundredthsAfterTheVideoShowsOrAtTwoAndAHalfSeconds)
{
    PicturesRig rig(10);
    TakePlayer::Legacy legacy;
    legacy.picture = picture(5);
    auto& player = rig.build(legacy);
    rig.clock.advance(1);
    player.shown();
    // Lets the player begin its 0.08 s wait at clock time 1, before the clock moves on. The
    // advances of 0.079 and 0.002 then end just before and just after it.
    drainMain();
    rig.clock.advance(0.079);
    EXPECT_EQ(player.bridge(), legacy.picture);
    rig.clock.advance(0.002);
    EXPECT_EQ(player.bridge(), nullptr);
    player.shown();  // without a bridge: nothing
    drainMain();
    // Takes the clock to 4.081 s, past the 2.5 s limit that runs from building, which must find
    // nothing left to do.
    rig.clock.advance(3);
    EXPECT_EQ(player.bridge(), nullptr);

    PicturesRig unseen(10);
    auto& waiting = unseen.build(legacy);
    unseen.clock.advance(2.499);
    EXPECT_EQ(waiting.bridge(), legacy.picture);
    unseen.clock.advance(0.002);
    EXPECT_EQ(waiting.bridge(), nullptr);

    // Closed before either time, the player leaves no sleep of its bridge behind for the program's end.
    const auto sleepsLeft = [](const TakePlayer::Legacy& given, bool seen) {
        PicturesRig closing(10);
        auto& closed = closing.build(given);
        if (seen) closed.shown();
        drainMain();
        closed.close();
        drainMain();
        return closing.clock.sleeperCount();
    };
    // The measure is a closed player without a bridge and not 0, so other sleeps on the clock do
    // not disturb the comparison.
    const std::size_t withoutBridge = sleepsLeft(TakePlayer::Legacy{}, false);
    EXPECT_EQ(sleepsLeft(legacy, false), withoutBridge);
    EXPECT_EQ(sleepsLeft(legacy, true), withoutBridge) << "shown";
}

TEST(TakePlayerHandOver, ReadySeeksExactlyToThePlayheadOnceTheItemCanShow)
{
    struct Case {
        const char* name;
        std::optional<EngineItem::Status> settled;  // none: the item never settles
        bool item;
        double waited;  // clock time before the seek
    };
    // A failed or missing item does not hold ready() up. One that never settles is given up on
    // after 150 rounds of 16 ms, 2.4 s, and the seek is made all the same.
    for (const Case& c : {Case{"ready", EngineItem::Status::ready, true, 0},
                          Case{"failed", EngineItem::Status::failed, true, 0},
                          Case{"no item", std::nullopt, false, 0},
                          Case{"never ready", std::nullopt, true, 150 * 0.016}}) {
        SCOPED_TRACE(c.name);
        PicturesRig rig(10);
        TakePlayer::Legacy legacy;
        legacy.time = 4;
        auto& player = rig.build(legacy);
        auto& main = *rig.made.front();
        rig.clock.advance(0.1);  // past the exact seek of the hand-over's playhead
        // Landing one seek may start the next, so this goes on until none is left. A seek found
        // pending later then belongs to ready().
        while (main.pendingSeeks()) {
            main.landSeek();
            drainMain();
        }
        if (c.settled) main.settleItem(*c.settled, 10);
        if (!c.item) main.replaceItem(nullptr);
        drainMain();
        main.clearCalls();
        bool done = false;
        AsyncKit::spawn(AsyncKit::mainExecutor(), [&]() -> AsyncKit::Task<void> {
            co_await player.ready();
            done = true;
        });
        drainMain();
        double waited = 0;
        // The 3 s limit keeps a missing seek from looping for ever, and lies above the expected
        // 2.4 s so that a late seek still shows as a wrong time.
        while (main.pendingSeeks() == 0 && waited < 3) {
            rig.clock.advance(0.016);
            waited += 0.016;
        }
        EXPECT_NEAR(waited, c.waited, 1e-6);
        EXPECT_EQ(main.calls(), std::vector<std::string>{"seek 4 0 0"});
        // Asking for the seek is not enough: ready() returns once the seek has landed.
        EXPECT_FALSE(done);
        main.landSeek();
        drainMain();
        EXPECT_TRUE(done);
    }
}

// MARK: - End to end

namespace {

template <class T>
struct Gathered {
    // Copies of this struct share the list and the flag, so what the coroutine's copy gathers is
    // what the test reads.
    std::shared_ptr<std::vector<T>> values = std::make_shared<std::vector<T>>();
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
};

template <class T>
Gathered<T> gather(AsyncKit::AsyncStream<T> stream)
{
    Gathered<T> collected;
    AsyncKit::spawn(AsyncKit::mainExecutor(),
                    [stream = std::move(stream), collected]() mutable -> AsyncKit::Task<void> {
                        while (auto value = co_await stream.next()) collected.values->push_back(*value);
                        *collected.ended = true;
                    });
    // Runs the reader up to its first wait, so that it is listening before the caller goes on.
    drainMain();
    return collected;
}

} // namespace

// The player self-check's steps on a made 1600 × 1000, 6 s take with both sounds.
TEST(TakePlayerEndToEnd, ReadyStandingsPicturesACutAndClosing)
{
    const auto folder = TestSupport::makeTempFolder("end-to-end");
    ASSERT_TRUE(MediaKitTests::ffmpeg(
        {"-f", "lavfi", "-i", "testsrc2=size=1600x1000:rate=30:duration=6", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=6", "-f", "lavfi", "-i", "sine=frequency=660:duration=6", "-map", "0:v", "-map",
         "1:a", "-map", "2:a", "-c:v", "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p", "-c:a",
         "aac", QString::fromStdString((folder / "screen.mov").string())}));
    RodeDid::Take take;
    take.duration = 6;
    take.folder = folder;
    take.sound = RodeDid::Sound{true, true};

    AsyncKit::ContinuousClock clock;
    // Decodes in real time with a null sound output, so the steps below wait with limits instead
    // of moving a clock.
    auto player = TakePlayer::make(
        take, std::nullopt,
        {&clock, [&clock] { return std::make_shared<DecodingPlayer>(clock, std::shared_ptr<SoundOutput>()); }, {}});
    player->player()->setMuted(true);

    bool readied = false;
    AsyncKit::spawn(AsyncKit::mainExecutor(), [&]() -> AsyncKit::Task<void> {
        co_await player->ready();
        readied = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return readied; }, 20000));
    // Read here because it is checked only after close(), when the player may no longer have its
    // item.
    const bool ready = player->player()->item() &&
                       player->player()->item()->status() == EngineItem::Status::ready;
    auto standings = gather(player->standing());
    auto pictures = gather(player->pictures());
    TestSupport::waitUntil([&] { return !standings.values->empty(); }, 2000);

    // Moves to 2 s, plays for about 0.6 s and pauses. This leaves the standings looked for at the
    // end: one near 2, one playing, and a last one at rest.
    player->scrub(2);
    player->toggle();
    linger(600);
    player->toggle();
    const auto pictured = [&] {
        return !pictures.values->empty() && pictures.values->back().filmstrip.size() >= 6 &&
               !pictures.values->back().waveforms.empty();
    };
    TestSupport::waitUntil(pictured, 8000);

    // The still at the playhead, and the filmstrip laid out in a row, for a person to judge.
    const auto still = awaited(player->still());
    // The environment variable wins over the folder set at build time.
    const char* wanted = std::getenv("VANTREL_PLAYER_PICTURES");
    const std::filesystem::path out = wanted ? wanted : VANTREL_PLAYER_PICTURES;
    std::filesystem::create_directories(out);
    ASSERT_TRUE(still && *still);
    EXPECT_EQ((*still)->size(), QSize(1600, 1000));
    EXPECT_TRUE((*still)->save(QString::fromStdString((out / "take-player-still.png").string())));
    const auto& strip = player->filmstrip();
    ASSERT_FALSE(strip.empty());
    // Strip pictures are fitted into 200 × 120, and 1600 × 1000 at a height of 120 is 192 wide.
    // The row below relies on that width for its places.
    EXPECT_EQ(strip.front().image->size(), QSize(192, 120));
    QImage row(int(strip.size()) * 192, 120, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::black);
    {
        // The inner block ends the painter before the row is saved, so that drawing is finished by
        // then.
        QPainter painter(&row);
        for (std::size_t i = 0; i < strip.size(); ++i) painter.drawImage(int(i) * 192, 0, *strip[i].image);
    }
    EXPECT_TRUE(row.save(QString::fromStdString((out / "take-player-filmstrip.png").string())));

    auto cut = take;
    // A hard cut from 1.0 to 1.5 leaves a piece on each side, and playing across it is what brings
    // in the reel player.
    cut.cuts = std::vector<RodeDid::Cut>{{FoundationKit::Uuid::random(), 1.0, 1.5, std::nullopt}};
    player->apply(cut);
    TestSupport::waitUntil([&] { return player->reelPlayer() != nullptr; }, 4000);
    const bool reelSeen = player->reelPlayer() != nullptr;

    player->close();
    // close() has to end both streams; after that the gathered lists are complete and their last
    // values can be checked.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return *standings.ended && *pictures.ended; }));

    EXPECT_TRUE(ready);
    ASSERT_FALSE(standings.values->empty());
    EXPECT_FALSE(standings.values->front().playing);
    EXPECT_TRUE(std::any_of(standings.values->begin(), standings.values->end(),
                            [](const auto& s) { return std::abs(s.time - 2) < 0.05; }));
    EXPECT_TRUE(std::any_of(standings.values->begin(), standings.values->end(),
                            [](const auto& s) { return s.playing; }));
    EXPECT_FALSE(standings.values->back().playing);
    ASSERT_FALSE(pictures.values->empty());
    EXPECT_GE(pictures.values->back().filmstrip.size(), 6u);
    EXPECT_TRUE(reelSeen);
    EXPECT_EQ(pictures.values->back().waveforms.size(), 2u);
}
