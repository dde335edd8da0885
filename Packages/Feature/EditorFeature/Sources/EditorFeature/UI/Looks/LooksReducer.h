#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"
#include "EditorFeature/UI/Looks/LooksPart.h"

#include <FoundationKit/Geometry.h>
#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// The pointer, backdrop and camera sections of the inspector. Every edit goes out as one recording change and
// comes back as a new part through the root; the part is never edited here. A change refused because the
// recording is gone sounds the refusal. For now the three resets are the edits it makes; the sections'
// controls, the pictures and the camera drag on the stage come with the looks inspector's own screens.
class LooksReducer {
public:
    struct State {
        // The recording every change goes to.
        FoundationKit::Uuid id;
        LooksPart part = LooksPart::initial();
        // The camera-picture drag under way.
        std::optional<FoundationKit::Uuid> gesture;
        std::optional<RecordingChange> lastSent;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, gesture, lastSent)
    };

    struct ResetCursorTapped {
        bool operator==(const ResetCursorTapped&) const = default;
    };
    struct ResetBackdropTapped {
        bool operator==(const ResetBackdropTapped&) const = default;
    };
    struct ResetCameraTapped {
        bool operator==(const ResetCameraTapped&) const = default;
    };
    // From the stage: where the camera picture's centre is dragged, in the shown picture's points.
    struct FaceDragged {
        FoundationKit::Point to;
        FoundationKit::Size in;
        bool operator==(const FaceDragged&) const = default;
        STOREKIT_FIELDS(to, in)
    };
    struct FaceLetGo {
        bool operator==(const FaceLetGo&) const = default;
    };
    using View = std::variant<ResetCursorTapped, ResetBackdropTapped, ResetCameraTapped, FaceDragged, FaceLetGo>;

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

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const ResetCursorTapped& action) const;
    Effect on(State& state, const ResetBackdropTapped& action) const;
    Effect on(State& state, const ResetCameraTapped& action) const;
    Effect on(State& state, const FaceDragged& action) const;
    Effect on(State& state, const FaceLetGo& action) const;
    Effect on(State& state, const Updated& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    // Applies the change to the recording and sends back the answer.
    static Effect asking(RecordingChange change, const State& state, EditStep step);
};

} // namespace EditorFeature
