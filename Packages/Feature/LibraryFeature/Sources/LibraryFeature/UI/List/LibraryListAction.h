#pragma once

#include <FoundationKit/Uuid.h>

#include <QString>

#include <optional>
#include <variant>

namespace LibraryFeature {

// What the list's views ask of the panel: one value per user event, named and shaped as the panel's view
// actions, so the panel's store takes them one to one. `MoveTapped` goes to the projects screen.
struct LibraryListAction {
    struct RecordingTapped {
        FoundationKit::Uuid id;
        bool operator==(const RecordingTapped&) const = default;
    };
    struct RenameStarted {
        FoundationKit::Uuid id;
        bool operator==(const RenameStarted&) const = default;
    };
    struct RecordingDragged {
        FoundationKit::Uuid id;
        bool operator==(const RecordingDragged&) const = default;
    };
    struct RevealTapped {
        FoundationKit::Uuid id;
        bool operator==(const RevealTapped&) const = default;
    };
    struct TrashTapped {
        FoundationKit::Uuid id;
        bool operator==(const TrashTapped&) const = default;
    };
    // The entry's main recording.
    struct CamerasToggled {
        FoundationKit::Uuid id;
        bool operator==(const CamerasToggled&) const = default;
    };
    struct GroupToggled {
        QString id;
        bool operator==(const GroupToggled&) const = default;
    };
    struct TypedNameChanged {
        QString text;
        bool operator==(const TypedNameChanged&) const = default;
    };
    struct RenameSubmitted {
        bool operator==(const RenameSubmitted&) const = default;
    };
    struct RenameCancelled {
        bool operator==(const RenameCancelled&) const = default;
    };
    // An incoming file's identity.
    struct GiveUpTapped {
        FoundationKit::Uuid id;
        bool operator==(const GiveUpTapped&) const = default;
    };
    struct CloudCopiesTapped {
        bool operator==(const CloudCopiesTapped&) const = default;
    };
    // For the projects screen: no project moves the recording to unassigned.
    struct MoveTapped {
        FoundationKit::Uuid recording;
        std::optional<FoundationKit::Uuid> project;
        bool operator==(const MoveTapped&) const = default;
    };

    std::variant<RecordingTapped, RenameStarted, RecordingDragged, RevealTapped, TrashTapped, CamerasToggled,
                 GroupToggled, TypedNameChanged, RenameSubmitted, RenameCancelled, GiveUpTapped, CloudCopiesTapped,
                 MoveTapped>
        value;

    bool operator==(const LibraryListAction&) const = default;
};

// The fields of the panel's state the rows look at.
struct LibraryRowStates {
    std::optional<FoundationKit::Uuid> marked;   // open in the editor
    std::optional<FoundationKit::Uuid> carried;  // being dragged out of the list
    std::optional<FoundationKit::Uuid> renaming; // its name is being edited
    QString typedName;

    bool operator==(const LibraryRowStates&) const = default;
};

} // namespace LibraryFeature
