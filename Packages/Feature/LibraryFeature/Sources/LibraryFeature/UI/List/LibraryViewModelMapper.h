#pragma once

#include <LibraryFeature/Domain/LibraryGrouping.h>
#include <LibraryFeature/Domain/Shelf.h>
#include <LibraryFeature/UI/List/CopyMarkViewModelMapper.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>
#include <LibraryFeature/UI/Projects/LibraryScope.h>
#include <LibraryFeature/UI/Projects/ProjectsViewModelMapper.h>

#include <FoundationKit/Date.h>
#include <FoundationKit/Uuid.h>

#include <QString>

#include <unordered_set>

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
};

} // namespace LibraryFeature
