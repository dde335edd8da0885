/*
 * Wraps one shared camera capture source in five functions for a store. Starting, beginning and
 * stopping hop to the pool and wait for the source's own asynchronous work, while cancelling and
 * discarding hop to the GUI thread and make a plain call. Each running call holds its own
 * reference to the source.
 */
#include "EditorFeature/Domain/UseCase/SceneCameraCaptureUseCases.h"

#include "EditorFeature/Data/LocalDataSource/CameraCaptureLocalDataSourcing.h"

#include <AsyncKit/Executor.h>
#include <StoreKit/DependencyValues.h>

namespace EditorFeature {

using Capture = std::shared_ptr<CameraCaptureLocalDataSourcing>;

namespace {

AsyncKit::Task<void> sceneCameraCaptureUseCasesStarting(Capture capture, std::string deviceID, bool microphone)
{
    co_await AsyncKit::onPool();
    co_await capture->start(std::move(deviceID), microphone);
}

AsyncKit::Task<void> sceneCameraCaptureUseCasesBeginning(Capture capture, std::optional<double> from)
{
    co_await AsyncKit::onPool();
    co_await capture->begin(from);
}

// The offset goes to the source unchanged, and the clip is returned once the source has finished
// stopping.
AsyncKit::Task<RecordedCameraClip> sceneCameraCaptureUseCasesStopping(Capture capture, double offset)
{
    co_await AsyncKit::onPool();
    co_return co_await capture->stop(offset);
}

// Runs on the GUI thread, so it can reach the source while a start, begin or stop is still being
// awaited.
AsyncKit::Task<void> sceneCameraCaptureUseCasesCancelling(Capture capture)
{
    co_await AsyncKit::onMain();
    capture->cancel();
}

AsyncKit::Task<void> discarding(Capture capture)
{
    co_await AsyncKit::onMain();
    capture->discardFiles();
}

} // namespace

SceneCameraCaptureUseCases SceneCameraCaptureUseCases::live(Capture capture)
{
    SceneCameraCaptureUseCases set;
    // The device name is taken by value and moved along, so the coroutine owns its text after the
    // caller's string is gone.
    set.start = {[capture](std::string deviceID, bool microphone) {
        return sceneCameraCaptureUseCasesStarting(capture, std::move(deviceID), microphone);
    }};
    set.begin = {[capture](std::optional<double> from) { return sceneCameraCaptureUseCasesBeginning(capture, from); }};
    set.stop = {[capture](double offset) { return sceneCameraCaptureUseCasesStopping(capture, offset); }};
    set.cancel = {[capture] { return sceneCameraCaptureUseCasesCancelling(capture); }};
    set.discard = {[capture] { return discarding(capture); }};
    return set;
}

void SceneCameraCaptureUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(start);
    values.set(begin);
    values.set(stop);
    values.set(cancel);
    values.set(discard);
}

} // namespace EditorFeature
