#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>

#include <FoundationKit/Uuid.h>

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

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

    // The panel's frame and header.
    struct SearchChanged {
        QString text;
        bool operator==(const SearchChanged&) const = default;
    };
    struct SearchToggled {
        bool operator==(const SearchToggled&) const = default;
    };
    struct GroupingChanged {
        LibraryGrouping grouping;
        bool operator==(const GroupingChanged&) const = default;
    };
    struct ScopePopoverToggled {
        bool open;
        bool operator==(const ScopePopoverToggled&) const = default;
    };
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    struct FilesDropped {
        std::vector<QUrl> urls;
        bool operator==(const FilesDropped&) const = default;
    };

    std::variant<RecordingTapped, RenameStarted, RecordingDragged, RevealTapped, TrashTapped, CamerasToggled,
                 GroupToggled, TypedNameChanged, RenameSubmitted, RenameCancelled, GiveUpTapped, CloudCopiesTapped,
                 MoveTapped, SearchChanged, SearchToggled, GroupingChanged, ScopePopoverToggled, AddTapped,
                 FilesDropped>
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

// The fields of the panel's state the header and the search field look at.
struct LibraryHeaderState {
    bool isSearchOpen = false;
    QString search;
    bool isScopePopoverOpen = false;

    // The search is open, or a text is left in it.
    bool isSearchActive() const { return isSearchOpen || !search.isEmpty(); }

    bool operator==(const LibraryHeaderState&) const = default;
};

} // namespace LibraryFeature
