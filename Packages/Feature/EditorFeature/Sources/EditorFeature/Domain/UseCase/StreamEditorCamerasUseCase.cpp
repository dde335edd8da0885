/*
 * Answers the connected cameras from a data source made for the call and dropped on return.
 */
#include "EditorFeature/Domain/UseCase/StreamEditorCamerasUseCase.h"

#include "EditorFeature/Data/LocalDataSource/CameraDevicesLocalDataSource.h"

namespace EditorFeature {

AsyncKit::AsyncStream<std::vector<EditorCameraDevice>> liveEditorCameras()
{
    return CameraDevicesLocalDataSource().deviceStream();
}

} // namespace EditorFeature
