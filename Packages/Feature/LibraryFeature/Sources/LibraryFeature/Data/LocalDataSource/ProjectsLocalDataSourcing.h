#pragma once

#include <LibraryFeature/Domain/ProjectCatalog.h>

namespace LibraryFeature {

// The stored project catalog. Blocks on the disk; any thread.
class ProjectsLocalDataSourcing {
public:
    virtual ~ProjectsLocalDataSourcing() = default;

    // The stored catalog, empty when none was ever stored. Throws ProjectCatalogMapper::Error (unavailable)
    // when it repeats a project identity, and anything else when the store cannot be read.
    virtual ProjectCatalog read() const = 0;
    // Replaces what is stored; throws when it cannot.
    virtual void write(const ProjectCatalog& catalog) const = 0;
};

} // namespace LibraryFeature
