#pragma once

#include <LibraryFeature/UI/Projects/LibraryScope.h>

#include <FoundationKit/Uuid.h>

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace LibraryFeature {

// One row of the projects popover and one item of the move menu; identified by its scope.
struct ProjectRowViewModel {
    LibraryScope scope;
    QString title;  // a project's name exactly as stored
    QString count;  // decimal digits, a "+" after them while the library is still being read
    QString symbol; // symbol name
    std::optional<FoundationKit::Uuid> projectID; // on project rows only

    bool operator==(const ProjectRowViewModel&) const = default;
};

// Everything the projects views show.
struct ProjectsViewModel {
    ProjectRowViewModel all;
    ProjectRowViewModel unassigned;
    std::vector<ProjectRowViewModel> projects; // by name, without the two rows above
    std::optional<QString> unavailableMessage;

    bool operator==(const ProjectsViewModel&) const = default;
};

// What the project editor panel shows while a project is made, renamed or removed. The name being typed is
// the projects screen's state, not part of this.
struct ProjectEditorViewModel {
    struct Operation {
        // The recording whose menu started it, if any.
        struct Create {
            std::optional<FoundationKit::Uuid> recording;
            bool operator==(const Create&) const = default;
        };
        struct Rename {
            FoundationKit::Uuid id;
            bool operator==(const Rename&) const = default;
        };
        struct Remove {
            FoundationKit::Uuid id;
            bool operator==(const Remove&) const = default;
        };

        std::variant<Create, Rename, Remove> value = Create{};

        static Operation create(std::optional<FoundationKit::Uuid> recording = std::nullopt)
        {
            return {Create{recording}};
        }
        static Operation rename(FoundationKit::Uuid id) { return {Rename{id}}; }
        static Operation remove(FoundationKit::Uuid id) { return {Remove{id}}; }

        bool operator==(const Operation&) const = default;
    };

    Operation operation;
    QString title;
    QString submitLabel;
    std::optional<QString> explanation; // for a removal only
    bool showsNameField = true;

    bool operator==(const ProjectEditorViewModel&) const = default;
};

} // namespace LibraryFeature
