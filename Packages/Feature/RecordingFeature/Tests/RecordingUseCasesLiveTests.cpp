/*
 * Checks the use cases that RecordingUseCases::live builds over a repository and three data
 * sources. The doubles write each noted call into one shared LiveCalls, with its name and whether
 * it ran on the main thread, and answer with fixed values the tests can recognise after mapping.
 * Most calls are started from a pool thread through runFromPool, so a noted main thread means that
 * the use case itself moved there.
 */
#include "RecordingFakes.h"
#include "RecordingTestSupport.h"

#include <RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSourcing.h>
#include <RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSource.h>
#include <RecordingFeature/Data/LocalDataSource/SourcesLocalDataSourcing.h>
#include <RecordingFeature/Data/Repository/CaptureRepositoring.h>
#include <RecordingFeature/Domain/UseCase/RecordingUseCases.h>

#include <AsyncKit/Executor.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace RecordingFeature;
using RecordingTests::firstOf;
using RecordingTests::run;
using AsyncKit::AsyncStream;
using AsyncKit::Task;
using Microphone = CaptureKit::Permissions::Microphone;

namespace {

template <class T>
AsyncStream<T> endedStream()
{
    return UseCaseDefaults::finishedStream<T>();
}

// Notes each call and where it ran.
struct LiveCalls {
    // names and onMain grow together in note(): the same index in both speaks of the same call.
    std::vector<std::string> names;
    std::vector<bool> onMain;
    void note(std::string name)
    {
        names.push_back(std::move(name));
        // Asked inside the call, so it tells the thread the double ran on, not the one the use
        // case was started from.
        onMain.push_back(AsyncKit::isMainThread());
    }
};

// Each method notes itself as its body runs, except notices(), which leaves no trace. The log
// belongs to Live and is held by reference, which also lets the const isRecording() write to it.
class LiveRepository : public CaptureRepositoring {
public:
    explicit LiveRepository(LiveCalls& calls) : calls_(calls) {}
    bool isRecording() const override
    {
        calls_.note("isRecording");
        return true;
    }
    Task<void> start(CaptureRequest request) override
    {
        calls_.note("start " + std::to_string(request.fps));
        co_return;
    }
    Task<void> stop(bool fromBar) override
    {
        // The two names tell apart which flag the use case handed on.
        calls_.note(fromBar ? "stop from the bar" : "stop");
        co_return;
    }
    Task<AsyncStream<CaptureStanding>> standing() override
    {
        calls_.note("standing");
        // The value is yielded before anyone reads; the buffer of one holds it until firstOf asks.
        auto [stream, continuation] = AsyncStream<CaptureStanding>::makeStream(AsyncKit::BufferingPolicy::newest(1));
        continuation.yield(CaptureStanding::countingDown(2));
        co_return std::move(stream);
    }
    Task<AsyncStream<FoundationKit::Uuid>> made() override
    {
        calls_.note("made");
        co_return endedStream<FoundationKit::Uuid>();
    }
    Task<AsyncStream<CaptureNotice>> notices() override { co_return endedStream<CaptureNotice>(); }
    Task<void> finishBeforeQuitting() override
    {
        calls_.note("finishBeforeQuitting");
        co_return;
    }
    Task<std::optional<FoundationKit::Rect>> pickRegion(std::uint32_t display, std::optional<FoundationKit::Rect>) override
    {
        calls_.note("pickRegion " + std::to_string(display));
        co_return FoundationKit::Rect(1, 2, 3, 4);
    }
    Task<SourceChoice> sourceChoice() override
    {
        calls_.note("sourceChoice");
        // Neither the kind nor the ID is a default, so a default choice cannot pass for this
        // answer.
        co_return SourceChoice{SourceKind::window, SourceID::window(7)};
    }
    Task<void> keepSourceChoice(SourceChoice) override
    {
        calls_.note("keepSourceChoice");
        co_return;
    }

private:
    LiveCalls& calls_;
};

class LiveSources : public SourcesLocalDataSourcing {
public:
    explicit LiveSources(LiveCalls& calls) : calls_(calls) {}
    Task<void> refresh() override
    {
        calls_.note("refresh");
        co_return;
    }
    SourcesDataModel listing() override
    {
        calls_.note("listing");
        // One display, with number 2, no windows and loaded set to true: enough to see that the
        // listing's parts arrive in their own fields.
        return {{{2, std::nullopt, FoundationKit::Rect(0, 0, 1280, 720), nullptr}}, {}, true, std::nullopt};
    }
    std::vector<CameraDataModel> cameras() override
    {
        calls_.note("cameras");
        // Differs from the cameras of cameraStream(), so a test can tell a one-time listing from
        // the stream.
        return {{"c", "Phone", CameraDataModel::Kind::continuity}};
    }
    AsyncStream<std::vector<CameraDataModel>> cameraStream() override
    {
        calls_.note("cameraStream");
        auto [stream, continuation] =
            AsyncStream<std::vector<CameraDataModel>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
        continuation.yield({{"a", "Front", CameraDataModel::Kind::builtIn}, {"b", "Desk", CameraDataModel::Kind::external}});
        return std::move(stream);
    }

private:
    LiveCalls& calls_;
};

class LiveChoices : public CaptureChoicesLocalDataSourcing {
public:
    explicit LiveChoices(LiveCalls& calls) : calls_(calls) {}
    CaptureChoicesDataModel choices() override
    {
        calls_.note("choices");
        // The two neighbouring trues are the sound flags, which the use case turns into the single
        // choice both.
        return {30, 0, true, true, "cam", true};
    }
    void keep(CaptureChoice) override { calls_.note("keep"); }

private:
    LiveCalls& calls_;
};

// Asking is noted and never answered: the answer would come through the standings.
class LivePermissions : public PermissionsLocalDataSourcing {
public:
    explicit LivePermissions(LiveCalls& calls) : calls_(calls) {}
    CapturePermissionsDataModel current() override { return {}; }
    AsyncStream<CapturePermissionsDataModel> standings() override
    {
        auto [stream, continuation] = AsyncStream<CapturePermissionsDataModel>::makeStream(AsyncKit::BufferingPolicy::newest(1));
        // Copies the reading when the stream is asked for: a test has to set it before that, as a
        // later change reaches no stream already made.
        continuation.yield(reading);
        return std::move(stream);
    }
    void request(PermissionKind kind) override { calls_.note(std::string("request ") + anchorOf(kind)); }
    void openSettings(PermissionKind kind) override { calls_.note(std::string("settings ") + anchorOf(kind)); }

    CapturePermissionsDataModel reading;

private:
    // Borrows the live data source's own anchor names, so the log tells the kinds apart by the
    // text that source uses.
    static const char* anchorOf(PermissionKind kind) { return PermissionsLocalDataSource::anchor(kind); }
    LiveCalls& calls_;
};

struct Live {
    // Must stay the first member: members are built in order of declaration and destroyed in
    // reverse, and the doubles below refer to it. Copying a Live would leave the copy's doubles
    // writing to the first one's log.
    LiveCalls calls;
    // Kept apart from the other doubles because tests set its reading after the use cases are
    // made.
    std::shared_ptr<LivePermissions> permissions = std::make_shared<LivePermissions>(calls);
    RecordingUseCases useCases = RecordingUseCases::live(std::make_shared<LiveRepository>(calls), std::make_shared<LiveSources>(calls),
                                                         std::make_shared<LiveChoices>(calls), permissions);
};

// Runs the task from a pool thread, as a caller off the GUI thread would.
template <class T>
T runFromPool(Task<T> task)
{
    // The task comes in as a parameter and not as a capture, so it lives in the coroutine's own
    // frame.
    return run([](Task<T> task) -> Task<T> {
        // From here on the awaiting runs on a pool thread. A use case that does not change threads
        // itself is then noted as off the main thread.
        co_await AsyncKit::onPool();
        co_return co_await std::move(task);
    }(std::move(task)));
}

} // namespace

TEST(LiveRecordingUseCases, MakingThemCallsNothingAndTheRepositorysRunOnTheGuiThread)
{
    Live live;
    // Building the live set must have no effect of its own; any call made while building would
    // already be in the log.
    EXPECT_TRUE(live.calls.names.empty());
    const auto& set = live.useCases;
    runFromPool(set.startRecording.execute(CaptureRequest{SourceID::display(1), 30, 0, SoundChoice::none, std::nullopt}));
    // Expected as "stop" and not "stop from the bar": the use case passes false.
    runFromPool(set.stopRecording.execute());
    // Getting the stream starts from the pool, while its first value is read by a separate run.
    EXPECT_EQ(run(firstOf(runFromPool(set.streamCaptureStanding.execute()))), CaptureStanding::countingDown(2));
    EXPECT_EQ(runFromPool(set.pickRegion.execute(3, std::nullopt)), FoundationKit::Rect(1, 2, 3, 4));
    EXPECT_EQ(runFromPool(set.getSourceChoice.execute()), (SourceChoice{SourceKind::window, SourceID::window(7)}));
    runFromPool(set.keepSourceChoice.execute(SourceChoice{}));
    // A plain call without a task, made straight from the test's thread. Its true in onMain
    // therefore says where the test runs, not that the use case moved.
    EXPECT_TRUE(set.isRecording.execute());
    // The repository's stream has already ended, so the first value is empty.
    EXPECT_EQ(run(firstOf(runFromPool(set.streamRecordingsMade.execute()))), std::nullopt);
    runFromPool(set.finishBeforeQuitting.execute());
    EXPECT_EQ(live.calls.names,
              (std::vector<std::string>{"start 30", "stop", "standing", "pickRegion 3", "sourceChoice", "keepSourceChoice",
                                        "isRecording", "made", "finishBeforeQuitting"}));
    // As many trues as there were calls, so one call left on the pool fails the comparison.
    EXPECT_EQ(live.calls.onMain, std::vector<bool>(live.calls.names.size(), true));
}

TEST(LiveRecordingUseCases, SourcesAreListedAgainAndCamerasMappedOneToOne)
{
    Live live;
    const auto listing = runFromPool(live.useCases.getSources.execute());
    // The refresh has to come first, or the listing would be the one from before it; the cameras
    // are read last and joined in.
    EXPECT_EQ(live.calls.names, (std::vector<std::string>{"refresh", "listing", "cameras"}));
    ASSERT_EQ(listing.displays.size(), 1u);
    EXPECT_EQ(listing.displays[0].subject, SourceCard::Subject::display(2));
    EXPECT_EQ(listing.cameras, (std::vector<CameraDevice>{{"c", "Phone", CameraDevice::Kind::continuity}}));
    EXPECT_TRUE(listing.isLoaded);

    // These two come from the camera stream and not from the listing above, and keep their order,
    // names and kinds.
    const auto cameras = run(firstOf(runFromPool(live.useCases.streamCameras.execute())));
    EXPECT_EQ(cameras, (std::vector<CameraDevice>{{"a", "Front", CameraDevice::Kind::builtIn},
                                                  {"b", "Desk", CameraDevice::Kind::external}}));
}

TEST(LiveRecordingUseCases, KeptOptionsAreReadAndWrittenWhereTheyAreCalled)
{
    Live live;
    const auto choices = runFromPool(live.useCases.getCaptureChoices.execute());
    // 30 and 0 pass through, the two sound flags become both, and the camera's "cam" and the last
    // true stay as they were.
    EXPECT_EQ(choices, (CaptureChoices{30, 0, SoundChoice::both, std::string("cam"), true}));
    runFromPool(live.useCases.keepCaptureChoice.execute(CaptureChoice::fps(60)));
    EXPECT_EQ(live.calls.names, (std::vector<std::string>{"choices", "keep"}));
    // The opposite of the repository's use cases: both calls stay on the pool thread they were
    // started from, without a move to the main thread.
    EXPECT_EQ(live.calls.onMain, (std::vector<bool>{false, false}));
}

TEST(LiveRecordingUseCases, PermissionStandingsMapEachDeviceAndTheMicrophoneOnlyWhereItCanBeRecorded)
{
    // In a reading the last flag tells whether the microphone can be recorded at all.
    struct Case {
        const char* name;
        CapturePermissionsDataModel reading;
        PermissionsStanding expected;
    };
    // With the flag false the microphone is unsupported whatever its permission says, so allowed
    // and denied are both tried. The camera does not depend on the flag: it stays allowed in those
    // two cases.
    const std::vector<Case> cases = {
        {"allowed and asked", {true, true, Microphone::allowed, Microphone::denied, true},
         {true, true, DeviceStanding::allowed, DeviceStanding::refused}},
        {"refused microphone, unasked camera", {false, false, Microphone::denied, Microphone::unasked, true},
         {false, false, DeviceStanding::refused, DeviceStanding::unasked}},
        {"the microphone not recordable", {true, false, Microphone::allowed, Microphone::allowed, false},
         {true, false, DeviceStanding::unsupported, DeviceStanding::allowed}},
        {"not recordable and refused", {true, false, Microphone::denied, Microphone::allowed, false},
         {true, false, DeviceStanding::unsupported, DeviceStanding::allowed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new set for each case, so no reading or stream is left over from the one before.
        Live live;
        live.permissions->reading = c.reading;
        EXPECT_EQ(run(firstOf(runFromPool(live.useCases.streamPermissions.execute()))), c.expected);
    }
}

TEST(LiveRecordingUseCases, AskingReturnsBeforeAnyAnswerAndEachKindOpensItsOwnSettings)
{
    Live live;
    // LivePermissions gives no answer to a request, so a use case that waited for one would not
    // come back from the first call in the loop. Asking and opening alternate, which ties each
    // pair of names to one kind.
    for (auto kind : {PermissionKind::screenRecording, PermissionKind::microphone, PermissionKind::camera}) {
        runFromPool(live.useCases.requestPermission.execute(kind));
        runFromPool(live.useCases.openPermissionSettings.execute(kind));
    }
    EXPECT_EQ(live.calls.names,
              (std::vector<std::string>{"request Privacy_ScreenCapture", "settings Privacy_ScreenCapture",
                                        "request Privacy_Microphone", "settings Privacy_Microphone",
                                        "request Privacy_Camera", "settings Privacy_Camera"}));
    // Three kinds with two calls each make the six; all must have moved from the pool to the main
    // thread.
    EXPECT_EQ(live.calls.onMain, std::vector<bool>(6, true));
}
