/*
 * Steps the question sheet's reducer through its actions with a TestStore, where the closure
 * beside an action spells out the state change expected of it. QuestionRig supplies the question
 * stream and records the answers and outputs. Advancing the store's clock by 0 lets started
 * effects run without time passing. Tests that open the stream end with finishScene(), which stops
 * the observing.
 */
#include "ImportQuestionFakes.h"

#include <StoreKit/TestStore.h>

using namespace import_question_fakes;
using StoreKit::TestStore;
using Q = ImportQuestionReducer;

namespace import_question_reducer_tests {

struct ImportQuestionReducerTest : testing::Test {
    QuestionRig rig;

    // Opens the stream, which arrive() needs, as the rig can feed a question only after that.
    void appear(TestStore<Q>& store)
    {
        store.send(Q::View{Q::OnAppear{}}, [](auto& state) { state.isObserving = true; });
        store.clock().advance(0);
        // A failed ASSERT leaves this helper and not the test that called it.
        ASSERT_EQ(rig.streams.size(), 1u);
    }
    // A new question resets the sheet whatever was set before: together is chosen, the sound is
    // the suggested one and no answer is pending.
    void arrive(TestStore<Q>& store, const ImportQuestion& question)
    {
        rig.yield(question);
        store.receive(Q::Internal{Q::QuestionUpdated{model(question)}}, [&](auto& state) {
            state.question = model(question);
            state.choice = ImportChoice::together;
            state.soundOf = question.suggestedSound;
            state.isAnswering = false;
        });
    }
    void finishScene(TestStore<Q>& store)
    {
        store.send(Q::Internal{Q::SceneFinished{}}, [](auto& state) {
            state.isObserving = false;
            state.isFinished = true;
        });
    }
};

} // namespace import_question_reducer_tests

using namespace import_question_reducer_tests;

TEST_F(ImportQuestionReducerTest, AppearingTwiceStartsOneStreamAndAfterTheSceneFinishedNoneAndNothingMoreArrives)
{
    TestStore<Q> store(Q::State{}, Q{}, rig.prepared());
    appear(store);
    // Already observing, so a second appearance changes nothing and opens no second stream.
    store.send(Q::View{Q::OnAppear{}});
    store.clock().advance(0);
    EXPECT_EQ(rig.streams.size(), 1u);
    finishScene(store);
    // isFinished keeps a late appearance from starting to observe again.
    store.send(Q::View{Q::OnAppear{}});
    store.clock().advance(0);
    EXPECT_EQ(rig.streams.size(), 1u);
    // The stream's reader was cancelled, so this question is not expected to come back as an
    // action.
    rig.yield(question(1, 2, 0));
    store.clock().advance(0);
    store.finish();
    EXPECT_TRUE(rig.outputs.empty());
}

TEST_F(ImportQuestionReducerTest, OnlyARowWithSoundOfTheShownQuestionBecomesTheSound)
{
    {
        TestStore<Q> store(Q::State{}, Q{}, rig.prepared());
        // Without a question there are no rows, so the index 0 has nothing to point at.
        store.send(Q::View{Q::SoundChosen{0}}); // no question yet
    }
    TestStore<Q> store(Q::State{}, Q{}, rig.prepared());
    appear(store);
    // Three rows of which B, at index 1, is silent.
    arrive(store, question(1, 3, 0, {1}));
    store.send(Q::View{Q::SoundChosen{1}}); // no sound
    store.send(Q::View{Q::SoundChosen{7}}); // no such row
    store.send(Q::View{Q::SoundChosen{2}}, [](auto& state) { state.soundOf = 2; });
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::apart}}, [](auto& state) { state.choice = ImportChoice::apart; });
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::apart}});
    // Apart keeps the sound for the way back.
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::together}}, [](auto& state) { state.choice = ImportChoice::together; });
    EXPECT_EQ(store.state().soundOf, 2);
    finishScene(store);
}

TEST_F(ImportQuestionReducerTest, BringInAnswersOnceUntilTheAnswerReturns)
{
    // Answers wait at the gate, which leaves time to tap again before the first one returns.
    rig.holdAnswers = true;
    TestStore<Q> store(Q::State{}, Q{}, rig.prepared());
    appear(store);
    arrive(store, question(1, 2, 1));
    store.send(Q::View{Q::BringInTapped{}}, [](auto& state) { state.isAnswering = true; });
    store.clock().advance(0);
    // isAnswering blocks both buttons, so neither this tap nor the cancel below sends a second
    // answer.
    store.send(Q::View{Q::BringInTapped{}});
    store.send(Q::View{Q::CancelTapped{}});
    // Rows are still taken while answering.
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::apart}}, [](auto& state) { state.choice = ImportChoice::apart; });
    store.clock().advance(0);
    ASSERT_EQ(rig.answers.size(), 1u);
    // The answer was settled when the button was tapped: together with sound 1, although the
    // choice has been changed to apart since.
    EXPECT_EQ(rig.answers[0], std::make_pair(questionId(1), ImportAnswer::together(1)));
    rig.answerGate.open();
    store.receive(Q::Internal{Q::AnswerReturned{}}, [](auto& state) { state.isAnswering = false; });

    // The feature refused it: the same question is answered again, now apart.
    store.send(Q::View{Q::BringInTapped{}}, [](auto& state) { state.isAnswering = true; });
    rig.answerGate.open();
    store.receive(Q::Internal{Q::AnswerReturned{}}, [](auto& state) { state.isAnswering = false; });
    ASSERT_EQ(rig.answers.size(), 2u);
    // No new question arrived in between, so the id is the same and the choice made during the
    // first answer now counts.
    EXPECT_EQ(rig.answers[1], std::make_pair(questionId(1), ImportAnswer::apart()));
    finishScene(store);
}

TEST_F(ImportQuestionReducerTest, ApartNeedsNoSoundAndTogetherWithoutOneDoesNothing)
{
    // The state is set by hand and not through a question's arrival, which would have filled in
    // the suggested sound.
    Q::State state;
    state.question = model(question(1, 2, 0));
    state.choice = ImportChoice::together;
    TestStore<Q> store(state, Q{}, rig.prepared());
    // Together has to name the row its sound comes from, and with none chosen no answer is sent.
    store.send(Q::View{Q::BringInTapped{}});
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::apart}}, [](auto& state) { state.choice = ImportChoice::apart; });
    // Apart carries no sound, so the same state can now be answered.
    store.send(Q::View{Q::BringInTapped{}}, [](auto& state) { state.isAnswering = true; });
    store.receive(Q::Internal{Q::AnswerReturned{}}, [](auto& state) { state.isAnswering = false; });
    EXPECT_EQ(rig.answers, (std::vector<std::pair<FoundationKit::Uuid, ImportAnswer>>{{questionId(1), ImportAnswer::apart()}}));
}

TEST_F(ImportQuestionReducerTest, CancelGivesUpAndTheSheetSaysDoneOnceWhenNoQuestionIsLeft)
{
    rig.holdAnswers = true;
    TestStore<Q> store(Q::State{}, Q{}, rig.prepared());
    appear(store);
    arrive(store, question(1, 2, 0));
    store.send(Q::View{Q::CancelTapped{}}, [](auto& state) { state.isAnswering = true; });
    store.clock().advance(0);
    // Recorded although its return is still held, as the rig notes an answer before it waits.
    EXPECT_EQ(rig.answers, (std::vector<std::pair<FoundationKit::Uuid, ImportAnswer>>{{questionId(1), ImportAnswer::giveUp()}}));

    // The next question comes before the answer returns: a fresh start.
    store.send(Q::View{Q::ChoiceChosen{ImportChoice::apart}}, [](auto& state) { state.choice = ImportChoice::apart; });
    // Its arrival clears both the pending answer and the choice of apart made for the first
    // question.
    arrive(store, question(2, 3, 2));
    rig.answerGate.open();
    // The late return of the first answer finds isAnswering already false, so there is no change
    // to expect.
    store.receive(Q::Internal{Q::AnswerReturned{}});
    EXPECT_TRUE(rig.outputs.empty());

    rig.yield(std::nullopt);
    // No question left: only hasSaidDone changes, and the last question stays in the state so that
    // the sheet keeps its content while it closes.
    store.receive(Q::Internal{Q::QuestionUpdated{std::nullopt}}, [](auto& state) { state.hasSaidDone = true; });
    store.clock().advance(0);
    rig.yield(std::nullopt);
    // hasSaidDone is already set, so a second empty question changes nothing and sends no second
    // output.
    store.receive(Q::Internal{Q::QuestionUpdated{std::nullopt}});
    store.clock().advance(0);
    EXPECT_EQ(rig.outputs, std::vector<ImportSceneOutput>{ImportSceneOutput::done});
    EXPECT_EQ(store.state().question, model(question(2, 3, 2)));
    finishScene(store);
}

// Puts its own sink in place for one call and compares the issues as a whole, so a repeated report
// would fail too.
TEST(ImportSceneDelegate, TheTestValueReportsItsMisuseOnce)
{
    std::vector<std::string> issues;
    StoreKit::setTestIssueSink([&issues](std::string_view text) { issues.emplace_back(text); });
    ImportSceneDelegate::testValue().handle(ImportSceneOutput::done);
    // The first sink refers to the local vector and must not stay behind. From here on any
    // reported issue fails the running test.
    StoreKit::setTestIssueSink([](std::string_view text) { ADD_FAILURE() << text; });
    EXPECT_EQ(issues, std::vector<std::string>{"ImportSceneDelegate was used without being overridden."});
}
