#pragma once

#include "RecordingFeatureInterface/RecordingHost.h"
#include "RecordingFeatureInterface/RecordingStanding.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <memory>

namespace RecordingFeatureInterface {

// Main thread: true while anything is under way.
using IsRecordingUseCase = std::function<bool()>;
// Any thread: a new stream of where the recorder stands, one element at each change.
using StreamRecordingStandingUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<RecordingStanding>>()>;
// Any thread: a new stream of the identity of each take finished and added to the library.
using StreamRecordingsMadeUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<FoundationKit::Uuid>>()>;
// Any thread: stops what is under way.
using StopRecordingUseCase = std::function<AsyncKit::Task<void>()>;
// Any thread: ends a recording under way as a take and returns once nothing is under way.
using FinishBeforeQuittingUseCase = std::function<AsyncKit::Task<void>()>;

// The recording feature as the application reaches it, resolved from the module registry.
class RecordingFeatureProtocol {
public:
    virtual ~RecordingFeatureProtocol();

    // A new, not yet started coordinator whose start puts the new-recording screen into the place. Main thread.
    virtual std::shared_ptr<CoordinatorsKit::Coordinator>
    getNewRecordingCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, RecordingHost host) = 0;
    virtual IsRecordingUseCase getIsRecordingUseCase() = 0;
    virtual StreamRecordingStandingUseCase getStreamRecordingStandingUseCase() = 0;
    virtual StreamRecordingsMadeUseCase getStreamRecordingsMadeUseCase() = 0;
    virtual StopRecordingUseCase getStopRecordingUseCase() = 0;
    virtual FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() = 0;
};

} // namespace RecordingFeatureInterface
