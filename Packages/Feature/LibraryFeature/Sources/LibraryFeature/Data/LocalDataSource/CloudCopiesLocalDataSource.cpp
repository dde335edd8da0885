/*
 * Fetches the copies status stream from a closure and hands it on with each status turned into a
 * snapshot by CloudCopiesMapper.
 */
#include "LibraryFeature/Data/LocalDataSource/CloudCopiesLocalDataSource.h"

#include "LibraryFeature/Data/Mapper/CloudCopiesMapper.h"

#include <MappingKit/StreamMapping.h>

namespace LibraryFeature {

AsyncKit::Task<AsyncKit::AsyncStream<CloudCopiesSnapshot>> CloudCopiesLocalDataSource::cloudCopies() const
{
    auto source = co_await cloudCopies_();
    // A status is whole in itself, so a reader that lags may skip straight to the newest.
    co_return MappingKit::mapped(std::move(source), AsyncKit::BufferingPolicy::newest(1),
                                 [](const LibraryFeatureInterface::LibraryCloudCopies& copies) {
                                     return CloudCopiesMapper::map(copies);
                                 });
}

} // namespace LibraryFeature
