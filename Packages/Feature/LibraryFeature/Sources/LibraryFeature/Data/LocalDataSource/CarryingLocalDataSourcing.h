#pragma once

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>

#include <optional>

namespace LibraryFeature {

// Carrying a row to the editor.
class CarryingLocalDataSourcing {
public:
    virtual ~CarryingLocalDataSourcing() = default;

    // Main thread: the editor starts carrying the recording.
    virtual void carry(FoundationKit::Uuid id) const = 0;
    // The recording being carried, none once it is let go; newest value only.
    virtual AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>> carried() const = 0;
};

} // namespace LibraryFeature
