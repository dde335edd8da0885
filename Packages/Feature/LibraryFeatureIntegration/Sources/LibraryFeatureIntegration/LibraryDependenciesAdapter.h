#pragma once

#include "LibraryFeatureIntegration/LibraryFeatureIntegration.h"

#include <ImportFeatureInterface/ImportUnderWay.h>
#include <LibraryFeatureInterface/LibraryDependencies.h>

namespace LibraryFeatureIntegration {

// The environment as the library's dependencies: six requirements come straight from it; the other six go
// to the editor, import and settings features, looked up in the module registry each time they are used, so
// the order in which features are registered does not matter.
class LibraryDependenciesAdapter : public LibraryFeatureInterface::LibraryDependencies {
public:
    explicit LibraryDependenciesAdapter(Environment environment) : environment_(std::move(environment)) {}

    std::string libraryPath() const override { return environment_.libraryPath; }
    std::function<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryRecording>>()> recordings() const override
    {
        return environment_.recordings;
    }
    std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryListing>()> listing() const override
    {
        return environment_.listing;
    }
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::string)> rename() const override
    {
        return environment_.rename;
    }
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> trash() const override { return environment_.trash; }
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> putBack() const override { return environment_.putBack; }
    std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed>()> trashed() const override
    {
        return environment_.trashed;
    }
    std::function<void(FoundationKit::Uuid)> carry() const override;
    std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()> carried() const override;
    std::function<AsyncKit::Task<void>(LibraryFeatureInterface::LibraryBringIn)> bringIn() const override;
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryIncomingFile>>>()>
    incoming() const override;
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> giveUpIncoming() const override;
    std::function<AsyncKit::Task<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryCloudCopies>>()>
    cloudCopies() const override;

    // One import under way as a row of the list; every one can be given up.
    static LibraryFeatureInterface::LibraryIncomingFile incomingFile(const ImportFeatureInterface::ImportUnderWay& underWay);

private:
    Environment environment_;
};

} // namespace LibraryFeatureIntegration
