#pragma once

#include <FoundationKit/Uuid.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

namespace LibraryFeature {

// Which recordings the list shows. Its title and symbol are those of its row in the projects model.
struct LibraryScope {
    // The entries whose main recording is assigned to the project.
    struct Project {
        FoundationKit::Uuid id;
        bool operator==(const Project&) const = default;
    };
    struct All {
        bool operator==(const All&) const = default;
    };
    // The entries whose main recording belongs to no project.
    struct Unassigned {
        bool operator==(const Unassigned&) const = default;
    };

    std::variant<Project, All, Unassigned> value = All{};

    static LibraryScope project(FoundationKit::Uuid id) { return {Project{id}}; }
    static LibraryScope all() { return {All{}}; }
    static LibraryScope unassigned() { return {Unassigned{}}; }

    bool isAll() const { return std::holds_alternative<All>(value); }
    bool isUnassigned() const { return std::holds_alternative<Unassigned>(value); }
    // The project of a project scope.
    std::optional<FoundationKit::Uuid> projectID() const
    {
        if (const auto* project = std::get_if<Project>(&value)) return project->id;
        return std::nullopt;
    }

    bool operator==(const LibraryScope&) const = default;
};

} // namespace LibraryFeature

template <>
struct std::hash<LibraryFeature::LibraryScope> {
    std::size_t operator()(const LibraryFeature::LibraryScope& scope) const noexcept
    {
        const auto project = scope.projectID();
        return project ? std::hash<FoundationKit::Uuid>{}(*project) : scope.value.index();
    }
};
