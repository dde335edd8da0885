#include "ImportFeature/UI/ImportQuestionReducer.h"

#include "ImportFeature/Domain/UseCase/AnswerQuestionUseCase.h"
#include "ImportFeature/Domain/UseCase/StreamQuestionUseCase.h"
#include "ImportFeature/UI/SceneOutput/ImportSceneDelegate.h"

#include <algorithm>

namespace ImportFeature {

using AsyncKit::Task;
using StoreKit::dependency;
using StoreKit::Send;

StoreKit::Effect<ImportQuestionReducer::Action> ImportQuestionReducer::reduce(State& state, const Action& action) const
{
    return std::visit([&](const auto& group) { return std::visit([&](const auto& a) { return on(state, a); }, group); },
                      action);
}

// Taken while an answer is under way as well. Apart keeps the chosen sound for a way back to together.
auto ImportQuestionReducer::on(State& state, const ChoiceChosen& action) const -> Effect
{
    state.choice = action.choice;
    return {};
}

auto ImportQuestionReducer::on(State& state, const SoundChosen& action) const -> Effect
{
    if (!state.question) return {};
    const auto& rows = state.question->videos;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& video) { return video.id == action.id; });
    if (row == rows.end() || !row->canBeChosen) return {};
    state.soundOf = action.id;
    return {};
}

// The feature gives a new reader the waiting question at once. The stream's end sends nothing and leaves
// isObserving set, so no second stream starts.
auto ImportQuestionReducer::on(State& state, const OnAppear&) const -> Effect
{
    if (state.isObserving || state.isFinished) return {};
    state.isObserving = true;
    return Effect::run([streamQuestion = dependency<StreamQuestionUseCase>(), mapper = mapper_](Send<Action> send) -> Task<> {
               auto questions = co_await streamQuestion.execute();
               while (auto question = co_await questions.next()) {
                   std::optional<ImportQuestionViewModel> model;
                   if (*question) model = mapper.map(**question);
                   send(Internal{QuestionUpdated{std::move(model)}});
               }
           })
        .cancellable(CancelID::question, true);
}

auto ImportQuestionReducer::on(State& state, const BringInTapped&) const -> Effect
{
    if (state.isAnswering || !state.question) return {};
    if (state.choice == ImportChoice::together && !state.soundOf) return {};
    state.isAnswering = true;
    const auto answer = state.choice == ImportChoice::apart ? ImportAnswer::apart() : ImportAnswer::together(*state.soundOf);
    return answering(state.question->id, answer);
}

// The sheet stays until the stream says no question is left.
auto ImportQuestionReducer::on(State& state, const CancelTapped&) const -> Effect
{
    if (state.isAnswering || !state.question) return {};
    state.isAnswering = true;
    return answering(state.question->id, ImportAnswer::giveUp());
}

auto ImportQuestionReducer::on(State& state, const QuestionUpdated& action) const -> Effect
{
    if (action.question) {
        state.question = action.question;
        state.choice = ImportChoice::together;
        state.soundOf = action.question->suggestedSound;
        state.isAnswering = false;
        return {};
    }
    // The last question stays drawn while the sheet goes away.
    if (state.hasSaidDone) return {};
    state.hasSaidDone = true;
    return Effect::run([delegate = dependency<ImportSceneDelegate>()]() -> Task<> {
        delegate.handle(ImportSceneOutput::done);
        co_return;
    });
}

auto ImportQuestionReducer::on(State& state, const AnswerReturned&) const -> Effect
{
    state.isAnswering = false;
    return {};
}

// Final: no later appearance starts the stream again, and done is not told again.
auto ImportQuestionReducer::on(State& state, const SceneFinished&) const -> Effect
{
    state.isObserving = false;
    state.isFinished = true;
    return Effect::cancel(CancelID::question);
}

auto ImportQuestionReducer::answering(FoundationKit::Uuid question, ImportAnswer answer) const -> Effect
{
    return Effect::run([answerQuestion = dependency<AnswerQuestionUseCase>(), question, answer](Send<Action> send) -> Task<> {
               co_await answerQuestion.execute(question, answer);
               send(Internal{AnswerReturned{}});
           })
        .cancellable(TapID::answer, true);
}

} // namespace ImportFeature
