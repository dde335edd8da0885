/*
 * Converts the catalog in both directions, checking it only on the way in from the file.
 */
#include "LibraryFeature/Data/Mapper/ProjectCatalogMapper.h"

#include <unordered_set>

namespace LibraryFeature {

using RodeDid::TakeProjectsFile;

ProjectCatalog ProjectCatalogMapper::map(const TakeProjectsFile::Contents& contents)
{
    std::unordered_set<FoundationKit::Uuid> ids;
    ProjectCatalog catalog;
    catalog.projects.reserve(contents.projects.size());
    for (const auto& project : contents.projects) {
        if (!ids.insert(project.id).second) throw Error(ProjectFailure::unavailable);
        catalog.projects.push_back(RecordingProject{project.id, project.name});
    }
    for (const auto& [recording, project] : contents.assignments) {
        // All identities are gathered by now. With projects A and B, an assignment to A is kept
        // and one to C is dropped; a later write of this catalog then stores it without the
        // dropped one.
        if (ids.contains(project)) catalog.assignments.emplace(recording, project);
    }
    return catalog;
}

TakeProjectsFile::Contents ProjectCatalogMapper::map(const ProjectCatalog& catalog)
{
    TakeProjectsFile::Contents contents;
    contents.projects.reserve(catalog.projects.size());
    for (const auto& project : catalog.projects) contents.projects.push_back({project.id, project.name});
    // Written unfiltered, whether or not the project is in the list.
    contents.assignments.insert(catalog.assignments.begin(), catalog.assignments.end());
    return contents;
}

} // namespace LibraryFeature
