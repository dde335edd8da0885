/*
 * Checks how a Shelf is put together from recordings, incoming files, a copies snapshot, pictures
 * and a project catalog. Each test builds shelves directly through the constructor and compares
 * the result, mostly through layout(), which reduces a shelf to rows of recording numbers. The
 * tests cover which recordings become entries and which are listed under another, and then what is
 * attached to those rows: copy marks, pictures and project counts. The last one pins down when two
 * shelves are equal. No test depends on another.
 */
#include "ShelfFixtures.h"

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

using Layout = std::vector<std::vector<int>>;

// The file's own identity, 200, stays clear of the small numbers used for recordings, so it cannot
// be mistaken for one in a layout. `made` names the recordings that this file is still producing.
IncomingFile incomingMaking(std::vector<Uuid> made)
{
    return IncomingFile{id(200), "clip.mov", 1, IncomingFile::Stage::bringingIn(0.4), std::move(made), true};
}

// One row of the table below. `expected` is in the form layout() returns: the entry's own number
// first, then the numbers under it.
struct AssemblyCase {
    const char* behaviour;
    std::vector<Recording> recordings;
    std::vector<IncomingFile> incoming;
    Layout expected;
};

} // namespace

TEST(ShelfAssembly, EntriesAndTheRecordingsListedUnderThem)
{
    // Two rows traced. With two owners, 2 (created 5) and 3 (created 9) both name 1; the later one
    // takes it, giving {3, 1}, and 2 stays as the bare row {2}. With an incoming file making 1 and
    // 3, both vanish from the entries, and 2 is left alone although it names 1.
    const std::vector<AssemblyCase> cases{
        {"nothing at all", {}, {}, {}},
        {"plain recordings are entries in the order given",
         {recording(2, "b"), recording(1, "a")}, {}, {{2}, {1}}},
        {"a recording still being made shows only as its incoming file, also when a composite names it",
         {recording(1, "a"), recording(2, "b", 5, {id(1)}), recording(3, "c")},
         {incomingMaking({id(1), id(3)})},
         {{2}}},
        {"a recording still being made hides nothing once its file is gone",
         {recording(1, "a"), recording(2, "b", 5, {id(1)})}, {}, {{2, 1}}},
        {"a source that is not present is ignored, leaving an ordinary entry",
         {recording(2, "b", 5, {id(9)})}, {}, {{2}}},
        {"a source named twice is listed once",
         {recording(1, "a"), recording(2, "b", 5, {id(1), id(1)})}, {}, {{2, 1}}},
        {"a recording naming itself is not listed under itself",
         {recording(2, "b", 5, {id(2)})}, {}, {{2}}},
        {"sources keep the order of madeOf, not the order given",
         {recording(1, "a"), recording(2, "b"), recording(3, "c", 5, {id(2), id(1)})}, {}, {{3, 2, 1}}},
        {"of two owners the later created lists the source; the older keeps an empty under",
         {recording(1, "a"), recording(2, "old", 5, {id(1)}), recording(3, "new", 9, {id(1)})}, {},
         {{2}, {3, 1}}},
        {"the later created wins also when it comes first",
         {recording(3, "new", 9, {id(1)}), recording(1, "a"), recording(2, "old", 5, {id(1)})}, {},
         {{3, 1}, {2}}},
        {"on equal moments the first given keeps the source",
         {recording(1, "a"), recording(2, "first", 5, {id(1)}), recording(3, "second", 5, {id(1)})}, {},
         {{2, 1}, {3}}},
        {"a composite named by a newer composite stays an entry with its own sources",
         {recording(1, "a"), recording(2, "b", 5, {id(1)}), recording(3, "c", 9, {id(2)})}, {},
         {{2, 1}, {3}}},
        {"a source with several cameras stays an entry",
         {recording(1, "a", 0, {}, 2), recording(2, "b", 5, {id(1)})}, {}, {{1}, {2}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.behaviour);
        // No copies, pictures or projects are given, so only the recordings and the incoming files
        // can shape the rows.
        const Shelf shelf(testCase.recordings, testCase.incoming, std::nullopt, {}, {}, false);
        EXPECT_EQ(layout(shelf), testCase.expected);
        EXPECT_EQ(shelf.incoming, testCase.incoming);
        EXPECT_EQ(shelf.search, "");
    }
}

TEST(ShelfAssembly, SourcesArePresentNotSelfAndOnceInOrder)
{
    // Traced in order: 2 is kept, 5 is the composite itself, 9 is not present, 1 is kept, and the
    // second 2 and 1 are repeats. That leaves {2, 1}.
    auto composite = recording(5, "c", 0, {id(2), id(5), id(9), id(1), id(2), id(1)});
    EXPECT_EQ(Shelf::sources(composite, {id(1), id(2), id(5)}), (std::vector<Uuid>{id(2), id(1)}));

    // A long angle list: the repeats are still dropped.
    std::vector<Uuid> many;
    // Builds 30 names out of ten identities, 10 to 19 repeated three times. The first round
    // already holds each one once, so the expected result is the first ten.
    for (int round = 0; round < 3; ++round) {
        for (std::uint8_t n = 10; n < 20; ++n) many.push_back(id(n));
    }
    composite.madeOf = many;
    std::unordered_set<Uuid> present;
    for (std::uint8_t n = 10; n < 20; ++n) present.insert(id(n));
    EXPECT_EQ(Shelf::sources(composite, present), std::vector<Uuid>(many.begin(), many.begin() + 10));
}

TEST(ShelfAssembly, MarksAndCopiesLineOnlyWhileCopiesAreOn)
{
    const std::vector<Recording> recordings{recording(1, "a"), recording(2, "b", 5, {id(1)}), recording(3, "c")};
    // Marks are given for 1 and 2 but not for 3, so a recording the snapshot does not mention is
    // covered too.
    CloudCopiesSnapshot snapshot{true, 1'000'000, CopiesTrouble::refused,
                                 {{id(1), CopyMark::stuck("too big")}, {id(2), CopyMark::kept()}}, 1, 2, 3};

    // The rows are {{2, 1}, {3}}: entries[0].main is 2, its under[0] is 1, and entries[1] is 3,
    // which has no mark.
    const Shelf on(recordings, {}, snapshot, {}, {}, false);
    EXPECT_EQ(on.entries[0].main.mark, CopyMark::kept());
    EXPECT_EQ(on.entries[0].under[0].mark, CopyMark::stuck("too big"));
    EXPECT_EQ(on.entries[1].main.mark, std::nullopt);
    EXPECT_EQ(on.copies, (CopiesFoot{1'000'000, CopiesTrouble::refused, 1, 2, 3}));

    // The copy keeps its marks and numbers and changes only isOn, so their absence from the shelf
    // can only come from the switch.
    auto offSnapshot = snapshot;
    offSnapshot.isOn = false;
    for (const auto& copies : {std::optional<CloudCopiesSnapshot>(offSnapshot), std::optional<CloudCopiesSnapshot>()}) {
        SCOPED_TRACE(copies ? "copies off" : "no copies status");
        const Shelf off(recordings, {}, copies, {}, {}, false);
        EXPECT_EQ(off.copies, std::nullopt);
        // Turning copies off takes away marks and the foot, but moves no row.
        EXPECT_EQ(layout(off), layout(on));
        for (const auto& entry : off.entries) {
            EXPECT_EQ(entry.main.mark, std::nullopt);
            for (const auto& under : entry.under) EXPECT_EQ(under.mark, std::nullopt);
        }
    }
}

TEST(ShelfAssembly, PicturesAreFoundByVideoPathAlone)
{
    auto first = recording(1, "a");
    auto samePath = recording(2, "b", 5, {id(1)});
    samePath.video = {first.video.path, 9.0}; // another moment, the same file
    const auto noPicture = recording(3, "c");
    const auto shared = picture();

    // The map has a single key, the path of recording 1. Recording 2 finds the picture through
    // that same path although its moment is 9.0 and not 1.5.
    const Shelf shelf({first, samePath, noPicture}, {}, std::nullopt, {{first.video.path, shared}}, {}, false);
    // An assertion, not an expectation, because the lines below index into the entries and would
    // read out of range if the layout were wrong.
    ASSERT_EQ(layout(shelf), (Layout{{2, 1}, {3}}));
    EXPECT_EQ(shelf.entries[0].main.picture, shared);
    EXPECT_EQ(shelf.entries[0].under[0].picture, shared);
    EXPECT_EQ(shelf.entries[1].main.picture, std::nullopt);
}

TEST(ShelfAssembly, CountsOnlyEntriesByTheirProjects)
{
    const Uuid projectA = id(100);
    const Uuid projectB = id(101);
    ProjectCatalog catalog{{{projectA, "A"}, {projectB, "B"}},
                           {{id(1), projectA}, {id(2), projectA}, {id(3), projectB}, {id(42), projectB}}};
    // 1 is listed under 2, so only 2 counts for A; 42 is not present.
    const std::vector<Recording> recordings{recording(1, "a"), recording(2, "b", 5, {id(1)}), recording(3, "c"),
                                            recording(4, "d")};

    const Shelf shelf(recordings, {}, std::nullopt, {}, catalog, true);
    // The entries are 2, 3 and 4, so `all` is 3: one for A (2), one for B (3) and one unassigned
    // (4).
    EXPECT_EQ(shelf.counts.all, 3);
    EXPECT_EQ(shelf.counts.byProject, (std::unordered_map<Uuid, std::int64_t>{{projectA, 1}, {projectB, 1}}));
    EXPECT_EQ(shelf.counts.unassigned, 1);
    EXPECT_EQ(shelf.catalog, catalog);
    EXPECT_TRUE(shelf.isCatalogUnavailable);

    // With no recordings, the projects of the catalog get no zero counts; the map stays empty.
    // Code reading byProject must therefore expect a project to be missing.
    const Shelf empty({}, {}, std::nullopt, {}, catalog, false);
    EXPECT_EQ(empty.counts, ShelfCounts());
    EXPECT_TRUE(empty.counts.byProject.empty());
}

TEST(ShelfAssembly, EqualOnlyWithTheSameImageObjects)
{
    const std::vector<Recording> recordings{recording(1, "a"), recording(2, "b", 5, {id(1)})};
    const auto image = picture();
    const std::unordered_map<std::string, Thumbnail> pictures{{recordings[0].video.path, image}};
    const CloudCopiesSnapshot snapshot{true, std::nullopt, std::nullopt, {{id(2), CopyMark::onItsWay()}}, 1, 0, 0};

    // Both shelves are built separately from the same inputs, so equality cannot rest on their
    // being one object; the pictures inside still point to the same image.
    const Shelf first(recordings, {}, snapshot, pictures, {}, false);
    const Shelf second(recordings, {}, snapshot, pictures, {}, false);
    EXPECT_EQ(first, second);

    // Same pixels in a newly made image object: a new picture, so the shelf is sent again.
    const std::unordered_map<std::string, Thumbnail> redrawn{
        {recordings[0].video.path, Thumbnail{std::make_shared<const QImage>(*image.image)}}};
    // Copying a QImage shares its pixel data, so nothing but the address held by the shared
    // pointer differs here.
    EXPECT_NE(first, Shelf(recordings, {}, snapshot, redrawn, {}, false));
}
