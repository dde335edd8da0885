#pragma once

#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>

#include <FoundationKit/Uuid.h>

#include <QString>

#include <optional>
#include <variant>

namespace LibraryFeature {

// What the projects views send: one value per user event, shaped as the projects screen's view actions.
struct ProjectsViewAction {
    struct ScopeTapped {
        LibraryScope scope;
        bool operator==(const ScopeTapped&) const = default;
    };
    // From a recording's move menu, with that recording; from the popover, with none.
    struct NewTapped {
        std::optional<FoundationKit::Uuid> recording;
        bool operator==(const NewTapped&) const = default;
    };
    struct RenameTapped {
        FoundationKit::Uuid id;
        QString name;
        bool operator==(const RenameTapped&) const = default;
    };
    struct RemoveTapped {
        FoundationKit::Uuid id;
        bool operator==(const RemoveTapped&) const = default;
    };
    // No project moves the recording to Unassigned.
    struct MoveTapped {
        FoundationKit::Uuid recording;
        std::optional<FoundationKit::Uuid> project;
        bool operator==(const MoveTapped&) const = default;
    };
    struct NameChanged {
        QString text;
        bool operator==(const NameChanged&) const = default;
    };
    struct SubmitTapped {
        bool operator==(const SubmitTapped&) const = default;
    };
    struct CancelTapped {
        bool operator==(const CancelTapped&) const = default;
    };

    std::variant<ScopeTapped, NewTapped, RenameTapped, RemoveTapped, MoveTapped, NameChanged, SubmitTapped,
                 CancelTapped>
        value;

    bool operator==(const ProjectsViewAction&) const = default;
};

// The projects screen's state as its views read it.
struct ProjectsViewState {
    LibraryScope selection;
    std::optional<ProjectEditorViewModel> editor;
    QString name;
    std::optional<QString> error;
    bool isSaving = false;

    bool operator==(const ProjectsViewState&) const = default;
};

} // namespace LibraryFeature
