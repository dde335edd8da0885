/*
 * Applies one change to the projects and their assignments, and words each refusal. The type held
 * in the change picks the branch at compile time, and creating and renaming put a name through the
 * same trimming and checks. An empty result means the change was not refused, which includes a
 * change that found nothing to do.
 */
#include "ProjectCatalog.h"

#include "FoldedText.h"

#include <algorithm>
#include <type_traits>

namespace LibraryFeature {

using FoundationKit::Uuid;

std::string_view message(ProjectFailure failure)
{
    switch (failure) {
    case ProjectFailure::emptyName: return "Enter a project name.";
    case ProjectFailure::duplicateName: return "A project with that name already exists.";
    case ProjectFailure::missingProject: return "This project is no longer available.";
    case ProjectFailure::unavailable: return "The change could not be saved.";
    }
    return {};
}

namespace {

bool hasProject(const ProjectCatalog& catalog, const Uuid& id)
{
    return std::any_of(catalog.projects.begin(), catalog.projects.end(),
                       [&](const RecordingProject& project) { return project.id == id; });
}

// Names that differ only in case or accents are one name; a project makes no claim against itself.
bool isNameTaken(const ProjectCatalog& catalog, const std::string& trimmedName, const Uuid& changing)
{
    // Folded once here, then tested against each stored name: "Café" is taken when "CAFE" is in
    // the list.
    const FoldedText name(trimmedName);
    return std::any_of(catalog.projects.begin(), catalog.projects.end(), [&](const RecordingProject& project) {
        // Skipping the project being changed lets "demo" be renamed to "Demo".
        return project.id != changing && name.isEqualTo(project.name);
    });
}

} // namespace

std::optional<ProjectFailure> ProjectCatalog::apply(const ProjectChange& change)
{
    return std::visit(
        [this](const auto& step) -> std::optional<ProjectFailure> {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, ProjectChange::Create>) {
                // A create sent twice makes one project.
                if (hasProject(*this, step.id)) return std::nullopt;
                // A repeated create has returned by now, with its name and recording ignored. The
                // name check would not stop it, since isNameTaken skips this identity.
                std::string name = trimmedText(step.name);
                // Tested after trimming, so a name of spaces alone is refused too.
                if (name.empty()) return ProjectFailure::emptyName;
                if (isNameTaken(*this, name, step.id)) return ProjectFailure::duplicateName;
                projects.push_back(RecordingProject{step.id, std::move(name)});
                // Overwrites an earlier assignment, so the recording leaves the project it was in.
                if (step.recording) assignments[*step.recording] = step.id;
                return std::nullopt;
            } else if constexpr (std::is_same_v<Step, ProjectChange::Rename>) {
                const auto project = std::find_if(projects.begin(), projects.end(),
                                                  [&](const RecordingProject& p) { return p.id == step.id; });
                if (project == projects.end()) return ProjectFailure::missingProject;
                std::string name = trimmedText(step.name);
                if (name.empty()) return ProjectFailure::emptyName;
                if (isNameTaken(*this, name, step.id)) return ProjectFailure::duplicateName;
                // The iterator is still good here because the checks in between only read the
                // list.
                project->name = std::move(name);
                return std::nullopt;
            } else if constexpr (std::is_same_v<Step, ProjectChange::Remove>) {
                // An unknown identity erases nothing and still succeeds, so removing twice does no
                // harm.
                std::erase_if(projects, [&](const RecordingProject& p) { return p.id == step.id; });
                // Must go along with the project, or these assignments would name one no longer in
                // the list.
                std::erase_if(assignments, [&](const auto& assignment) { return assignment.second == step.id; });
                return std::nullopt;
            } else {
                // Takes whatever the tests above did not, which is Assign; a new kind of change
                // needs its own branch before this one.
                if (!step.project) {
                    assignments.erase(step.recording);
                    return std::nullopt;
                }
                // Only the project is looked up; the recording is accepted as given.
                if (!hasProject(*this, *step.project)) return ProjectFailure::missingProject;
                assignments[step.recording] = *step.project;
                return std::nullopt;
            }
        },
        change.value);
}

} // namespace LibraryFeature
