/*
 * Words the messages for use cases reached without their real value: one function ends the
 * program, the other reports and lets the caller go on.
 */
#include "SettingsFeature/Domain/UseCase/SettingsUseCaseDefaults.h"

#include <StoreKit/Issues.h>

#include <string>

namespace SettingsFeature::SettingsUseCaseDefaults {

void injectedByCoordinator(std::string_view typeName, std::string_view keeper)
{
    // A string_view cannot be added to a literal, so both are copied into strings.
    StoreKit::fatalStop(std::string(typeName) + " is injected by SettingsCoordinator from the one " + std::string(keeper) +
                        " SettingsModule keeps.");
}

void usedWithoutOverride(std::string_view typeName)
{
    StoreKit::reportIssue(std::string(typeName) + " was used without being overridden.");
}

} // namespace SettingsFeature::SettingsUseCaseDefaults
