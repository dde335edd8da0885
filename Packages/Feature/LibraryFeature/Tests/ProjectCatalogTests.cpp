/*
 * Checks how a project catalog takes changes, and the fixed texts of failures and groupings. The
 * main test is a table in which each case applies one change to a newly made starting catalog,
 * then compares both the returned failure and the whole catalog. A side effect on another project
 * or recording thus shows up as well as a wrong answer. No failure means the change was accepted,
 * even when it had nothing to alter.
 */
#include "ShelfFixtures.h"

#include <LibraryFeature/Domain/LibraryGrouping.h>
#include <LibraryFeature/Domain/ProjectCatalog.h>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

// Project and recording ids share one type, so projects are numbered from 100 to stay apart from
// the low recording numbers. The starting catalog holds neither `fresh` nor `unknown`.
const Uuid demo = id(100);
const Uuid talks = id(101);
const Uuid fresh = id(102);
const Uuid unknown = id(199);

// Demo holds recordings 1 and 2, Talks holds 3; 42 is in the Trash but stays assigned.
ProjectCatalog startingCatalog()
{
    // The catalog itself has no mark for the Trash: 42 is an assignment like the others, and it
    // has to survive changes that don't concern it.
    return ProjectCatalog{{{demo, "Demo"}, {talks, "Talks"}},
                          {{id(1), demo}, {id(2), demo}, {id(3), talks}, {id(42), talks}}};
}

// Lets a case state only its difference from the starting catalog. A plain function pointer is
// enough, since the lambdas capture nothing and use the ids above.
ProjectCatalog changed(void (*edit)(ProjectCatalog&))
{
    auto catalog = startingCatalog();
    edit(catalog);
    return catalog;
}

} // namespace

TEST(ProjectCatalogChanges, EveryChangeAndItsFailureLeavingTheCatalogUntouched)
{
    struct Case {
        const char* behaviour;
        ProjectChange change;
        std::optional<ProjectFailure> failure;
        ProjectCatalog after;
    };
    // Expected after refused changes and also after accepted ones without effect, such as removing
    // an unknown project.
    const auto unchanged = startingCatalog();
    // Some cases settle which check comes first. Creating with the existing id `demo` and an empty
    // name is accepted as a repeat, not refused as emptyName, and recording 3 stays in Talks.
    // Renaming `unknown` to an empty name gives missingProject. Trimming covers the no-break space
    // and the ideographic space U+3000 too, and names are compared without case or accents, so "
    // Démo " collides with "Demo", though a project may take such a variant of its own name.
    const std::vector<Case> cases{
        {"create appends the project with its name trimmed",
         ProjectChange::create(fresh, "\u00A0 Launch\n"), std::nullopt,
         changed([](ProjectCatalog& c) { c.projects.push_back({fresh, "Launch"}); })},
        {"create with a recording moves it out of its project",
         ProjectChange::create(fresh, "Launch", id(3)), std::nullopt,
         changed([](ProjectCatalog& c) {
             c.projects.push_back({fresh, "Launch"});
             // A recording has one entry in the map, so overwriting it is the whole move: 3 leaves
             // Talks, which keeps 42.
             c.assignments[id(3)] = fresh;
         })},
        {"create with an unassigned or absent recording assigns it",
         ProjectChange::create(fresh, "Launch", id(77)), std::nullopt,
         changed([](ProjectCatalog& c) {
             c.projects.push_back({fresh, "Launch"});
             // Recording 77 is nowhere in the starting catalog; the change adds its assignment
             // without asking whether it exists.
             c.assignments[id(77)] = fresh;
         })},
        {"create of a blank name", ProjectChange::create(fresh, " \n\t "), ProjectFailure::emptyName, unchanged},
        {"create of a name only in other case", ProjectChange::create(fresh, "DEMO", id(5)),
         ProjectFailure::duplicateName, unchanged},
        {"create of a name only in other accents", ProjectChange::create(fresh, " Démo "),
         ProjectFailure::duplicateName, unchanged},
        {"create sent twice makes one project, whatever the name and recording",
         ProjectChange::create(demo, "", id(3)), std::nullopt, unchanged},
        {"create sent twice with another free name", ProjectChange::create(talks, "Other"), std::nullopt,
         unchanged},
        {"rename keeps the place", ProjectChange::rename(demo, " Demos "), std::nullopt,
         changed([](ProjectCatalog& c) { c.projects[0].name = "Demos"; })},
        {"rename to its own name in other case and accents", ProjectChange::rename(demo, "DÉMO"), std::nullopt,
         changed([](ProjectCatalog& c) { c.projects[0].name = "DÉMO"; })},
        {"rename of an unknown project is checked before the name", ProjectChange::rename(unknown, ""),
         ProjectFailure::missingProject, unchanged},
        {"rename to a blank name", ProjectChange::rename(talks, "\u3000"), ProjectFailure::emptyName, unchanged},
        {"rename to another project's name in any case", ProjectChange::rename(talks, "dEmO"),
         ProjectFailure::duplicateName, unchanged},
        {"remove unassigns exactly its recordings and keeps the others' order", ProjectChange::remove(demo),
         std::nullopt, ProjectCatalog{{{talks, "Talks"}}, {{id(3), talks}, {id(42), talks}}}},
        {"remove of an unknown project", ProjectChange::remove(unknown), std::nullopt, unchanged},
        {"assign moves a recording", ProjectChange::assign(id(1), talks), std::nullopt,
         changed([](ProjectCatalog& c) { c.assignments[id(1)] = talks; })},
        {"assign does not ask whether the recording exists", ProjectChange::assign(id(77), talks), std::nullopt,
         changed([](ProjectCatalog& c) { c.assignments[id(77)] = talks; })},
        {"assign to no project unassigns", ProjectChange::assign(id(1), std::nullopt), std::nullopt,
         changed([](ProjectCatalog& c) { c.assignments.erase(id(1)); })},
        {"assign to no project of an unassigned recording", ProjectChange::assign(id(5), std::nullopt),
         std::nullopt, unchanged},
        {"assign to an unknown project keeps the current one", ProjectChange::assign(id(1), unknown),
         ProjectFailure::missingProject, unchanged},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.behaviour);
        // A new catalog for each case keeps the cases independent of their order.
        auto catalog = startingCatalog();
        EXPECT_EQ(catalog.apply(testCase.change), testCase.failure);
        // Compared after a failure too, which catches a change that was half made before it was
        // refused.
        EXPECT_EQ(catalog, testCase.after);
    }
}

// Here the repeat carries the same name as well. At the second apply "Launch" is already taken, so
// the known id has to be recognised before the name is checked for duplicates.
TEST(ProjectCatalogChanges, ACreateSentTwiceMakesOneProject)
{
    ProjectCatalog catalog;
    const auto create = ProjectChange::create(fresh, "Launch", id(1));
    EXPECT_EQ(catalog.apply(create), std::nullopt);
    const auto once = catalog;
    EXPECT_EQ(catalog.apply(create), std::nullopt);
    EXPECT_EQ(catalog, once);
    // Equality with `once` would also hold if both applies had made nothing, so the count is
    // checked separately.
    EXPECT_EQ(catalog.projects.size(), 1u);
}

TEST(ProjectCatalogChanges, FailureTexts)
{
    EXPECT_EQ(message(ProjectFailure::emptyName), "Enter a project name.");
    EXPECT_EQ(message(ProjectFailure::duplicateName), "A project with that name already exists.");
    EXPECT_EQ(message(ProjectFailure::missingProject), "This project is no longer available.");
    // No case in the table above expects this failure; only its text is checked here.
    EXPECT_EQ(message(ProjectFailure::unavailable), "The change could not be saved.");
}

TEST(LibraryGroupingText, OnlyTheExactTextsReadBack)
{
    using Tag = FoundationKit::EnumTag<LibraryGrouping>;
    // Pins both the set of groupings and their order, so adding or reordering one means changing
    // this line.
    EXPECT_EQ(allCases(Tag{}), (std::array{LibraryGrouping::byDate, LibraryGrouping::byProject}));
    struct Case {
        const char* text;
        std::optional<LibraryGrouping> grouping;
    };
    // Reading back neither folds case nor trims: "bydate" and " byDate" both give nothing.
    const std::vector<Case> cases{
        {"byDate", LibraryGrouping::byDate},
        {"byProject", LibraryGrouping::byProject},
        {"bydate", std::nullopt},
        {"BYPROJECT", std::nullopt},
        {"", std::nullopt},
        {" byDate", std::nullopt},
        {"date", std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(FoundationKit::enumFromString<LibraryGrouping>(testCase.text), testCase.grouping);
    }
    // Runs over allCases, so a grouping added later gets its round trip checked without a new row.
    for (const auto grouping : allCases(Tag{})) {
        EXPECT_EQ(FoundationKit::enumFromString<LibraryGrouping>(toString(grouping)), grouping);
    }
}
