/*
 * Puts a plain centred "Settings" label on screen in place of a real settings scene, presented
 * through the slot given at construction.
 */
#include "SettingsFeature/StandInSettingsCoordinator.h"

#include <AsyncKit/Executor.h>
#include <CoordinatorsKit/PresentationSlot.h>

#include <QLabel>

namespace SettingsFeature {

StandInSettingsCoordinator::StandInSettingsCoordinator(std::shared_ptr<CoordinatorsKit::PresentationSlot> slot)
    : slot_(std::move(slot))
{
}

CoordinatorsKit::StartStrategy StandInSettingsCoordinator::build()
{
    // The label is created inside the callback, not by build() itself, and has no parent when it
    // is returned.
    CoordinatorsKit::HostedScene scene([] {
        auto* label = new QLabel("Settings");
        label->setObjectName("settingsStandIn");
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        return label;
    });
    return CoordinatorsKit::StartStrategy::sync(
        CoordinatorsKit::DisplayType::scene(std::move(scene), CoordinatorsKit::SceneTransitionStyle::present(slot_)));
}

void StandInSettingsCoordinator::show(SettingsFeatureInterface::SettingsSection)
{
    // The section is ignored; only the calling thread is checked.
    AsyncKit::expectMainThread("StandInSettingsCoordinator::show");
}

} // namespace SettingsFeature
