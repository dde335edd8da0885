#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/List/LibraryViewModelMapper.h>
#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsReducer.h>
#include <LibraryFeature/UI/SceneOutput/LibrarySceneOutput.h>
#include <LibraryFeature/UI/TrashNotice/TrashNoticeReducer.h>

#include <FoundationKit/Uuid.h>
#include <StoreKit/StoreKit.h>

#include <QString>

#include <filesystem>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

namespace LibraryFeature {

// The library panel: the list fed from the library's shelf stream (restarted when the search, the grouping or
// the scope changes, each shelf mapped off the GUI thread), the user's folding re-applied without mapping
// again, the inline rename, the recording open in the editor and the row being carried, and the requests that
// leave the panel, as use-case calls or as scene outputs. The trash notice and the projects popover run inside
// it as children, first the notice, then projects, then the panel's own step.
class LibraryReducer {
public:
    struct State {
        std::optional<LibraryViewModel> list; // the last mapped list with the current folding; none before the first
        QString search;                       // as typed, never trimmed
        bool isSearchOpen = false;
        bool isScopePopoverOpen = false;
        LibraryGrouping grouping = LibraryGrouping::byDate; // the stored choice from the first appearance on
        std::unordered_set<QString> collapsedGroups;        // group ids; never pruned
        std::unordered_set<FoundationKit::Uuid> expandedEntries; // entries' main row ids; never pruned
        std::optional<FoundationKit::Uuid> marked;   // open in the editor
        std::optional<FoundationKit::Uuid> carried;  // being carried onto the editor's tracks
        std::optional<FoundationKit::Uuid> renaming; // the row whose name is being edited
        QString typedName;                           // the rename field's text
        bool isObserving = false;
        bool isFinished = false; // for good: nothing is followed again
        TrashNoticeReducer::State trashNotice;
        ProjectsReducer::State projects; // its selection is the list's scope

        bool operator==(const State&) const = default;
        STOREKIT_FIELDS(list, search, isSearchOpen, isScopePopoverOpen, grouping, collapsedGroups, expandedEntries,
                        marked, carried, renaming, typedName, isObserving, isFinished, trashNotice, projects)
    };

    // View actions. Three are also the write side of bindings: `search`, `isScopePopoverOpen`, `typedName`.
    struct SearchChanged {
        QString text;
        bool operator==(const SearchChanged&) const = default;
        STOREKIT_FIELDS(text)
    };
    struct ScopePopoverToggled {
        bool open = false;
        bool operator==(const ScopePopoverToggled&) const = default;
        STOREKIT_FIELDS(open)
    };
    struct GroupingChanged {
        LibraryGrouping grouping = LibraryGrouping::byDate;
        bool operator==(const GroupingChanged&) const = default;
        STOREKIT_FIELDS(grouping)
    };
    // A group's id.
    struct GroupToggled {
        QString id;
        bool operator==(const GroupToggled&) const = default;
        STOREKIT_FIELDS(id)
    };
    // An entry's main row id.
    struct CamerasToggled {
        FoundationKit::Uuid id;
        bool operator==(const CamerasToggled&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct RecordingTapped {
        FoundationKit::Uuid id;
        bool operator==(const RecordingTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct RecordingDragged {
        FoundationKit::Uuid id;
        bool operator==(const RecordingDragged&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct RenameStarted {
        FoundationKit::Uuid id;
        bool operator==(const RenameStarted&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct TypedNameChanged {
        QString text;
        bool operator==(const TypedNameChanged&) const = default;
        STOREKIT_FIELDS(text)
    };
    struct TrashTapped {
        FoundationKit::Uuid id;
        bool operator==(const TrashTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct RevealTapped {
        FoundationKit::Uuid id;
        bool operator==(const RevealTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    // No field list: a test's description of a path would recurse (a path iterates over paths).
    struct FilesDropped {
        std::vector<std::filesystem::path> files;
        bool operator==(const FilesDropped&) const = default;
    };
    // An incoming file's id.
    struct GiveUpTapped {
        FoundationKit::Uuid id;
        bool operator==(const GiveUpTapped&) const = default;
        STOREKIT_FIELDS(id)
    };
    // Each time the panel comes on screen.
    struct OnAppear {
        bool operator==(const OnAppear&) const = default;
    };
    struct SearchToggled {
        bool operator==(const SearchToggled&) const = default;
    };
    struct RenameSubmitted {
        bool operator==(const RenameSubmitted&) const = default;
    };
    struct RenameCancelled {
        bool operator==(const RenameCancelled&) const = default;
    };
    struct AddTapped {
        bool operator==(const AddTapped&) const = default;
    };
    struct CloudCopiesTapped {
        bool operator==(const CloudCopiesTapped&) const = default;
    };
    // The recordings whose rows are on screen or about to be, nearest first: only they get pictures.
    struct RowsInSight {
        std::vector<FoundationKit::Uuid> ids;
        bool operator==(const RowsInSight&) const = default;
        STOREKIT_FIELDS(ids)
    };
    using View = std::variant<SearchChanged, ScopePopoverToggled, GroupingChanged, GroupToggled, CamerasToggled,
                              RecordingTapped, RecordingDragged, RenameStarted, TypedNameChanged, TrashTapped,
                              RevealTapped, FilesDropped, GiveUpTapped, OnAppear, SearchToggled, RenameSubmitted,
                              RenameCancelled, AddTapped, CloudCopiesTapped, RowsInSight>;

    // A newly mapped list from the list stream.
    struct ListUpdated {
        LibraryViewModel list;
        bool operator==(const ListUpdated&) const = default;
        STOREKIT_FIELDS(list)
    };
    struct MarkedChanged {
        std::optional<FoundationKit::Uuid> id;
        bool operator==(const MarkedChanged&) const = default;
        STOREKIT_FIELDS(id)
    };
    struct CarriedChanged {
        std::optional<FoundationKit::Uuid> id;
        bool operator==(const CarriedChanged&) const = default;
        STOREKIT_FIELDS(id)
    };
    // From the coordinator when the panel's scene finishes.
    struct SceneFinished {
        bool operator==(const SceneFinished&) const = default;
    };
    using Internal = std::variant<ListUpdated, MarkedChanged, CarriedChanged, SceneFinished>;

    using Action = std::variant<View, Internal, TrashNoticeReducer::Action, ProjectsReducer::Action>;

    StoreKit::Effect<Action> reduce(State& state, const Action& action) const;

    // The row with that id among the list's entries, each entry's main row before the rows under it; groups
    // are not walked. None without a list.
    static const RecordingRowViewModel* row(const std::optional<LibraryViewModel>& list, const FoundationKit::Uuid& id);

private:
    using Effect = StoreKit::Effect<Action>;

    enum class CancelID { list, marked, carried, pictures };
    // The effect of one user request: per row where the row matters, single otherwise.
    struct TapID {
        enum class Kind { rename, trash, giveUp, carry, add, grouping };
        Kind kind = Kind::carry;
        std::optional<FoundationKit::Uuid> id;
        bool operator==(const TapID&) const = default;
    };

    Effect reduceOwn(State& state, const Action& action) const;
    Effect reduceProjects(State& state, const ProjectsReducer::Action& action) const;

    Effect on(State& state, const SearchChanged& action) const;
    Effect on(State& state, const ScopePopoverToggled& action) const;
    Effect on(State& state, const GroupingChanged& action) const;
    Effect on(State& state, const GroupToggled& action) const;
    Effect on(State& state, const CamerasToggled& action) const;
    Effect on(State& state, const RecordingTapped& action) const;
    Effect on(State& state, const RecordingDragged& action) const;
    Effect on(State& state, const RenameStarted& action) const;
    Effect on(State& state, const TypedNameChanged& action) const;
    Effect on(State& state, const TrashTapped& action) const;
    Effect on(State& state, const RevealTapped& action) const;
    Effect on(State& state, const FilesDropped& action) const;
    Effect on(State& state, const GiveUpTapped& action) const;
    Effect on(State& state, const OnAppear& action) const;
    Effect on(State& state, const SearchToggled& action) const;
    Effect on(State& state, const RenameSubmitted& action) const;
    Effect on(State& state, const RenameCancelled& action) const;
    Effect on(State& state, const AddTapped& action) const;
    Effect on(State& state, const CloudCopiesTapped& action) const;
    Effect on(State& state, const RowsInSight& action) const;
    Effect on(State& state, const ListUpdated& action) const;
    Effect on(State& state, const MarkedChanged& action) const;
    Effect on(State& state, const CarriedChanged& action) const;
    Effect on(State& state, const SceneFinished& action) const;

    // The shelf subscription for the state's search, grouping and folding and the given scope.
    Effect listing(const State& state, const LibraryScope& scope) const;
    Effect listingIfObserving(const State& state) const;
    // The kept list folded anew with the state's sets.
    static void reapplyExpansion(State& state);
    static void letGo(std::optional<LibraryViewModel> list, std::optional<LibraryViewModel> arrived);
    // Ends the editing in progress; the rename of a changed, non-blank name.
    Effect submitRenaming(State& state) const;
    // Hands one request to the coordinator.
    Effect output(LibrarySceneOutput output) const;

    TrashNoticeReducer trashNotice_;
    ProjectsReducer projects_;
    LibraryViewModelMapper mapper_;
};

} // namespace LibraryFeature
