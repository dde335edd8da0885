/*
 * Ties the import queue's interface to three closures given at construction, so the library needs
 * no direct link to whatever runs the imports. The closures are set once and called from const
 * methods.
 */
#pragma once

#include <LibraryFeature/Data/LocalDataSource/IncomingFilesLocalDataSourcing.h>

#include <LibraryFeatureInterface/LibraryBringIn.h>
#include <LibraryFeatureInterface/LibraryIncomingFile.h>

#include <functional>

namespace LibraryFeature {

// The import feature's queue as the library sees it.
class IncomingFilesLocalDataSource final : public IncomingFilesLocalDataSourcing {
public:
    using BringInClosure = std::function<AsyncKit::Task<void>(LibraryFeatureInterface::LibraryBringIn)>;
    using IncomingClosure =
        std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryIncomingFile>>>()>;
    using GiveUpClosure = std::function<AsyncKit::Task<void>(FoundationKit::Uuid)>;

    // None of the three may be empty, as they are called without a check.
    IncomingFilesLocalDataSource(BringInClosure bringIn, IncomingClosure incoming, GiveUpClosure giveUp);

    AsyncKit::Task<void> bringIn(std::vector<std::filesystem::path> files) const override;
    AsyncKit::Task<void> choose() const override;
    AsyncKit::Task<AsyncKit::AsyncStream<std::vector<IncomingFile>>> incoming() const override;
    AsyncKit::Task<void> giveUp(FoundationKit::Uuid id) const override;

    // Static and free of any state, so one file can be converted without a data source; incoming()
    // uses it for every item.
    static IncomingFile incomingFile(const LibraryFeatureInterface::LibraryIncomingFile& file);

private:
    BringInClosure bringInClosure_;
    IncomingClosure incomingClosure_;
    GiveUpClosure giveUpClosure_;
};

} // namespace LibraryFeature
