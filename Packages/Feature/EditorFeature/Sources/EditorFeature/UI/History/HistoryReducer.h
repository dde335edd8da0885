#pragma once

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <variant>

namespace EditorFeature {

// Undo, redo and saving of the open recording. The steps themselves live in the edit engine: the history asks
// for one and plays the refusal sound when none was taken, or at once, without asking, while a recording is
// being put into another. The take file is written 0.6 s after the first change it has not written yet (a
// long burst of changes is saved as it goes) and once more when the scene finishes. Only the root sends its actions; it sends nothing back.
//
// The closing save outlives the store: the coordinator drops the store right after `SceneFinished`, which
// cancels every effect, and cancellation is only a request. That run, and the save use case under it, never
// ask whether they were cancelled and hold nothing of the store.
class HistoryReducer {
public:
    // On the effect clock, from the first unsaved change; later changes join the wait under way.
    static constexpr double saveDelay = 0.6;

    struct State {
        // The open recording, fixed for the state's life.
        FoundationKit::Uuid id;
        // As the root last reported; the history never sets it on its own.
        bool isPuttingIn = false;
        // A save is waiting for its delay to pass.
        bool saveWaits = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, isPuttingIn, saveWaits)
    };

    struct PuttingInChanged {
        bool isPuttingIn = false;
        bool operator==(const PuttingInChanged&) const = default;
        STOREKIT_FIELDS(isPuttingIn)
    };
    // From the history's own effects: whether the undo or redo took a step.
    struct Answered {
        bool tookStep = false;
        bool operator==(const Answered&) const = default;
        STOREKIT_FIELDS(tookStep)
    };
    // An update of the edited recording after the first.
    struct RecordingChanged {
        bool operator==(const RecordingChanged&) const = default;
    };
    struct UndoAsked {
        bool operator==(const UndoAsked&) const = default;
    };
    struct RedoAsked {
        bool operator==(const RedoAsked&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    // From the history's own wait: the delay since the first unsaved change has passed.
    struct SaveDue {
        bool operator==(const SaveDue&) const = default;
    };
    using Internal =
        std::variant<PuttingInChanged, Answered, RecordingChanged, UndoAsked, RedoAsked, SceneFinished, SaveDue>;

    using Action = std::variant<Internal>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { save };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const PuttingInChanged& action) const;
    Effect on(State& state, const Answered& action) const;
    Effect on(State& state, const RecordingChanged& action) const;
    Effect on(State& state, const UndoAsked& action) const;
    Effect on(State& state, const RedoAsked& action) const;
    Effect on(State& state, const SceneFinished& action) const;
    Effect on(State& state, const SaveDue& action) const;

    // Plays the refusal sound; sends nothing.
    static Effect refusing();
};

} // namespace EditorFeature
