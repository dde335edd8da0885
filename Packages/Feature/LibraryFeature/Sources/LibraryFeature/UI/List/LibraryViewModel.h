#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>
#include <LibraryFeature/UI/List/CopyMarkViewModel.h>
#include <LibraryFeature/UI/List/Shared.h>
#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModel.h>

#include <FoundationKit/Uuid.h>

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// A row picture. Equal only to a picture holding the very same image object: a freshly decoded thumbnail
// with the same pixels counts as a change.
struct PictureViewModel {
    std::shared_ptr<const QImage> image;

    bool operator==(const PictureViewModel& other) const { return image.get() == other.image.get(); }
};

// One recording's row, an entry's main row or a row under it.
struct RecordingRowViewModel {
    FoundationKit::Uuid id;
    QString name;
    QString durationText;
    QString subtitle; // kind, separator, when it was made
    std::optional<QString> visibleProjectName; // main rows of all recordings by date only
    QString sourceTitle; // what it was recorded from, for the help text; shared by the rows of one source
    std::optional<PictureViewModel> picture;
    std::optional<CopyMarkViewModel> mark;
    QString folderPath;

    // The tooltip. Made when asked for: a long list would otherwise hold a long text per row that is read only
    // for the row under the pointer.
    QString help() const;

    bool operator==(const RecordingRowViewModel&) const = default;
};

// One entry: a recording and the recordings it is made of. Everything but the folding flag is shared, so
// refolding a long list copies one pointer per entry.
struct EntryViewModel {
    struct Content {
        RecordingRowViewModel main;
        std::vector<RecordingRowViewModel> under; // empty for most entries
        std::optional<FoundationKit::Uuid> projectID;
        std::optional<QString> projectName; // whatever the scope and grouping
        std::optional<QString> camerasShort; // "3 cams", for two or more

        bool operator==(const Content&) const = default;
    };

    Shared<Content> content;
    bool isExpanded = false;

    // Identified by its main recording.
    const FoundationKit::Uuid& id() const { return content->main.id; }
    const RecordingRowViewModel& main() const { return content->main; }
    const std::vector<RecordingRowViewModel>& under() const { return content->under; }
    const std::optional<FoundationKit::Uuid>& projectID() const { return content->projectID; }
    const std::optional<QString>& projectName() const { return content->projectName; }
    const std::optional<QString>& camerasShort() const { return content->camerasShort; }

    bool operator==(const EntryViewModel&) const = default;
};

// A date band or a project.
struct RecordingGroupViewModel {
    QString id; // "date.today", "project.<identity>", "project.unassigned"; the key the user's folding keeps
    QString title;
    QString countText;
    std::optional<FoundationKit::Uuid> projectID; // project groups only
    bool isCollapsed = false;
    std::vector<EntryViewModel> entries;

    bool operator==(const RecordingGroupViewModel&) const = default;
};

// One file being brought in.
struct IncomingRowViewModel {
    FoundationKit::Uuid id;
    QString name;
    QString line; // "Waiting", "Importing 42%", "Lining up"
    std::optional<double> progress; // 0 to 1; absent while lining up
    bool canGiveUp = false;

    bool operator==(const IncomingRowViewModel&) const = default;
};

// Everything the list draws. Texts are decided by the mapper; views only read them.
struct LibraryViewModel {
    QString countText;
    QString scopeTitle;
    QString scopeSymbol;
    bool showsSearch = false;
    bool showsGroupingToggle = false;
    LibraryScope scope;
    LibraryGrouping grouping = LibraryGrouping::byDate;
    Shared<std::vector<IncomingRowViewModel>> incoming;
    Shared<std::vector<EntryViewModel>> entries; // flat, in the shelf's order
    Shared<std::vector<RecordingGroupViewModel>> groups; // the same entries grouped
    Shared<ProjectsViewModel> projects;
    std::optional<QString> note; // in place of recordings when none is listed
    std::optional<CloudCopiesFootViewModel> foot;

    // The same list folded anew: groups in `collapsedGroups` show only their header, entries in
    // `expandedEntries` show their under rows; `forceExpanded` opens everything. Both copies of an entry, the
    // flat one and the one in its group, get the same flag. Nothing is added, dropped or reordered.
    LibraryViewModel applying(const std::unordered_set<QString>& collapsedGroups,
                              const std::unordered_set<FoundationKit::Uuid>& expandedEntries,
                              bool forceExpanded) const;

    bool operator==(const LibraryViewModel&) const = default;

    // The very same list: its shared parts are the same objects and its small fields are equal. Cheap, where
    // == walks thousands of rows of two lists mapped apart; a list equal only in value is not the same.
    bool isSameList(const LibraryViewModel& other) const
    {
        return incoming.isSameObject(other.incoming) && entries.isSameObject(other.entries) &&
               groups.isSameObject(other.groups) && projects.isSameObject(other.projects) &&
               countText == other.countText && scopeTitle == other.scopeTitle && scopeSymbol == other.scopeSymbol &&
               showsSearch == other.showsSearch && showsGroupingToggle == other.showsGroupingToggle &&
               scope == other.scope && grouping == other.grouping && note == other.note && foot == other.foot;
    }
};

} // namespace LibraryFeature
