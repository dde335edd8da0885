#pragma once

#include "SettingsFeatureInterface/SettingsSection.h"

#include <CoordinatorsKit/Coordinator.h>

namespace SettingsFeatureInterface {

// A settings window that is up, as the main window reaches it. Main thread.
class SettingsCommanding {
public:
    virtual ~SettingsCommanding() = default;
    // Brings that section forward.
    virtual void show(SettingsSection section) = 0;
};

// What the settings feature hands out: a coordinator that also takes show(). The main window holds the
// commanding side weakly.
class SettingsCommandingCoordinator : public CoordinatorsKit::Coordinator, public SettingsCommanding {
public:
    // Coordinator has a show() of its own (private); callers mean this one.
    using SettingsCommanding::show;
};

} // namespace SettingsFeatureInterface
