#pragma once

#include "EditorFeature/Domain/Model/EditOutcome.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <variant>

namespace EditorFeature {

// Cut and delete on whatever is picked on the timeline: one change each, made on its own (no gesture), for the
// open recording.
// - Cut splits the pick at the playhead, read when the change is made; with nothing picked, the recording.
// - A delete done seeks where the answer says, then asks the timeline to drop the pick (not after removing a
//   zoom that came from clicks, which stays picked as the stretch it now is).
// - A refusal beeps unless the user was told already; the pick stays. Each command runs to its end.
class KeysReducer {
public:
    struct State {
        FoundationKit::Uuid id;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id)
    };

    struct Cut {
        std::optional<EditorSelection> selection;
        bool operator==(const Cut&) const = default;
        STOREKIT_FIELDS(selection)
    };
    struct Delete {
        EditorSelection selection;
        bool operator==(const Delete&) const = default;
        STOREKIT_FIELDS(selection)
    };
    struct CutAnswered {
        ChangeOutcome outcome;
        bool operator==(const CutAnswered&) const = default;
        STOREKIT_FIELDS(outcome)
    };
    struct DeleteAnswered {
        ChangeOutcome outcome;
        // Drop the pick once done.
        bool clears = true;
        bool operator==(const DeleteAnswered&) const = default;
        STOREKIT_FIELDS(outcome, clears)
    };
    using Internal = std::variant<Cut, Delete, CutAnswered, DeleteAnswered>;

    struct PickingCleared {
        bool operator==(const PickingCleared&) const = default;
    };
    using Delegate = std::variant<PickingCleared>;

    using Action = std::variant<Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const Cut& action) const;
    Effect on(State& state, const Delete& action) const;
    Effect on(State& state, const CutAnswered& action) const;
    Effect on(State& state, const DeleteAnswered& action) const;

    static Effect refusal(const ChangeOutcome& outcome);
};

} // namespace EditorFeature
