/*
 * Checks how NewRecordingCoordinator sets up the new-recording screen and takes it down again.
 * Building it fills the store with the use cases and a scene delegate that passes the screen's
 * outputs to the host's functions; starting puts the view into the place, and finishing empties
 * the place, marks the state finished and cuts the outputs off. The Made fixture plays the host
 * and counts the calls that reach it.
 */
#include "RecordingFakes.h"
#include "RecordingTestSupport.h"

#include <RecordingFeature/UI/NewRecording/NewRecordingCoordinator.h>
#include <RecordingFeature/UI/NewRecording/NewRecordingView.h>
#include <RecordingFeature/UI/SceneOutput/RecordingSceneDelegate.h>

#include <CoordinatorsKit/HostedScene.h>
#include <CoordinatorsKit/ScenePlace.h>

#include <QApplication>

#include <gtest/gtest.h>

using namespace RecordingFeature;
using RecordingFeatureInterface::RecordingHost;

namespace {

// The host functions capture this, so a Made must stay where it was constructed: a copy would
// count into the original. The coordinator is declared last because it is built from the fakes and
// the place, and it is released before them.
struct Made {
    RecordingTests::RecordingFakes fakes;
    std::shared_ptr<CoordinatorsKit::ScenePlace> place = std::make_shared<CoordinatorsKit::ScenePlace>("main");
    int backs = 0;
    int permissions = 0;
    std::shared_ptr<NewRecordingCoordinator> coordinator;

    explicit Made(bool scriptedStart = false)
    {
        coordinator = NewRecordingCoordinator::make(
            place, RecordingHost{[this] { ++backs; }, [this] { ++permissions; }}, fakes.useCases(), scriptedStart);
    }
    // Goes through the delegate registered in the store's dependencies, so the injected wiring is
    // tested along with the host functions.
    void send(RecordingSceneOutput output)
    {
        coordinator->store().dependencies().get<RecordingSceneDelegate>().handle(output);
    }
};

// Folds over the key types with &&, so one missing key makes the whole result false.
template <class... Keys>
bool holdsAll(const StoreKit::DependencyValues& values)
{
    return (values.contains<Keys>() && ...);
}

} // namespace

TEST(NewRecordingCoordinator, TheScriptedStartFlagReachesTheScreensState)
{
    EXPECT_TRUE(Made(true).coordinator->store().state().scriptedStart);
    EXPECT_FALSE(Made(false).coordinator->store().state().scriptedStart);
}

TEST(NewRecordingCoordinator, TheSixteenUseCasesAndTheSceneDelegateAreInTheStore)
{
    Made made;
    const auto& values = made.coordinator->store().dependencies();
    // The inner parentheses keep the commas of the template list from being read as separate macro
    // arguments.
    EXPECT_TRUE((holdsAll<StartRecordingUseCase, StopRecordingUseCase, StreamCaptureStandingUseCase, PickRegionUseCase,
                          GetSourceChoiceUseCase, KeepSourceChoiceUseCase, GetSourcesUseCase, StreamCamerasUseCase,
                          GetCaptureChoicesUseCase, KeepCaptureChoiceUseCase, StreamPermissionsUseCase,
                          RequestPermissionUseCase, OpenPermissionSettingsUseCase, IsRecordingUseCase,
                          StreamRecordingsMadeUseCase, FinishBeforeQuittingUseCase, RecordingSceneDelegate>(values)));
}

TEST(NewRecordingCoordinator, EachOutputReachesItsOwnHostFunctionOnceAndNoneAfterFinishingBegins)
{
    Made made;
    made.send(RecordingSceneOutput::back);
    EXPECT_EQ(std::make_pair(made.backs, made.permissions), std::make_pair(1, 0));
    made.send(RecordingSceneOutput::permissions);
    EXPECT_EQ(std::make_pair(made.backs, made.permissions), std::make_pair(1, 1));

    // Outputs are cut off as soon as finishing begins: no events are processed before the next two
    // sends, and the counts stay at 1 and 1.
    made.coordinator->finish(false);
    made.send(RecordingSceneOutput::back);
    made.send(RecordingSceneOutput::permissions);
    EXPECT_EQ(std::make_pair(made.backs, made.permissions), std::make_pair(1, 1));
}

TEST(NewRecordingCoordinator, StartingPlacesTheViewAndFinishingTellsTheScreenItIsFinished)
{
    Made made;
    made.coordinator->start();
    ASSERT_TRUE(made.place->scene().has_value());
    // qobject_cast gives null for a widget of another class, so this checks the type of the
    // content and not just that there is some.
    EXPECT_NE(qobject_cast<NewRecordingView*>(made.place->scene()->content()), nullptr);
    EXPECT_FALSE(made.coordinator->store().state().isFinished);

    made.coordinator->finish(false);
    // Finishing twice has to end in the same state as finishing once.
    made.coordinator->finish(false);
    // Pending Qt events run first, so the checks below see the settled result.
    QApplication::processEvents();
    EXPECT_TRUE(made.coordinator->store().state().isFinished);
    EXPECT_FALSE(made.place->scene().has_value());
}

TEST(NewRecordingCoordinator, EachBuildMakesASceneWithANewIdentity)
{
    Made made;
    auto first = made.coordinator->build();
    auto second = made.coordinator->build();
    // The references point into first and second, which therefore have to stay alive until the IDs
    // are compared. std::get throws if the display is not a scene, which fails the test.
    const auto& a = std::get<CoordinatorsKit::DisplayType::Scene>(first.display.value).scene;
    const auto& b = std::get<CoordinatorsKit::DisplayType::Scene>(second.display.value).scene;
    EXPECT_NE(a.id(), b.id());
    EXPECT_FALSE(first.onFinish);
}
