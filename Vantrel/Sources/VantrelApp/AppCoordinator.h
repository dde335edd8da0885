#pragma once

#include "VantrelApp/MainWindowCoordinator.h"

#include <memory>

namespace VantrelApp {

// The root of the coordinator tree; its one child is the main window's coordinator.
class AppCoordinator : public CoordinatorsKit::Coordinator {
public:
    explicit AppCoordinator(std::shared_ptr<MainWindowCoordinator> mainWindow) : mainWindow_(std::move(mainWindow)) {}

    const std::shared_ptr<MainWindowCoordinator>& mainWindow() const { return mainWindow_; }

    CoordinatorsKit::StartStrategy build() override { return CoordinatorsKit::StartStrategy::sync(CoordinatorsKit::DisplayType::coordinator(mainWindow_)); }
    // Adds and starts the main window once, while active; shows nothing of its own.
    void start() override
    {
        if (hasStarted_ || !isActive()) return;
        hasStarted_ = true;
        addChild(mainWindow_, true);
    }

private:
    std::shared_ptr<MainWindowCoordinator> mainWindow_;
    bool hasStarted_ = false;
};

} // namespace VantrelApp
