#pragma once

#include "VantrelApp/ScriptedVariables.h"

#include <RodeDid/Take.h>

#include <vector>

namespace VantrelApp {
class MainWindowCoordinator;
}

namespace VantrelApp::SelfTest {

// Puts the window into the starting state the variables ask for (VANTREL_OPEN, VANTREL_KIND, VANTREL_SAVED,
// VANTREL_IMPORT), through the coordinator's own operations. The takes are the shared keeper's. GUI thread.
void arrange(MainWindowCoordinator& shell, const ScriptedVariables::Variables& environment);

// The same over a given list of takes, newest first.
void arrange(MainWindowCoordinator& shell, const ScriptedVariables::Variables& environment,
             const std::vector<RodeDid::Take>& takes);

} // namespace VantrelApp::SelfTest
