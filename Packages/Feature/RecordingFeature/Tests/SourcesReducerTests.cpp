/*
 * Drives the sources reducer through a test store, with fakes standing in for the reads, the
 * camera stream, the area picker and the keeping of the choice. A test sends an action, describes
 * the expected state in a closure, and then receives the actions that the effects send back; no
 * closure means no change. Appearing reads the kept choice first and the list of screens after it,
 * and an arriving list may repair the choice. A changed list or choice is told through the
 * delegate action, while the fakes record what was kept. Tests that send the appearing action also
 * finish the scene, because the streams would otherwise go on.
 */
#include "RecordingFakes.h"

#include <RecordingFeature/UI/Sources/SourcesReducer.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using namespace RecordingTests;
using FoundationKit::Rect;
using StoreKit::TestStore;
using Sources = SourcesReducer;

namespace {

// Without a name the card gets its title from the number, which is where "Display 1" in the
// headline check comes from.
SourceCard displayCard(std::uint32_t number)
{
    return {SourceCard::Subject::display(number), Rect(0, 0, 1920, 1080), nullptr};
}

SourceCard windowCard(std::uint32_t number)
{
    return {SourceCard::Subject::window(number, "Files", "Home"), Rect(10, 10, 800, 600), nullptr};
}

// The listing is marked as loaded with no failure. That mark matters: a choice is checked against
// the list once the list has been read, not before.
SourceListing listingOf(std::vector<SourceCard> displays, std::vector<SourceCard> windows = {},
                        std::vector<CameraDevice> cameras = {})
{
    return {std::move(displays), std::move(windows), std::move(cameras), true, std::nullopt};
}

const CameraDevice deskCamera{"cam-1", "Desk Camera", CameraDevice::Kind::external};

// The reducer's actions and state hold mapped view models, so expected listings go through the
// same mapper. The wording and sizes themselves are pinned in the mapper's own tests.
SourcesViewModel mapped(const SourceListing& listing)
{
    return SourcesViewModelMapper{}.map(listing);
}

std::vector<CameraViewModel> mapped(const std::vector<CameraDevice>& cameras)
{
    std::vector<CameraViewModel> models;
    for (const auto& camera : cameras) models.push_back(SourcesViewModelMapper::camera(camera));
    return models;
}

// The cards as the step shows them for the state's list, kind and choice.
void recard(Sources::State& state)
{
    // The cards are derived from these three fields, so call this last in a closure, after the
    // list, kind and choice are set. Called earlier, it would expect cards for the old values.
    state.cards = SourceCardsViewModelMapper{}.map({state.listing, state.kind, state.chosen});
}

// Passing a plain case such as OnAppear converts in two steps: to View at the parameter and to
// Action on return.
Sources::Action view(Sources::View action)
{
    return action;
}

Sources::Action internal(Sources::Internal action)
{
    return action;
}

const Sources::Action didChange = Sources::Delegate{Sources::DidChange{}};

struct SourcesReducerTest : testing::Test {
    RecordingFakes fakes;

    // The closure holds a pointer to the fixture, so the fixture must outlive the store; a store
    // local to the test body meets that. Tests may still change the fakes after the store is
    // built, as the refresh test does with its windows.
    std::function<void(StoreKit::DependencyValues&)> prepared()
    {
        return [this](StoreKit::DependencyValues& values) { fakes.inject(values); };
    }

    // Ends the scene, which cancels the streams the screen follows.
    void finishScene(TestStore<Sources>& store)
    {
        // The flags are set to their final values whatever they were before, so this fits a scene
        // with a picker open as well as one without. The finished flag stays up, and later
        // appearances and refreshes are ignored because of it.
        store.send(internal(Sources::SceneFinished{}), [](auto& state) {
            state.isObserving = false;
            state.hasReadKept = false;
            state.isPicking = false;
            state.isFinished = true;
        });
    }
};

} // namespace

TEST_F(SourcesReducerTest, TheOneDisplayIsChosenAsSoonAsTheListArrivesAndThatIsKept)
{
    fakes.listing = listingOf({displayCard(1)});
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    store.send(view(Sources::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // Nothing was kept before, so the answer carries the display kind with no choice and only the
    // flag changes. The display is chosen one step later, when the list shows that it exists.
    store.receive(internal(Sources::SourceChoiceKept{SourceKind::display, std::nullopt}),
                  [](auto& state) { state.hasReadKept = true; });
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}), [&](auto& state) {
        state.listing = mapped(fakes.listing);
        state.chosen = SourceID::display(1);
        recard(state);
    });
    store.receive(didChange);
    EXPECT_EQ(store.state().cards.prompt, std::nullopt);
    EXPECT_EQ(store.state().cards.headline.text, "Ready to record: Display 1");
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::display, SourceID::display(1)}}));

    // Appearing again starts nothing.
    store.send(view(Sources::OnAppear{}));
    finishScene(store);
    // A finished scene does not start again. The counts below cover the whole test: one list read
    // and one camera stream, despite three appearances and a refresh.
    store.send(view(Sources::OnAppear{}));
    store.send(view(Sources::RefreshTapped{}));
    EXPECT_EQ(fakes.listingsRead, 1);
    EXPECT_EQ(fakes.cameras.made, 1);
}

TEST_F(SourcesReducerTest, AKeptWindowThatClosedIsRepairedToNothingAndThatIsKept)
{
    fakes.keptSource = {SourceKind::window, SourceID::window(99)};
    fakes.listing = listingOf({displayCard(1)}, {windowCard(40)});
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    store.send(view(Sources::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // Before the list is read the restored window stands.
    store.receive(internal(Sources::SourceChoiceKept{SourceKind::window, SourceID::window(99)}), [](auto& state) {
        state.hasReadKept = true;
        state.kind = SourceKind::window;
        state.chosen = SourceID::window(99);
        recard(state);
    });
    // Window 99 is not in a list that holds only window 40, so the choice is cleared. Unlike a
    // display, another window is not put in its place: recording a window the user did not pick
    // would be a surprise.
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}), [&](auto& state) {
        state.listing = mapped(fakes.listing);
        state.chosen.reset();
        recard(state);
    });
    store.receive(didChange);
    EXPECT_EQ(store.state().cards.headline.text, "Choose a window first.");
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::window, std::nullopt}}));
    finishScene(store);
}

TEST_F(SourcesReducerTest, TheWindowKindBeforeTheListKeepsTheChoiceUntilTheListClearsIt)
{
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    // Sending the answer directly skips appearing, so no stream starts and no scene has to be
    // finished. It also raises the flag that allows a choice changed by an arriving list to be
    // kept.
    store.send(internal(Sources::SourceChoiceKept{SourceKind::display, SourceID::display(1)}), [](auto& state) {
        state.hasReadKept = true;
        state.chosen = SourceID::display(1);
        recard(state);
    });
    // Display 1 stays chosen under the window kind, because an unread list cannot tell which
    // windows there are.
    store.send(view(Sources::KindChosen{SourceKind::window}), [](auto& state) {
        state.kind = SourceKind::window;
        recard(state);
    });
    store.receive(didChange);
    const auto listing = mapped(listingOf({displayCard(1)}, {windowCard(40)}));
    store.send(internal(Sources::SourcesUpdated{listing}), [&](auto& state) {
        state.listing = listing;
        state.chosen.reset();
        recard(state);
    });
    store.receive(didChange);
    // Advancing by zero lets work that is already due run, so both keeps have reached the fake
    // before they are compared.
    store.clock().advance(0);
    // Two keeps, in order: the change of kind stores the window kind with display 1 still chosen,
    // then the arriving list stores the same kind with nothing chosen.
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::window, SourceID::display(1)},
                                                            {SourceKind::window, std::nullopt}}));

    // Once listed, the display kind picks the first display and the region kind leaves nothing chosen.
    store.send(view(Sources::KindChosen{SourceKind::display}), [](auto& state) {
        state.kind = SourceKind::display;
        state.chosen = SourceID::display(1);
        recard(state);
    });
    store.receive(didChange);
    store.send(view(Sources::KindChosen{SourceKind::region}), [](auto& state) {
        state.kind = SourceKind::region;
        state.chosen.reset();
        recard(state);
    });
    store.receive(didChange);
}

TEST_F(SourcesReducerTest, AKeptCameraWithNoCamerasIsDroppedAndTheFirstToArriveIsChosen)
{
    fakes.keptSource = {SourceKind::camera, SourceID::camera("cam-1")};
    fakes.listing = listingOf({displayCard(1)});
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    store.send(view(Sources::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // Cameras need no list of screens: the repair happens at once.
    store.receive(internal(Sources::SourceChoiceKept{SourceKind::camera, SourceID::camera("cam-1")}), [](auto& state) {
        state.hasReadKept = true;
        state.kind = SourceKind::camera;
        recard(state);
    });
    // Only the list changed: told, not kept.
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}), [&](auto& state) {
        state.listing = mapped(fakes.listing);
        recard(state);
    });
    store.receive(didChange);
    EXPECT_TRUE(fakes.keptSources.empty());

    fakes.cameras.yield({deskCamera});
    // The first camera to arrive is chosen for the camera kind. The choice goes from nothing to
    // cam-1, so this time it is both told and kept.
    store.receive(internal(Sources::CamerasUpdated{mapped({deskCamera})}), [](auto& state) {
        state.listing.cameras = mapped({deskCamera});
        state.chosen = SourceID::camera("cam-1");
        recard(state);
    });
    store.receive(didChange);
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::camera, SourceID::camera("cam-1")}}));

    // The same list again is nothing new.
    fakes.cameras.yield({deskCamera});
    store.receive(internal(Sources::CamerasUpdated{mapped({deskCamera})}));
    finishScene(store);
}

TEST_F(SourcesReducerTest, CamerasArrivingBeforeTheKeptChoiceAreToldButNeverKept)
{
    // Holding back the kept choice leaves its flag down for the whole test, while the camera
    // stream runs on its own.
    fakes.holdKeptSource = true;
    fakes.keptSource = {SourceKind::camera, SourceID::camera("cam-1")};
    Sources::State initial;
    // Starting with the camera kind makes the arriving camera eligible; with the display kind it
    // would not become the choice.
    initial.kind = SourceKind::camera;
    TestStore<Sources> store(initial, Sources{}, prepared());
    store.send(view(Sources::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // Runs what appearing has started before a camera list is yielded.
    store.clock().advance(0);
    fakes.cameras.yield({deskCamera});
    store.receive(internal(Sources::CamerasUpdated{mapped({deskCamera})}), [](auto& state) {
        state.listing.cameras = mapped({deskCamera});
        state.chosen = SourceID::camera("cam-1");
        recard(state);
    });
    store.receive(didChange);
    store.clock().advance(0);
    // A keep at this point would overwrite the stored choice before it has been read, so the
    // choice made by the arriving camera lives in the state alone.
    EXPECT_TRUE(fakes.keptSources.empty());
    finishScene(store);
}

TEST_F(SourcesReducerTest, ChoosingTheChosenSourceSendsNothingAndAnyOtherIsTakenWhateverItsKind)
{
    Sources::State initial;
    initial.chosen = SourceID::display(1);
    TestStore<Sources> store(initial, Sources{}, prepared());
    store.send(view(Sources::SourceChosen{SourceID::display(1)}));
    // A window is taken although the kind is display, and the kind does not follow it. No list is
    // loaded here, so nothing repairs the mismatch.
    store.send(view(Sources::SourceChosen{SourceID::window(40)}), [](auto& state) {
        state.chosen = SourceID::window(40);
        recard(state);
    });
    store.receive(didChange);
    store.clock().advance(0);
    // The user's own choice is kept even though the kept one was never read in this test. Waiting
    // for that read applies to choices made by an arriving list, not to taps.
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::display, SourceID::window(40)}}));
}

TEST_F(SourcesReducerTest, ARefreshTellsOnlyAChangedListAndActivationRefreshesOnlyOnceTheChoiceIsRead)
{
    fakes.holdKeptSource = true;
    fakes.listing = listingOf({displayCard(1)});
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    store.send(view(Sources::OnAppear{}), [](auto& state) { state.isObserving = true; });
    // Both requests come while the kept choice is still held back, so neither reads the list and
    // the count stays at zero.
    store.send(view(Sources::AppBecameActive{}));
    store.send(view(Sources::RefreshTapped{}));
    store.clock().advance(0);
    EXPECT_EQ(fakes.listingsRead, 0);

    // Opening the gate completes the held read, and the first list read follows from it.
    fakes.keptSourceGate.open(0);
    store.receive(internal(Sources::SourceChoiceKept{SourceKind::display, std::nullopt}),
                  [](auto& state) { state.hasReadKept = true; });
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}), [&](auto& state) {
        state.listing = mapped(fakes.listing);
        state.chosen = SourceID::display(1);
        recard(state);
    });
    store.receive(didChange);

    // The list is read again but comes back equal, so the action arrives with no state change and
    // no delegate action after it.
    store.send(view(Sources::AppBecameActive{}));
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}));

    // A new window changes the list, which is told. The choice is still display 1, so it is not
    // kept a second time.
    fakes.listing.windows = {windowCard(40)};
    store.send(view(Sources::RefreshTapped{}));
    store.receive(internal(Sources::SourcesUpdated{mapped(fakes.listing)}), [&](auto& state) {
        state.listing = mapped(fakes.listing);
        recard(state);
    });
    store.receive(didChange);
    // Three reads: one after the kept choice, one on activation and one on refresh. The two early
    // requests were dropped, not queued.
    EXPECT_EQ(fakes.listingsRead, 3);
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::display, SourceID::display(1)}}));
    finishScene(store);
}

TEST_F(SourcesReducerTest, AreasArePickedOneAtATimeAndNoAreaChangesNothing)
{
    Sources::State initial;
    initial.kind = SourceKind::region;
    initial.listing = mapped(listingOf({displayCard(1), displayCard(2)}));
    recard(initial);
    TestStore<Sources> store(initial, Sources{}, prepared());

    store.send(view(Sources::RegionAsked{2}), [](auto& state) { state.isPicking = true; });
    // A picker is already open, so this request is ignored; display 1 leaves no entry at this
    // point in the list of asked pickers.
    store.send(view(Sources::RegionAsked{1}));
    // No area means the picker was left without drawing. The picking flag falls, but the choice
    // stands and nothing is told.
    fakes.picks.open(std::nullopt);
    store.receive(internal(Sources::RegionPicked{2, std::nullopt}), [](auto& state) { state.isPicking = false; });

    const Rect area(100, 50, 640.5, 480);
    store.send(view(Sources::RegionAsked{2}), [](auto& state) { state.isPicking = true; });
    fakes.picks.open(area);
    store.receive(internal(Sources::RegionPicked{2, area}), [&](auto& state) {
        state.isPicking = false;
        state.chosen = SourceID::region(2, area);
        recard(state);
    });
    store.receive(didChange);
    // The second card belongs to display 2. Its text cuts 640.5 to 640, while the chosen region
    // keeps the fraction.
    EXPECT_EQ(store.state().cards.cards.at(1).detail, "640 × 480 · click to draw again");

    // Drawing again on that display starts from the area; on the other display from nothing.
    store.send(view(Sources::RegionAsked{2}), [](auto& state) { state.isPicking = true; });
    fakes.picks.open(std::nullopt);
    store.receive(internal(Sources::RegionPicked{2, std::nullopt}), [](auto& state) { state.isPicking = false; });
    store.send(view(Sources::RegionAsked{1}), [](auto& state) { state.isPicking = true; });
    fakes.picks.open(std::nullopt);
    store.receive(internal(Sources::RegionPicked{1, std::nullopt}), [](auto& state) { state.isPicking = false; });

    // One entry per picker opened, with the area it starts from. The third entry starts from the
    // area just drawn because display 2 is asked again; the fourth starts empty because the area
    // lies on another display.
    const std::vector<std::pair<std::uint32_t, PickedArea>> asked = {
        {2, std::nullopt}, {2, std::nullopt}, {2, area}, {1, std::nullopt}};
    EXPECT_EQ(fakes.picksAsked, asked);
    // Four pickers but a single keep, since three of them ended without an area.
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::region, SourceID::region(2, area)}}));
}

TEST_F(SourcesReducerTest, AKeepUnderWayFinishesAfterTheSceneFinished)
{
    // Makes the keep wait at its gate, so the scene can end while the keep is still under way.
    fakes.holdKeeps = true;
    TestStore<Sources> store(Sources::State{}, Sources{}, prepared());
    store.send(view(Sources::KindChosen{SourceKind::camera}), [](auto& state) {
        state.kind = SourceKind::camera;
        recard(state);
    });
    store.receive(didChange);
    // A picker open at the end is closed with the scene.
    store.send(view(Sources::RegionAsked{1}), [](auto& state) { state.isPicking = true; });
    finishScene(store);
    store.send(view(Sources::AppBecameActive{}));
    // The keep has not gone through yet. Once the gate opens it must still complete: ending the
    // scene cancels the streams and the picker, but a choice already being stored is not lost.
    EXPECT_TRUE(fakes.keptSources.empty());
    fakes.keepGate.open(0);
    store.clock().advance(0);
    EXPECT_EQ(fakes.keptSources, (std::vector<SourceChoice>{{SourceKind::camera, std::nullopt}}));
}
