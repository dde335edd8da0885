#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/ReelMap.h"
#include "EditorFeature/UI/AddMenu/AddMenuPart.h"
#include "EditorFeature/UI/Angles/AnglesPart.h"
#include "EditorFeature/UI/Clips/ClipsPart.h"
#include "EditorFeature/UI/Pieces/PiecesPartMapper.h"
#include "EditorFeature/UI/Playback/PlayheadPartMapper.h"
#include "EditorFeature/UI/Sounds/SoundsPart.h"
#include "EditorFeature/UI/Transitions/TransitionsPart.h"
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"
#include "EditorFeature/UI/Zooms/ZoomsPart.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Fields.h>

#include <string>
#include <vector>

namespace EditorFeature {

// What the timeline takes of one edited recording, made once per recording and replaced whole: what the
// timeline itself reads, and each track's part ready-made, so the relay only compares.
struct TimelineParts {
    // Another one means the video was replaced.
    std::string videoID;
    // Seconds of the source time the tracks lay out.
    double duration = 0;
    int fps = 0;
    ReelMap reel;
    // In the recording's order; as many as the add menu's angle count.
    std::vector<std::string> angleFiles;
    std::vector<OwnSoundKind> soundKinds;
    std::vector<FoundationKit::Uuid> lanes;
    PiecesPart pieces;
    TransitionsPart transitions;
    PlayheadPart playhead;
    ZoomsPart zooms;
    ZoomAimPart zoomAim;
    SoundsPart sounds;
    ClipsPart clips;
    AnglesPart angles;
    AddMenuPart addMenu;

    bool operator==(const TimelineParts&) const = default;
    STOREKIT_FIELDS(videoID, duration, fps, reel, angleFiles, soundKinds, lanes, pieces, transitions, playhead, zooms,
                    zoomAim, sounds, clips, angles, addMenu)
};

struct TimelinePartsMapper {
    using Input = EditedRecording;
    using Output = TimelineParts;

    PiecesPartMapper pieces;
    TransitionsPartMapper transitions;
    PlayheadPartMapper playhead;
    ZoomsPartMapper zooms;
    ZoomAimPartMapper zoomAim;
    SoundsPartMapper sounds;
    ClipsPartMapper clips;
    AnglesPartMapper angles;
    AddMenuPartMapper addMenu;

    TimelineParts map(const EditedRecording& recording) const;
};

} // namespace EditorFeature
