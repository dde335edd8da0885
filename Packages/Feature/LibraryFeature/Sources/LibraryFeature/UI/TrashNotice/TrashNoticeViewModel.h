#pragma once

#include <FoundationKit/Uuid.h>

#include <QString>

namespace LibraryFeature {

// The notice that a recording went to the Trash; identified by the recording.
struct TrashNoticeViewModel {
    FoundationKit::Uuid id;
    QString text;      // “Name” was moved to the Trash.
    QString undoTitle; // Undo

    bool operator==(const TrashNoticeViewModel&) const = default;
};

} // namespace LibraryFeature
