/*
 * Stands in for the feature behind the question sheet, for the reducer's and the coordinator's
 * tests. QuestionRig hands out use cases whose closures write into the rig: a test feeds questions
 * with yield() and reads back the answers and outputs. The closures point at the rig, so it has to
 * outlive the store or coordinator that uses it. The free functions make questions with fixed ids
 * and the models expected from them.
 */
#pragma once

#include "ImportRepositoryFakes.h"

#include <ImportFeature/Domain/UseCase/ImportUseCases.h>
#include <ImportFeature/UI/ImportQuestionReducer.h>
#include <ImportFeature/UI/SceneOutput/ImportSceneDelegate.h>

#include <StoreKit/DependencyValues.h>

namespace import_question_fakes {

using namespace ImportFeature;
using import_fakes::Gate;

inline FoundationKit::Uuid questionId(int n)
{
    // 36 characters and the terminator. The number fills the last group with leading zeros, so 7
    // ends in 000000000007.
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return *FoundationKit::Uuid::parse(text);
}

// Two to four videos named A, B, C…; the ones listed in `silent` have no sound.
inline ImportQuestion question(int n, int videos, std::int64_t suggested, std::vector<int> silent = {}, std::int64_t pictures = 0)
{
    // The suggestion is taken as given and not worked out from the videos, so a test can set one
    // the feature would not make.
    ImportQuestion made{questionId(n), {}, pictures, suggested};
    for (int i = 0; i < videos; ++i) {
        const bool sound = std::find(silent.begin(), silent.end(), i) == silent.end();
        // Lengths rise by a second a row. question(1, 3, 0, {1}) gives A of 10 s with sound, B of
        // 11 s without and C of 12 s with sound.
        made.videos.push_back({std::string(1, char('A' + i)), 10.0 + i, sound});
    }
    return made;
}

inline ImportQuestionViewModel model(const ImportQuestion& question)
{
    return ImportQuestionViewModelMapper{}.map(question);
}

// The question stream a test feeds, the answers the sheet gave (held at a gate when asked) and its outputs.
struct QuestionRig {
    // One for each time the stream was opened, so the size also tells how often the sheet
    // subscribed.
    std::vector<AsyncKit::AsyncStream<std::optional<ImportQuestion>>::Continuation> streams;
    std::vector<std::pair<FoundationKit::Uuid, ImportAnswer>> answers;
    std::vector<ImportSceneOutput> outputs;
    bool holdAnswers = false;
    Gate answerGate;

    // Feeds the stream opened last; one has to be open already, as back() needs an element.
    void yield(std::optional<ImportQuestion> question) { streams.back().yield(std::move(question)); }

    StreamQuestionUseCase streamQuestion()
    {
        return {[this]() -> AsyncKit::Task<AsyncKit::AsyncStream<std::optional<ImportQuestion>>> {
            // Holds one unread question: a second yield before the reader runs replaces the first,
            // so tests drain in between.
            auto made = AsyncKit::AsyncStream<std::optional<ImportQuestion>>::makeStream(AsyncKit::BufferingPolicy::newest(1));
            streams.push_back(made.second);
            co_return std::move(made.first);
        }};
    }
    AnswerQuestionUseCase answerQuestion()
    {
        return {[this](FoundationKit::Uuid id, ImportAnswer answer) -> AsyncKit::Task<void> {
            // Noted before the gate, so a test can read the answer while its return is still held.
            answers.emplace_back(id, answer);
            if (holdAnswers) co_await answerGate.pass();
        }};
    }
    ImportUseCases useCases()
    {
        // The fields are filled by position. Just the two question cases are the rig's own; the
        // rest keep their test values.
        ImportUseCases cases{BringInFilesUseCase::testValue(),
                             StreamImportsUseCase::testValue(),
                             GiveUpImportUseCase::testValue(),
                             streamQuestion(),
                             StreamQuestionWaitingUseCase::testValue(),
                             answerQuestion(),
                             StreamBroughtInUseCase::testValue(),
                             StreamNoticesUseCase::testValue()};
        return cases;
    }
    std::function<void(StoreKit::DependencyValues&)> prepared()
    {
        return [this](StoreKit::DependencyValues& values) {
            useCases().inject(values);
            // Replaces the delegate's test value, which would report an issue on the first output.
            values.set(ImportSceneDelegate{[this](ImportSceneOutput output) { outputs.push_back(output); }});
        };
    }
};

} // namespace import_question_fakes
