#pragma once

#include "EditorFeature/UI/Header/HeaderPart.h"
#include "EditorFeature/UI/Header/HeaderViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The bar above the stage: the recording's name and facts, renaming, undo and redo, and the export button.
// For now it holds what the editor root gives and reads, and passes its undo and redo buttons up to the root,
// which asks the history; the export standing, renaming, the Trash and the presets come with the header's
// own screen.
class HeaderReducer {
public:
    struct State {
        FoundationKit::Uuid id;
        HeaderPart part;
        // The name field is open; the timeline's keys stay off meanwhile.
        bool isRenaming = false;
        std::string typedName;
        std::optional<int> exportPercent;
        bool showsPresets = false;
        HeaderViewModel view = HeaderViewModel::empty();
        bool isObserving = false;
        bool isFinished = false;
        bool isTrashing = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, isRenaming, typedName, exportPercent, showsPresets, view, isObserving, isFinished,
                        isTrashing)
    };

    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct UndoTapped {
        bool operator==(const UndoTapped&) const = default;
    };
    struct RedoTapped {
        bool operator==(const RedoTapped&) const = default;
    };
    using View = std::variant<OnAppear, UndoTapped, RedoTapped>;

    // From the root, only when the part differs from the one held.
    struct Updated {
        HeaderPart part;
        bool operator==(const Updated&) const = default;
        STOREKIT_FIELDS(part)
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Updated, SceneFinished>;

    // For the root, which asks the history; the buttons are passed on whether or not there is a step to take.
    struct Tells {
        struct UndoTapped {
            bool operator==(const UndoTapped&) const = default;
        };
        struct RedoTapped {
            bool operator==(const RedoTapped&) const = default;
        };
    };
    using Delegate = std::variant<Tells::UndoTapped, Tells::RedoTapped>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const UndoTapped& action) const;
    Effect on(State& state, const RedoTapped& action) const;
    Effect on(State& state, const Updated& action) const;
    Effect on(State& state, const SceneFinished& action) const;
};

} // namespace EditorFeature
