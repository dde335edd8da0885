/*
 * Moves the catalog between the projects file and the library through ProjectCatalogMapper, whose
 * error on a repeated project identity passes out of read().
 */
#include "LibraryFeature/Data/LocalDataSource/ProjectsLocalDataSource.h"

#include "LibraryFeature/Data/Mapper/ProjectCatalogMapper.h"

namespace LibraryFeature {

ProjectCatalog ProjectsLocalDataSource::read() const
{
    return ProjectCatalogMapper::map(file_.read());
}

void ProjectsLocalDataSource::write(const ProjectCatalog& catalog) const
{
    file_.write(ProjectCatalogMapper::map(catalog));
}

} // namespace LibraryFeature
