/*
 * Joins a client's type name to a text, then stops the program through StoreKit or reports an
 * issue and returns.
 */
#include "EditorFeature/Domain/UseCase/EditorUseCaseDefaults.h"

#include <AsyncKit/Executor.h>
#include <StoreKit/Issues.h>

#include <string>

namespace EditorFeature::UseCaseDefaults {

void stop(std::string_view typeName, std::string_view tail)
{
    StoreKit::fatalStop(std::string(typeName) + std::string(tail));
}

void usedWithoutOverride(std::string_view typeName)
{
    StoreKit::reportIssue(std::string(typeName) + " was used without being overridden.");
}

void stopUsedWithoutOverride(std::string_view typeName)
{
    StoreKit::fatalStop(std::string(typeName) + " was used without being overridden.");
}

void expectMainThread(std::string_view typeName)
{
    // The view need not be zero-terminated, so a string copy, alive until the call returns,
    // supplies the C string.
    AsyncKit::expectMainThread(std::string(typeName).c_str());
}

} // namespace EditorFeature::UseCaseDefaults
