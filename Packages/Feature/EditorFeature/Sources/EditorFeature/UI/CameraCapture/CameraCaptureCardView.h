#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/UI/CameraCapture/CameraCaptureReducer.h"

#include <StoreKit/Store.h>

#include <QPointer>
#include <QWidget>

namespace EditorFeature {

class CameraPreviewSlot;

using CameraCaptureStore = StoreKit::ScopedStore<CameraCaptureReducer::State, CameraCaptureReducer::Action>;

// The card at the top of the camera section for recording a camera clip inside the editor. It holds its place
// until the capture itself is built; it keeps what it will draw with: the capture store, the preview slot and
// the camera picture's look.
class CameraCaptureCardView : public QWidget {
    Q_OBJECT
public:
    CameraCaptureCardView(CameraCaptureStore capture, CameraPreviewSlot* cameraSlot, CameraShape shape,
                          bool isMirrored, bool hasCamera, QWidget* parent = nullptr);

    void setLook(CameraShape shape, bool isMirrored, bool hasCamera);
    CameraShape shape() const { return shape_; }
    bool isMirrored() const { return isMirrored_; }
    bool hasCamera() const { return hasCamera_; }

private:
    CameraCaptureStore capture_;
    QPointer<CameraPreviewSlot> cameraSlot_;
    CameraShape shape_;
    bool isMirrored_;
    bool hasCamera_;
};

} // namespace EditorFeature
