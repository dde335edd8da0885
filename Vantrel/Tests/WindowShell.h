/*
 * Builds a coordinator that tests can ask for window state, and keeps the defaults it was given
 * alive beside it.
 */
#pragma once

#include "VantrelApp/MainWindowCoordinator.h"

#include <AsyncKit/ContinuousClock.h>
#include <FoundationKit/DefaultsSuite.h>
#include <TestSupport.h>

#include <memory>

// A main-window coordinator without features, its defaults in a fresh folder, for the window's view tests.
struct WindowShell {
    // Must stay declared above shell: make() reads this pointer while shell is being initialised.
    // Members die in reverse order, so shell lets go first.
    std::unique_ptr<FoundationKit::DefaultsSuite> defaults =
        std::make_unique<FoundationKit::DefaultsSuite>("app.vantrel.Vantrel.tests", TestSupport::makeTempFolder("defaults"));
    std::shared_ptr<VantrelApp::MainWindowCoordinator> shell = make();

    std::shared_ptr<VantrelApp::MainWindowCoordinator> make()
    {
        return std::make_shared<VantrelApp::MainWindowCoordinator>(VantrelApp::MainWindowCoordinator::Features{},
                                                                   nullptr, nullptr, nullptr, defaults.get(),
                                                                   std::make_shared<AsyncKit::ContinuousClock>(), nullptr);
    }
    VantrelApp::MainWindowState& state() { return shell->state(); }
};
