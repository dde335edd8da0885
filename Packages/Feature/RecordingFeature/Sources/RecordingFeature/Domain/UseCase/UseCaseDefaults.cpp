/*
 * Words the two messages for a use case nobody supplied: one stops the program, the other is
 * reported and lets the caller go on.
 */
#include "RecordingFeature/Domain/UseCase/UseCaseDefaults.h"

#include <StoreKit/Issues.h>

#include <string>

namespace RecordingFeature::UseCaseDefaults {

void madeByModule(std::string_view typeName)
{
    StoreKit::fatalStop(std::string(typeName) + " is made by RecordingModule, never read by a scene.");
}

void usedWithoutOverride(std::string_view typeName)
{
    StoreKit::reportIssue(std::string(typeName) + " was used without being overridden.");
}

} // namespace RecordingFeature::UseCaseDefaults
