#pragma once

#include <IntegrationKit/NoticeRelay.h>
#include <LibraryFeatureIntegration/LibraryFeatureIntegration.h>
#include <RodeDid/Take.h>

#include <memory>

namespace TakeKeeperKit {
class TakeKeeper;
}

namespace VantrelApp {

// Makes the library's environment: the recordings as the list shows them, renaming, the Trash and back, all
// over the one keeper. Reads no variables.
class LibraryEnvironment {
public:
    LibraryEnvironment() = delete;

    static LibraryFeatureIntegration::Environment make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                       const std::shared_ptr<IntegrationKit::NoticeRelay>& notices);

    // One take as a row of the list.
    static LibraryFeatureInterface::LibraryRecording recording(const RodeDid::Take& take);
    // Every take the keeper moves to the Trash from this call on, each read as it comes.
    static AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed>
    trashed(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper);
};

} // namespace VantrelApp
