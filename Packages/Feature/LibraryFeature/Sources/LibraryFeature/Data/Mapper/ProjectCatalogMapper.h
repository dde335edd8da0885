#pragma once

#include <LibraryFeature/Domain/ProjectCatalog.h>

#include <RodeDid/TakeProjectsFile.h>

#include <stdexcept>

namespace LibraryFeature {

// Between the projects file's contents and the catalog.
class ProjectCatalogMapper {
public:
    ProjectCatalogMapper() = delete;

    // A stored catalog the library cannot use as it stands.
    class Error : public std::runtime_error {
    public:
        explicit Error(ProjectFailure failure) : std::runtime_error(std::string(message(failure))), failure(failure) {}
        ProjectFailure failure;
    };

    // Throws Error(unavailable) when two projects share an identity. Assignments to a project not in the
    // list are dropped; those of recordings not listed (in the Trash) are kept.
    static ProjectCatalog map(const RodeDid::TakeProjectsFile::Contents& contents);
    static RodeDid::TakeProjectsFile::Contents map(const ProjectCatalog& catalog);
};

} // namespace LibraryFeature
