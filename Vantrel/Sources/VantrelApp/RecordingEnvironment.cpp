/*
 * Gathers what the recording feature needs from the keeper, the notice relay and the process's
 * variables into one Environment value, which the caller hands on.
 */
#include "VantrelApp/RecordingEnvironment.h"

#include "VantrelApp/ScriptedVariables.h"

#include <CaptureKit/Permissions.h>
#include <FoundationKit/DefaultsSuite.h>

namespace VantrelApp {

RecordingFeatureIntegration::Environment RecordingEnvironment::make(std::shared_ptr<TakeKeeperKit::TakeKeeper> keeper,
                                                                    const std::shared_ptr<IntegrationKit::NoticeRelay>& notices,
                                                                    const Variables& environment,
                                                                    CaptureKit::Permissions* permissions)
{
    RecordingFeatureIntegration::Environment made;
    made.keeper = std::move(keeper);
    // The address of the caller's object is passed on, so permissions given here must live as long
    // as the feature uses them.
    made.permissions = permissions ? permissions : &CaptureKit::Permissions::shared();
    made.defaultsSuiteName = FoundationKit::DefaultsSuite::tavroSuiteName(environment);
    // Being set is enough: VANTREL_RECORD=0 asks for the scripted start as well.
    made.scriptedStart = ScriptedVariables::has(environment, "VANTREL_RECORD");
    // Without VANTREL_KIND the field keeps its default.
    if (auto kind = ScriptedVariables::value(environment, "VANTREL_KIND")) {
        made.scriptedSourceKind = fromString(FoundationKit::EnumTag<RecordingFeatureInterface::RecordingSourceKind>{}, *kind);
    }
    made.showNotice = notices->showNotice(IntegrationKit::NoticeRelay::Source::recording);
    return made;
}

} // namespace VantrelApp
