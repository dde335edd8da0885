/*
 * Binds eight use-case closures to one shared repository and writes them into a store's
 * dependencies. Each closure captures the shared pointer and hands a copy to a free coroutine,
 * which awaits the matching repository call. Seven of the coroutines pass the call through
 * unchanged; the one for the waiting question reduces the question stream to a flag.
 */
#include "ImportFeature/Domain/UseCase/ImportUseCases.h"

#include "ImportFeature/Data/Repository/ImportsRepositoring.h"

#include <MappingKit/StreamMapping.h>
#include <StoreKit/DependencyValues.h>

namespace ImportFeature {

namespace {

using AsyncKit::AsyncStream;
using AsyncKit::Task;
using Repository = std::shared_ptr<ImportsRepositoring>;

// Plain functions, so the repository lives in the coroutine's frame for as long as the call runs.
Task<void> bringIn(Repository repository, FilesToBringIn files)
{
    co_await repository->bringIn(std::move(files));
}

Task<AsyncStream<std::vector<ImportEntry>>> imports(Repository repository)
{
    // Awaiting the repository's task gives the stream itself; its elements are awaited later by
    // whoever reads it.
    co_return co_await repository->imports();
}

Task<void> importUseCasesGiveUp(Repository repository, FoundationKit::Uuid id)
{
    co_await repository->giveUp(id);
}

Task<AsyncStream<std::optional<ImportQuestion>>> question(Repository repository)
{
    co_return co_await repository->question();
}

// Whether a question waits: the present state, then only its changes, so an answer followed at once by the
// next question gives no second true.
Task<AsyncStream<bool>> importUseCasesQuestionWaiting(Repository repository)
{
    auto questions = co_await repository->question();
    // Only the newest flag is kept for a slow reader: what counts is the present state, not each
    // step on the way to it.
    auto waiting = MappingKit::mapped(std::move(questions), AsyncKit::BufferingPolicy::newest(1),
                                      [](const std::optional<ImportQuestion>& question) { return question.has_value(); });
    // Has to come after the mapping: two questions with different ids are unequal, yet both map to
    // true. Question A, question B, then none maps to true, true, false, and the reader gets true,
    // false.
    co_return MappingKit::removingRepeats(std::move(waiting));
}

Task<void> importUseCasesAnswer(Repository repository, FoundationKit::Uuid question, ImportAnswer importUseCasesAnswer)
{
    co_await repository->answer(question, std::move(importUseCasesAnswer));
}

Task<AsyncStream<BroughtIn>> broughtIn(Repository repository)
{
    co_return co_await repository->broughtIn();
}

Task<AsyncStream<ImportNotice>> notices(Repository repository)
{
    co_return co_await repository->notices();
}

} // namespace

ImportUseCases ImportUseCases::live(std::shared_ptr<ImportsRepositoring> repository)
{
    ImportUseCases made;
    // An ordinary lambda that calls a coroutine, not a coroutine itself: a coroutine lambda's
    // captures live in the closure object and would dangle if that were destroyed while the task
    // still runs.
    made.bringInFiles = {[repository](FilesToBringIn files) { return bringIn(repository, std::move(files)); }};
    made.streamImports = {[repository] { return imports(repository); }};
    made.giveUpImport = {[repository](FoundationKit::Uuid id) { return importUseCasesGiveUp(repository, id); }};
    made.streamQuestion = {[repository] { return question(repository); }};
    made.streamQuestionWaiting = {[repository] { return importUseCasesQuestionWaiting(repository); }};
    made.answerQuestion = {[repository](FoundationKit::Uuid id, ImportAnswer given) { return importUseCasesAnswer(repository, id, std::move(given)); }};
    made.streamBroughtIn = {[repository] { return broughtIn(repository); }};
    made.streamNotices = {[repository] { return notices(repository); }};
    return made;
}

// Leaves this set unchanged, so it can be injected into several stores, which then all reach the
// same repository.
void ImportUseCases::inject(StoreKit::DependencyValues& values) const
{
    values.set(bringInFiles);
    values.set(streamImports);
    values.set(giveUpImport);
    values.set(streamQuestion);
    values.set(streamQuestionWaiting);
    values.set(answerQuestion);
    values.set(streamBroughtIn);
    values.set(streamNotices);
}

} // namespace ImportFeature
