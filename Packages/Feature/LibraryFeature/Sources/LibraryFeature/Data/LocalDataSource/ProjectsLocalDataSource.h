#pragma once

#include <LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSourcing.h>

#include <RodeDid/TakeProjectsFile.h>

namespace LibraryFeature {

// The catalog kept in the library folder's projects file.
class ProjectsLocalDataSource final : public ProjectsLocalDataSourcing {
public:
    explicit ProjectsLocalDataSource(RodeDid::TakeProjectsFile file) : file_(std::move(file)) {}

    ProjectCatalog read() const override;
    void write(const ProjectCatalog& catalog) const override;

private:
    RodeDid::TakeProjectsFile file_;
};

} // namespace LibraryFeature
