#pragma once

#include <LibraryFeature/Domain/ProjectCatalog.h>
#include <LibraryFeature/Domain/Shelf.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

#include <FoundationKit/Uuid.h>

#include <memory>
#include <optional>
#include <vector>

namespace LibraryFeature {

// The repository as the use cases see it. Every call runs in the repository's own serial context.
class LibraryRepositoring {
public:
    virtual ~LibraryRepositoring() = default;

    // A new reader's stream of shelves (newest only), never narrowed. Its first shelf comes once the
    // recordings are known. Every reader shares the one shelf sent, which nobody changes: with thousands of
    // recordings a copy per reader would cost more than the assembly.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>> shelves() = 0;
    // Applies the change to the stored catalog and stores it; none when it was stored.
    virtual AsyncKit::Task<std::optional<ProjectFailure>> updateProjects(ProjectChange change) = 0;
    // The recordings whose rows are on screen or about to be, nearest first: their pictures are made in that
    // order, and asked pictures not yet started for rows that went out of sight are given up. Pictures made
    // stay for as long as their recordings are listed.
    virtual AsyncKit::Task<void> picturesInSight(std::vector<FoundationKit::Uuid> recordings) = 0;
};

} // namespace LibraryFeature
