#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Looks/LooksPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The pointer, backdrop and camera sections of the inspector, and the camera picture dragged on the stage.
// Every edit goes out as one recording change and comes back only as a new part through the root; the part is
// never edited here, and nothing is checked here (ranges and availability are the sections'). Taps and slider
// values are single steps; joining a slider's values into one undo step is the history's work. A drag of the
// camera picture carries one gesture from its first movement to its let-go. A picture of the user's own is
// chosen in an open panel and kept first, then the look is pointed at the kept copy. Only a change refused
// because the recording is gone sounds the refusal. Nothing goes up to the parent.
class LooksReducer {
public:
    struct State {
        // The recording every change goes to.
        FoundationKit::Uuid id;
        LooksPart part = LooksPart::initial();
        // The camera-picture drag under way, and its last change.
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, gesture, lastSent)
    };

    // The four on/off switches of the pointer section.
    enum class CursorSwitch { visible, shrinks, hides, trail };

    struct CursorPresetChosen {
        CursorPreset preset = CursorPreset::clean;
        bool operator==(const CursorPresetChosen&) const = default;
        STOREKIT_FIELDS(preset)
    };
    struct CursorMotionPresetChosen {
        CursorMotionPreset preset = CursorMotionPreset::off;
        bool operator==(const CursorMotionPresetChosen&) const = default;
        STOREKIT_FIELDS(preset)
    };
    struct CursorShapeChosen {
        CursorShape shape = CursorShape::system;
        bool operator==(const CursorShapeChosen&) const = default;
        STOREKIT_FIELDS(shape)
    };
    // True: a pointer picture is held by its centre; false: by its corner.
    struct CursorAnchorChosen {
        bool centred = false;
        bool operator==(const CursorAnchorChosen&) const = default;
        STOREKIT_FIELDS(centred)
    };
    struct CursorSizeChanged {
        double size = 1;
        bool operator==(const CursorSizeChanged&) const = default;
        STOREKIT_FIELDS(size)
    };
    struct CursorTintChosen {
        CursorTint tint = CursorTint::ink;
        bool operator==(const CursorTintChosen&) const = default;
        STOREKIT_FIELDS(tint)
    };
    struct CursorSmoothingChanged {
        double smoothing = 0;
        bool operator==(const CursorSmoothingChanged&) const = default;
        STOREKIT_FIELDS(smoothing)
    };
    struct CursorClickChosen {
        ClickEffect click = ClickEffect::none;
        bool operator==(const CursorClickChosen&) const = default;
        STOREKIT_FIELDS(click)
    };
    struct CursorSwitchTapped {
        CursorSwitch which = CursorSwitch::visible;
        bool operator==(const CursorSwitchTapped&) const = default;
        STOREKIT_FIELDS(which)
    };
    struct BackdropPresetChosen {
        BackdropPreset preset = BackdropPreset::clean;
        bool operator==(const BackdropPresetChosen&) const = default;
        STOREKIT_FIELDS(preset)
    };
    struct GroundChosen {
        BackdropGround ground = BackdropGround::dots;
        bool operator==(const GroundChosen&) const = default;
        STOREKIT_FIELDS(ground)
    };
    struct MarginChanged {
        double margin = 0;
        bool operator==(const MarginChanged&) const = default;
        STOREKIT_FIELDS(margin)
    };
    struct RoundingChanged {
        double rounding = 0;
        bool operator==(const RoundingChanged&) const = default;
        STOREKIT_FIELDS(rounding)
    };
    struct ShadowChanged {
        double shadow = 0;
        bool operator==(const ShadowChanged&) const = default;
        STOREKIT_FIELDS(shadow)
    };
    struct BackdropShapeChosen {
        BackdropShape shape = BackdropShape::source;
        bool operator==(const BackdropShapeChosen&) const = default;
        STOREKIT_FIELDS(shape)
    };
    struct CameraShapeChosen {
        CameraShape shape = CameraShape::circle;
        bool operator==(const CameraShapeChosen&) const = default;
        STOREKIT_FIELDS(shape)
    };
    struct CameraSizeChanged {
        double size = 0;
        bool operator==(const CameraSizeChanged&) const = default;
        STOREKIT_FIELDS(size)
    };
    // A corner of the corner pad: 0 or 1 on each axis, passed on as they are.
    struct CornerTapped {
        double x = 0;
        double y = 0;
        bool operator==(const CornerTapped&) const = default;
        STOREKIT_FIELDS(x, y)
    };
    // From the stage: where the camera picture's centre is dragged, in the shown picture's points.
    struct FaceDragged {
        FoundationKit::Point to;
        FoundationKit::Size in;
        bool operator==(const FaceDragged&) const = default;
        STOREKIT_FIELDS(to, in)
    };
    struct CursorPictureTapped {
        bool operator==(const CursorPictureTapped&) const = default;
    };
    struct ResetCursorTapped {
        bool operator==(const ResetCursorTapped&) const = default;
    };
    struct BackdropSwitchTapped {
        bool operator==(const BackdropSwitchTapped&) const = default;
    };
    struct BackdropPictureTapped {
        bool operator==(const BackdropPictureTapped&) const = default;
    };
    struct ResetBackdropTapped {
        bool operator==(const ResetBackdropTapped&) const = default;
    };
    struct CameraSwitchTapped {
        bool operator==(const CameraSwitchTapped&) const = default;
    };
    struct MirrorTapped {
        bool operator==(const MirrorTapped&) const = default;
    };
    struct ResetCameraTapped {
        bool operator==(const ResetCameraTapped&) const = default;
    };
    struct RemoveCameraTapped {
        bool operator==(const RemoveCameraTapped&) const = default;
    };
    struct FaceLetGo {
        bool operator==(const FaceLetGo&) const = default;
    };
    using View = std::variant<CursorPresetChosen, CursorMotionPresetChosen, CursorShapeChosen, CursorAnchorChosen,
                              CursorSizeChanged, CursorTintChosen, CursorSmoothingChanged, CursorClickChosen,
                              CursorSwitchTapped, BackdropPresetChosen, GroundChosen, MarginChanged, RoundingChanged,
                              ShadowChanged, BackdropShapeChosen, CameraShapeChosen, CameraSizeChanged, CornerTapped,
                              FaceDragged, CursorPictureTapped, ResetCursorTapped, BackdropSwitchTapped,
                              BackdropPictureTapped, ResetBackdropTapped, CameraSwitchTapped, MirrorTapped,
                              ResetCameraTapped, RemoveCameraTapped, FaceLetGo>;

    // From the root, only when the part differs from the one held.
    struct Updated {
        LooksPart part;
        bool operator==(const Updated&) const = default;
        STOREKIT_FIELDS(part)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Updated, Answered, SceneFinished>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // The fixed translation of the actions that need no road of their own; none for the six that have one
    // (choosing a picture shape or ground, the two picture buttons, the drag and its let-go). The switches send
    // the opposite of what the part shows, as a value: two quick taps before the new part both send it.
    static std::optional<RecordingChange> simpleChange(const View& action, const LooksPart& part);

private:
    // One picture effort per look kind: a new one cancels the running one of its kind only.
    struct CancelID {
        LookPictureKind kind = LookPictureKind::cursor;
        static CancelID picture(LookPictureKind kind) { return {kind}; }
        bool operator==(const CancelID&) const = default;
    };
    using Effect = StoreKit::Effect<Action>;

    Effect reduce(State& state, const View& action) const;
    Effect reduce(State& state, const Internal& action) const;

    Effect on(State& state, const CursorShapeChosen& action) const;
    Effect on(State& state, const GroundChosen& action) const;
    Effect on(State& state, const CursorPictureTapped& action) const;
    Effect on(State& state, const BackdropPictureTapped& action) const;
    Effect on(State& state, const FaceDragged& action) const;
    Effect on(State& state, const FaceLetGo& action) const;
    Effect on(State& state, const Updated& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    // Applies the change, when there is one, and sends back the answer.
    static Effect asking(std::optional<RecordingChange> change, const State& state, EditStep step);
    // Opens the panel, keeps the chosen picture and points the look at the copy; cancellable per kind.
    static Effect choosingPicture(PickedFileKind file, LookPictureKind kind, const State& state);
};

} // namespace EditorFeature
