#pragma once

#include "LibraryFeatureInterface/LibraryBringIn.h"
#include "LibraryFeatureInterface/LibraryCloudCopies.h"
#include "LibraryFeatureInterface/LibraryIncomingFile.h"
#include "LibraryFeatureInterface/LibraryRecording.h"
#include "LibraryFeatureInterface/LibraryTrashed.h"

#include <AsyncKit/AsyncStream.h>
#include <AsyncKit/Task.h>
#include <FoundationKit/Uuid.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace LibraryFeatureInterface {

// What the library feature needs from outside. Every function may be called from any thread unless it says
// main thread.
class LibraryDependencies {
public:
    virtual ~LibraryDependencies();

    // The library folder; the project catalog file is kept in it.
    virtual std::string libraryPath() const = 0;
    // The whole current list on each change.
    virtual std::function<AsyncKit::AsyncStream<std::vector<LibraryRecording>>()> recordings() const = 0;
    // The same with whether the list is still being read; none: recordings(), always whole.
    virtual std::function<AsyncKit::AsyncStream<LibraryListing>()> listing() const;
    virtual std::function<AsyncKit::Task<void>(FoundationKit::Uuid, std::string)> rename() const = 0;
    // The recording leaves the list and a LibraryTrashed is sent on trashed().
    virtual std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> trash() const = 0;
    virtual std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> putBack() const = 0;
    virtual std::function<AsyncKit::AsyncStream<LibraryTrashed>()> trashed() const = 0;
    // Main thread: the editor starts carrying that recording (dragged from a row).
    virtual std::function<void(FoundationKit::Uuid)> carry() const = 0;
    // The recording being carried, none once it is let go.
    virtual std::function<AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>>()> carried() const = 0;
    // The files are queued to be brought in, or the user is asked to choose.
    virtual std::function<AsyncKit::Task<void>(LibraryBringIn)> bringIn() const = 0;
    // The whole current list of bringings-in on each change.
    virtual std::function<AsyncKit::Task<AsyncKit::AsyncStream<std::vector<LibraryIncomingFile>>>()> incoming() const = 0;
    // That bringing-in is stopped and leaves the list.
    virtual std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> giveUpIncoming() const = 0;
    // The whole current copies status on each change.
    virtual std::function<AsyncKit::Task<AsyncKit::AsyncStream<LibraryCloudCopies>>()> cloudCopies() const = 0;
};

} // namespace LibraryFeatureInterface
