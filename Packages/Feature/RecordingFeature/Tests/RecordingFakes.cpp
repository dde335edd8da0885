/*
 * Builds recording use cases whose closures read and write the fields of one RecordingFakes
 * object: a test sets the answers beforehand and reads what was asked afterwards. A call whose
 * hold flag is set waits on a Gate until the test opens it, and streams come from a Feed the test
 * yields into. The closures keep a pointer to the object, so it must stay alive and unmoved for as
 * long as a set made from it can be called.
 */
#include "RecordingFakes.h"

using namespace RecordingFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace RecordingTests {

RecordingUseCases RecordingFakes::useCases()
{
    RecordingUseCases set;
    set.startRecording = {[this](CaptureRequest request) -> Task<> {
        // Noted before the hold, so a test can see the request in starts while the call itself
        // still waits.
        starts.push_back(request);
        if (holdStarts) co_await startGate.wait();
    }};
    set.streamCaptureStanding = {[this]() -> Task<AsyncStream<CaptureStanding>> { co_return standings.make(); }};
    set.pickRegion = {[this](std::uint32_t display, PickedArea current) -> Task<PickedArea> {
        picksAsked.emplace_back(display, current);
        auto picked = co_await picks.wait();
        co_return picked ? *picked : std::nullopt;
    }};
    set.getSourceChoice = {[this]() -> Task<SourceChoice> {
        // The wait's result is ignored, so a cancelled read still answers. The field is read after
        // the wait, so a value set during the hold is the one returned.
        if (holdKeptSource) co_await keptSourceGate.wait();
        co_return keptSource;
    }};
    // A keep cancelled while held writes nothing.
    set.keepSourceChoice = {[this](SourceChoice choice) -> Task<> {
        if (holdKeeps) {
            // One open() lets one waiter through, in order of arrival, and source and option keeps
            // queue together: two held keeps need two opens.
            const auto passed = co_await keepGate.wait();
            if (!passed) co_return;
        }
        keptSources.push_back(choice);
    }};
    set.getSources = {[this]() -> Task<SourceListing> {
        ++listingsRead;
        co_return listing;
    }};
    set.streamCameras = {[this]() -> Task<AsyncStream<std::vector<CameraDevice>>> { co_return cameras.make(); }};
    set.getCaptureChoices = {[this]() -> Task<CaptureChoices> {
        if (holdCaptureChoices) co_await captureChoicesGate.wait();
        co_return captureChoices;
    }};
    set.keepCaptureChoice = {[this](CaptureChoice choice) -> Task<> {
        if (holdKeeps) {
            const auto passed = co_await keepGate.wait();
            if (!passed) co_return;
        }
        keptChoices.push_back(choice);
    }};
    set.streamPermissions = {[this]() -> Task<AsyncStream<PermissionsStanding>> { co_return permissions.make(); }};
    set.requestPermission = {[this](PermissionKind kind) -> Task<> {
        requested.push_back(kind);
        co_return;
    }};
    set.openPermissionSettings = {[this](PermissionKind kind) -> Task<> {
        settingsOpened.push_back(kind);
        co_return;
    }};
    // Not read by the screen: left as test values, so a read fails the test.
    set.stopRecording = StopRecordingUseCase::testValue();
    set.isRecording = IsRecordingUseCase::testValue();
    set.streamRecordingsMade = StreamRecordingsMadeUseCase::testValue();
    set.finishBeforeQuitting = FinishBeforeQuittingUseCase::testValue();
    return set;
}

void RecordingFakes::inject(StoreKit::DependencyValues& values)
{
    useCases().inject(values);
    values.set(RecordingSceneDelegate{[this](RecordingSceneOutput output) { outputs.push_back(output); }});
}

} // namespace RecordingTests
