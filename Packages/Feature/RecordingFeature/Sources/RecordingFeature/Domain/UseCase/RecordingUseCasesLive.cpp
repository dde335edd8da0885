/*
 * Builds the live set of use cases as closures over the repository and three data sources. Each
 * closure holds a shared pointer to the object it calls, so the set and its copies keep that
 * object alive. The asynchronous ones move to the main thread before they touch it, apart from the
 * two over the kept options, which run where they are called. Camera and permission readings are
 * turned into the domain's own types on the way out, by the small functions at the top or by the
 * mappers.
 */
#include "RecordingFeature/Data/LocalDataSource/CaptureChoicesLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/PermissionsLocalDataSourcing.h"
#include "RecordingFeature/Data/LocalDataSource/SourcesLocalDataSourcing.h"
#include "RecordingFeature/Data/Mapper/CaptureChoicesMapper.h"
#include "RecordingFeature/Data/Mapper/SourcesMapper.h"
#include "RecordingFeature/Data/Repository/CaptureRepositoring.h"
#include "RecordingFeature/Domain/UseCase/RecordingUseCases.h"

#include <AsyncKit/Executor.h>
#include <AsyncKit/Task.h>
#include <MappingKit/StreamMapping.h>

namespace RecordingFeature {

using AsyncKit::AsyncStream;
using AsyncKit::Task;

namespace {

// A value outside the three named cases falls through to the last return and counts as unasked.
DeviceStanding deviceStanding(CaptureKit::Permissions::Microphone standing)
{
    switch (standing) {
    case CaptureKit::Permissions::Microphone::allowed: return DeviceStanding::allowed;
    case CaptureKit::Permissions::Microphone::denied: return DeviceStanding::refused;
    case CaptureKit::Permissions::Microphone::unasked: return DeviceStanding::unasked;
    }
    return DeviceStanding::unasked;
}

// Where the microphone cannot be recorded beside the screen it is unsupported, whatever the system says.
PermissionsStanding permissionsStanding(const CapturePermissionsDataModel& reading)
{
    // The values go in by position: screen, asked, microphone, camera. With canRecordMicrophone
    // false, a microphone reading of allowed still comes out as unsupported, while the camera's
    // reading is unaffected.
    return {reading.screen, reading.asked,
            reading.canRecordMicrophone ? deviceStanding(reading.microphone) : DeviceStanding::unsupported,
            deviceStanding(reading.camera)};
}

std::vector<CameraDevice> cameraDevices(const std::vector<CameraDataModel>& cameras)
{
    // Keeps the order of the input; no cameras give an empty list.
    std::vector<CameraDevice> devices;
    devices.reserve(cameras.size());
    for (const auto& camera : cameras) devices.push_back(SourcesMapper::map(camera));
    return devices;
}

} // namespace

RecordingUseCases RecordingUseCases::live(std::shared_ptr<CaptureRepositoring> repository,
                                          std::shared_ptr<SourcesLocalDataSourcing> sources,
                                          std::shared_ptr<CaptureChoicesLocalDataSourcing> choices,
                                          std::shared_ptr<PermissionsLocalDataSourcing> permissions)
{
    using AsyncKit::onMain;
    RecordingUseCases set;
    set.startRecording = {[repository](CaptureRequest request) -> Task<> {
        // The lambda is itself a coroutine and reads repository from the closure object, so the
        // closure must live until the task ends. The request is a parameter and lives in the
        // coroutine's frame. The same holds for the other coroutine lambdas below.
        co_await onMain();
        co_await repository->start(std::move(request));
    }};
    set.stopRecording = {[repository]() -> Task<> {
        co_await onMain();
        co_await repository->stop(false);
    }};
    set.streamCaptureStanding = {[repository]() -> Task<AsyncStream<CaptureStanding>> {
        co_await onMain();
        co_return co_await repository->standing();
    }};
    set.pickRegion = {[repository](std::uint32_t display, PickedArea current) -> Task<PickedArea> {
        co_await onMain();
        co_return co_await repository->pickRegion(display, current);
    }};
    set.getSourceChoice = {[repository]() -> Task<SourceChoice> {
        co_await onMain();
        co_return co_await repository->sourceChoice();
    }};
    set.keepSourceChoice = {[repository](SourceChoice choice) -> Task<> {
        co_await onMain();
        co_await repository->keepSourceChoice(std::move(choice));
    }};
    set.getSources = {[sources]() -> Task<SourceListing> {
        co_await onMain();
        // The refresh is awaited first, so that the listing read below is the one it brought up to
        // date.
        co_await sources->refresh();
        // Moves to the main thread again, since the wait for refresh() may resume elsewhere and
        // the listing and cameras are to be read there.
        co_await onMain();
        const auto listing = sources->listing();
        // Nothing is awaited between reading the listing and reading the cameras, so no other
        // main-thread work comes between the two.
        co_return SourcesMapper::map(listing, sources->cameras());
    }};
    set.streamCameras = {[sources]() -> Task<AsyncStream<std::vector<CameraDevice>>> {
        co_await onMain();
        // With room for one value, a reader that was busy while three lists arrived gets only the
        // third.
        co_return MappingKit::mapped(sources->cameraStream(), AsyncKit::BufferingPolicy::newest(1), cameraDevices);
    }};
    set.getCaptureChoices = {[choices]() -> Task<CaptureChoices> { co_return CaptureChoicesMapper::map(choices->choices()); }};
    set.keepCaptureChoice = {[choices](CaptureChoice choice) -> Task<> {
        choices->keep(std::move(choice));
        co_return;
    }};
    set.streamPermissions = {[permissions]() -> Task<AsyncStream<PermissionsStanding>> {
        co_await onMain();
        co_return MappingKit::mapped(permissions->standings(), AsyncKit::BufferingPolicy::newest(1), permissionsStanding);
    }};
    // The answer comes only through the permissions stream: asking returns at once.
    set.requestPermission = {[permissions](PermissionKind kind) -> Task<> {
        co_await onMain();
        permissions->request(kind);
    }};
    set.openPermissionSettings = {[permissions](PermissionKind kind) -> Task<> {
        co_await onMain();
        permissions->openSettings(kind);
    }};
    set.isRecording = {[repository] {
        // This one returns a plain bool rather than a task, so it cannot move to the main thread
        // itself; it checks that the caller is already there.
        AsyncKit::expectMainThread("IsRecordingUseCase");
        return repository->isRecording();
    }};
    set.streamRecordingsMade = {[repository]() -> Task<AsyncStream<FoundationKit::Uuid>> {
        co_await onMain();
        co_return co_await repository->made();
    }};
    set.finishBeforeQuitting = {[repository]() -> Task<> {
        co_await onMain();
        co_await repository->finishBeforeQuitting();
    }};
    return set;
}

} // namespace RecordingFeature
