/*
 * Checks how a shelf is split into groups, by date and by project, by mapping small shelves with
 * mapList and reading the groups' ids, order, titles and folding. The date tests pass a fixed now
 * and run in Berlin time, so that days of 23 and 25 hours can be met on purpose. The project test
 * maps the same shelf before and after a rename with the same set of folded keys, which shows that
 * folding hangs on a project's identity and not on its name.
 */
#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

// The band a single recording made at `created` falls in, for `now`.
QString bandOf(FoundationKit::Date created, FoundationKit::Date now)
{
    // With one entry there is at most one group, so the first group's id is the answer; an empty
    // string means that the recording fell in none.
    const auto list = mapList(shelfOf({entry(madeAt(1, created))}), LibraryScope::all(), LibraryGrouping::byDate, now);
    return list.groups->empty() ? QString() : (*list.groups)[0].id;
}

} // namespace

TEST(Locale_LibraryDateGroups, BandsStartAtLocalMidnightsAcrossDaylightSavingTime)
{
    // Has to stay alive for the whole test, as the dates below are made and compared in local
    // time.
    BerlinTime berlin;
    struct Case {
        const char* name;
        FoundationKit::Date now;
        FoundationKit::Date created;
        const char* band;
    };
    const auto june12 = localDate(2024, 6, 12, 15);
    // Summer time began on 31 March 2024 (a 23-hour day) and ended on 27 October (a 25-hour day).
    const auto april1 = localDate(2024, 4, 1, 12);
    const auto october28 = localDate(2024, 10, 28, 12);
    const auto april5 = localDate(2024, 4, 5, 12);
    // The cases half an hour from midnight tell calendar days from fixed 24-hour steps. Counting
    // 24 hours back from 1 April, 00:00, ends at 23:00 on 30 March, so 23:30 would wrongly be
    // yesterday. Back from 28 October it ends at 01:00 on the 27th, so 00:30 would wrongly miss
    // yesterday. Seven such steps back from 5 April end at 23:00 on 28 March, which would wrongly
    // let 23:30 into the week.
    const std::vector<Case> cases{
        {"the start of today", june12, startOfDay(2024, 6, 12), "date.today"},
        {"a second before today", june12, plus(startOfDay(2024, 6, 12), -1), "date.yesterday"},
        {"the future", june12, plus(june12, 86400 * 3), "date.today"},
        {"the start of yesterday", june12, startOfDay(2024, 6, 11), "date.yesterday"},
        {"a second before yesterday", june12, plus(startOfDay(2024, 6, 11), -1), "date.week"},
        {"seven days back", june12, startOfDay(2024, 6, 5), "date.week"},
        {"a second before seven days back", june12, plus(startOfDay(2024, 6, 5), -1), "date.earlier"},
        {"after a 23-hour yesterday: its start", april1, startOfDay(2024, 3, 31), "date.yesterday"},
        {"after a 23-hour yesterday: 24 hours before today", april1, localDate(2024, 3, 30, 23, 30), "date.week"},
        {"after a 25-hour yesterday: its first hour", october28, localDate(2024, 10, 27, 0, 30), "date.yesterday"},
        {"after a 25-hour yesterday: a second before", october28, plus(startOfDay(2024, 10, 27), -1), "date.week"},
        {"a week holding the 23-hour day: its start", april5, startOfDay(2024, 3, 29), "date.week"},
        {"a week holding the 23-hour day: seven times 24 hours back", april5, localDate(2024, 3, 28, 23, 30),
         "date.earlier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bandOf(c.created, c.now), c.band);
    }
    // The two days really have 23 and 25 hours here.
    EXPECT_EQ(startOfDay(2024, 4, 1).secondsSince1970 - startOfDay(2024, 3, 31).secondsSince1970, 23 * 3600);
    // 90000 seconds. If the local time had no such change, the cases above would pass without
    // testing anything special.
    EXPECT_EQ(startOfDay(2024, 10, 28).secondsSince1970 - startOfDay(2024, 10, 27).secondsSince1970, 25 * 3600);
}

TEST(Locale_LibraryDateGroups, BandsKeepTheShelfOrderAndLeaveEmptyBandsOut)
{
    BerlinTime berlin;
    const auto now = localDate(2024, 6, 12, 15);
    const auto shelf = shelfOf({entry(madeAt(1, localDate(2024, 1, 1))), entry(madeAt(2, localDate(2024, 6, 12, 9))),
                                entry(madeAt(3, localDate(2023, 12, 31))), entry(madeAt(4, localDate(2024, 6, 12, 1)))});
    // Both keys are folded, but nothing falls in the week band, so its key has no effect and no
    // header appears for it.
    const auto list = mapList(shelf, LibraryScope::all(), LibraryGrouping::byDate, now, {"date.earlier", "date.week"});
    using Layout = std::vector<std::pair<QString, std::vector<int>>>;
    EXPECT_EQ(groupLayout(list), (Layout{{"date.today", {2, 4}}, {"date.earlier", {1, 3}}}));
    EXPECT_EQ((*list.groups)[0].title, "Today");
    EXPECT_EQ((*list.groups)[0].countText, "2");
    EXPECT_FALSE((*list.groups)[0].isCollapsed);
    EXPECT_EQ((*list.groups)[1].title, "Earlier");
    EXPECT_TRUE((*list.groups)[1].isCollapsed);
    // A date band stands for no project, so there is none to move a recording to.
    EXPECT_EQ((*list.groups)[1].projectID, std::nullopt);
}

TEST(LibraryProjectGroups, GroupsFollowTheNameOrderAndKeepFoldingAcrossARename)
{
    const auto now = LibraryViewModelMapper::previewReferenceDate();
    // 1 and 4 in Alpha, 2 in Beta, 3 unassigned, 5 in a project the catalog lacks; Empty has nobody.
    ProjectCatalog catalog{{{id(101), "Beta"}, {id(100), "Alpha"}, {id(102), "Empty"}},
                           {{id(1), id(100)}, {id(2), id(101)}, {id(4), id(100)}, {id(5), id(109)}}};
    auto shelf = shelfOf({entry(madeAt(1, now)), entry(madeAt(2, now)), entry(madeAt(3, now)), entry(madeAt(4, now)),
                          entry(madeAt(5, now))},
                         catalog);
    // The key ends in the project's identity in hexadecimal: 64 is 100, Alpha, and 65 in the next
    // key is 101, Beta.
    const QString alphaKey = "project.00000000-0000-0000-0000-000000000064";
    const QString betaKey = "project.00000000-0000-0000-0000-000000000065";
    const std::unordered_set<QString> folded{alphaKey};

    using Layout = std::vector<std::pair<QString, std::vector<int>>>;
    const auto before = mapList(shelf, LibraryScope::all(), LibraryGrouping::byProject, now, folded);
    // Alpha comes before Beta although the catalog lists Beta first. Empty gets no group, and
    // recordings without a project come last.
    EXPECT_EQ(groupLayout(before), (Layout{{alphaKey, {1, 4}}, {betaKey, {2}}, {"project.unassigned", {3}}}));
    // Five entries, but four in the groups: 5 is assigned to 109, which the catalog lacks, and it
    // does not count as unassigned either.
    EXPECT_EQ(before.entries->size(), 5u) << "an unknown project's entry is listed, in no group";
    EXPECT_EQ(before.countText, "5");
    EXPECT_EQ((*before.groups)[0].title, "Alpha");
    EXPECT_EQ((*before.groups)[0].projectID, id(100));
    EXPECT_TRUE((*before.groups)[0].isCollapsed);
    EXPECT_EQ((*before.groups)[2].title, "Unassigned");
    EXPECT_EQ((*before.groups)[2].projectID, std::nullopt);

    // Alpha becomes Zulu: the two swap places and Zulu stays folded.
    shelf.catalog.projects[1].name = "Zulu";
    const auto after = mapList(shelf, LibraryScope::all(), LibraryGrouping::byProject, now, folded);
    // Unassigned stays last even after Zulu, so its place does not come from its title.
    EXPECT_EQ(groupLayout(after), (Layout{{betaKey, {2}}, {alphaKey, {1, 4}}, {"project.unassigned", {3}}}));
    EXPECT_EQ((*after.groups)[1].title, "Zulu");
    EXPECT_TRUE((*after.groups)[1].isCollapsed);
    EXPECT_FALSE((*after.groups)[0].isCollapsed);
}
