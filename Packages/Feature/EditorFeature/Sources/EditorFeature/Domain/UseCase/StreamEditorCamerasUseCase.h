#pragma once

#include "EditorFeature/Domain/Model/CameraValues.h"
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/AsyncStream.h>

#include <functional>
#include <vector>

namespace EditorFeature {

// Any thread: a new stream of the connected cameras, buffering every list (CameraDevicesLocalDataSource).
AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> liveEditorCameras();

// Any thread, at once: the cameras present now and after every change. Unlike the other clients its live
// value is real, so a scene never given one still lists cameras.
EDITOR_USE_CASE(StreamEditorCamerasUseCase, AsyncKit::AsyncStream<std::vector<EditorCameraDevice>>(),
                liveEditorCameras, UseCaseDefaults::endedStream);

} // namespace EditorFeature
