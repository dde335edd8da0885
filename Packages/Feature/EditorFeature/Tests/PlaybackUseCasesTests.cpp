#include "StandInScenePlayer.h"
#include "UseCaseTestSupport.h"

#include <EditorFeature/Data/LocalDataSource/PlaybackLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/PlayersLocalDataSource.h>
#include <EditorFeature/Data/LocalDataSource/TakeScenePlayer.h>
#include <EditorFeature/Data/Mapper/PlayerPicturesMapper.h>
#include <EditorFeature/Domain/UseCase/PlaybackUseCases.h>
#include <EditorFeature/Slots/PlayerSlot.h>

#include <AsyncKit/ContinuousClock.h>
#include <AsyncKit/MainExecutor.h>
#include <AsyncKit/TaskHandle.h>
#include <RodeDid/Camera.h>
#include <StoreKit/DependencyValues.h>

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace EditorFeature;
using PlayerTests::StandInScenePlayer;
using FoundationKit::Uuid;
using UseCaseTests::run;

namespace {

// Runs what is queued for the GUI thread. Work still on the pool isn't covered by one call, which
// is why the waits below call it repeatedly.
void settlePlayback()
{
    AsyncKit::MainExecutor::shared().drain();
}

RodeDid::Take someTake()
{
    RodeDid::Take take;
    take.id = Uuid::random();
    take.name = "take";
    take.duration = 10;
    return take;
}

// A take's zoom path that at 11 s magnifies 3 × around (1/6, 5/6): a placed zoom from 10 to 13 s aimed at
// (0.1, 0.9), held inside the picture.
RodeDid::Camera placedZoomCamera()
{
    // Samples every 0.1 s from 0 to 20 s with the cursor resting in the middle, so the off-centre
    // result can come only from the placed zoom.
    RodeDid::CursorTrack track;
    for (int i = 0; i <= 200; ++i) {
        track.t.push_back(i / 10.0);
        track.x.push_back(0.5);
        track.y.push_back(0.5);
    }
    RodeDid::ZoomStyle style;
    // Differs from the placed zoom's 3, so a result of 3 shows that the placed one was used.
    style.scale = 2;
    RodeDid::ZoomStyle::Placed placed;
    placed.start = 10;
    placed.end = 13;
    placed.scale = 3;
    // At 3 × a third of the picture is visible, so its centre has to stay between 1/6 and 5/6: 0.1
    // is held to 1/6 and 0.9 to 5/6.
    placed.x = 0.1;
    placed.y = 0.9;
    style.placed = {placed};
    return RodeDid::Camera(track, 20, style, std::nullopt, {});
}

// What one reader has taken from a stream so far, read on the GUI thread until it ends or is dropped.
template <class T>
struct Reader {
    // Shared with the reading coroutine, so both hold on to the values whichever of them goes
    // first.
    std::shared_ptr<std::vector<T>> seen = std::make_shared<std::vector<T>>();
    // Set once the stream has given no further value; a stream that is merely silent leaves it
    // false.
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);
    AsyncKit::TaskHandle<void> task;

    explicit Reader(AsyncKit::AsyncStream<T> stream)
    {
        task = AsyncKit::spawn(AsyncKit::mainExecutor(),
                               [stream = std::move(stream), seen = seen, ended = ended]() mutable -> AsyncKit::Task<void> {
                                   while (auto value = co_await stream.next()) seen->push_back(std::move(*value));
                                   *ended = true;
                               });
    }
    // Dropping a reader is how the tests stop listening; the stream's other parts have to wind
    // down from this.
    ~Reader() { task.cancel(); }
    // Lets the follower, the relay and the mapping on the pool all take their turns.
    void waitFor(std::size_t count) const
    {
        // Waits for at least this many values. Surplus or wrong ones are caught where a test
        // compares the whole list. Running out of time marks the test as failed but lets it go on.
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            settlePlayback();
            return seen->size() >= count;
        })) << "saw " << seen->size() << " of " << count;
    }
    void waitForEnd() const
    {
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            settlePlayback();
            return *ended;
        }));
    }
};

// A scene's slot with its playback bundle over the live data source.
struct Scene {
    // Declared first and so destroyed last, after the slot and the players made with it.
    AsyncKit::TestClock clock;
    // Must stay above the bundle, whose initializer reads it.
    std::shared_ptr<PlayerSlot> slot = std::make_shared<PlayerSlot>();
    PlaybackUseCases playback = PlaybackUseCases::live(std::make_shared<PlaybackLocalDataSource>(slot));

    std::shared_ptr<StandInScenePlayer> put(ScenePlayer::Standing standing)
    {
        auto player = std::make_shared<StandInScenePlayer>(clock);
        // Set before the player enters the slot, since a follower takes this as its first value.
        // Putting a second player replaces the first without a clear in between.
        player->standingNow = standing;
        slot->put(player, someTake());
        return player;
    }
};

} // namespace

TEST(PlaybackUseCases, AReaderFollowsAReplacementOnTheSameStreamAndHearsNoMoreOfTheOldPlayer)
{
    Scene scene;
    auto first = scene.put({1, false});
    Reader<PlayerStanding> reader(run(scene.playback.streamPlayerStanding.execute()));
    // The first standing has to be read before the next is sent, so that each value has a known
    // place in the list.
    reader.waitFor(1);
    first->send({2, true});
    reader.waitFor(2);

    auto second = std::make_shared<StandInScenePlayer>(scene.clock);
    second->standingNow = {5, false};
    scene.slot->put(second, someTake());
    reader.waitFor(3);
    // Checked before the old player speaks again: its {3, true} is then sent to nobody and must
    // not appear in the list below.
    EXPECT_EQ(first->openReaders(), 0) << "the old player's relay has stopped";
    first->send({3, true});
    second->send({6, true});
    reader.waitFor(4);

    EXPECT_EQ(*reader.seen, (std::vector<PlayerStanding>{{1, false}, {2, true}, {5, false}, {6, true}}));
    // A replacement joins the same stream; it doesn't end it.
    EXPECT_FALSE(*reader.ended);
    EXPECT_FALSE(first->isClosed()) << "following never touches a player";
}

TEST(PlaybackUseCases, AFollowingStreamWaitsSilentlyThroughAnEmptySlotAndAClosedPlayer)
{
    Scene scene;
    Reader<PlayerStanding> reader(run(scene.playback.streamPlayerStanding.execute()));
    // Lets the reader begin following while the slot is still empty, so the player arrives to a
    // stream that is already waiting.
    settlePlayback();
    auto player = scene.put({4, false});
    reader.waitFor(1);
    // The player is closed but the slot isn't cleared, so another player could still follow and
    // the stream stays open.
    player->close();
    settlePlayback();
    EXPECT_FALSE(*reader.ended);
    EXPECT_EQ(*reader.seen, (std::vector<PlayerStanding>{{4, false}}));
}

TEST(PlaybackUseCases, ClearingTheSlotEndsEveryFollowingStreamAndALaterReadersAtOnce)
{
    Scene scene;
    scene.put({1, false});
    Reader<PlayerStanding> standing(run(scene.playback.streamPlayerStanding.execute()));
    Reader<PlayerPictures> pictures(run(scene.playback.streamPlayerPictures.execute()));
    standing.waitFor(1);
    pictures.waitFor(1);

    // Clearing is final where emptiness is not: a slot not yet filled keeps its readers waiting, a
    // cleared one ends them, including the reader that comes later and sees no value at all.
    scene.slot->clear();
    standing.waitForEnd();
    pictures.waitForEnd();

    Reader<PlayerStanding> late(run(scene.playback.streamPlayerStanding.execute()));
    late.waitForEnd();
    EXPECT_TRUE(late.seen->empty());
}

TEST(PlaybackUseCases, EndingTheReaderStopsTheMappingTheFollowerAndTheRelayWithoutTouchingThePlayer)
{
    Scene scene;
    auto player = scene.put({1, false});
    {
        Reader<PlayerStanding> reader(run(scene.playback.streamPlayerStanding.execute()));
        reader.waitFor(1);
        EXPECT_EQ(player->openReaders(), 1);
        EXPECT_EQ(scene.slot->followers().size(), 1u);
    }
    // The reader is gone at the end of the block, but the parts behind it stop in later turns of
    // the executor, so this is waited for and not checked at once.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        settlePlayback();
        return player->openReaders() == 0 && scene.slot->followers().empty();
    }));
    // One subscription and nothing else: ending a reader neither pauses nor closes the player.
    EXPECT_EQ(player->calls, std::vector<std::string>{"standing"});
}

TEST(PlaybackUseCases, AnEmptySlotAnswersNeutrallyAndTheCommandsDoNothing)
{
    Scene scene;
    // Without a player the playhead reads 0 for both values, there is no picture, and the view is
    // the whole picture: its middle at scale 1.
    EXPECT_EQ(run(scene.playback.getPlayhead.execute()), (PlayheadMoment{0, 0}));
    EXPECT_EQ(run(scene.playback.getPlayerPicture.execute(2)), std::nullopt);
    EXPECT_EQ(run(scene.playback.getPlayerView.execute(2)), (PlayerView{{0.5, 0.5}, 1}));
    // Nothing to compare here; the commands have to return with no player to pass them to.
    run(scene.playback.togglePlaying.execute());
    run(scene.playback.seek.execute(3));
}

TEST(PlaybackUseCases, EachCallReachesThePlayerCurrentAtThatMoment)
{
    Scene scene;
    auto first = scene.put({});
    auto image = std::make_shared<const QImage>(2, 2, QImage::Format_ARGB32_Premultiplied);
    // The one still this player can give, at 2 s; asking for 5 s gets none.
    first->stills[2] = image;
    run(scene.playback.seek.execute(3));
    run(scene.playback.previewRange.execute(1, 2));
    run(scene.playback.pausePlayer.execute());
    EXPECT_EQ(run(scene.playback.getPlayerPicture.execute(2)), Picture{image});
    EXPECT_EQ(run(scene.playback.getPlayerPicture.execute(5)), std::nullopt) << "the player made none";

    // Takes the first player's place, so the two calls that follow must be missing from the first
    // one's log.
    auto second = scene.put({});
    run(scene.playback.togglePlaying.execute());
    run(scene.playback.playPlayer.execute());
    // Seeking reaches the player as a scrub and pausing as a rest. The picture is asked for twice,
    // as the request without an answer counts too.
    EXPECT_EQ(first->calls, (std::vector<std::string>{"scrub 3.000000", "previewRange 1.000000 2.000000", "rest",
                                                      "picture", "picture"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"toggle", "play"}));
}

TEST(PlaybackUseCases, ThePlayheadReadsTimeAndNowInTwoVisitsToTheGuiThread)
{
    Scene scene;
    auto player = scene.put({});
    // Both readings start at 2. Reading the time queues a job that moves the second to 2.5, and
    // that job gets its turn between the two visits. Were both read in one visit, the result would
    // be {2, 2}.
    player->timeNow = 2;
    player->nowNow = 2;
    // Playback moves on in a job queued between the two readings.
    player->onTime = [moving = player.get()] { AsyncKit::mainExecutor().post([moving] { moving->nowNow = 2.5; }); };
    EXPECT_EQ(run(scene.playback.getPlayhead.execute()), (PlayheadMoment{2, 2.5}));
}

// Told to play from 3 s, the player stands there until its clock runs: the start is dated from its first step
// past it, back by that step; a player that stops, or whose first step is a leap, never showed it.
TEST(PlaybackUseCases, TheStartMomentIsDatedFromThePlayersFirstStepPastIt)
{
    struct Case {
        const char* what;
        double step;
        bool stops;
        bool dated;
    };
    for (const Case c : {Case{"a step", 0.04, false, true}, Case{"a leap", 2, false, false}, Case{"stopped", 0, true, false}}) {
        SCOPED_TRACE(c.what);
        Scene scene;
        auto player = scene.put({3, true});
        player->nowNow = 3;
        // The use case is fetched from injected values here, the way a reducer gets it.
        StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
        scene.playback.inject(values);
        auto asked = AsyncKit::spawn(AsyncKit::mainExecutor(), values.get<AwaitPlaybackStartUseCase>().execute(3));
        // Lets the waiting begin while the player still stands at 3, before the step is made.
        settlePlayback();
        EXPECT_FALSE(asked.isFinished()) << "standing at the start moment, it has not shown it moving yet";
        // This reading and the one after settling enclose the moment the report is handled. With a
        // step of 0.04 the start must lie between the two, each moved back by 0.04.
        const double before = AsyncKit::ContinuousClock::monotonicNow();
        if (c.stops) {
            player->send({3, false});
        } else {
            player->nowNow = 3 + c.step;
            player->send({3 + c.step, true});
        }
        settlePlayback();
        const double after = AsyncKit::ContinuousClock::monotonicNow();
        // It finishes in all three cases: a leap or a stop gives an empty answer and doesn't leave
        // the caller waiting.
        ASSERT_TRUE(asked.isFinished());
        const std::optional<double> shown = asked.result();
        ASSERT_EQ(shown.has_value(), c.dated);
        if (shown) {
            EXPECT_GE(*shown, before - c.step);
            EXPECT_LE(*shown, after - c.step);
        }
    }
}

TEST(PlaybackUseCases, InjectWritesEachOfTheTenUnderItsOwnType)
{
    Scene scene;
    auto player = scene.put({});
    player->timeNow = 7;
    // Gives the player a view that an empty slot couldn't answer with, so the check at 11 s proves
    // that the question reached this player.
    player->zoom = placedZoomCamera();
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    scene.playback.inject(values);
    // In place before the first lookup, so an issue raised by any of the ten shows up at the end.
    UseCaseTests::IssueCapture capture;
    run(values.get<SeekUseCase>().execute(1));
    run(values.get<PreviewRangeUseCase>().execute(0, 1));
    run(values.get<TogglePlayingUseCase>().execute());
    run(values.get<PlayPlayerUseCase>().execute());
    run(values.get<PausePlayerUseCase>().execute());
    run(values.get<GetPlayerPictureUseCase>().execute(0));
    EXPECT_EQ(run(values.get<GetPlayheadUseCase>().execute()).time, 7);
    const PlayerView zoomed = run(values.get<GetPlayerViewUseCase>().execute(11));
    EXPECT_EQ(zoomed.scale, 3) << "the player's camera, not the empty slot's neutral view";
    EXPECT_NEAR(zoomed.centre.x, 1.0 / 6, 1e-9);
    EXPECT_NEAR(zoomed.centre.y, 5.0 / 6, 1e-9);
    EXPECT_FALSE(UseCaseTests::endsEmpty(run(values.get<StreamPlayerStandingUseCase>().execute())));
    EXPECT_FALSE(UseCaseTests::endsEmpty(run(values.get<StreamPlayerPicturesUseCase>().execute())));
    EXPECT_TRUE(capture.issues.empty());
    EXPECT_EQ(player->calls.size(), 8u);
}

TEST(PlayerPicturesMapper, KeepsStillsWithTheirImagesKeysWaveformsByOwnSoundKindAndGivesClicksAsPressTimes)
{
    // A new image at each call, so the three differ by pointer although their size and format
    // agree.
    auto image = [] { return std::make_shared<const QImage>(2, 2, QImage::Format_ARGB32_Premultiplied); };
    const auto a = image(), b = image(), c = image();
    const Uuid clip = Uuid::random();
    ScenePlayer::Pictures pictures;
    pictures.filmstrip = {{0, 1.5, a}, {1.5, 3, b}};
    // The second angle has no stills and must still appear in the result, with an empty strip.
    pictures.angleStrips = {{"angle-1.mov", {{0, 2, c}}}, {"angle-2.mov", {}}};
    pictures.waveforms = {{RodeDid::SoundKind::microphone, {0.5f, 1}}, {RodeDid::SoundKind::system, {0.25f}}};
    pictures.clipWaveforms = {{clip, {0.1f, 0.2f}}};
    // Deliberately out of order: the mapper keeps the press time of each click, 4 and 1, and
    // neither sorts them nor uses the release times.
    pictures.clicks = {{4, 4.2, 0, 10, 10}, {1, 1.1, 1, 0, 0}};

    const PlayerPictures mapped = PlayerPicturesMapper::map(pictures);
    EXPECT_EQ(mapped.filmstrip, (std::vector<PlayerStill>{{0, 1.5, Picture{a}}, {1.5, 3, Picture{b}}}));
    EXPECT_EQ(mapped.filmstrip[0].picture.image.get(), a.get()) << "the very image, not a copy";
    EXPECT_EQ(mapped.angleStrips, (std::map<std::string, std::vector<PlayerStill>>{
                                      {"angle-1.mov", {{0, 2, Picture{c}}}}, {"angle-2.mov", {}}}));
    EXPECT_EQ(mapped.waveforms, (std::map<OwnSoundKind, std::vector<float>>{
                                    {OwnSoundKind::microphone, {0.5f, 1}}, {OwnSoundKind::system, {0.25f}}}));
    EXPECT_EQ(mapped.clipWaveforms, pictures.clipWaveforms);
    EXPECT_EQ(mapped.clicks, (std::vector<double>{4, 1}));
}

TEST(PlayersLocalDataSource, MakesATakePlayerThatThePlaybackUseCasesReach)
{
    RodeDid::Take take = someTake();
    take.duration = 3;
    take.fps = 30;
    // Points and pixels are given the same size, matching the 160 × 120 video generated below, as
    // do the duration and the frame rate.
    take.source.width = take.source.pixelWidth = 160;
    take.source.height = take.source.pixelHeight = 120;
    // Set before the video's path is asked for below, so the generated file lands where the take
    // looks for it.
    take.folder = TestSupport::makeTempFolder("player");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-nostdin", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=30:duration=3",
                            "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                            QString::fromStdString(take.videoURL().string())});
    // Needs ffmpeg on the path. The test stops here if the video couldn't be made, as the player
    // would have nothing to open.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);

    const std::shared_ptr<ScenePlayer> player = PlayersLocalDataSource().player(take);
    ASSERT_NE(TakeScenePlayer::takePlayer(player), nullptr);
    AsyncKit::TestClock clock;
    EXPECT_EQ(TakeScenePlayer::takePlayer(std::make_shared<StandInScenePlayer>(clock)), nullptr)
        << "any other player counts as none";

    auto slot = std::make_shared<PlayerSlot>();
    slot->put(player, take);
    const PlaybackUseCases playback = PlaybackUseCases::live(std::make_shared<PlaybackLocalDataSource>(slot));
    // 1.5 s is exactly frame 45 at 30 fps, so the times can be compared without a tolerance.
    run(playback.seek.execute(1.5));
    EXPECT_EQ(TakeScenePlayer::takePlayer(player)->time(), 1.5);
    EXPECT_EQ(run(playback.getPlayhead.execute()), (PlayheadMoment{1.5, 1.5}));
    player->close();
    slot->clear();
}
