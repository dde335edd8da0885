#pragma once

#include <CaptureKit/ScreenContent.h>

#include <QImage>

#include <memory>
#include <optional>

class QWidget;

namespace VantrelApp {
class AppCoordinator;
class MainWindowCoordinator;
}

namespace VantrelApp::SelfTest {

// The run's root coordinator, made and started by the first shell() and kept until the process ends.
const std::shared_ptr<AppCoordinator>& app();

// The main window's coordinator of the run, made as the program makes it (the shared keeper, the program's
// defaults) but without its window, menus or quit steps. GUI thread.
MainWindowCoordinator& shell();

// A picture of one of our windows alone, as big as it is, without the pointer, even when covered; none when it
// is not shareable or cannot be read. GUI thread.
std::optional<QImage> shot(QWidget* window, const std::optional<CaptureKit::ShareableContent>& among = std::nullopt);

} // namespace VantrelApp::SelfTest
