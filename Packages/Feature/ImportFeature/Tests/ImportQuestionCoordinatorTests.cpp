/*
 * Follows ImportQuestionCoordinator through its life in a presentation slot, with QuestionRig
 * standing in for the feature's questions. start() takes the slot, the sheet's OnAppear opens the
 * question stream, and an empty question makes the reducer say done, which finishes the
 * coordinator and frees the slot. Finishing also reaches the store, so the stream is cancelled and
 * the state is marked finished.
 */
#include "ImportQuestionFakes.h"

#include <ImportFeature/UI/ImportQuestionCoordinator.h>

#include <CoordinatorsKit/Coordinator.h>

using namespace import_question_fakes;

namespace import_question_coordinator_tests {

void runDue()
{
    // The reducer's effects and its output come through the main executor, so each yield is
    // followed by this before the state is read.
    AsyncKit::MainExecutor::shared().drain();
}

} // namespace import_question_coordinator_tests

using namespace import_question_coordinator_tests;

TEST(ImportQuestionCoordinator, DoneFinishesItOnceAndTheSheetSaysNothingMore)
{
    QuestionRig rig;
    auto slot = std::make_shared<CoordinatorsKit::PresentationSlot>("import");
    auto coordinator = ImportQuestionCoordinator::make(slot, rig.useCases());
    int finished = 0;
    coordinator->setOnFinished([&finished] { ++finished; });
    coordinator->start();
    ASSERT_FALSE(slot->isEmpty());
    // The user cannot dismiss the sheet directly, so it goes away through the reducer's done.
    EXPECT_FALSE(slot->scene()->isClosableByUser());
    // Sent by hand, as no view is shown that would report its appearance.
    coordinator->store().send(ImportQuestionReducer::View{ImportQuestionReducer::OnAppear{}});
    runDue();
    rig.yield(question(1, 2, 0));
    runDue();
    EXPECT_TRUE(coordinator->store().state().question.has_value());

    rig.yield(std::nullopt);
    runDue();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(coordinator->isActive());
    EXPECT_TRUE(slot->isEmpty());
    const auto& state = coordinator->store().state();
    EXPECT_TRUE(state.hasSaidDone);
    EXPECT_TRUE(state.isFinished);
    EXPECT_FALSE(state.isObserving);

    // The stream was cancelled with the sheet: nothing more arrives and done is not said again.
    rig.yield(question(2, 2, 0));
    rig.yield(std::nullopt);
    runDue();
    EXPECT_EQ(finished, 1);
    // The empty question did not clear the last one shown, so there is still a question to look
    // at, and it is not the second.
    EXPECT_FALSE(coordinator->store().state().question->id == questionId(2));
}

TEST(ImportQuestionCoordinator, AnOccupiedSlotFinishesItAtOnce)
{
    QuestionRig rig;
    auto slot = std::make_shared<CoordinatorsKit::PresentationSlot>("import");
    // Any other coordinator holding the slot will do; its scene has no view.
    auto other = std::make_shared<CoordinatorsKit::ContainerCoordinator>(
        CoordinatorsKit::HostedScene([] { return nullptr; }), CoordinatorsKit::SceneTransitionStyle::present(slot));
    other->start();
    ASSERT_FALSE(slot->isEmpty());

    auto coordinator = ImportQuestionCoordinator::make(slot, rig.useCases());
    coordinator->start();
    runDue();
    EXPECT_FALSE(coordinator->isActive());
    // The newcomer gave way without disturbing the one already there.
    EXPECT_EQ(slot->occupant(), other);
    EXPECT_TRUE(coordinator->store().state().isFinished);
    // The sheet never appeared, so no question stream was asked for.
    EXPECT_TRUE(rig.streams.empty());
    other->finish(false);
}
