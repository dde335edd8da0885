#pragma once

#include "EditorFeature/UI/CameraCapture/CameraCaptureViewModel.h"

namespace EditorFeature {

// Pure and total: every input gives a view model.
class CameraCaptureViewModelMapper {
public:
    using Input = CameraCaptureViewModelInput;
    using Output = CameraCaptureViewModel;

    CameraCaptureViewModel map(const CameraCaptureViewModelInput& input) const;

    bool operator==(const CameraCaptureViewModelMapper&) const = default;
};

} // namespace EditorFeature
