/*
 * Ties the recordings interface to closures given at construction. The streams of lists are
 * converted on their way through, while the requests and the trashed stream go straight to their
 * closures.
 */
#pragma once

#include <LibraryFeature/Data/LocalDataSource/RecordingsLocalDataSourcing.h>

#include <LibraryFeatureInterface/LibraryRecording.h>

#include <functional>

namespace LibraryFeature {

// The application's recordings operations, with each list turned into the library's own values.
class RecordingsLocalDataSource final : public RecordingsLocalDataSourcing {
public:
    using RecordingsClosure = std::function<AsyncKit::AsyncStream<std::vector<LibraryFeatureInterface::LibraryRecording>>()>;
    using RenameClosure = std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::string)>;
    using IdClosure = std::function<AsyncKit::Task<void>(FoundationKit::Uuid)>;
    using TrashedClosure = std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed>()>;
    using ListingClosure = std::function<AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryListing>()>;

    // trash and putBack have the same type, so swapping them compiles and would reverse the two
    // operations. listing may be left out.
    RecordingsLocalDataSource(RecordingsClosure recordings, RenameClosure rename, IdClosure trash, IdClosure putBack,
                              TrashedClosure trashed, ListingClosure listing = {});

    AsyncKit::AsyncStream<std::vector<Recording>> recordings() const override;
    AsyncKit::AsyncStream<Listing> listing() const override;
    AsyncKit::Task<void> rename(FoundationKit::Uuid id, std::string name) const override;
    AsyncKit::Task<void> trash(FoundationKit::Uuid id) const override;
    AsyncKit::Task<void> putBack(FoundationKit::Uuid id) const override;
    AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed> trashed() const override;

    static Recording recording(const LibraryFeatureInterface::LibraryRecording& recording);

private:
    RecordingsClosure recordingsClosure_;
    RenameClosure renameClosure_;
    IdClosure trashClosure_;
    IdClosure putBackClosure_;
    TrashedClosure trashedClosure_;
    // The only closure that may be empty: listing() tests it and falls back to recordings(). The
    // others are called without a check and would throw std::bad_function_call.
    ListingClosure listingClosure_;
};

} // namespace LibraryFeature
