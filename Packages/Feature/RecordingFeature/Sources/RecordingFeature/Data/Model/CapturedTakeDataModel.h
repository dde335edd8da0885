#pragma once

#include "RecordingFeature/Data/Model/PointerDataModel.h"
#include "RecordingFeature/Data/Model/RememberedLooksDataModel.h"
#include "RecordingFeature/Data/Model/ScreenRecordingDataModel.h"
#include "RecordingFeature/Data/Model/ScreenShapeDataModel.h"
#include "RecordingFeature/Domain/Model/SourceKind.h"

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>
#include <RodeDid/Webcam.h>
#include <RodeDid/WebcamLook.h>

#include <filesystem>
#include <optional>
#include <string>

namespace RecordingFeature {

// Everything known about a take when its recording has ended.
struct CapturedTakeDataModel {
    FoundationKit::Uuid id;
    FoundationKit::Date created;
    std::filesystem::path folder;
    std::string name;  // the folder's name
    SourceKind kind = SourceKind::display;
    std::string title;
    ScreenShapeDataModel shape;       // as reported when the recording started
    ScreenRecordingDataModel screen;  // as reported when it stopped
    int fps = 0;
    std::optional<PointerDataModel> pointer;  // none when no pointer was sampled
    bool stoppedFromBar = false;
    std::optional<RodeDid::Webcam> webcam;          // the camera file beside the screen
    std::optional<RodeDid::WebcamLook> placedLook;  // the bubble's look at the end, while it was shown
    RememberedLooksDataModel looks;
};

} // namespace RecordingFeature
