#pragma once

#include <FoundationKit/Uuid.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace LibraryFeature {

// A project recordings can be assigned to. Only its name changes after it is made.
struct RecordingProject {
    FoundationKit::Uuid id;
    std::string name;

    bool operator==(const RecordingProject&) const = default;
};

// One change to the catalog.
struct ProjectChange {
    // Makes a project with an identity chosen by the caller, and moves the recording into it when given.
    struct Create {
        FoundationKit::Uuid id;
        std::string name;
        std::optional<FoundationKit::Uuid> recording;
        bool operator==(const Create&) const = default;
    };
    struct Rename {
        FoundationKit::Uuid id;
        std::string name;
        bool operator==(const Rename&) const = default;
    };
    // Its recordings become unassigned.
    struct Remove {
        FoundationKit::Uuid id;
        bool operator==(const Remove&) const = default;
    };
    // No project moves the recording back to unassigned.
    struct Assign {
        FoundationKit::Uuid recording;
        std::optional<FoundationKit::Uuid> project;
        bool operator==(const Assign&) const = default;
    };

    std::variant<Create, Rename, Remove, Assign> value = Remove{};

    static ProjectChange create(FoundationKit::Uuid id, std::string name,
                                std::optional<FoundationKit::Uuid> recording = std::nullopt)
    {
        return {Create{id, std::move(name), recording}};
    }
    static ProjectChange rename(FoundationKit::Uuid id, std::string name) { return {Rename{id, std::move(name)}}; }
    static ProjectChange remove(FoundationKit::Uuid id) { return {Remove{id}}; }
    static ProjectChange assign(FoundationKit::Uuid recording, std::optional<FoundationKit::Uuid> project)
    {
        return {Assign{recording, project}};
    }

    bool operator==(const ProjectChange&) const = default;
};

// Why a change to the catalog was refused.
enum class ProjectFailure {
    emptyName,
    duplicateName,
    missingProject,
    unavailable, // the catalog could not be read or saved; never from apply
};

// The text the projects screen shows for a failure.
std::string_view message(ProjectFailure failure);

// The projects and who belongs where. Project identities are unique and every assignment names a project in
// the list; an assignment may name a recording that is not present (one in the Trash) and is kept.
struct ProjectCatalog {
    std::vector<RecordingProject> projects; // stored order, new ones at the end
    std::unordered_map<FoundationKit::Uuid, FoundationKit::Uuid> assignments; // recording -> project

    // Checks the change against the catalog's rules before touching anything, so a refused change leaves the
    // catalog exactly as it was.
    [[nodiscard]] std::optional<ProjectFailure> apply(const ProjectChange& change);

    bool operator==(const ProjectCatalog&) const = default;
};

} // namespace LibraryFeature
