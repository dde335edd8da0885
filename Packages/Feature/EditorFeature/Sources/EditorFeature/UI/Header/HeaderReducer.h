#pragma once

#include "EditorFeature/Domain/Model/Looks.h"
#include "EditorFeature/UI/Header/HeaderExportPercentMapper.h"
#include "EditorFeature/UI/Header/HeaderPart.h"
#include "EditorFeature/UI/Header/HeaderViewModel.h"
#include "EditorFeature/UI/Header/HeaderViewModelMapper.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <optional>
#include <string>
#include <variant>

namespace EditorFeature {

// The bar above the stage: the recording's name and facts, renaming as the user types, its folder and the
// Trash, undo and redo (passed up to the root, which asks the history), the look presets and the export button
// with the percentage of this recording's export. Renaming is live: every keystroke renames, a newer rename
// cancelling the one in flight; ending it (Return, Escape, the check mark, the focus leaving) renames once more
// with what was typed, Escape too. The view model is remade after every change of the fields it is made of.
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
        // The export standing is followed; a finished header never follows it again.
        bool isObserving = false;
        bool isFinished = false;
        // A move to the Trash is under way: a second tap does nothing.
        bool isTrashing = false;

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(id, part, isRenaming, typedName, exportPercent, showsPresets, view, isObserving, isFinished,
                        isTrashing)
    };

    struct NameTyped {
        std::string text;
        bool operator==(const NameTyped&) const = default;
        STOREKIT_FIELDS(text)
    };
    struct PresetChosen {
        LookPreset preset = LookPreset::cleanDemo;
        bool operator==(const PresetChosen&) const = default;
        STOREKIT_FIELDS(preset)
    };
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct RenameTapped {
        bool operator==(const RenameTapped&) const = default;
    };
    struct NameDoubleClicked {
        bool operator==(const NameDoubleClicked&) const = default;
    };
    // Return in the name field.
    struct RenameSubmitted {
        bool operator==(const RenameSubmitted&) const = default;
    };
    // Escape in the name field.
    struct RenameExited {
        bool operator==(const RenameExited&) const = default;
    };
    // The name field lost the focus.
    struct FieldLeft {
        bool operator==(const FieldLeft&) const = default;
    };
    struct RevealTapped {
        bool operator==(const RevealTapped&) const = default;
    };
    struct TrashTapped {
        bool operator==(const TrashTapped&) const = default;
    };
    struct UndoTapped {
        bool operator==(const UndoTapped&) const = default;
    };
    struct RedoTapped {
        bool operator==(const RedoTapped&) const = default;
    };
    struct PresetsTapped {
        bool operator==(const PresetsTapped&) const = default;
    };
    // The popover closed by the user's hand.
    struct PresetsDismissed {
        bool operator==(const PresetsDismissed&) const = default;
    };
    struct ExportTapped {
        bool operator==(const ExportTapped&) const = default;
    };
    using View = std::variant<NameTyped, PresetChosen, OnAppear, RenameTapped, NameDoubleClicked, RenameSubmitted,
                              RenameExited, FieldLeft, RevealTapped, TrashTapped, UndoTapped, RedoTapped,
                              PresetsTapped, PresetsDismissed, ExportTapped>;

    // From the root, only when the part differs from the one held.
    struct Updated {
        HeaderPart part;
        bool operator==(const Updated&) const = default;
        STOREKIT_FIELDS(part)
    };
    struct ExportStood {
        std::optional<int> percent;
        bool operator==(const ExportStood&) const = default;
        STOREKIT_FIELDS(percent)
    };
    struct TrashEnded {
        bool operator==(const TrashEnded&) const = default;
    };
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Updated, ExportStood, TrashEnded, SceneFinished>;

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
    enum class CancelID { standing, rename };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const NameTyped& action) const;
    Effect on(State& state, const PresetChosen& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const RenameTapped& action) const;
    Effect on(State& state, const NameDoubleClicked& action) const;
    Effect on(State& state, const RenameSubmitted& action) const;
    Effect on(State& state, const RenameExited& action) const;
    Effect on(State& state, const FieldLeft& action) const;
    Effect on(State& state, const RevealTapped& action) const;
    Effect on(State& state, const TrashTapped& action) const;
    Effect on(State& state, const UndoTapped& action) const;
    Effect on(State& state, const RedoTapped& action) const;
    Effect on(State& state, const PresetsTapped& action) const;
    Effect on(State& state, const PresetsDismissed& action) const;
    Effect on(State& state, const ExportTapped& action) const;
    Effect on(State& state, const Updated& action) const;
    Effect on(State& state, const ExportStood& action) const;
    Effect on(State& state, const TrashEnded& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    // Return, Escape and the focus leaving alike: only while renaming.
    Effect endingRename(State& state) const;
    void refresh(State& state) const;
    static Effect renaming(FoundationKit::Uuid id, std::string name);
    Effect observingExport(FoundationKit::Uuid id) const;

    HeaderViewModelMapper mapper_;
    HeaderExportPercentMapper percentMapper_;
};

} // namespace EditorFeature
