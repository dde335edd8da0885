#pragma once

#include <LibraryFeature/Domain/CloudCopiesSnapshot.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>

namespace LibraryFeature {

// The iCloud copies status. Any thread.
class CloudCopiesLocalDataSourcing {
public:
    virtual ~CloudCopiesLocalDataSourcing() = default;

    // The whole current status on every change.
    virtual AsyncKit::Task<AsyncKit::AsyncStream<CloudCopiesSnapshot>> cloudCopies() const = 0;
};

} // namespace LibraryFeature
