#pragma once

#include "EditorFeature/Domain/Model/Carrying.h"

#include <AsyncKit/AsyncStream.h>
#include <FoundationKit/Uuid.h>

#include <optional>

namespace EditorFeature {

// A recording dragged out of the list, followed until it is let go or given up. GUI thread; the streams may be
// read from any task.
class CarryRepositoring {
public:
    virtual ~CarryRepositoring() = default;

    // The list began dragging the recording. Returns at once.
    virtual void carry(FoundationKit::Uuid id) = 0;
    // The carried recording now (none included), then every change; keeps the newest unread value.
    virtual AsyncKit::AsyncStream<std::optional<FoundationKit::Uuid>> carried() = 0;
    // The carried recording as a guest of the open one; none while nothing (known) is carried over it.
    virtual AsyncKit::AsyncStream<std::optional<CarriedGuest>> carriedGuest(FoundationKit::Uuid open) = 0;
    // Every end of a carry after the reader subscribed, none missed.
    virtual AsyncKit::AsyncStream<Released> released() = 0;
};

} // namespace EditorFeature
