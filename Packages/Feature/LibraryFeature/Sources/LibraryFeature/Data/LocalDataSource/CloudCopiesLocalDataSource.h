/*
 * Holds a closure that supplies the copies status stream, and offers that stream as snapshots
 * through the data source interface.
 */
#pragma once

#include <LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSourcing.h>

#include <LibraryFeatureInterface/LibraryCloudCopies.h>

#include <functional>

namespace LibraryFeature {

// The settings feature's copies status, each one turned into a snapshot.
class CloudCopiesLocalDataSource final : public CloudCopiesLocalDataSourcing {
public:
    using CloudCopiesClosure =
        std::function<AsyncKit::Task<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryCloudCopies>>()>;

    explicit CloudCopiesLocalDataSource(CloudCopiesClosure cloudCopies) : cloudCopies_(std::move(cloudCopies)) {}

    AsyncKit::Task<AsyncKit::AsyncStream<CloudCopiesSnapshot>> cloudCopies() const override;

private:
    // Called without a check whenever the stream is asked for; an empty std::function would throw
    // std::bad_function_call.
    CloudCopiesClosure cloudCopies_;
};

} // namespace LibraryFeature
