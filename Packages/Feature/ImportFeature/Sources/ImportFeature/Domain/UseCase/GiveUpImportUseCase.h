/*
 * Wraps one closure that takes an import's id and returns a task, with a live fallback that stops
 * the program and a test fallback that reports its use and completes.
 */
#pragma once

#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"
#include <FoundationKit/Uuid.h>

#include <AsyncKit/Task.h>

#include <functional>

namespace ImportFeature {

// Drops the import of that id.
struct GiveUpImportUseCase {
    std::function<AsyncKit::Task<void>(FoundationKit::Uuid)> execute;

    // Needs no return statement, because the call is [[noreturn]].
    static GiveUpImportUseCase liveValue() { UseCaseDefaults::madeByModule("GiveUpImportUseCase"); }
    static GiveUpImportUseCase testValue()
    {
        return {[](FoundationKit::Uuid) -> AsyncKit::Task<void> {
            UseCaseDefaults::usedWithoutOverride("GiveUpImportUseCase");
            co_return;
        }};
    }
};

} // namespace ImportFeature
