#include "SettingsTestSupport.h"

#include <SettingsFeature/Domain/UseCase/MeasureCloudRoomUseCase.h>
#include <SettingsFeature/Domain/UseCase/StreamCloudCopiesUseCase.h>
#include <SettingsFeature/Domain/UseCase/ToggleCloudCopiesUseCase.h>
#include <SettingsFeature/UI/CloudCopies/CloudCopiesReducer.h>
#include <SettingsFeature/UI/SceneOutput/SettingsSceneDelegate.h>

#include <StoreKit/TestStore.h>

#include <gtest/gtest.h>

using namespace SettingsFeature;
using AsyncKit::AsyncStream;
using AsyncKit::Task;
using CR = CloudCopiesReducer;

namespace {

// What the copies section reaches, recorded; toggles wait on a gate the test opens.
struct CopiesRig {
    struct Toggle {
        bool on;
        // Yielding a value lets the toggle finish; the number itself is not used.
        AsyncStream<int>::Continuation gate;
        // Empty while the toggle waits, true when its wait ended without a value, false when the
        // gate was opened.
        std::optional<bool> cancelled;
    };
    // One entry for each stream asked for, so the size also tells how often the reducer began to
    // follow the keeper.
    std::vector<AsyncStream<CloudCopies>::Continuation> feeds;
    std::vector<std::shared_ptr<Toggle>> toggles;
    std::vector<SettingsSceneOutput> outputs;
    int measures = 0;

    std::function<void(StoreKit::DependencyValues&)> preparing()
    {
        return [this](StoreKit::DependencyValues& values) {
            values.set(StreamCloudCopiesUseCase{[this]() -> Task<AsyncStream<CloudCopies>> {
                // Unbounded, so values yielded before the reader takes them are kept.
                auto [stream, feed] = AsyncStream<CloudCopies>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                feeds.push_back(feed);
                co_return std::move(stream);
            }});
            values.set(ToggleCloudCopiesUseCase{[this](bool on) -> Task<void> {
                auto [gate, opener] = AsyncStream<int>::makeStream(AsyncKit::BufferingPolicy::unbounded());
                // Shared between the list and the suspended coroutine, so the result can still be
                // written after the list has grown and moved its elements.
                auto toggle = std::make_shared<Toggle>(Toggle{on, opener, std::nullopt});
                toggles.push_back(toggle);
                auto opened = co_await gate.next();
                // A cancelled wait gives no value, which is how a replaced toggle is told from a
                // finished one.
                toggle->cancelled = !opened.has_value();
            }});
            values.set(MeasureCloudRoomUseCase{[this]() -> Task<void> {
                ++measures;
                co_return;
            }});
            values.set(SettingsSceneDelegate{[this](SettingsSceneOutput output) { outputs.push_back(std::move(output)); }});
        };
    }
};

CR::Action copiesView(CR::View action)
{
    return CR::Action(std::move(action));
}

const CR::Action copiesAppeared = copiesView(CR::OnAppear{});
const CR::Action copiesFinished = CR::Action(CR::Internal{CR::SceneFinished{}});

// A model with only the fields the taps depend on. canShowCopies follows the place, so the two
// cannot disagree.
CloudCopiesViewModel modelWith(bool on, std::optional<CloudTroubleDestination> trouble = std::nullopt,
                               std::optional<FinderPlace> place = std::nullopt)
{
    CloudCopiesViewModel model;
    model.isOn = on;
    if (trouble) model.trouble = CloudTroubleViewModel{"t", NoteTone::warning, "Open Settings", *trouble};
    model.finderPlace = place;
    model.canShowCopies = place.has_value();
    return model;
}

} // namespace

// Covers the whole life of the section: a first appearance starts one stream and one measurement,
// a second adds nothing, and after the finish neither a late value nor another appearance has any
// effect.
TEST(CloudCopiesReducer, OnAppearMeasuresOnceAndFollowsTheKeeperUntilTheSceneFinishes)
{
    CopiesRig rig;
    StoreKit::TestStore<CR> store(CR::State{}, CR{}, rig.preparing());
    store.send(copiesAppeared, [](auto& state) { state.isObserving = true; });
    store.send(copiesAppeared);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.feeds.empty() && rig.measures == 1; }));
    CloudCopies on;
    on.isOn = true;
    rig.feeds[0].yield(on);
    // The expected model is made by the real mapper, so this test checks the delivery and leaves
    // the wording to the mapping tests.
    const auto model = CloudCopiesViewModelMapper{}.map(on);
    store.receive(CR::Action(CR::Internal{CR::CopiesUpdated{model}}), [&](auto& state) { state.viewModel = model; });
    store.send(copiesFinished, [](auto& state) {
        state.isObserving = false;
        state.isFinished = true;
    });
    // Published after the end: nobody hears it.
    rig.feeds[0].yield(CloudCopies{});
    // The section is finished for good: appearing again must not set isObserving, and finishing
    // twice changes nothing.
    store.send(copiesAppeared);
    store.send(copiesFinished);
    store.finish();
    EXPECT_EQ(rig.feeds.size(), 1u);
    EXPECT_EQ(rig.measures, 1);
}

// Finishing before any appearance sets only isFinished, as isObserving was already false. That
// flag alone must keep the later appearance from opening a stream or measuring.
TEST(CloudCopiesReducer, ASceneFinishedFirstStartsNothingLater)
{
    CopiesRig rig;
    StoreKit::TestStore<CR> store(CR::State{}, CR{}, rig.preparing());
    store.send(copiesFinished, [](auto& state) { state.isFinished = true; });
    store.send(copiesAppeared);
    store.finish();
    EXPECT_TRUE(rig.feeds.empty());
    EXPECT_EQ(rig.measures, 0);
}

TEST(CloudCopiesReducer, WhenTheKeepersStreamEndsTheLastModelStays)
{
    CopiesRig rig;
    StoreKit::TestStore<CR> store(CR::State{}, CR{}, rig.preparing());
    store.send(copiesAppeared, [](auto& state) { state.isObserving = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.feeds.empty(); }));
    rig.feeds[0].yield(CloudCopies{});
    // The value is yielded before the end, so it must still arrive as CopiesUpdated.
    rig.feeds[0].finish();
    const auto model = CloudCopiesViewModelMapper{}.map(CloudCopies{});
    store.receive(CR::Action(CR::Internal{CR::CopiesUpdated{model}}), [&](auto& state) { state.viewModel = model; });
    // isObserving stays set after the stream has ended, so this appearance opens no second stream
    // and the count below stays 1.
    store.send(copiesAppeared);
    store.finish();
    EXPECT_EQ(rig.feeds.size(), 1u);
}

// Checks the position asked for and that only the latest toggle survives. Taps leave the state
// alone, so both taps of a case ask for the same position: the model changes only when the keeper
// publishes.
TEST(CloudCopiesReducer, TheSwitchAsksForTheOtherPositionAndASecondTapReplacesTheFirst)
{
    struct Case {
        std::optional<CloudCopiesViewModel> model;
        bool asked;
    };
    // With no model yet the switch counts as off, so a tap asks for on; with a model showing on,
    // it asks for off.
    const std::vector<Case> cases = {{std::nullopt, true}, {modelWith(true), false}, {modelWith(false), true}};
    for (const auto& c : cases) {
        CopiesRig rig;
        // Starts as a section already observing and not finished, without sending an appearance
        // first.
        StoreKit::TestStore<CR> store(CR::State{c.model, true, false}, CR{}, rig.preparing());
        store.send(copiesView(CR::SwitchTapped{}));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.toggles.size() == 1; }));
        store.send(copiesView(CR::SwitchTapped{}));
        // The second toggle starting and the first one ending are separate events, so both are
        // awaited before the checks.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.toggles.size() == 2 && rig.toggles[0]->cancelled; }));
        EXPECT_EQ(rig.toggles[0]->cancelled, std::optional(true));
        EXPECT_EQ(rig.toggles[0]->on, c.asked);
        EXPECT_EQ(rig.toggles[1]->on, c.asked);
        // The scene's end lets the toggle under way finish.
        store.send(copiesFinished, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
        // Opened only after the scene has finished. A toggle cancelled by the finish would report
        // true instead of the false expected below.
        rig.toggles[1]->gate.yield(1);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.toggles[1]->cancelled.has_value(); }));
        EXPECT_EQ(rig.toggles[1]->cancelled, std::optional(false));
        store.finish();
    }
}

// Each button sends one output at most. The trouble button follows the trouble's destination and
// the copies button passes on the model's place unchanged; both stay silent when the model or that
// part of it is absent. The storage button needs no model.
TEST(CloudCopiesReducer, ButtonsAskForTheirPlacesAndDoNothingWithoutOne)
{
    struct Case {
        const char* name;
        std::optional<CloudCopiesViewModel> model;
        CR::View tap;
        std::vector<SettingsSceneOutput> outputs;
    };
    const auto there = FinderPlace::selecting("/c/Vantrel");
    const auto parent = FinderPlace::opening("/c");
    // The privacy destination leads to the files and folders pane, not to a pane of the same name.
    const std::vector<Case> cases = {
        {"trouble to the cloud page", modelWith(false, CloudTroubleDestination::iCloud), CR::TroubleButtonTapped{},
         {SettingsSceneOutput::systemSettings(SystemSettingsPane::iCloud)}},
        {"trouble to privacy", modelWith(false, CloudTroubleDestination::privacy), CR::TroubleButtonTapped{},
         {SettingsSceneOutput::systemSettings(SystemSettingsPane::filesAndFolders)}},
        {"no trouble", modelWith(true), CR::TroubleButtonTapped{}, {}},
        {"trouble, no model", std::nullopt, CR::TroubleButtonTapped{}, {}},
        {"the folder there", modelWith(true, std::nullopt, there), CR::ShowCopiesTapped{}, {SettingsSceneOutput::finder(there)}},
        {"its parent", modelWith(true, std::nullopt, parent), CR::ShowCopiesTapped{}, {SettingsSceneOutput::finder(parent)}},
        {"no place", modelWith(true), CR::ShowCopiesTapped{}, {}},
        {"storage with no model", std::nullopt, CR::StorageTapped{}, {SettingsSceneOutput::systemSettings(SystemSettingsPane::iCloud)}},
    };
    for (const auto& c : cases) {
        CopiesRig rig;
        StoreKit::TestStore<CR> store(CR::State{c.model, true, false}, CR{}, rig.preparing());
        store.send(copiesView(c.tap));
        // Waits out the effects, so an output that should not have been sent would be in the list
        // by the comparison.
        store.finish();
        EXPECT_EQ(rig.outputs, c.outputs) << c.name;
    }
}
