#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>
#include <LibraryFeature/Domain/Shelf.h>
#include <LibraryFeature/UI/List/CopyMarkViewModelMapper.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModelMapper.h>

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace LibraryFeature {

// The list the panel draws, from the shelf the library publishes. Decides which entries the scope lets
// through, how they are grouped, every text of the rows, heading and empty states, and the folding each group
// and entry starts with. Besides its arguments it reads only the user's locale and time zone (for the date
// bands and texts): no clock, no settings, no files. Safe on any thread; it makes no font, widget or pixmap.
struct LibraryViewModelMapper {
    using Input = Shelf;
    using Output = LibraryViewModel;

    CloudCopiesFootViewModelMapper footMapper;
    CopyMarkViewModelMapper markMapper;
    ProjectsViewModelMapper projectsMapper;

    // 1,700,000,000 s after 1970: the moment of the one-argument form.
    static FoundationKit::Date previewReferenceDate();

    // While the shelf carries a search, everything is open whatever the two sets hold.
    LibraryViewModel map(const Shelf& shelf, const LibraryScope& scope, LibraryGrouping grouping,
                         FoundationKit::Date now, const std::unordered_set<QString>& collapsedGroups,
                         const std::unordered_set<FoundationKit::Uuid>& expandedEntries) const;
    // All recordings by date at the reference moment, nothing folded or opened.
    LibraryViewModel map(const Shelf& shelf) const;

    // What one mapping made, kept for the next mapping of the same reader.
    struct Memory {
        std::shared_ptr<const Shelf> shelf;
        std::vector<std::optional<Shared<EntryViewModel::Content>>> contents; // by shelf entry, where let through
        QDate today;
        LibraryScope scope;
        LibraryGrouping grouping = LibraryGrouping::byDate;
    };
    // As above; an entry the same as in the remembered shelf, at the same place, with the same project and on
    // the same day, keeps the very content made then. A list mapped again after a rename shares all its rows
    // but one with the last, so it is mapped at the cost of comparing, and what draws it can tell the
    // unchanged rows by identity. `memory` then holds this mapping.
    LibraryViewModel map(const std::shared_ptr<const Shelf>& shelf, const LibraryScope& scope, LibraryGrouping grouping,
                         FoundationKit::Date now, const std::unordered_set<QString>& collapsedGroups,
                         const std::unordered_set<FoundationKit::Uuid>& expandedEntries, Memory& memory) const;

private:
    LibraryViewModel mapping(const Shelf& shelf, const LibraryScope& scope, LibraryGrouping grouping,
                             FoundationKit::Date now, const std::unordered_set<QString>& collapsedGroups,
                             const std::unordered_set<FoundationKit::Uuid>& expandedEntries, Memory* memory) const;
};

} // namespace LibraryFeature
