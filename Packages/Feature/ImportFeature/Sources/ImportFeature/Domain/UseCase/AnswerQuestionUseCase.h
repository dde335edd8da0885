#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include "ImportFeature/Domain/Model/ImportAnswer.h"
#include <FoundationKit/Uuid.h>

#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// Answers the waiting question of that id; returns when the answer was taken or refused.
struct AnswerQuestionUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid question, ImportAnswer answer)> execute;

    static AnswerQuestionUseCase liveValue() { UseCaseDefaults::injectedByCoordinator("AnswerQuestionUseCase"); }
    static AnswerQuestionUseCase testValue()
    {
        return {[](FoundationKit::Uuid, ImportAnswer) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("AnswerQuestionUseCase");
            co_return;
        }};
    }
};

} // namespace ImportFeature
