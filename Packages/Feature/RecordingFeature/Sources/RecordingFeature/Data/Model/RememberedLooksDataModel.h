#pragma once

#include <RodeDid/Backdrop.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/WebcamLook.h>
#include <RodeDid/ZoomStyle.h>

namespace RecordingFeature {

// The looks last used, which a new take starts with.
struct RememberedLooksDataModel {
    RodeDid::CursorStyle cursor;
    RodeDid::ZoomStyle zoom;
    RodeDid::Backdrop backdrop;
    RodeDid::WebcamLook webcamLook;

    bool operator==(const RememberedLooksDataModel&) const = default;
};

} // namespace RecordingFeature
