/*
 * Builds the messages for use cases reached through their fallback values: two end the program,
 * while the third reports and returns, so a test value can go on to complete its task.
 */
#include "ImportFeature/Domain/UseCase/ImportUseCaseDefaults.h"

#include <StoreKit/Issues.h>

#include <string>

namespace ImportFeature::UseCaseDefaults {

void madeByModule(std::string_view typeName)
{
    StoreKit::fatalStop(std::string(typeName) + " is made once by ImportModule over its one repository; no scene reads it.");
}

void injectedByCoordinator(std::string_view typeName)
{
    StoreKit::fatalStop(std::string(typeName) +
                        " is injected by ImportQuestionCoordinator from the one repository ImportModule keeps.");
}

void usedWithoutOverride(std::string_view typeName)
{
    StoreKit::reportIssue(std::string(typeName) + " was used without being overridden.");
}

} // namespace ImportFeature::UseCaseDefaults
