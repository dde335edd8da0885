#pragma once

#include <LibraryFeature/Domain/ProjectCatalog.h>
#include <LibraryFeature/Domain/Shelf.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <memory>
#include <optional>

namespace LibraryFeature {

// The repository as the use cases see it. Both calls run in the repository's own serial context.
class LibraryRepositoring {
public:
    virtual ~LibraryRepositoring() = default;

    // A new reader's stream of shelves (newest only), never narrowed. Its first shelf comes once the
    // recordings are known. Every reader shares the one shelf sent, which nobody changes: with thousands of
    // recordings a copy per reader would cost more than the assembly.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>> shelves() = 0;
    // Applies the change to the stored catalog and stores it; none when it was stored.
    virtual AsyncKit::Task<std::optional<ProjectFailure>> updateProjects(ProjectChange change) = 0;
};

} // namespace LibraryFeature
