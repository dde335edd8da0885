#pragma once

#include "EditorFeatureInterface/EditorAngleOutcome.h"
#include "EditorFeatureInterface/EditorCommanding.h"
#include "EditorFeatureInterface/EditorExportStanding.h"
#include "EditorFeatureInterface/EditorHost.h"
#include "EditorFeatureInterface/EditorPutInStanding.h"
#include "EditorFeatureInterface/EditorVideoSaved.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <CoordinatorsKit/PresentationSlot.h>
#include <CoordinatorsKit/ScenePlace.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <memory>
#include <optional>

namespace EditorFeatureInterface {

// Any thread: adds the first recording as an angle of the second.
using AddAngleUseCase =
    std::function<AsyncKit::Task<EditorAngleOutcome>(FoundationKit::Uuid adding, FoundationKit::Uuid to)>;
// Main thread: the recording is being dragged out of the recordings list.
using CarryRecordingUseCase = std::function<void(FoundationKit::Uuid)>;
// Any thread: a new stream of the recording being dragged, none when none is.
using StreamCarriedRecordingUseCase =
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>>()>;
// Any thread: a new stream of the export's standing, one element at each change.
using StreamExportStandingUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<EditorExportStanding>>()>;
// Any thread: a new stream of the put-in's standing, one element at each change.
using StreamPutInStandingUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<EditorPutInStanding>>()>;
// Any thread: a new stream with one element each time an export has written its file.
using StreamVideosSavedUseCase = std::function<AsyncKit::Task<AsyncKit::AsyncStream<EditorVideoSaved>>()>;
// Any thread: cancels a running export, waits for its follow-up work and saving, and returns when the
// editor may be quit.
using FinishBeforeQuittingUseCase = std::function<AsyncKit::Task<void>()>;

// The editor feature as the application reaches it, resolved from the module registry. Every getter may be
// called any number of times; every call of a stream function makes a new stream with its own reader.
class EditorFeatureProtocol {
public:
    virtual ~EditorFeatureProtocol();

    // Main thread: a coordinator, not started, that puts the editor of that recording into the place and
    // presents its export sheet in the slot. When the recording is not in the library its build fails, so
    // it finishes itself on start.
    virtual std::shared_ptr<EditorCommandingCoordinator>
    getEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place,
                         std::shared_ptr<CoordinatorsKit::PresentationSlot> exportSlot, FoundationKit::Uuid recording,
                         EditorHost host) = 0;
    // Main thread: a coordinator, not started, that shows the editor area with nothing open.
    virtual std::shared_ptr<CoordinatorsKit::Coordinator>
    getEmptyEditorCoordinator(std::shared_ptr<CoordinatorsKit::ScenePlace> place, EditorHost host) = 0;
    virtual AddAngleUseCase getAddAngleUseCase() = 0;
    virtual CarryRecordingUseCase getCarryRecordingUseCase() = 0;
    virtual StreamCarriedRecordingUseCase getStreamCarriedRecordingUseCase() = 0;
    virtual StreamExportStandingUseCase getStreamExportStandingUseCase() = 0;
    virtual StreamPutInStandingUseCase getStreamPutInStandingUseCase() = 0;
    virtual StreamVideosSavedUseCase getStreamVideosSavedUseCase() = 0;
    virtual FinishBeforeQuittingUseCase getFinishBeforeQuittingUseCase() = 0;
};

} // namespace EditorFeatureInterface
