/*
 * Drives ProjectsReducer through a TestStore, from a view action to the change handed to
 * UpdateProjectsUseCase and back to the resulting state. Each send or receive is paired with a
 * lambda that writes the state change expected from it; without a lambda, no change is expected.
 * The use case is replaced by a fake that records changes, takes its answer from a queue and can
 * be held to keep a save in flight. The fixture's helpers follow the order of a real edit: open,
 * type, submit, then either saved or a received Failed.
 */
#include "ListFixtures.h"
#include "PanelFakes.h"

#include <LibraryFeature/Domain/UseCase/UpdateProjectsUseCase.h>
#include <LibraryFeature/UI/Projects/ProjectsReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

#include <deque>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using Projects = ProjectsReducer;
using Operation = ProjectEditorViewModel::Operation;

namespace {

// The ids the store's counting generator draws: 0, 1, 2, …
Uuid drawn(std::uint8_t n)
{
    return id(n);
}

struct ProjectsReducerTest : testing::Test {
    std::vector<ProjectChange> changes;
    std::deque<std::optional<ProjectFailure>> answers; // none left: stored
    // Set holding to true before a submit to keep the fake's answer back; count tells how many
    // calls wait, and release lets them go on.
    Held held;

    // The closure captures the fixture, so a store built with it must not outlive the test. The
    // stores here are locals of the test bodies, which end first.
    std::function<void(DependencyValues&)> prepared()
    {
        return [this](DependencyValues& values) {
            values.set(UpdateProjectsUseCase{[this](ProjectChange change) -> AsyncKit::Task<std::optional<ProjectFailure>> {
                // Recorded before the wait, so a change shows up in changes even while its answer
                // is held or after the answer is dropped.
                changes.push_back(change);
                std::optional<ProjectFailure> answer;
                // The answer is taken before the wait too, so it belongs to the call that asked
                // first, whatever order the calls resume in.
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                }
                co_await held.pass();
                co_return answer;
            }});
        };
    }

    // Taking a View lets a test pass a bare alternative such as NameChanged: it converts to View
    // at the call and to Action at the return. C++ won't chain two user-defined conversions by
    // itself.
    static Projects::Action view(Projects::View action) { return action; }
    static Projects::Action delegate(Projects::Delegate action) { return action; }
    static ProjectEditorViewModel editor(const Operation& operation) { return ProjectsViewModelMapper{}.editor(operation); }

    // Opens the editor for `operation` through its view action.
    void open(TestStore<Projects>& store, Projects::View tapped, const Operation& operation, QString name = {})
    {
        // The expected editor comes from the real mapper, so these tests don't repeat its wording.
        // The name is empty unless given; a rename passes the project's current title.
        store.send(tapped, [&](auto& state) {
            state.editor = editor(operation);
            state.name = name;
            state.error.reset();
        });
        store.receive(delegate(Projects::EditingDidStart{}));
    }
    void type(TestStore<Projects>& store, const QString& text)
    {
        store.send(view(Projects::NameChanged{text}), [&](auto& state) {
            state.name = text;
            state.error.reset();
        });
    }
    void submit(TestStore<Projects>& store)
    {
        store.send(view(Projects::SubmitTapped{}), [](auto& state) { state.isSaving = true; });
    }
    void saved(TestStore<Projects>& store, std::optional<LibraryScope> select)
    {
        // An empty select means the selection stays and no ScopeDidChange follows. With a scope,
        // the state changes first and the delegate is told afterwards.
        store.receive(Projects::Internal{Projects::Saved{select}}, [&](auto& state) {
            state.isSaving = false;
            state.editor.reset();
            state.name.clear();
            if (select) state.selection = *select;
        });
        if (select) store.receive(delegate(Projects::ScopeDidChange{*select}));
    }
};

Projects::State selecting(LibraryScope scope)
{
    Projects::State state;
    state.selection = scope;
    return state;
}

} // namespace

TEST_F(ProjectsReducerTest, ARefusedChangeKeepsTheEditorOpenWithItsReasonUntilTheNextKeystroke)
{
    const std::vector<std::pair<ProjectFailure, QString>> cases{
        {ProjectFailure::emptyName, "Enter a project name."},
        {ProjectFailure::duplicateName, "A project with that name already exists."},
        {ProjectFailure::missingProject, "This project is no longer available."},
        {ProjectFailure::unavailable, "The change could not be saved."},
    };
    for (const auto& [failure, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        // The fixture lives through the whole loop, so changes from the previous case must be
        // cleared. The store is built anew for each case and needs no reset.
        changes.clear();
        answers = {failure};
        TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
        open(store, Projects::RenameTapped{id(5), "Demo"}, Operation::rename(id(5)), "Demo");
        type(store, "  ");
        submit(store);
        store.receive(Projects::Internal{Projects::Failed{message}}, [&](auto& state) {
            state.isSaving = false;
            state.error = message;
        });
        // Sent untrimmed: the catalog judges the name.
        EXPECT_EQ(changes, std::vector<ProjectChange>{ProjectChange::rename(id(5), "  ")});
        // The point is in the helper's expectation: typing clears the error while the editor and
        // its operation stay as they were.
        type(store, "  D");
    }
}

TEST_F(ProjectsReducerTest, ACreationSelectsTheNewProjectWhoseIdIsDrawnAtEachSubmit)
{
    // One refusal only. The second submit finds the queue empty and so counts as stored.
    answers = {ProjectFailure::duplicateName};
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    open(store, Projects::NewTapped{}, Operation::create());
    type(store, "Talks");
    submit(store);
    store.receive(Projects::Internal{Projects::Failed{"A project with that name already exists."}}, [](auto& state) {
        state.isSaving = false;
        state.error = "A project with that name already exists.";
    });
    type(store, "Talks 2");
    submit(store);
    // The refused submit already used up id 0, so the retry creates, and then selects, the project
    // with id 1.
    saved(store, LibraryScope::project(drawn(1)));
    EXPECT_EQ(changes, (std::vector<ProjectChange>{ProjectChange::create(drawn(0), "Talks"),
                                                   ProjectChange::create(drawn(1), "Talks 2")}));
}

TEST_F(ProjectsReducerTest, ACreationFromARowsMenuTakesThatRecordingIntoTheNewProject)
{
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    open(store, Projects::NewTapped{id(9)}, Operation::create(id(9)));
    type(store, "Talks");
    submit(store);
    saved(store, LibraryScope::project(drawn(0)));
    // The recording travels inside the create change itself; no separate assign change follows.
    EXPECT_EQ(changes, std::vector<ProjectChange>{ProjectChange::create(drawn(0), "Talks", id(9))});
}

TEST_F(ProjectsReducerTest, RemovingTheSelectedProjectSelectsAllAndRemovingAnotherSelectsNothing)
{
    {
        TestStore<Projects> store(selecting(LibraryScope::project(id(5))), Projects{}, prepared());
        open(store, Projects::RemoveTapped{id(5)}, Operation::remove(id(5)));
        submit(store);
        // The selected scope would point to a project that no longer exists, so the selection
        // falls back to all recordings.
        saved(store, LibraryScope::all());
    }
    {
        TestStore<Projects> store(selecting(LibraryScope::project(id(5))), Projects{}, prepared());
        open(store, Projects::RemoveTapped{id(6)}, Operation::remove(id(6)));
        submit(store);
        saved(store, std::nullopt);
    }
    // Both stores report to the same fixture, so the two removals add up in one list.
    EXPECT_EQ(changes, (std::vector<ProjectChange>{ProjectChange::remove(id(5)), ProjectChange::remove(id(6))}));
}

TEST_F(ProjectsReducerTest, RenamingTheSelectedProjectLeavesTheSelection)
{
    TestStore<Projects> store(selecting(LibraryScope::project(id(5))), Projects{}, prepared());
    open(store, Projects::RenameTapped{id(5), "Demo"}, Operation::rename(id(5)), "Demo");
    type(store, "Demos");
    submit(store);
    saved(store, std::nullopt);
    EXPECT_EQ(changes, std::vector<ProjectChange>{ProjectChange::rename(id(5), "Demos")});
}

TEST_F(ProjectsReducerTest, TappingTheSelectedScopeClosesTheEditorAndStillTellsThePanel)
{
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    open(store, Projects::NewTapped{}, Operation::create());
    type(store, "Talks");
    // The selection isn't set here because a default state already selects all recordings. The
    // typed name goes with the editor, yet the delegate still has to hear of the tap.
    store.send(view(Projects::ScopeTapped{LibraryScope::all()}), [](auto& state) {
        state.editor.reset();
        state.name.clear();
    });
    store.receive(delegate(Projects::ScopeDidChange{LibraryScope::all()}));

    store.send(view(Projects::ScopeTapped{LibraryScope::unassigned()}),
               [](auto& state) { state.selection = LibraryScope::unassigned(); });
    store.receive(delegate(Projects::ScopeDidChange{LibraryScope::unassigned()}));
}

TEST_F(ProjectsReducerTest, SubmittingWithNoEditorOpenDoesNothing)
{
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    store.send(view(Projects::SubmitTapped{}));
    // Advancing by zero lets work that is already due run, so a change wrongly started would be
    // recorded before the check.
    store.clock().advance(0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(ProjectsReducerTest, WhileSavingEveryViewActionIsDroppedUntilTheAnswer)
{
    held.holding = true;
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    open(store, Projects::NewTapped{}, Operation::create());
    type(store, "Talks");
    submit(store);
    store.clock().advance(0);
    // Makes sure the save is really waiting at the fake; otherwise the actions below would be sent
    // outside the period under test.
    ASSERT_EQ(held.count(), 1u);

    const std::vector<Projects::View> dropped{
        Projects::ScopeTapped{LibraryScope::unassigned()}, Projects::NewTapped{id(9)},
        Projects::RenameTapped{id(5), "Demo"}, Projects::RemoveTapped{id(5)},
        Projects::MoveTapped{id(9), id(5)}, Projects::NameChanged{"x"}, Projects::SubmitTapped{},
        Projects::CancelTapped{},
    };
    // Sent without a lambda, so none of them may touch the state: the editor stays open and the
    // name stays "Talks".
    for (const auto& action : dropped) store.send(action);
    store.clock().advance(0);
    EXPECT_EQ(changes.size(), 1u);

    held.release();
    // The held save still ends normally, and with id 0, so the dropped NewTapped and SubmitTapped
    // drew no id.
    saved(store, LibraryScope::project(drawn(0)));
}

TEST_F(ProjectsReducerTest, TheScenesEndDuringASaveResetsAtOnceAndDropsTheAnswer)
{
    held.holding = true;
    TestStore<Projects> store(Projects::State{}, Projects{}, prepared());
    open(store, Projects::NewTapped{}, Operation::create());
    type(store, "Talks");
    submit(store);
    store.clock().advance(0);
    // The selection isn't among the changes: the reset closes the editor and ends the saving state
    // but leaves the scope alone.
    store.send(Projects::Internal{Projects::SceneFinished{}}, [](auto& state) {
        state.isSaving = false;
        state.editor.reset();
        state.name.clear();
    });
    held.release();
    // With the scene finished, the released answer must not arrive as Saved, so nothing is
    // received here.
    store.clock().advance(0);
    // The change was asked for all the same; only its answer is gone.
    EXPECT_EQ(changes, std::vector<ProjectChange>{ProjectChange::create(drawn(0), "Talks")});
}

TEST_F(ProjectsReducerTest, AMoveClosesAnOpenEditorTellsThePanelAndKeepsTheSelection)
{
    TestStore<Projects> store(selecting(LibraryScope::project(id(5))), Projects{}, prepared());
    open(store, Projects::RenameTapped{id(5), "Demo"}, Operation::rename(id(5)), "Demo");
    type(store, "Demos");
    // One action both drops the unsaved rename and starts saving; "Demos" is never sent as a
    // change.
    store.send(view(Projects::MoveTapped{id(9), id(6)}), [](auto& state) {
        state.editor.reset();
        state.name.clear();
        state.isSaving = true;
    });
    store.receive(delegate(Projects::MoveDidStart{}));
    // The recording goes to project 6 while project 5 is selected, and the view doesn't follow it.
    // The editor is already closed, so only isSaving changes here.
    saved(store, std::nullopt);

    // To Unassigned; a refused move leaves its reason with no editor.
    answers = {ProjectFailure::missingProject};
    // No destination means Unassigned. No editor is open this time, so isSaving is the only field
    // to change.
    store.send(view(Projects::MoveTapped{id(9), std::nullopt}), [](auto& state) { state.isSaving = true; });
    store.receive(delegate(Projects::MoveDidStart{}));
    store.receive(Projects::Internal{Projects::Failed{"This project is no longer available."}}, [](auto& state) {
        state.isSaving = false;
        state.error = "This project is no longer available.";
    });
    EXPECT_EQ(changes, (std::vector<ProjectChange>{ProjectChange::assign(id(9), id(6)),
                                                   ProjectChange::assign(id(9), std::nullopt)}));
}
