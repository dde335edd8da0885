/*
 * Checks how a Shelf becomes the text and order of the projects list, the wording of the project
 * editor, and how library scopes compare. The shelves are built in memory and handed to
 * ProjectsViewModelMapper, whose result is compared as whole values, so a changed title, count or
 * symbol fails the test. The last test goes through mapList instead, to cover the heading for a
 * scope whose project is gone.
 */
#include "ListFixtures.h"

#include <LibraryFeature/UI/Projects/ProjectsViewModelMapper.h>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;

namespace {

Shelf catalogShelf(std::vector<RecordingProject> projects)
{
    Shelf shelf;
    shelf.catalog.projects = std::move(projects);
    return shelf;
}

std::vector<QString> titles(const ProjectsViewModel& model)
{
    std::vector<QString> out;
    for (const auto& row : model.projects) out.push_back(row.title);
    return out;
}

} // namespace

TEST(ProjectsMapper, ProjectsAreOrderedForPeopleAndStably)
{
    struct Case {
        const char* name;
        std::vector<RecordingProject> projects;
        std::vector<QString> expected;
    };
    // Digits compare as numbers and case is ignored: "project 2" comes before "Project 10", where
    // a plain character comparison would put "Project 10" first.
    const std::vector<Case> cases{
        {"numbers and case", {{id(1), "Project 10"}, {id(2), "project 2"}, {id(3), "Alpha"}},
         {"Alpha", "project 2", "Project 10"}},
        {"equal names keep the catalog order", {{id(1), "b"}, {id(2), "same"}, {id(3), "Same"}, {id(4), "a"}},
         {"a", "b", "same", "Same"}},
        {"names as stored", {{id(1), "  padded "}}, {"  padded "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto model = ProjectsViewModelMapper{}.map(catalogShelf(c.projects));
        EXPECT_EQ(titles(model), c.expected);
    }
    // Sorted, the four names stand as a, b, same, Same, so the tied pair sits at indexes 2 and 3
    // and must keep the order of ids 2 and 3.
    const auto model = ProjectsViewModelMapper{}.map(
        catalogShelf({{id(1), "b"}, {id(2), "same"}, {id(3), "Same"}, {id(4), "a"}}));
    EXPECT_EQ(model.projects[2].projectID, id(2));
    EXPECT_EQ(model.projects[3].projectID, id(3));
}

TEST(ProjectsMapper, RowsCarryCountsSymbolsScopesAndTheMessage)
{
    auto shelf = catalogShelf({{id(1), "Big"}, {id(2), "Idle"}});
    shelf.counts.all = 1250;
    shelf.counts.unassigned = 50;
    // Only id 1 gets an entry, so the row of id 2 has to fall back to "0".
    shelf.counts.byProject = {{id(1), 1200}};

    auto model = ProjectsViewModelMapper{}.map(shelf);
    // Counts are plain digits with no group separator: 1250 becomes "1250", not "1,250".
    EXPECT_EQ(model.all, (ProjectRowViewModel{LibraryScope::all(), "All Recordings", "1250", "rectangle.stack", {}}));
    EXPECT_EQ(model.unassigned, (ProjectRowViewModel{LibraryScope::unassigned(), "Unassigned", "50", "tray", {}}));
    ASSERT_EQ(model.projects.size(), 2u);
    EXPECT_EQ(model.projects[0], (ProjectRowViewModel{LibraryScope::project(id(1)), "Big", "1200", "folder", id(1)}));
    EXPECT_EQ(model.projects[1].count, "0") << "a project missing from the counts";
    EXPECT_EQ(model.unavailableMessage, std::nullopt);

    shelf.isCatalogUnavailable = true;
    shelf.catalog.projects.clear();
    model = ProjectsViewModelMapper{}.map(shelf);
    EXPECT_TRUE(model.projects.empty());
    EXPECT_EQ(model.unavailableMessage, "Projects could not be loaded.");
}

TEST(ProjectsMapper, EditorTextsFollowTheOperation)
{
    using Operation = ProjectEditorViewModel::Operation;
    const ProjectsViewModelMapper mapper;
    EXPECT_EQ(mapper.editor(Operation::create(id(7))),
              (ProjectEditorViewModel{Operation::create(id(7)), "New Project", "Create", std::nullopt, true}));
    EXPECT_EQ(mapper.editor(Operation::rename(id(1))),
              (ProjectEditorViewModel{Operation::rename(id(1)), "Rename Project", "Save", std::nullopt, true}));
    EXPECT_EQ(mapper.editor(Operation::remove(id(1))),
              (ProjectEditorViewModel{Operation::remove(id(1)), "Remove Project", "Remove",
                                      "Its recordings will move to Unassigned.", false}));
    // With and without a recording, only the operation differs.
    auto withRecording = mapper.editor(Operation::create(id(7)));
    // Equal texts mean the editor doesn't tell the user that a recording will move along; only the
    // operation carries that id.
    auto without = mapper.editor(Operation::create());
    EXPECT_NE(withRecording, without);
    withRecording.operation = without.operation;
    EXPECT_EQ(withRecording, without);
}

TEST(ProjectsMapper, ScopesCompareByCaseAndIdentity)
{
    EXPECT_EQ(LibraryScope::project(id(1)), LibraryScope::project(id(1)));
    EXPECT_NE(LibraryScope::project(id(1)), LibraryScope::project(id(2)));
    EXPECT_NE(LibraryScope::all(), LibraryScope::unassigned());
    const std::hash<LibraryScope> hash;
    // Equal scopes must hash alike or lookups in hashed containers would miss them. Unequal scopes
    // may collide, so that isn't checked.
    EXPECT_EQ(hash(LibraryScope::project(id(1))), hash(LibraryScope::project(id(1))));
    // A removed project's scope takes the title of all recordings in the heading.
    const auto list = mapList(catalogShelf({{id(1), "Kept"}}), LibraryScope::project(id(9)));
    EXPECT_EQ(list.scopeTitle, "All Recordings");
    EXPECT_EQ(list.scopeSymbol, "rectangle.stack");
}
