#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/PanelValues.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/TrackViews/TrackFrame.h"
#include "EditorFeature/UI/Zooms/ZoomAimPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Moves the spot a placed zoom stays on while the aim picture or the stage's picture is dragged. It never edits
// the recording: every move is one aim change handed to the edit engine under the drag's gesture, so one drag
// is one undo step, and the new spot comes back with the next `Laid`. Both drags share the one gesture.
class ZoomAimDragReducer {
public:
    // The player's view when a stage picture drag began: its moves are measured from it.
    struct AimHold {
        FoundationKit::Uuid zoom;
        FoundationKit::Point centre;
        double scale = 1;

        bool operator==(const AimHold&) const = default;
        STOREKIT_FIELDS(zoom, centre, scale)
    };
    // The latest stage drag that came before the player's view; points.
    struct PendingAim {
        FoundationKit::Uuid zoom;
        FoundationKit::Size by;
        FoundationKit::Size across;

        bool operator==(const PendingAim&) const = default;
        STOREKIT_FIELDS(zoom, by, across)
    };

    struct State {
        FoundationKit::Uuid id;
        ZoomAimPart part = ZoomAimPart::empty();
        std::optional<TrackFrame> frame;
        // Points of the aim picture's area.
        FoundationKit::Size aimSize;
        std::optional<AimHold> held;
        std::optional<PendingAim> pendingDrag;
        std::optional<FoundationKit::Uuid> gesture;
        // The latest change sent while a gesture is open.
        std::optional<RecordingChange> lastSent;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, frame, aimSize, held, pendingDrag, gesture, lastSent)
    };

    // A press or move over the aim picture, in points from its top-left corner.
    struct AimDragged {
        FoundationKit::Point location;
        bool operator==(const AimDragged&) const = default;
        STOREKIT_FIELDS(location)
    };
    // The drag's whole translation and the framed picture's size, points.
    struct PictureDragged {
        FoundationKit::Uuid zoom;
        FoundationKit::Size translation;
        FoundationKit::Size across;
        bool operator==(const PictureDragged&) const = default;
        STOREKIT_FIELDS(zoom, translation, across)
    };
    struct AimLetGo {
        bool operator==(const AimLetGo&) const = default;
    };
    struct PictureLetGo {
        bool operator==(const PictureLetGo&) const = default;
    };
    using View = std::variant<AimDragged, PictureDragged, AimLetGo, PictureLetGo>;

    struct Laid {
        ZoomAimPart part;
        TrackFrame frame;
        bool operator==(const Laid&) const = default;
        STOREKIT_FIELDS(part, frame)
    };
    struct AimSized {
        FoundationKit::Size size;
        bool operator==(const AimSized&) const = default;
        STOREKIT_FIELDS(size)
    };
    struct Answered {
        ChangeOutcome outcome;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct AimHeld {
        FoundationKit::Uuid zoom;
        PlayerView view;
        bool operator==(const AimHeld&) const = default;
        STOREKIT_FIELDS(zoom, view)
    };
    using Internal = std::variant<Laid, AimSized, Answered, AimHeld>;

    using Action = std::variant<View, Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const AimDragged& action) const;
    Effect on(State& state, const PictureDragged& action) const;
    Effect on(State& state, const AimLetGo& action) const;
    Effect on(State& state, const PictureLetGo& action) const;
    Effect on(State& state, const Laid& action) const;
    Effect on(State& state, const AimSized& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const AimHeld& action) const;

    static Effect changing(RecordingChange change, State& state);
    static Effect lettingGo(State& state);
};

} // namespace EditorFeature
