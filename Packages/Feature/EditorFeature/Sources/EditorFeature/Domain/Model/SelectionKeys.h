#pragma once

#include "EditorFeature/Domain/Model/EditedRecording.h"
#include "EditorFeature/Domain/Model/EditorSelection.h"
#include "EditorFeature/Domain/Model/RecordingChange.h"

#include <optional>

namespace EditorFeature {

// What the cut and delete keys do to the pick.
struct SelectionKeys {
    SelectionKeys() = delete;

    struct Deletion {
        RecordingChange change;
        // Drop the pick once the change is done.
        bool clearsSelection = true;
        bool operator==(const Deletion&) const = default;
    };

    // Splits the pick at the playhead, or the recording's own video when the pick has nothing of its own to split.
    static RecordingChange cut(const std::optional<EditorSelection>& selection, double at);
    static Deletion remove(const EditorSelection& selection);
};

} // namespace EditorFeature
