#pragma once

#include <LibraryFeature/Domain/IncomingFile.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <filesystem>
#include <vector>

namespace LibraryFeature {

// Files being brought in, and the requests that bring them. Any thread.
class IncomingFilesLocalDataSourcing {
public:
    virtual ~IncomingFilesLocalDataSourcing() = default;

    // Passed on as given files, an empty list too.
    virtual AsyncKit::Task<void> bringIn(std::vector<std::filesystem::path> files) const = 0;
    // The user is asked to choose files.
    virtual AsyncKit::Task<void> choose() const = 0;
    // The whole current list on every change.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<std::vector<IncomingFile>>> incoming() const = 0;
    virtual AsyncKit::Task<void> giveUp(FoundationKit::Uuid id) const = 0;
};

} // namespace LibraryFeature
