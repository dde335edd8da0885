/*
 * Drives the library panel's reducer through a TestStore and checks the state it leaves, the
 * actions it feeds back and the use cases it calls. The fixture answers the use cases with
 * closures, and the calls they record in fixture fields are read once the store's clock has
 * advanced. A typical run appears, which subscribes to the three streams, then yields shelves and
 * receives them as mapped lists, and ends with finishScene, which stops the streams. Expected
 * lists are built with the same mapList and applying calls throughout, so the tests pin when and
 * with what inputs a list is mapped rather than its contents.
 */
#include "ListFixtures.h"
#include "PanelFakes.h"

#include <LibraryFeature/Domain/UseCase/BringInFilesUseCase.h>
#include <LibraryFeature/Domain/UseCase/CarryRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/ChooseFilesUseCase.h>
#include <LibraryFeature/Domain/UseCase/GetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/GiveUpIncomingFileUseCase.h>
#include <LibraryFeature/Domain/UseCase/RenameRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/SetLibraryGroupingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamCarriedRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamMarkedRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/StreamShelfUseCase.h>
#include <LibraryFeature/Domain/UseCase/TrashRecordingUseCase.h>
#include <LibraryFeature/Domain/UseCase/UpdateProjectsUseCase.h>
#include <LibraryFeature/UI/LibraryReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace LibraryFeature;
using namespace LibraryFeatureTests;
using AsyncKit::Task;
using StoreKit::DependencyValues;
using StoreKit::TestStore;
using PanelReducer = LibraryReducer;
using Store = TestStore<PanelReducer>;

namespace {

using Names = std::vector<std::pair<Uuid, std::string>>;

// Demo (1) made of Cam A (2) and Cam B (3), and Talk (4).
Shelf demoShelf()
{
    return shelfOf({entry(recording(1, "Demo"), {recording(2, "Cam A"), recording(3, "Cam B")}), entry(recording(4, "Talk"))});
}

// Two conversions are needed to get from an alternative such as OnAppear{} to the store's action,
// and C++ applies only one user-defined conversion implicitly. The parameter takes the first and
// the return statement the second.
PanelReducer::Action view(PanelReducer::View action)
{
    return action;
}
// The projects reducer is nested in the panel's, so its view action is wrapped in its own Action
// first and then converted to the panel's on return.
PanelReducer::Action projects(ProjectsReducer::View action)
{
    return ProjectsReducer::Action{action};
}
PanelReducer::Action projectsDelegate(ProjectsReducer::Delegate action)
{
    return ProjectsReducer::Action{action};
}

// Every use case of the panel, as the test drives it.
struct LibraryReducerTest : testing::Test {
    // Feeds both the store's date generator and the mapList calls in the tests. Date groups are
    // computed from it, so an expected model equals the received one only while the two sides
    // share this one moment.
    const FoundationKit::Date now = LibraryViewModelMapper::previewReferenceDate();
    std::vector<std::string> searches;
    // Each make() opens a further feed, so calls() counts subscriptions, feeds[n] reaches an older
    // one and ended counts those that have stopped.
    Feeds<std::shared_ptr<const Shelf>> shelves;
    Feeds<std::optional<Uuid>> marked;
    Feeds<std::optional<Uuid>> carried;
    // What the reading use case answers. The storing one appends to storedChoices and leaves this
    // value alone, so a test can tell a read from a write.
    LibraryGrouping stored = LibraryGrouping::byDate;
    std::vector<LibraryGrouping> storedChoices;
    Names renamed;
    // With holding set, a call stops in pass() after it has been recorded, until release(). The
    // recorded list then shows what was started and count() what is still waiting, which is how
    // replaced effects are told from parallel ones.
    Held renameHeld;
    std::vector<Uuid> trashed;
    Held trashHeld;
    std::vector<Uuid> carriedCalls;
    std::vector<std::vector<std::filesystem::path>> broughtIn;
    Held bringInHeld;
    int choices = 0;
    std::vector<Uuid> givenUp;
    std::vector<LibrarySceneOutput> outputs;

    // The closure captures the fixture by pointer, so a store prepared with it must not outlive
    // the test. The stores here are locals of the test bodies, which end before the fixture does.
    std::function<void(DependencyValues&)> prepared()
    {
        return [this](DependencyValues& values) {
            values.set(StoreKit::DateGenerator::constant(now));
            // Outputs are gathered in the order they leave, and each is also checked to arrive on
            // the main thread, so a reducer that sent one from a background task would fail
            // whichever test tapped something.
            values.set(LibrarySceneDelegate{[this](const LibrarySceneOutput& output) {
                EXPECT_TRUE(AsyncKit::isMainThread());
                outputs.push_back(output);
            }});
            values.set(StreamShelfUseCase{[this](std::string search) -> Task<AsyncKit::AsyncStream<std::shared_ptr<const Shelf>>> {
                searches.push_back(search);
                co_return shelves.make();
            }});
            values.set(StreamMarkedRecordingUseCase{[this] { return marked.make(); }});
            values.set(StreamCarriedRecordingUseCase{[this] { return carried.make(); }});
            values.set(RenameRecordingUseCase{[this](Uuid id, std::string name) -> Task<void> {
                // Recorded before the wait, so a rename that is later replaced by another still
                // shows up in the list.
                renamed.emplace_back(id, name);
                co_await renameHeld.pass();
            }});
            values.set(TrashRecordingUseCase{[this](Uuid id) -> Task<void> {
                trashed.push_back(id);
                co_await trashHeld.pass();
            }});
            values.set(CarryRecordingUseCase{[this](Uuid id) {
                EXPECT_TRUE(AsyncKit::isMainThread());
                carriedCalls.push_back(id);
            }});
            values.set(BringInFilesUseCase{[this](std::vector<std::filesystem::path> files) -> Task<void> {
                broughtIn.push_back(files);
                co_await bringInHeld.pass();
            }});
            values.set(ChooseFilesUseCase{[this]() -> Task<void> {
                ++choices;
                co_return;
            }});
            values.set(GiveUpIncomingFileUseCase{[this](Uuid id) -> Task<void> {
                givenUp.push_back(id);
                co_return;
            }});
            // Answers that nothing failed, which is why a move in these tests goes on to the Saved
            // action and never sets a projects error.
            values.set(UpdateProjectsUseCase{[](ProjectChange) -> Task<std::optional<ProjectFailure>> { co_return std::nullopt; }});
            values.set(GetLibraryGroupingUseCase{[this] { return stored; }});
            values.set(SetLibraryGroupingUseCase{[this](LibraryGrouping grouping) { storedChoices.push_back(grouping); }});
        };
    }

    // The grouping passed here is the expected one and must equal the fixture's stored value,
    // since the reducer takes it from the use case and not from the action. Both default to
    // byDate.
    void appear(Store& store, LibraryGrouping grouping = LibraryGrouping::byDate)
    {
        store.send(view(PanelReducer::OnAppear{}), [&](auto& state) {
            state.isObserving = true;
            state.grouping = grouping;
        });
        // Lets the effects started by OnAppear run, so that the streams are subscribed before a
        // test yields to them or counts calls.
        store.clock().advance(0);
    }
    // A shelf on the newest subscription, mapped as that subscription was started.
    LibraryViewModel arrive(Store& store, const Shelf& shelf, LibraryScope scope = LibraryScope::all(),
                            LibraryGrouping grouping = LibraryGrouping::byDate, std::unordered_set<QString> collapsed = {},
                            std::unordered_set<Uuid> expanded = {})
    {
        store.clock().advance(0); // the restart has subscribed
        shelves.yield(std::make_shared<const Shelf>(shelf));
        // Scope, grouping and folds are arguments rather than read from the state because the
        // subscription keeps the ones it began with. After a scope or grouping change the caller
        // has to pass the new values, and a mismatch fails at the receive below.
        const auto model = mapList(shelf, scope, grouping, now, collapsed, expanded);
        store.receive(PanelReducer::Internal{PanelReducer::ListUpdated{model}}, [&](auto& state) {
            // The received model carries the folds of the subscription's start, while the kept
            // list gets the folds of this moment. With a search that is not empty the last
            // argument is true and opens everything, even if collapsedGroups names a group.
            state.list = model.applying(state.collapsedGroups, state.expandedEntries, !state.search.isEmpty());
        });
        return model;
    }
    // Ends a scene that has appeared; the tests that never send OnAppear do without it. The
    // expectations set fixed end values instead of toggling, so it fits whether or not the
    // popover, an editor or a save was open before. The two received actions must be taken in this
    // order, the notice before projects.
    void finishScene(Store& store)
    {
        store.send(PanelReducer::Internal{PanelReducer::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
            state.isScopePopoverOpen = false;
        });
        store.receive(TrashNoticeReducer::Action{TrashNoticeReducer::Internal{TrashNoticeReducer::SceneFinished{}}},
                      [](auto& state) { state.trashNotice.isFinished = true; });
        store.receive(ProjectsReducer::Action{ProjectsReducer::Internal{ProjectsReducer::SceneFinished{}}},
                      [](auto& state) {
                          state.projects.isSaving = false;
                          state.projects.editor.reset();
                          state.projects.name.clear();
                          state.projects.error.reset();
                      });
    }
    // The row has to be in the current list, since a start for an unlisted id changes nothing.
    // shownName is the expectation that the field is filled with the name the list shows.
    void startRenaming(Store& store, std::uint8_t n, const QString& shownName)
    {
        store.send(view(PanelReducer::RenameStarted{id(n)}), [&](auto& state) {
            state.renaming = id(n);
            state.typedName = shownName;
        });
    }
    // Replaces the whole text rather than adding to it, and only has an effect while a row is
    // being renamed.
    void type(Store& store, const QString& text)
    {
        store.send(view(PanelReducer::TypedNameChanged{text}), [&](auto& state) { state.typedName = text; });
    }
    // Fits the actions that close the field, which are submit, cancel and trashing the edited row;
    // they leave the same state and differ only in whether a rename is sent. The clock step lets
    // that rename run, so `renamed` can be read straight afterwards.
    void endRenaming(Store& store, PanelReducer::View action)
    {
        store.send(action, [](auto& state) {
            state.renaming.reset();
            state.typedName.clear();
        });
        store.clock().advance(0);
    }
};

// Observing, with the demo list on show.
#define SHOWING_DEMO(store)                                                                                   \
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());                                                         \
    appear(store);                                                                                            \
    arrive(store, demoShelf())

} // namespace

// ---- life cycle

TEST_F(LibraryReducerTest, TheFirstAppearanceReadsTheStoredGroupingThenFollowsTheThreeStreamsOnce)
{
    // Differs from the byDate a fixture starts with, so the grouping expected after appearing can
    // only have come from the use case.
    stored = LibraryGrouping::byProject;
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    // A search before the panel shows is kept for its first list.
    store.send(view(PanelReducer::SearchChanged{"Demo"}), [](auto& state) { state.search = "Demo"; });
    store.clock().advance(0);
    EXPECT_TRUE(searches.empty());

    appear(store, LibraryGrouping::byProject);
    // Already observing, so no state change is expected and no stream is opened again. The counts
    // of one below would read two if it subscribed a second time.
    store.send(view(PanelReducer::OnAppear{}));
    store.clock().advance(0);
    EXPECT_EQ(searches, std::vector<std::string>{"Demo"});
    EXPECT_EQ(marked.calls(), 1u);
    EXPECT_EQ(carried.calls(), 1u);
    const auto model = arrive(store, demoShelf(), LibraryScope::all(), LibraryGrouping::byProject);
    EXPECT_EQ(model.grouping, LibraryGrouping::byProject);

    // Nothing open and nothing carried are values too.
    marked.yield(id(4));
    store.receive(PanelReducer::Internal{PanelReducer::MarkedChanged{id(4)}}, [](auto& state) { state.marked = id(4); });
    marked.yield(std::nullopt);
    store.receive(PanelReducer::Internal{PanelReducer::MarkedChanged{std::nullopt}}, [](auto& state) { state.marked.reset(); });
    carried.yield(id(1));
    store.receive(PanelReducer::Internal{PanelReducer::CarriedChanged{id(1)}}, [](auto& state) { state.carried = id(1); });
    carried.yield(std::nullopt);
    store.receive(PanelReducer::Internal{PanelReducer::CarriedChanged{std::nullopt}}, [](auto& state) { state.carried.reset(); });

    // The streams stop first, then the notice hears of it, then projects; the last list stays.
    store.send(view(PanelReducer::ScopePopoverToggled{true}), [](auto& state) { state.isScopePopoverOpen = true; });
    // The popover was opened just before so that its closing by the finish is seen. The list is
    // absent from the expected changes, which is what pins that it stays.
    finishScene(store);
    store.clock().advance(0);
    EXPECT_EQ(*shelves.ended, 1);
    EXPECT_EQ(*marked.ended, 1);
    EXPECT_EQ(*carried.ended, 1);

    // Once finished the panel does not start again: isObserving is false by now, so it is
    // isFinished that has to hold this appearance back.
    store.send(view(PanelReducer::OnAppear{}));
    store.clock().advance(0);
    EXPECT_EQ(searches.size(), 1u);
    EXPECT_EQ(marked.calls(), 1u);
}

// ---- the list

TEST_F(LibraryReducerTest, EverySearchChangeRestartsAtOnceAndTheReplacedStreamIsNotHeard)
{
    SHOWING_DEMO(store);
    store.send(view(PanelReducer::SearchChanged{"Ta"}), [](auto& state) { state.search = "Ta"; });
    store.clock().advance(0);
    // The same text again changes no state but still restarts. The searches are then "" from
    // appearing and "Ta" twice, with the first two streams ended and the third live.
    store.send(view(PanelReducer::SearchChanged{"Ta"}));
    store.clock().advance(0);
    EXPECT_EQ(searches, (std::vector<std::string>{"", "Ta", "Ta"}));
    EXPECT_EQ(*shelves.ended, 2);

    // A late shelf of a replaced subscription never arrives.
    shelves.feeds[1].yield(std::make_shared<const Shelf>(shelfOf({entry(recording(9, "Stale"))})));
    // Feed 0 came from appearing and feed 1 from the first "Ta", so this yields on feed 2. Had the
    // stale shelf got through, its list would be the next action received and would not match this
    // model.
    arrive(store, shelfOf({entry(recording(4, "Talk"))}, {}, "Ta"));
    EXPECT_EQ(store.state().list->entries->size(), 1u);
    finishScene(store);
}

TEST_F(LibraryReducerTest, TheSearchButtonOpensClosesAndClearsOnlyAFilledSearch)
{
    SHOWING_DEMO(store);
    // Closed: it opens, nothing else.
    store.send(view(PanelReducer::SearchToggled{}), [](auto& state) { state.isSearchOpen = true; });
    // Open and empty: it only closes.
    store.send(view(PanelReducer::SearchToggled{}), [](auto& state) { state.isSearchOpen = false; });
    store.clock().advance(0);
    // Still the one subscription made on appearing: opening and closing with an empty search does
    // not restart the list.
    EXPECT_EQ(searches.size(), 1u);

    store.send(view(PanelReducer::SearchToggled{}), [](auto& state) { state.isSearchOpen = true; });
    store.send(view(PanelReducer::SearchChanged{"x"}), [](auto& state) { state.search = "x"; });
    // Open with text: it closes, clears and restarts.
    store.send(view(PanelReducer::SearchToggled{}), [](auto& state) {
        state.isSearchOpen = false;
        state.search.clear();
    });
    store.clock().advance(0);
    // One entry each for appearing, typing and the closing toggle. The last is empty, so the
    // restart reads the search after it was cleared, not the "x" before.
    EXPECT_EQ(searches, (std::vector<std::string>{"", "x", ""}));
    finishScene(store);
}

TEST_F(LibraryReducerTest, AnotherGroupingIsStoredAndRestartsTheSameOneDoesNothing)
{
    SHOWING_DEMO(store);
    // byDate is already chosen, so this neither stores nor restarts. Only the change to byProject
    // shows up below, as one stored choice and a second subscription.
    store.send(view(PanelReducer::GroupingChanged{LibraryGrouping::byDate}));
    store.send(view(PanelReducer::GroupingChanged{LibraryGrouping::byProject}),
               [](auto& state) { state.grouping = LibraryGrouping::byProject; });
    store.clock().advance(0);
    EXPECT_EQ(storedChoices, std::vector<LibraryGrouping>{LibraryGrouping::byProject});
    EXPECT_EQ(searches.size(), 2u);
    arrive(store, demoShelf(), LibraryScope::all(), LibraryGrouping::byProject);
    finishScene(store);
}

TEST_F(LibraryReducerTest, FoldingReappliesToTheKeptListAndASearchForcesEverythingOpen)
{
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    // Before any list only the sets change, and twice is as never.
    store.send(view(PanelReducer::GroupToggled{"date.earlier"}), [](auto& state) { state.collapsedGroups = {"date.earlier"}; });
    store.send(view(PanelReducer::GroupToggled{"date.earlier"}), [](auto& state) { state.collapsedGroups.clear(); });
    // Expanded before there is a list to apply it to. The set is kept and goes into the first
    // mapping, which is why arrive is given {id(1)} as the expanded entries.
    store.send(view(PanelReducer::CamerasToggled{id(1)}), [](auto& state) { state.expandedEntries = {id(1)}; });
    appear(store);
    const auto model = arrive(store, demoShelf(), LibraryScope::all(), LibraryGrouping::byDate, {}, {id(1)});
    // An assertion that stops the test, because front() on an empty group list would be undefined
    // behaviour.
    ASSERT_EQ(model.groups->size(), 1u);
    const QString group = model.groups->front().id;
    EXPECT_TRUE(store.state().list->entries->front().isExpanded);

    store.send(view(PanelReducer::GroupToggled{group}), [&](auto& state) {
        state.collapsedGroups = {group};
        // applying takes the full sets and not the one change, so the already expanded entry 1 has
        // to be passed along with the newly collapsed group. No list is received here: a fold
        // works on the kept list without a new subscription.
        state.list = model.applying({group}, {id(1)}, false);
    });
    EXPECT_TRUE(store.state().list->groups->front().isCollapsed);
    store.send(view(PanelReducer::CamerasToggled{id(1)}), [&](auto& state) {
        state.expandedEntries.clear();
        state.list = model.applying({group}, {}, false);
    });

    // A search holding one blank opens everything whatever the sets say.
    store.send(view(PanelReducer::SearchChanged{" "}), [](auto& state) { state.search = " "; });
    // The subscription began with the group collapsed and nothing expanded, and the model is
    // mapped that way. It is the blank in the search that makes applying open both.
    arrive(store, demoShelf(), LibraryScope::all(), LibraryGrouping::byDate, {group}, {});
    EXPECT_FALSE(store.state().list->groups->front().isCollapsed);
    EXPECT_TRUE(store.state().list->entries->front().isExpanded);

    // Cleared, the list stays open until the next list, unless a fold comes first.
    store.send(view(PanelReducer::SearchChanged{""}), [](auto& state) { state.search.clear(); });
    EXPECT_FALSE(store.state().list->groups->front().isCollapsed);
    // Entry 4 has no cameras to show, yet toggling it applies all folds anew. The search is empty
    // by now, so the group that was still in collapsedGroups closes again.
    store.send(view(PanelReducer::CamerasToggled{id(4)}), [&](auto& state) {
        state.expandedEntries = {id(4)};
        state.list = state.list->applying({group}, {id(4)}, false);
    });
    EXPECT_TRUE(store.state().list->groups->front().isCollapsed);
    finishScene(store);
}

TEST_F(LibraryReducerTest, AListWithoutTheSelectedProjectSelectsAllUnlessProjectsAreSaving)
{
    // One project, 50, with recording 4 assigned to it. A shelf built without this catalog is how
    // the project disappears below.
    const ProjectCatalog catalog{{{id(50), "Talks"}}, {{id(4), id(50)}}};
    {
        PanelReducer::State initial;
        initial.projects.selection = LibraryScope::project(id(50));
        Store store(initial, PanelReducer{}, prepared());
        appear(store);
        arrive(store, shelfOf(demoShelf().entries, catalog), LibraryScope::project(id(50)));
        // The project was removed elsewhere.
        shelves.yield(std::make_shared<const Shelf>(demoShelf()));
        // Mapped for project 50 although the shelf no longer has it, since that was the scope when
        // the stream was subscribed. The selection falls back to all in the same step as this list
        // arrives, and the restart that follows maps for all.
        const auto model = mapList(demoShelf(), LibraryScope::project(id(50)), LibraryGrouping::byDate, now);
        store.receive(PanelReducer::Internal{PanelReducer::ListUpdated{model}}, [&](auto& state) {
            state.list = model.applying({}, {}, false);
            state.projects.selection = LibraryScope::all();
        });
        store.clock().advance(0);
        EXPECT_EQ(searches.size(), 2u) << "restarted for all";
        arrive(store, demoShelf(), LibraryScope::all());
        finishScene(store);
    }
    {
        PanelReducer::State initial;
        initial.projects.selection = LibraryScope::project(id(50));
        // While a save is running, a list that lacks the selected project is not taken as its
        // removal. The selection stays, so the expectation inside arrive holds without any change
        // to projects.
        initial.projects.isSaving = true;
        Store store(initial, PanelReducer{}, prepared());
        appear(store);
        arrive(store, demoShelf(), LibraryScope::project(id(50)));
        EXPECT_EQ(store.state().projects.selection, LibraryScope::project(id(50)));
        finishScene(store);
    }
}

// ---- projects' delegate actions

TEST_F(LibraryReducerTest, TheProjectsDelegateActionsSubmitARenameAndMoveThePopover)
{
    SHOWING_DEMO(store);
    startRenaming(store, 4, "Talk");
    type(store, "Talk 2");
    // The editor stands in the popover.
    store.send(projects(ProjectsReducer::NewTapped{id(4)}), [&](auto& state) {
        state.projects.editor = ProjectsViewModelMapper{}.editor(ProjectEditorViewModel::Operation::create(id(4)));
    });
    store.receive(projectsDelegate(ProjectsReducer::EditingDidStart{}), [](auto& state) {
        state.isScopePopoverOpen = true;
        state.renaming.reset();
        state.typedName.clear();
    });
    store.clock().advance(0);
    EXPECT_EQ(renamed, (Names{{id(4), "Talk 2"}}));

    // A new scope closes it and restarts the list with the delegate's scope.
    store.send(projects(ProjectsReducer::ScopeTapped{LibraryScope::unassigned()}), [](auto& state) {
        state.projects.selection = LibraryScope::unassigned();
        state.projects.editor.reset();
    });
    store.receive(projectsDelegate(ProjectsReducer::ScopeDidChange{LibraryScope::unassigned()}),
                  [](auto& state) { state.isScopePopoverOpen = false; });
    // Mapping with the unassigned scope doubles as the check that the list was restarted; a stream
    // still running for all would deliver a different model.
    arrive(store, demoShelf(), LibraryScope::unassigned());

    // A move leaves the popover alone.
    startRenaming(store, 1, "Demo");
    type(store, "Demo 2");
    store.send(view(PanelReducer::ScopePopoverToggled{true}), [](auto& state) { state.isScopePopoverOpen = true; });
    store.send(projects(ProjectsReducer::MoveTapped{id(1), std::nullopt}),
               [](auto& state) { state.projects.isSaving = true; });
    // isScopePopoverOpen is not among the expected changes, so it has to remain true. The rename
    // is submitted at the start of the move, before Saved comes back.
    store.receive(projectsDelegate(ProjectsReducer::MoveDidStart{}), [](auto& state) {
        state.renaming.reset();
        state.typedName.clear();
    });
    store.receive(ProjectsReducer::Action{ProjectsReducer::Internal{ProjectsReducer::Saved{}}},
                  [](auto& state) { state.projects.isSaving = false; });
    EXPECT_EQ(renamed, (Names{{id(4), "Talk 2"}, {id(1), "Demo 2"}}));
    finishScene(store);
}

TEST_F(LibraryReducerTest, TheRestartForANewScopeUsesTheScopeTheDelegateCarries)
{
    SHOWING_DEMO(store);
    // Sent straight to the panel without a ScopeTapped before it, so the projects selection is
    // still all. A restart that read the scope from the state would map for all and fail at
    // arrive.
    store.send(projectsDelegate(ProjectsReducer::ScopeDidChange{LibraryScope::unassigned()}));
    EXPECT_EQ(store.state().projects.selection, LibraryScope::all());
    arrive(store, demoShelf(), LibraryScope::unassigned());
    finishScene(store);
}

TEST_F(LibraryReducerTest, ANewScopeWhileNotObservingOnlySubmitsTheRename)
{
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    store.send(projects(ProjectsReducer::ScopeTapped{LibraryScope::unassigned()}),
               [](auto& state) { state.projects.selection = LibraryScope::unassigned(); });
    // The selection was already changed by the tap. The panel has not appeared, so the delegate
    // action opens no stream; the new scope simply waits in the state.
    store.receive(projectsDelegate(ProjectsReducer::ScopeDidChange{LibraryScope::unassigned()}));
    store.clock().advance(0);
    EXPECT_TRUE(searches.empty());
}

// ---- renaming

TEST_F(LibraryReducerTest, ASubmittedNameIsTrimmedAndSentOnlyWhenItSaysSomethingNew)
{
    struct Case {
        QString typed;
        // Empty when no rename may be sent: either nothing is left after trimming, or the trimmed
        // text equals the shown name, as " Talk\n" does for "Talk".
        std::optional<std::string> sent;
    };
    const std::vector<Case> cases{
        {"  Walk \n", "Walk"},
        {"\t\u3000Walk  in\u2028", "Walk  in"}, // Unicode blanks and a line separator; inner blanks stay
        {"   ", std::nullopt},
        {"Talk", std::nullopt},
        {" Talk\n", std::nullopt},
    };
    SHOWING_DEMO(store);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The list of calls belongs to the fixture and would grow over the cases. The row itself
        // needs no reset, because no new shelf is yielded and it goes on showing "Talk".
        renamed.clear();
        startRenaming(store, 4, "Talk");
        type(store, c.typed);
        endRenaming(store, PanelReducer::RenameSubmitted{});
        EXPECT_EQ(renamed, (c.sent ? Names{{id(4), *c.sent}} : Names{}));
    }
    // Nothing being edited: nothing is sent, and typing goes nowhere.
    store.send(view(PanelReducer::RenameSubmitted{}));
    store.send(view(PanelReducer::TypedNameChanged{"x"}));
    store.clock().advance(0);
    EXPECT_EQ(renamed, Names{});
    finishScene(store);
}

TEST_F(LibraryReducerTest, TheSameNameInAnotherNormalFormIsUnchanged)
{
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    appear(store);
    arrive(store, shelfOf({entry(recording(4, "Caf\u00E9"))}));
    startRenaming(store, 4, "Caf\u00E9");
    // An e followed by a combining acute accent, which is canonically equivalent to the single
    // character in the list. The typed text is kept as it is; only the comparison on submit treats
    // the two as one name.
    type(store, "Cafe\u0301");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    EXPECT_EQ(renamed, Names{});
    finishScene(store);
}

TEST_F(LibraryReducerTest, StartingAnotherRowSubmitsTheFirstAndStartsWithTheOthersShownName)
{
    SHOWING_DEMO(store);
    startRenaming(store, 1, "Demo");
    type(store, "Demo 2");
    // The same row again keeps the text; a row not listed changes nothing.
    store.send(view(PanelReducer::RenameStarted{id(1)}));
    // The rename of row 1 goes on with "Demo 2" as its text, so an unknown id does not submit the
    // open one either. The submit seen below comes from starting row 2.
    store.send(view(PanelReducer::RenameStarted{id(77)}));
    // Rows under an entry are renamed too.
    startRenaming(store, 2, "Cam A");
    store.clock().advance(0);
    EXPECT_EQ(renamed, (Names{{id(1), "Demo 2"}}));
    // Cancelling clears the field like a submit but sends nothing, so the count stays at the one
    // rename of row 1.
    endRenaming(store, PanelReducer::RenameCancelled{});
    EXPECT_EQ(renamed.size(), 1u);
    finishScene(store);
}

TEST_F(LibraryReducerTest, TwoQuickSubmitsForOneRecordingLeaveOnlyTheSecondRunning)
{
    // Holding keeps the first rename running while the second is submitted. Without it each would
    // finish at once and replacing could not be seen.
    renameHeld.holding = true;
    SHOWING_DEMO(store);
    startRenaming(store, 4, "Talk");
    type(store, "Talk 2");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    startRenaming(store, 4, "Talk");
    type(store, "Talk 3");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    // Another recording's rename runs beside it.
    startRenaming(store, 1, "Demo");
    type(store, "Demo 2");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    EXPECT_EQ(renamed, (Names{{id(4), "Talk 2"}, {id(4), "Talk 3"}, {id(1), "Demo 2"}}));
    // Three renames were started, but "Talk 2" was dropped when "Talk 3" came for the same
    // recording. That one and "Demo 2" are still waiting, so replacing goes by recording id.
    EXPECT_EQ(renameHeld.count(), 2u);
    renameHeld.release();
    finishScene(store);
}

TEST_F(LibraryReducerTest, ARowThatLeavesTheListEndsItsEditingUnsent)
{
    SHOWING_DEMO(store);
    startRenaming(store, 4, "Talk");
    type(store, "Talk 2");
    // Its folder vanished: the next list lacks it.
    shelves.yield(std::make_shared<const Shelf>(shelfOf({entry(recording(1, "Demo"))})));
    const auto model = mapList(shelfOf({entry(recording(1, "Demo"))}), LibraryScope::all(), LibraryGrouping::byDate, now);
    // The new list and the end of the editing are one state change. The typed "Talk 2" is
    // discarded, not submitted as it would be when another row is started.
    store.receive(PanelReducer::Internal{PanelReducer::ListUpdated{model}}, [&](auto& state) {
        state.list = model.applying({}, {}, false);
        state.renaming.reset();
        state.typedName.clear();
    });
    store.clock().advance(0);
    EXPECT_EQ(renamed, Names{});
    finishScene(store);
}

TEST_F(LibraryReducerTest, TwoRowsOfOneNameStayApartAndEachOpensAndRenamesOnItsOwn)
{
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    appear(store);
    arrive(store, shelfOf({entry(recording(1, "Same")), entry(recording(2, "Talk"))}));
    // Talk may take the first row's name.
    startRenaming(store, 2, "Talk");
    type(store, "Same");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    // Arrives on the stream that was already open, since a rename does not restart the list; the
    // new name is seen only through the next shelf.
    arrive(store, shelfOf({entry(recording(1, "Same")), entry(recording(2, "Same"))}));
    EXPECT_EQ(store.state().list->entries->size(), 2u);

    startRenaming(store, 1, "Same");
    type(store, "First");
    endRenaming(store, PanelReducer::RenameSubmitted{});
    // Tapped in the opposite order to the rows, so the two outputs show that a row is found by its
    // id and not by its name or place.
    store.send(view(PanelReducer::RecordingTapped{id(2)}));
    store.send(view(PanelReducer::RecordingTapped{id(1)}));
    store.clock().advance(0);
    EXPECT_EQ(renamed, (Names{{id(2), "Same"}, {id(1), "First"}}));
    EXPECT_EQ(outputs, (std::vector<LibrarySceneOutput>{LibrarySceneOutput::recording(id(2)),
                                                         LibrarySceneOutput::recording(id(1))}));
    finishScene(store);
}

// ---- requests

TEST_F(LibraryReducerTest, TapsRevealsAndTheCopiesLineLeaveAsOneOutputEach)
{
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    // Before the first list there is no row to reveal.
    store.send(view(PanelReducer::RevealTapped{id(2)}));
    appear(store);
    arrive(store, demoShelf());

    startRenaming(store, 4, "Talk");
    // A tap on the row being renamed sends no output. The next tap, on another row, does send one,
    // and it leaves the rename open, as the state check at the end shows.
    store.send(view(PanelReducer::RecordingTapped{id(4)}));
    store.send(view(PanelReducer::RecordingTapped{id(1)}));
    store.send(view(PanelReducer::RevealTapped{id(2)}));
    store.send(view(PanelReducer::RevealTapped{id(77)}));
    store.send(view(PanelReducer::CloudCopiesTapped{}));
    store.send(view(PanelReducer::CloudCopiesTapped{}));
    store.clock().advance(0);
    // Seven requests give four outputs. Missing are the reveal before the first list, the tap on
    // the edited row and the reveal of the unlisted 77, while the two taps on the copies line are
    // both kept.
    EXPECT_EQ(outputs, (std::vector<LibrarySceneOutput>{
                           LibrarySceneOutput::recording(id(1)), LibrarySceneOutput::finder("/library/2"),
                           LibrarySceneOutput::cloudCopiesSettings(), LibrarySceneOutput::cloudCopiesSettings()}));
    EXPECT_EQ(store.state().renaming, id(4));
    finishScene(store);
}

TEST_F(LibraryReducerTest, TrashingEndsTheRenameOfThatRowAndRunsPerRecording)
{
    trashHeld.holding = true;
    SHOWING_DEMO(store);
    startRenaming(store, 4, "Talk");
    type(store, "Talk 2");
    // Trashing another row leaves the rename alone.
    store.send(view(PanelReducer::TrashTapped{id(1)}));
    endRenaming(store, PanelReducer::TrashTapped{id(4)});
    // endRenaming has advanced the clock, so the first trashing of 4 is already waiting when this
    // one replaces it. Three calls are recorded, but only those for 1 and the second for 4 still
    // wait.
    store.send(view(PanelReducer::TrashTapped{id(4)}));
    store.clock().advance(0);
    EXPECT_EQ(trashed, (std::vector<Uuid>{id(1), id(4), id(4)}));
    EXPECT_EQ(trashHeld.count(), 2u) << "the repeated one replaced its own";
    EXPECT_EQ(renamed, Names{});
    trashHeld.release();
    finishScene(store);
}

TEST_F(LibraryReducerTest, DropsAddsGiveUpsAndDragsReachTheirUseCases)
{
    bringInHeld.holding = true;
    Store store(PanelReducer::State{}, PanelReducer{}, prepared());
    // An empty drop is ignored: no empty list of files reaches the use case.
    store.send(view(PanelReducer::FilesDropped{}));
    store.send(view(PanelReducer::FilesDropped{{"/a.mov"}}));
    // Comes while the first drop is still held. Unlike repeated renames or trashings of one
    // recording, drops do not replace each other, so both are waiting below. The panel has not
    // appeared either, so these requests do not depend on observing.
    store.send(view(PanelReducer::FilesDropped{{"/b.mov", "/c.png"}}));
    store.send(view(PanelReducer::AddTapped{}));
    store.send(view(PanelReducer::GiveUpTapped{id(8)}));
    store.send(view(PanelReducer::RecordingDragged{id(4)}));
    store.clock().advance(0);
    EXPECT_EQ(broughtIn, (std::vector<std::vector<std::filesystem::path>>{{"/a.mov"}, {"/b.mov", "/c.png"}}));
    EXPECT_EQ(bringInHeld.count(), 2u) << "every drop runs";
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(givenUp, std::vector<Uuid>{id(8)});
    EXPECT_EQ(carriedCalls, std::vector<Uuid>{id(4)});
    bringInHeld.release();
    // Gives the released drops a step to finish before the store goes out of scope.
    store.clock().advance(0);
}
