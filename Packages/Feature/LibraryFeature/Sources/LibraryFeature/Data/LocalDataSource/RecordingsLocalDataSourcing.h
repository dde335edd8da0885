#pragma once

#include <LibraryFeature/Domain/Recording.h>
#include <LibraryFeatureInterface/LibraryTrashed.h>

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <string>
#include <vector>

namespace LibraryFeature {

// The application's recordings as the library sees them. Any thread.
class RecordingsLocalDataSourcing {
public:
    virtual ~RecordingsLocalDataSourcing() = default;

    // The whole current list on every change, in listing order; the stream may end.
    virtual AsyncKit::AsyncStream<std::vector<Recording>> recordings() const = 0;
    // The same, each list with whether it is still being read (not yet whole). Unless a source says otherwise,
    // its lists are whole.
    struct Listing {
        std::vector<Recording> recordings;
        bool reading = false;
    };
    virtual AsyncKit::AsyncStream<Listing> listing() const;
    virtual AsyncKit::Task<void> rename(FoundationKit::Uuid id, std::string name) const = 0;
    virtual AsyncKit::Task<void> trash(FoundationKit::Uuid id) const = 0;
    virtual AsyncKit::Task<void> putBack(FoundationKit::Uuid id) const = 0;
    // One value per recording moved to the Trash.
    virtual AsyncKit::AsyncStream<LibraryFeatureInterface::LibraryTrashed> trashed() const = 0;
};

} // namespace LibraryFeature
