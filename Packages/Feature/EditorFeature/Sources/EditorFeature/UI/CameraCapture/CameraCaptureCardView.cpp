#include "EditorFeature/UI/CameraCapture/CameraCaptureCardView.h"

#include "EditorFeature/Slots/CameraPreviewSlot.h"
#include "EditorFeature/UI/Editor/EditorPlaceholder.h"

#include <QVBoxLayout>

namespace EditorFeature {

CameraCaptureCardView::CameraCaptureCardView(CameraCaptureStore capture, CameraPreviewSlot* cameraSlot,
                                             CameraShape shape, bool isMirrored, bool hasCamera, QWidget* parent)
    : QWidget(parent), capture_(std::move(capture)), cameraSlot_(cameraSlot), shape_(shape), isMirrored_(isMirrored),
      hasCamera_(hasCamera)
{
    setObjectName("cameraCaptureCard");
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(new EditorPlaceholder("Camera capture", 96));
}

void CameraCaptureCardView::setLook(CameraShape shape, bool isMirrored, bool hasCamera)
{
    shape_ = shape;
    isMirrored_ = isMirrored;
    hasCamera_ = hasCamera;
}

} // namespace EditorFeature
