/*
 * Checks how the recording use cases are read from DependencyValues in three situations: injected
 * by a set, left at their test values, and read in a live context without any injection. noting()
 * makes a set that logs names, and callEach() reads and runs the sixteen keys in a fixed order, so
 * the first two tests can compare whole lists. The last test expects the process to stop with a
 * message naming RecordingModule.
 */
#include "RecordingTestSupport.h"

#include <RecordingFeature/Domain/UseCase/RecordingUseCases.h>

#include <StoreKit/DependencyValues.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace RecordingFeature;
using RecordingTests::run;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

// Gives the stream use cases an answer that ends by itself, so nothing reading it is left waiting
// for a value.
template <class T>
AsyncStream<T> finishedStream()
{
    return UseCaseDefaults::finishedStream<T>();
}

// A set whose every use case notes its own name when called.
RecordingUseCases noting(std::vector<std::string>& calls)
{
    // Each closure gets its own copy of note, but all the copies refer to the caller's vector,
    // which must outlive the set and the values it is injected into.
    auto note = [&calls](const char* name) { calls.emplace_back(name); };
    RecordingUseCases set;
    set.startRecording = {[note](CaptureRequest) -> Task<> { note("startRecording"); co_return; }};
    set.stopRecording = {[note]() -> Task<> { note("stopRecording"); co_return; }};
    set.streamCaptureStanding = {[note]() -> Task<AsyncStream<CaptureStanding>> {
        note("streamCaptureStanding");
        co_return finishedStream<CaptureStanding>();
    }};
    set.pickRegion = {[note](std::uint32_t, PickedArea) -> Task<PickedArea> {
        note("pickRegion");
        co_return std::nullopt;
    }};
    set.getSourceChoice = {[note]() -> Task<SourceChoice> {
        note("getSourceChoice");
        co_return SourceChoice{};
    }};
    set.keepSourceChoice = {[note](SourceChoice) -> Task<> { note("keepSourceChoice"); co_return; }};
    set.getSources = {[note]() -> Task<SourceListing> {
        note("getSources");
        co_return SourceListing{};
    }};
    set.streamCameras = {[note]() -> Task<AsyncStream<std::vector<CameraDevice>>> {
        note("streamCameras");
        co_return finishedStream<std::vector<CameraDevice>>();
    }};
    set.getCaptureChoices = {[note]() -> Task<CaptureChoices> {
        note("getCaptureChoices");
        co_return CaptureChoices{};
    }};
    set.keepCaptureChoice = {[note](CaptureChoice) -> Task<> { note("keepCaptureChoice"); co_return; }};
    set.streamPermissions = {[note]() -> Task<AsyncStream<PermissionsStanding>> {
        note("streamPermissions");
        co_return finishedStream<PermissionsStanding>();
    }};
    set.requestPermission = {[note](PermissionKind) -> Task<> { note("requestPermission"); co_return; }};
    set.openPermissionSettings = {[note](PermissionKind) -> Task<> { note("openPermissionSettings"); co_return; }};
    // The one use case here that answers directly instead of through a task, so it has no
    // co_return and callEach() runs it without run().
    set.isRecording = {[note] {
        note("isRecording");
        return true;
    }};
    set.streamRecordingsMade = {[note]() -> Task<AsyncStream<FoundationKit::Uuid>> {
        note("streamRecordingsMade");
        co_return finishedStream<FoundationKit::Uuid>();
    }};
    set.finishBeforeQuitting = {[note]() -> Task<> { note("finishBeforeQuitting"); co_return; }};
    return set;
}

// Calls each of the sixteen use cases as read from the values, in the set's field order.
void callEach(const StoreKit::DependencyValues& values)
{
    // Reading the key and running the use case happen in one step. The sequence matters to the
    // tests, which compare names and reports in exactly this order; a new use case needs its line
    // here and its entry in both lists.
    run(values.get<StartRecordingUseCase>().execute(CaptureRequest{}));
    run(values.get<StopRecordingUseCase>().execute());
    run(values.get<StreamCaptureStandingUseCase>().execute());
    run(values.get<PickRegionUseCase>().execute(1, std::nullopt));
    run(values.get<GetSourceChoiceUseCase>().execute());
    run(values.get<KeepSourceChoiceUseCase>().execute(SourceChoice{}));
    run(values.get<GetSourcesUseCase>().execute());
    run(values.get<StreamCamerasUseCase>().execute());
    run(values.get<GetCaptureChoicesUseCase>().execute());
    run(values.get<KeepCaptureChoiceUseCase>().execute(CaptureChoice::fps(30)));
    run(values.get<StreamPermissionsUseCase>().execute());
    run(values.get<RequestPermissionUseCase>().execute(PermissionKind::camera));
    run(values.get<OpenPermissionSettingsUseCase>().execute(PermissionKind::camera));
    values.get<IsRecordingUseCase>().execute();
    run(values.get<StreamRecordingsMadeUseCase>().execute());
    run(values.get<FinishBeforeQuittingUseCase>().execute());
}

} // namespace

TEST(RecordingUseCases, AfterInjectingEveryKeyGivesTheInjectedUseCase)
{
    std::vector<std::string> calls;
    // In the test context a key that was not injected falls back to its test value, which can be
    // called but reports its use.
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    // The set is a temporary and gone after this line, so the calls below depend on what the
    // values themselves hold.
    noting(calls).inject(values);

    // Set up before the calls, so a report made during them is caught.
    RecordingTests::IssueCapture capture;
    callEach(values);
    // Names are compared in order, not merely counted: two keys injected with each other's use
    // case would keep the count at sixteen but swap two names.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "startRecording", "stopRecording", "streamCaptureStanding", "pickRegion", "getSourceChoice",
                         "keepSourceChoice", "getSources", "streamCameras", "getCaptureChoices", "keepCaptureChoice",
                         "streamPermissions", "requestPermission", "openPermissionSettings", "isRecording",
                         "streamRecordingsMade", "finishBeforeQuitting"}));
    // Would catch a key that still gave its test value, all but the camera stream's, which reports
    // nothing.
    EXPECT_TRUE(capture.issues.empty());
}

TEST(RecordingUseCases, TestValuesReportTheirMisuseAndAnswerNothingMuch)
{
    StoreKit::DependencyValues values(StoreKit::DependencyValues::Context::test);
    // Collects the reports as plain texts for the comparison below.
    RecordingTests::IssueCapture capture;
    // Sixteen use cases run but fifteen reports are expected, in the order of the calls: between
    // GetSources and GetCaptureChoices the camera stream stays silent.
    callEach(values);
    // Every key but the camera stream's says who was used.
    EXPECT_EQ(capture.issues, (std::vector<std::string>{
                                  "StartRecordingUseCase was used without being overridden.",
                                  "StopRecordingUseCase was used without being overridden.",
                                  "StreamCaptureStandingUseCase was used without being overridden.",
                                  "PickRegionUseCase was used without being overridden.",
                                  "GetSourceChoiceUseCase was used without being overridden.",
                                  "KeepSourceChoiceUseCase was used without being overridden.",
                                  "GetSourcesUseCase was used without being overridden.",
                                  "GetCaptureChoicesUseCase was used without being overridden.",
                                  "KeepCaptureChoiceUseCase was used without being overridden.",
                                  "StreamPermissionsUseCase was used without being overridden.",
                                  "RequestPermissionUseCase was used without being overridden.",
                                  "OpenPermissionSettingsUseCase was used without being overridden.",
                                  "IsRecordingUseCase was used without being overridden.",
                                  "StreamRecordingsMadeUseCase was used without being overridden.",
                                  "FinishBeforeQuittingUseCase was used without being overridden.",
                              }));

    // The answers are checked after the list of reports, because each of these calls but the
    // camera stream's adds another report to the capture.
    EXPECT_EQ(run(values.get<GetSourcesUseCase>().execute()), SourceListing{});
    EXPECT_EQ(run(values.get<GetSourceChoiceUseCase>().execute()), (SourceChoice{SourceKind::display, std::nullopt}));
    // These answers are full values a screen could work with: 60 and 3, no sound and no camera,
    // and a last flag that is false.
    EXPECT_EQ(run(values.get<GetCaptureChoicesUseCase>().execute()),
              (CaptureChoices{60, 3, SoundChoice::none, std::nullopt, false}));
    // A current area is passed in on purpose: the answer is empty all the same, so the test value
    // does not hand the given area back.
    EXPECT_EQ(run(values.get<PickRegionUseCase>().execute(2, FoundationKit::Rect(0, 0, 10, 10))), std::nullopt);
    EXPECT_FALSE(values.get<IsRecordingUseCase>().execute());
    // The inner run gets the stream and the outer one its first value. Empty means that the stream
    // ended without giving any.
    EXPECT_EQ(run(RecordingTests::firstOf(run(values.get<StreamCamerasUseCase>().execute()))), std::nullopt);
    EXPECT_EQ(run(RecordingTests::firstOf(run(values.get<StreamPermissionsUseCase>().execute()))), std::nullopt);
}

using RecordingUseCasesDeathTest = testing::Test;

TEST_F(RecordingUseCasesDeathTest, LiveValuesThatWereNeverInjectedStopTheProgramNamingTheirMaker)
{
    // In this style the child process starts the test program anew and runs just this test up to
    // the death statement, which does not depend on the threads the parent has at that moment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The live context has no fallback to test values: reading a key without injection is itself
    // the fatal step, so nothing is executed below.
    StoreKit::DependencyValues live(StoreKit::DependencyValues::Context::live);
    // The text is a pattern matched against what the dying process writes to its error output,
    // hence the escaped full stop. Each statement dies in a child of its own, so the next one
    // still runs.
    EXPECT_DEATH(live.get<StartRecordingUseCase>(), "StartRecordingUseCase is made by RecordingModule, never read by a scene\\.");
    EXPECT_DEATH(live.get<GetSourcesUseCase>(), "GetSourcesUseCase is made by RecordingModule, never read by a scene\\.");
    // The camera stream has its own wording here too, so it cannot share the pattern of the other
    // two.
    EXPECT_DEATH(live.get<StreamCamerasUseCase>(), "StreamCamerasUseCase must be injected by RecordingModule\\.");
}
