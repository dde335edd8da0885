#pragma once

#include "EditorFeature/Data/Model/PointerTrackDataModel.h"
#include "EditorFeature/Domain/Model/EditedRecording.h"

#include <RodeDid/Camera.h>
#include <RodeDid/Take.h>

#include <optional>
#include <vector>

namespace EditorFeature {

// A take as every editor screen reads it. Made afresh after each change and again once the pointer summary
// has been read.
struct EditorRecordingMapper {
    EditorRecordingMapper() = delete;

    static EditedRecording map(const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer,
                               bool canUndo, bool canRedo);

    // The automatic zooms of the take's clicks, laid out with the breaks the player's camera uses: the pointer
    // file's and the reel's. Without a summary there are none.
    static std::vector<RodeDid::Camera::Stretch> automaticStretches(
        const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer);

    static ReelMap reel(const RodeDid::Take& take);
    static ZoomTrack zoom(const RodeDid::Take& take, const std::optional<PointerTrackDataModel>& pointer);
};

} // namespace EditorFeature
