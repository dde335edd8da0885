/*
 * Checks how a shelf becomes the list the user sees: which entries a scope keeps, how they are
 * grouped, titled and counted, and what is said when there are none. Each entry appears twice in a
 * list, flat and inside its group, and the folding tests hold both copies to the same flags.
 * Folding can be set while mapping or afterwards with applying(), and both ways must give equal
 * lists. Further tests check object identity, not only equality: applying() and the mapper's
 * Memory must hand on unchanged rows as the same objects, while the result still equals a fresh
 * mapping.
 */
#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <thread>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

// 3 has 1 and 2 under it; 4 has none; 5 is in project 100, the rest unassigned.
Shelf foldingShelf()
{
    // 3 and 5 lie at the reference moment and fall under date.today; 4 is thirty days older and
    // falls under date.earlier. This gives the folding tests two groups to tell apart.
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    ProjectCatalog catalog{{{id(100), "P"}}, {{id(5), id(100)}}};
    return shelfOf({entry(madeAt(3, now), {madeAt(1, now), madeAt(2, now)}), entry(madeAt(4, plus(now, -86400 * 30))),
                    entry(madeAt(5, now))},
                   catalog);
}

struct Folding {
    std::vector<int> expanded;      // entry numbers expanded, flat list
    std::vector<QString> collapsed; // group keys folded
};

// Reads the flags back as plain numbers and keys in list order, so a test can compare them with
// literals. It also checks on the way that grouped and flat entries agree, so a mere call to it is
// a check.
Folding foldingOf(const LibraryViewModel& list)
{
    Folding folding;
    for (const auto& entry : *list.entries) {
        // The number given to id() is read from the last byte of the identity.
        if (entry.isExpanded) folding.expanded.push_back(entry.id().bytes[15]);
    }
    for (const auto& group : *list.groups) {
        if (group.isCollapsed) folding.collapsed.push_back(group.id);
        // The copy in the group always agrees with the flat one.
        for (const auto& inGroup : group.entries) {
            const auto flat = std::find_if(list.entries->begin(), list.entries->end(),
                                           [&](const EntryViewModel& e) { return e.id() == inGroup.id(); });
            // EXPECT does not stop the function, so the next line tests again before it uses the
            // iterator.
            EXPECT_NE(flat, list.entries->end());
            if (flat != list.entries->end()) EXPECT_EQ(flat->isExpanded, inGroup.isExpanded) << group.id.toStdString();
        }
    }
    return folding;
}

} // namespace

TEST(LibraryListFolding, ApplyingSetsFlagsOnBothCopiesAndIgnoresUnknownKeys)
{
    // The two sets are what the user folded and opened; force stands for opening everything
    // regardless of them.
    struct Case {
        const char* name;
        std::unordered_set<QString> collapsed;
        std::unordered_set<FoundationKit::Uuid> expanded;
        bool force;
        std::vector<int> expectedExpanded;
        std::vector<QString> expectedCollapsed;
    };
    // Forcing marks 4 and 5 as expanded too, though they have nothing underneath; the flag does
    // not depend on under rows. Among the unknown keys, id(1) does exist, but only as a row under
    // 3, and such rows are not entries. The forced case takes no part in the comparison with a
    // fresh mapping, which is given the two sets only.
    const std::vector<Case> cases{
        {"empty sets", {}, {}, false, {}, {}},
        {"folded and opened", {"date.earlier"}, {id(3)}, false, {3}, {"date.earlier"}},
        {"forced open wins over both sets", {"date.earlier", "date.today"}, {id(3)}, true, {3, 4, 5}, {}},
        {"expanded without under rows", {}, {id(4)}, false, {4}, {}},
        {"unknown keys", {"date.yesterday", "project.unassigned", "nonsense"}, {id(99), id(1)}, false, {}, {}},
    };
    // Mapped once with nothing folded and shared by the cases, which works only as long as
    // applying() leaves its receiver alone.
    const auto list = mapList(foldingShelf());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto applied = list.applying(c.collapsed, c.expanded, c.force);
        const auto folding = foldingOf(applied);
        EXPECT_EQ(folding.expanded, c.expectedExpanded);
        EXPECT_EQ(folding.collapsed, c.expectedCollapsed);
        // Only flags change: the same rows, groups and order, and the receiver untouched.
        EXPECT_EQ(groupLayout(applied), groupLayout(list));
        EXPECT_EQ(applied.countText, list.countText);
        // The result of an earlier case would show up here if applying() wrote into shared
        // entries.
        EXPECT_EQ(foldingOf(list).expanded, std::vector<int>{});
        // The rule is the mapper's: mapping with the same sets gives an equal list.
        if (!c.force) EXPECT_EQ(applied, mapList(foldingShelf(), LibraryScope::all(), LibraryGrouping::byDate,
                                                 LibraryViewModelMapper::previewReferenceDate(), c.collapsed,
                                                 c.expanded))
            << "differs from a fresh mapping";
    }
}

TEST(LibraryListFolding, ApplyingToAnEmptyListGivesAnEqualList)
{
    const auto list = mapList(shelfOf({}));
    // Even force has nothing to open here, so the outcome must equal the list it came from.
    EXPECT_EQ(list.applying({"date.today"}, {id(1)}, true), list);
    EXPECT_EQ(list.applying({}, {}, false), list);
}

TEST(LibraryListFolding, ApplyingSharesTheRowsInsteadOfCopyingThem)
{
    const auto list = mapList(foldingShelf());
    // Opening 3 changes a flag beside the row's content, not the content itself. That is why the
    // comparison below looks at `content`: the entries are new, what they point to is not.
    const auto applied = list.applying({}, {id(3)}, false);
    for (std::size_t i = 0; i < list.entries->size(); ++i)
        EXPECT_TRUE((*applied.entries)[i].content.isSameObject((*list.entries)[i].content));
    // Parts that folding does not touch are passed on as the same objects.
    EXPECT_TRUE(applied.projects.isSameObject(list.projects));
    EXPECT_TRUE(applied.incoming.isSameObject(list.incoming));
    // Already folded as wanted: the very same lists.
    const auto again = applied.applying({}, {id(3)}, false);
    // Asking for the state already reached must not build new lists, so that a holder can tell
    // from the object alone that nothing changed.
    EXPECT_TRUE(again.entries.isSameObject(applied.entries));
    EXPECT_TRUE(again.groups.isSameObject(applied.groups));
    // The counterpart: one newly folded group is enough for a new list of groups.
    EXPECT_FALSE(applied.applying({"date.earlier"}, {id(3)}, false).groups.isSameObject(applied.groups));
}

TEST(LibraryListFolding, PicturesCompareByTheirImageObject)
{
    auto shelf = foldingShelf();
    const auto image = std::make_shared<const QImage>(4, 4, QImage::Format_ARGB32_Premultiplied);
    // entries[1] is recording 4, the one without rows underneath.
    shelf.entries[1].main.picture = Thumbnail{image};
    const auto list = mapList(shelf);
    EXPECT_EQ(mapList(shelf), list) << "the same image object";

    // Copies the image into an object of its own. Its pixels are equal, but pictures are compared
    // by the object, so the two lists must differ.
    shelf.entries[1].main.picture = Thumbnail{std::make_shared<const QImage>(*image)};
    EXPECT_NE(mapList(shelf), list) << "another image object with the same pixels";
}

TEST(LibraryListMapper, ScopesFilterEntriesAndTitleTheHeading)
{
    // 1 in A, 2 in B, 3 unassigned, 4 in a project the catalog lacks.
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    ProjectCatalog catalog{{{id(100), "A"}, {id(101), "B"}},
                           {{id(1), id(100)}, {id(2), id(101)}, {id(4), id(102)}}};
    const auto shelf =
        shelfOf({entry(madeAt(1, now)), entry(madeAt(2, now)), entry(madeAt(3, now)), entry(madeAt(4, now))}, catalog);

    // One scope with the entries it must list, by number, and the heading and note that go with
    // it.
    struct Case {
        const char* name;
        LibraryScope scope;
        std::vector<int> listed;
        QString title;
        QString symbol;
        std::optional<QString> note;
    };
    // Recording 4 shows the difference between unassigned and unknown: it has an assignment to
    // 102, which the catalog lacks, so the unassigned scope leaves it out and only the scope of
    // 102 lists it. A scope whose project is missing takes the heading of all recordings but still
    // filters by its own identity, which is why 103 lists nothing.
    const std::vector<Case> cases{
        {"all", LibraryScope::all(), {1, 2, 3, 4}, "All Recordings", "rectangle.stack", std::nullopt},
        {"unassigned", LibraryScope::unassigned(), {3}, "Unassigned", "tray", std::nullopt},
        {"a project", LibraryScope::project(id(101)), {2}, "B", "folder", std::nullopt},
        {"a project the catalog lacks", LibraryScope::project(id(102)), {4}, "All Recordings", "rectangle.stack",
         std::nullopt},
        {"a removed project with nothing in it", LibraryScope::project(id(103)), {}, "All Recordings",
         "rectangle.stack", "Move a recording here from its right-click menu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Grouping by project is asked for in each case, so the scopes that cannot offer it have
        // to show their fallback.
        const auto list = mapList(shelf, c.scope, LibraryGrouping::byProject);
        std::vector<int> listed;
        for (const auto& e : *list.entries) listed.push_back(e.id().bytes[15]);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(list.scopeTitle, c.title);
        EXPECT_EQ(list.scopeSymbol, c.symbol);
        EXPECT_EQ(list.note, c.note);
        // The number counts what the scope lists, not the whole shelf: "1" for project B though
        // the shelf has four entries.
        EXPECT_EQ(list.countText, QString::number(c.listed.size()));
        // The scope stays as requested even where the heading has fallen back to all recordings.
        EXPECT_EQ(list.scope, c.scope);
        // Outside all, a requested project grouping falls back to dates, and the choice is not offered.
        EXPECT_EQ(list.grouping, c.scope.isAll() ? LibraryGrouping::byProject : LibraryGrouping::byDate);
        EXPECT_EQ(list.showsGroupingToggle, c.scope.isAll());
        EXPECT_TRUE(list.showsSearch);
        // Each recording was made at the reference moment, so under a grouping by date the first
        // group can only be today.
        if (!c.listed.empty() && !c.scope.isAll()) EXPECT_EQ((*list.groups)[0].id, "date.today");
    }
    // The unassigned scope with nothing unassigned.
    EXPECT_EQ(mapList(shelfOf({entry(madeAt(1, now))}, catalog), LibraryScope::unassigned()).note,
              "No unassigned recordings.");
}

TEST(LibraryListMapper, ProjectNamesShowOnMainRowsOnlyForAllByDate)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    // Two projects share an identity: the first one's name wins. 2 is in a project the catalog lacks.
    ProjectCatalog catalog{{{id(100), "First"}, {id(100), "Second"}}, {{id(1), id(100)}, {id(2), id(102)}}};
    // 1 carries 7 underneath, to show that a row below another does not repeat the project.
    const auto shelf = shelfOf({entry(madeAt(1, now), {madeAt(7, now)}), entry(madeAt(2, now))}, catalog);

    struct Case {
        const char* name;
        LibraryScope scope;
        LibraryGrouping grouping;
        std::optional<QString> shown;
    };
    // The name is shown only where nothing else tells the project: under a grouping by project the
    // group does, and within a project the scope does.
    const std::vector<Case> cases{
        {"all by date", LibraryScope::all(), LibraryGrouping::byDate, "First"},
        {"all by project", LibraryScope::all(), LibraryGrouping::byProject, std::nullopt},
        {"a project", LibraryScope::project(id(100)), LibraryGrouping::byDate, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = mapList(shelf, c.scope, c.grouping);
        const auto& first = (*list.entries)[0];
        EXPECT_EQ(first.main().visibleProjectName, c.shown);
        // The entry keeps the name apart from the row's visible text, so it can be had in views
        // that do not show it.
        EXPECT_EQ(first.projectName(), "First") << "kept whatever is shown";
        EXPECT_EQ(first.projectID(), id(100));
        EXPECT_EQ(first.under()[0].visibleProjectName, std::nullopt);
        // The project scope lists recording 1 alone, so there is no second entry to look at in
        // that case.
        if (list.entries->size() > 1) {
            EXPECT_EQ((*list.entries)[1].main().visibleProjectName, std::nullopt) << "an unknown project";
            EXPECT_EQ((*list.entries)[1].projectName(), std::nullopt);
            // An unknown project loses its name but not its identity.
            EXPECT_EQ((*list.entries)[1].projectID(), id(102));
        }
    }
}

TEST(LibraryListMapper, EmptyStatesAndSearch)
{
    // The file is on its way but is not yet an entry, so it fills the incoming rows and leaves the
    // count at zero.
    const IncomingFile incoming{id(200), "a.mov", 1, IncomingFile::Stage::waiting(), {}, true};
    const auto empty = shelfOf({});
    auto emptyWithIncoming = empty;
    emptyWithIncoming.incoming = {incoming};
    auto noMatch = empty;
    // The searched text has curly quotes of its own; the note puts its quotes around them and
    // leaves the text as it is.
    noMatch.search = "x “y”";

    const QString emptyText = "Nothing recorded yet. Your recordings will be listed here, and kept in the Vantrel "
                              "folder of Videos. Videos and pictures from elsewhere can be dropped here too.";
    struct Case {
        const char* name;
        Shelf shelf;
        LibraryScope scope;
        std::optional<QString> note;
        bool showsSearch;
        std::size_t incomingRows;
    };
    // Three rules meet here. The welcome text appears only if no file is coming in either, while a
    // project's note stays in spite of one. A search that found nothing has the same note in each
    // scope. The search field is hidden for an empty library but stays during a search, or the
    // user could not clear it.
    const std::vector<Case> cases{
        {"an empty library", empty, LibraryScope::all(), emptyText, false, 0},
        {"files coming in", emptyWithIncoming, LibraryScope::all(), std::nullopt, false, 1},
        {"no match", noMatch, LibraryScope::all(), "Nothing called \u201Cx “y”\u201D", true, 0},
        {"no match in a project", noMatch, LibraryScope::project(id(1)), "Nothing called \u201Cx “y”\u201D", true,
         0},
        {"no match in unassigned", noMatch, LibraryScope::unassigned(), "Nothing called \u201Cx “y”\u201D", true, 0},
        {"files coming in to a project", emptyWithIncoming, LibraryScope::project(id(1)),
         "Move a recording here from its right-click menu.", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = mapList(c.shelf, c.scope);
        EXPECT_EQ(list.note, c.note);
        EXPECT_EQ(list.showsSearch, c.showsSearch);
        EXPECT_FALSE(list.showsGroupingToggle);
        EXPECT_EQ(list.incoming->size(), c.incomingRows);
        EXPECT_TRUE(list.groups->empty());
        EXPECT_EQ(list.countText, "0");
    }
}

TEST(LibraryListMapper, WhileTheLibraryIsStillBeingReadEveryCountAndEmptyNoteSaysSo)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    ProjectCatalog catalog{{{id(100), "P"}}, {{id(3), id(100)}}};
    // Three entries, of which 3 is in the project and 1 and 2 are not: hence "3+", "1+" and "2+".
    // Recording 2 is forty days old, so that there is more than one group to check.
    auto shelf = shelfOf({entry(madeAt(1, now)), entry(madeAt(2, plus(now, -86400 * 40))), entry(madeAt(3, now))},
                         catalog);
    shelf.isReading = true;
    const auto list = mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {}, {});
    EXPECT_EQ(list.countText, "3+");
    EXPECT_EQ(list.projects->all.count, "3+");
    EXPECT_EQ(list.projects->unassigned.count, "2+");
    ASSERT_EQ(list.projects->projects.size(), 1u);
    EXPECT_EQ(list.projects->projects[0].count, "1+");
    ASSERT_FALSE(list.groups->empty());
    for (const auto& group : *list.groups) EXPECT_TRUE(group.countText.endsWith("+")) << group.id.toStdString();
    // Entries are listed, so the plus signs alone say that more may come.
    EXPECT_EQ(list.note, std::nullopt);

    // Nothing found so far is not nothing there.
    auto none = shelfOf({});
    none.isReading = true;
    auto noMatch = none;
    noMatch.search = "x";
    // Added after the usual note. The note of a search ends without a full stop otherwise, so one
    // is set before this sentence; for all recordings the usual note is replaced altogether.
    const QString rest = " The rest of the library is still being read.";
    struct Case {
        const char* name;
        Shelf shelf;
        LibraryScope scope;
        QString note;
    };
    const std::vector<Case> cases{
        {"all", none, LibraryScope::all(), "The library is still being read."},
        {"no match", noMatch, LibraryScope::all(), "Nothing called \u201Cx\u201D." + rest},
        {"unassigned", none, LibraryScope::unassigned(), "No unassigned recordings." + rest},
        {"a project", none, LibraryScope::project(id(100)), "Move a recording here from its right-click menu." + rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mapped = mapList(c.shelf, c.scope);
        EXPECT_EQ(mapped.note, c.note);
        // Even zero carries the plus, as it is only what was found so far.
        EXPECT_EQ(mapped.countText, "0+");
    }
}


TEST(LibraryListMapper, SearchOpensEverythingAndCountsOnlyTheListed)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    auto shelf = shelfOf({entry(madeAt(1, now), {madeAt(2, now)}), entry(madeAt(3, plus(now, -86400 * 40))),
                          entry(madeAt(4, now))});
    // The whole shelf had three entries; the search left two.
    shelf.entries.pop_back();
    // The entries are cut after shelfOf() made the shelf, so its counts still speak of three. This
    // is the state of a search: fewer entries, counts of the whole.
    shelf.search = "rec";

    // Both groups are passed as folded and no entry as opened; the running search must override
    // the two.
    const auto list = mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {"date.today", "date.earlier"}, {});
    // The heading counts the two hits, while the projects model keeps counting the whole library.
    EXPECT_EQ(list.countText, "2");
    EXPECT_EQ(list.projects->all.count, "3");
    for (const auto& e : *list.entries) EXPECT_TRUE(e.isExpanded);
    for (const auto& g : *list.groups) EXPECT_FALSE(g.isCollapsed);
    // Forcing a list open that the search has opened already changes nothing, so both ways to that
    // state agree.
    EXPECT_EQ(list.applying({"date.today"}, {}, true), list);

    shelf.search.clear();
    // Without the search the same sets count again: today is folded, 1 is open, and 3, which is
    // forty days old, stays unfolded in another group.
    const auto cleared = mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {"date.today"}, {id(1)});
    EXPECT_EQ(foldingOf(cleared).expanded, std::vector<int>{1});
    EXPECT_EQ(foldingOf(cleared).collapsed, std::vector<QString>{"date.today"});
}

TEST(LibraryListMapper, CarriesIncomingRowsTheFootAndTheProjectsModel)
{
    auto shelf = shelfOf({entry(madeAt(1, LibraryViewModelMapper::previewReferenceDate()))});
    // 201 stands before 200 on purpose: the rows must keep the shelf's order and not be sorted by
    // identity, name or stage.
    shelf.incoming = {IncomingFile{id(201), "b.mov", 1, IncomingFile::Stage::liningUp(), {}, false},
                      IncomingFile{id(200), "a.mov", 1, IncomingFile::Stage::waiting(), {}, true}};
    // Without a state of the copies there is no foot at all, rather than an empty one.
    EXPECT_EQ(mapList(shelf).foot, std::nullopt);
    shelf.copies = CopiesFoot{std::nullopt, std::nullopt, 3, 0, 0};

    const auto list = mapList(shelf, LibraryScope::unassigned());
    ASSERT_EQ(list.incoming->size(), 2u);
    EXPECT_EQ((*list.incoming)[0].id, id(201));
    EXPECT_EQ((*list.incoming)[1].id, id(200));
    ASSERT_TRUE(list.foot);
    EXPECT_EQ(list.foot->compactLine, "Cloud \u00B7 3 going up");
    // The scope here is unassigned, yet the projects model equals the one mapped from the shelf
    // alone: it does not depend on the chosen scope.
    EXPECT_EQ(*list.projects, ProjectsViewModelMapper{}.map(shelf));
}

TEST(LibraryListMapper, OneArgumentFormIsAllByDateAtTheReferenceMoment)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    // Pins the moment, because fixtures all through these tests place their dates relative to it.
    EXPECT_EQ(now.secondsSince1970, 1'700'000'000);
    const auto shelf = foldingShelf();
    // Checked while compiling: the mapper must keep the one-argument form that generic mapping
    // code asks for.
    static_assert(MappingKit::Mapping<LibraryViewModelMapper>);
    EXPECT_EQ(LibraryViewModelMapper{}.map(shelf), mapList(shelf));
}

TEST(LibraryListMapper, MapsOffTheGuiThreadAlikeOnSeveralThreadsAtOnce)
{
    // Dates, names in order and counts, as the panel maps each shelf on a worker.
    ProjectCatalog catalog{{{id(101), "project 2"}, {id(100), "Project 10"}}, {{id(3), id(100)}, {id(4), id(101)}}};
    auto shelf = foldingShelf();
    shelf.catalog = catalog;
    shelf.copies = CopiesFoot{1'200'000'000, std::nullopt, 0, 0, 1};
    const auto expected = mapList(shelf, LibraryScope::all(), LibraryGrouping::byProject);
    // One place per thread, created before the threads start. No two threads write to the same
    // element and the vector never grows meanwhile, so no lock is needed.
    std::vector<std::optional<LibraryViewModel>> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i) {
        // The index is captured by value, since the loop variable moves on while the thread runs;
        // the rest is shared by reference and outlives the threads through the join below.
        threads.emplace_back([&, i] {
            // Repeated so that the threads really overlap; a single mapping might be over before
            // the next thread starts.
            for (int round = 0; round < 50; ++round)
                results[i] = mapList(shelf, LibraryScope::all(), LibraryGrouping::byProject);
        });
    }
    // The results may be read only after each thread has ended.
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
    // Plain character order would put "Project 10" first, both for its capital letter and for its
    // 1 before 2.
    EXPECT_EQ((*expected.groups)[0].title, "project 2");
}

TEST(LibraryListMapper, MappingWithTheLastMappingsMemoryGivesAFreshMappingAndKeepsOnlyUnchangedEntries)
{
    // The zone decides where the day ends, which two of the cases depend on: 600 seconds later it
    // is 23:23 on the same day, 86400 seconds later it is the next.
    const BerlinTime zone; // the moment is 23:13 there
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    // 1 has 7 under it; 3 is in project 100; 2 and 4 are unassigned.
    const ProjectCatalog catalog{{{id(100), "P"}}, {{id(3), id(100)}}};
    const auto base = shelfOf({entry(madeAt(1, now), {madeAt(7, now)}), entry(madeAt(2, now)), entry(madeAt(3, now)),
                               entry(madeAt(4, plus(now, -86400 * 3)))},
                              catalog);
    // Declared before the table because one case captures it by reference and uses it when its
    // change runs.
    const auto picture = std::make_shared<const QImage>(2, 2, QImage::Format_ARGB32_Premultiplied);

    // A change to the shelf or to the way it is shown, and the entries that must be made anew by
    // the second mapping.
    struct Case {
        const char* name;
        std::function<void(Shelf&)> change;
        LibraryScope scope = LibraryScope::all();
        LibraryGrouping grouping = LibraryGrouping::byDate;
        double later = 0; // seconds after the first mapping's moment
        std::vector<int> remade; // entries (main numbers) that are not the very objects of the first mapping
    };
    // A change to a recording, its picture or its project remakes that entry only; a picture for 7
    // remakes 1, which holds it. A new day, grouping or scope remakes each listed entry, even
    // those whose texts come out the same, and so does an added entry. With the unassigned scope 3
    // is missing from the numbers because it is not listed at all.
    const std::vector<Case> cases{
        {"nothing changed", [](Shelf&) {}, LibraryScope::all(), LibraryGrouping::byDate, 0, {}},
        {"a rename", [](Shelf& s) { s.entries[1].main.recording.name = "Renamed"; }, LibraryScope::all(),
         LibraryGrouping::byDate, 0, {2}},
        {"a picture for a row under another",
         [&](Shelf& s) { s.entries[0].under[0].picture = Thumbnail{picture}; }, LibraryScope::all(),
         LibraryGrouping::byDate, 0, {1}},
        {"a project renamed", [](Shelf& s) { s.catalog.projects[0].name = "Q"; }, LibraryScope::all(),
         LibraryGrouping::byDate, 0, {3}},
        {"a recording moved to a project", [](Shelf& s) { s.catalog.assignments[id(2)] = id(100); },
         LibraryScope::all(), LibraryGrouping::byDate, 0, {2}},
        {"minutes later, the same day", [](Shelf&) {}, LibraryScope::all(), LibraryGrouping::byDate, 600, {}},
        {"the next day", [](Shelf&) {}, LibraryScope::all(), LibraryGrouping::byDate, 86400, {1, 2, 3, 4}},
        {"grouped by project", [](Shelf&) {}, LibraryScope::all(), LibraryGrouping::byProject, 0, {1, 2, 3, 4}},
        {"another scope", [](Shelf&) {}, LibraryScope::unassigned(), LibraryGrouping::byDate, 0, {1, 2, 4}},
        {"an entry added", [](Shelf& s) { s.entries.push_back(entry(madeAt(5, s.entries[0].main.recording.created))); },
         LibraryScope::all(), LibraryGrouping::byDate, 0, {1, 2, 3, 4, 5}},
    };
    const LibraryViewModelMapper mapper;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that nothing kept from one can pass for a reuse in the next.
        LibraryViewModelMapper::Memory memory;
        // Fills the memory. With nothing to reuse yet, the result must already equal a mapping
        // made without one.
        const auto first = mapper.map(std::make_shared<const Shelf>(base), LibraryScope::all(), LibraryGrouping::byDate,
                                      now, {}, {id(1)}, memory);
        ASSERT_EQ(first, mapList(base, LibraryScope::all(), LibraryGrouping::byDate, now, {}, {id(1)}));
        Shelf changed = base;
        c.change(changed);
        // The changes edit entries and assignments directly, so the counts have to be worked out
        // again to fit them.
        changed.counts = ShelfCounts(changed.entries, changed.catalog.assignments);
        const auto at = plus(now, c.later);
        const auto second = mapper.map(std::make_shared<const Shelf>(changed), c.scope, c.grouping, at, {}, {id(1)}, memory);
        // Comes before the question of reuse: an entry kept when it should have been remade would
        // show here as an outdated row.
        EXPECT_EQ(second, mapList(changed, c.scope, c.grouping, at, {}, {id(1)})) << "differs from a fresh mapping";
        std::vector<int> remade;
        for (const auto& made : *second.entries) {
            // Looked up by identity and not by position, as another scope or an added entry shifts
            // the rows. An entry with no counterpart in the first mapping counts as remade, which
            // is how 5 gets into the last case.
            const auto kept = std::find_if(first.entries->begin(), first.entries->end(),
                                           [&](const EntryViewModel& e) { return e.id() == made.id(); });
            if (kept == first.entries->end() || !kept->content.isSameObject(made.content))
                remade.push_back(made.id().bytes[15]);
        }
        EXPECT_EQ(remade, c.remade);
        // The grouped copies are the flat ones.
        for (const auto& group : *second.groups)
            for (const auto& inGroup : group.entries)
                for (const auto& flat : *second.entries)
                    if (flat.id() == inGroup.id()) EXPECT_TRUE(flat.content.isSameObject(inGroup.content));
    }
}
