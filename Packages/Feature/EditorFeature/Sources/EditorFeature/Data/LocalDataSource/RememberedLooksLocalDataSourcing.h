#pragma once

#include <RodeDid/Backdrop.h>
#include <RodeDid/CursorStyle.h>
#include <RodeDid/WebcamLook.h>
#include <RodeDid/ZoomStyle.h>

namespace EditorFeature {

// The looks the next recording starts with. Each call returns at once; the writing settles shortly after the
// last change of a burst. Safe from any thread.
class RememberedLooksLocalDataSourcing {
public:
    virtual ~RememberedLooksLocalDataSourcing() = default;

    virtual void rememberCursor(const RodeDid::CursorStyle& style) = 0;
    // Only the on/off flag and the scale are remembered: placed and skipped zooms belong to one recording.
    virtual void rememberZoom(const RodeDid::ZoomStyle& zoom) = 0;
    virtual void rememberBackdrop(const RodeDid::Backdrop& backdrop) = 0;
    virtual void rememberWebcamLook(const RodeDid::WebcamLook& look) = 0;
};

} // namespace EditorFeature
