/*
 * Lets a test play the recording feature: it sets the flag and feeds the streams, then reads back
 * the hosts and the logged calls. The flag, the standing and the stream of recordings made are
 * independent, so a test that wants them to agree must change each one itself.
 */
#pragma once

#include "FeatureFakes/FakeCoordinator.h"
#include "FeatureFakes/FakeStream.h"
#include "FeatureFakes/Recorded.h"

#include <AsyncKit/Executor.h>
#include <RecordingFeatureInterface/RecordingFeatureProtocol.h>

#include <string>
#include <vector>

namespace FeatureFakes {

// The recording feature as a test drives it. It must outlive the closures it hands out. Its new-recording
// coordinator places the scene "newRecording".
class FakeRecordingFeature : public RecordingFeatureInterface::RecordingFeatureProtocol {
public:
    FakeStream<RecordingFeatureInterface::RecordingStanding> standing{RecordingFeatureInterface::RecordingStanding::idle()};
    // Has no starting value, so a reader gets only the ids fed after it opened.
    FakeStream<FoundationKit::Uuid> recordingsMade;
    // A plain bool without a lock; its use case reads it on the main thread, so tests should set
    // it there too.
    bool isRecording = false;
    bool failsBuild = false;
    // Awaited by finishing before quitting, when set; it returns at once otherwise.
    std::function<AsyncKit::Task<void>()> finishing;

    // Filled in step with the coordinators, so equal indexes belong to the same request.
    std::vector<RecordingFeatureInterface::RecordingHost> hosts;
    std::vector<std::shared_ptr<FakeCoordinator>> coordinators;
    // "stopRecording", "finishBeforeQuitting" (when it begins) and "finished" (when it returns).
    Recorded<std::string> calls;

    std::shared_ptr<CoordinatorsKit::Coordinator> getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                                                                             RecordingFeatureInterface::RecordingHost host) override
    {
        hosts.push_back(std::move(host));
        coordinators.push_back(std::make_shared<FakeCoordinator>("newRecording", into(std::move(place), failsBuild)));
        return coordinators.back();
    }
    RecordingFeatureInterface::IsRecordingUseCase getIsRecordingUseCase() override
    {
        return [this] {
            AsyncKit::expectMainThread("FakeRecordingFeature's isRecording");
            return isRecording;
        };
    }
    RecordingFeatureInterface::StreamRecordingStandingUseCase getStreamRecordingStandingUseCase() override
    {
        return standing.useCase();
    }
    RecordingFeatureInterface::StreamRecordingsMadeUseCase getStreamRecordingsMadeUseCase() override
    {
        return recordingsMade.useCase();
    }
    RecordingFeatureInterface::StopRecordingUseCase getStopRecordingUseCase() override
    {
        return [this] { return stop(); };
    }
    RecordingFeatureInterface::FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() override
    {
        return [this] { return finishBeforeQuitting(); };
    }

private:
    AsyncKit::Task<void> stop()
    {
        // Only logs: isRecording stays as it was and no standing is sent, so the test plays out
        // the stop.
        calls.add("stopRecording");
        co_return;
    }
    AsyncKit::Task<void> finishBeforeQuitting()
    {
        // Logged before the wait, so a test holding finishing open can see that quitting has begun
        // and not yet ended.
        calls.add("finishBeforeQuitting");
        // The function object must stay in place until its task ends, since a lambda coroutine
        // reads its captures from there.
        if (finishing) co_await finishing();
        calls.add("finished");
    }
};

} // namespace FeatureFakes
