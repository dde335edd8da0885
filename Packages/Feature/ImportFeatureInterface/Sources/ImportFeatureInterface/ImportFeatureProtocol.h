#pragma once

#include "ImportFeatureInterface/ImportBroughtIn.h"
#include "ImportFeatureInterface/ImportFiles.h"
#include "ImportFeatureInterface/ImportUnderWay.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <CoordinatorsKit/Coordinator.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <memory>
#include <vector>

namespace ImportFeatureInterface {

// Queues these files; returns when they are described and queued, not when they are brought in.
using BringInUseCase = std::function<AsyncKit::Task<void>(ImportFiles)>;
// A new stream of the whole list of imports under way, the current one first, again after every change.
using StreamFilesUnderWayUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<ImportUnderWay>>>()>;
// Gives up the import of that id.
using GiveUpFilesUseCase = std::function<AsyncKit::Task<void>(FoundationKit::Uuid)>;
// A new stream of whether a question waits for the user.
using StreamQuestionWaitingUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<bool>>()>;
// A new stream of finished imports; one that finished before the stream was made is not announced.
using StreamFilesBroughtInUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<ImportBroughtIn>>()>;

// The import feature as the application reaches it, resolved from the module registry. Each getter answers
// a fresh operation that may be called any number of times, from any task; each call of a stream operation
// makes a new reader with its own stream.
class ImportFeatureProtocol {
public:
    virtual ~ImportFeatureProtocol();

    // Main thread: a new coordinator that presents the waiting import question as a sheet in the slot and
    // finishes when the user has answered.
    virtual std::shared_ptr<CoordinatorsKit::Coordinator>
    getImportQuestionCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot) = 0;
    virtual BringInUseCase getBringInUseCase() = 0;
    virtual StreamFilesUnderWayUseCase getStreamFilesUnderWayUseCase() = 0;
    virtual GiveUpFilesUseCase getGiveUpFilesUseCase() = 0;
    virtual StreamQuestionWaitingUseCase getStreamQuestionWaitingUseCase() = 0;
    virtual StreamFilesBroughtInUseCase getStreamFilesBroughtInUseCase() = 0;
};

} // namespace ImportFeatureInterface
