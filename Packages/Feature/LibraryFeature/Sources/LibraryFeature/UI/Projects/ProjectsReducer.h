#pragma once

#include <LibraryFeature/Domain/ProjectCatalog.h>
#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModelMapper.h>

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <QString>

#include <optional>
#include <variant>

namespace LibraryFeature {

// The projects popover, its project editor and the rows' move menu: which scope the list shows, and every
// change of the catalog, saved through the update-projects use case one at a time. It never reads the
// catalog: saved changes come back with the library's next shelf. The panel hears of a new scope, of the
// start of editing and of the start of a move.
class ProjectsReducer {
public:
    struct State {
        LibraryScope selection;
        std::optional<ProjectEditorViewModel> editor;
        QString name;                 // the editor's name field, sent as typed
        std::optional<QString> error; // the message of the last refused change
        bool isSaving = false;        // every view action is dropped meanwhile

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(selection, editor, name, error, isSaving)
    };

    struct ScopeTapped {
        LibraryScope scope;
        bool operator==(const ScopeTapped&) const = default;
        STOREKIT_FIELDS(scope)
    };
    // From the popover (no recording) or from a row's move menu (its recording goes into the new project).
    struct NewTapped {
        std::optional<FoundationKit::Uuid> recording;
        bool operator==(const NewTapped&) const = default;
        STOREKIT_FIELDS(recording)
    };
    struct RenameTapped {
        FoundationKit::Uuid project;
        QString name; // the project's current name
        bool operator==(const RenameTapped&) const = default;
        STOREKIT_FIELDS(project, name)
    };
    struct RemoveTapped {
        FoundationKit::Uuid project;
        bool operator==(const RemoveTapped&) const = default;
        STOREKIT_FIELDS(project)
    };
    // No project: back to Unassigned.
    struct MoveTapped {
        FoundationKit::Uuid recording;
        std::optional<FoundationKit::Uuid> project;
        bool operator==(const MoveTapped&) const = default;
        STOREKIT_FIELDS(recording, project)
    };
    struct NameChanged {
        QString text;
        bool operator==(const NameChanged&) const = default;
        STOREKIT_FIELDS(text)
    };
    struct SubmitTapped {
        bool operator==(const SubmitTapped&) const = default;
    };
    struct CancelTapped {
        bool operator==(const CancelTapped&) const = default;
    };
    using View = std::variant<ScopeTapped, NewTapped, RenameTapped, RemoveTapped, MoveTapped, NameChanged,
                              SubmitTapped, CancelTapped>;

    // The scope to choose now that the change is stored, if any.
    struct Saved {
        std::optional<LibraryScope> select;
        bool operator==(const Saved&) const = default;
        STOREKIT_FIELDS(select)
    };
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
        STOREKIT_FIELDS(message)
    };
    // From the panel when its scene finishes.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<Saved, Failed, SceneFinished>;

    // Sent after `selection` was set.
    struct ScopeDidChange {
        LibraryScope scope;
        bool operator==(const ScopeDidChange&) const = default;
        STOREKIT_FIELDS(scope)
    };
    struct EditingDidStart {
        bool operator==(const EditingDidStart&) const = default;
    };
    struct MoveDidStart {
        bool operator==(const MoveDidStart&) const = default;
    };
    using Delegate = std::variant<ScopeDidChange, EditingDidStart, MoveDidStart>;

    using Action = std::variant<View, Internal, Delegate>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

private:
    enum class CancelID { save };
    using Effect = StoreKit::Effect<Action>;

    Effect on(State& state, const ScopeTapped& action) const;
    Effect on(State& state, const NewTapped& action) const;
    Effect on(State& state, const RenameTapped& action) const;
    Effect on(State& state, const RemoveTapped& action) const;
    Effect on(State& state, const MoveTapped& action) const;
    Effect on(State& state, const NameChanged& action) const;
    Effect on(State& state, const SubmitTapped& action) const;
    Effect on(State& state, const CancelTapped& action) const;
    Effect on(State& state, const Saved& action) const;
    Effect on(State& state, const Failed& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    Effect opening(State& state, const ProjectEditorViewModel::Operation& operation, QString name) const;
    Effect submit(State& state) const;
    Effect save(State& state, ProjectChange change, std::optional<LibraryScope> select) const;

    ProjectsViewModelMapper mapper_;
};

} // namespace LibraryFeature
