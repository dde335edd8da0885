#pragma once

#include <CaptureKit/ScreenContent.h>

#include <QImage>

#include <memory>
#include <optional>

class QWidget;

namespace VantrelApp {
class AppCoordinator;
class MainWindow;
class MainWindowCoordinator;
}

namespace VantrelApp::SelfTest {

// The run's root coordinator, made and started by the first shell() and kept until the process ends.
const std::shared_ptr<AppCoordinator>& app();

// The main window's coordinator of the run, made as the program makes it (the shared keeper, the program's
// defaults) but without its window, menus or quit steps. GUI thread.
MainWindowCoordinator& shell();

// The run's main window over the shell, made once and hidden until shown: the window's view on the first page
// of its stacked pages, its dark palette, no menus, kept below every other window and shown without being
// activated, at (60, 60), `size` (at least the window's least size). Later calls resize it. GUI thread.
MainWindow& window(QSize size = QSize(1280, 820));

// A picture of one of our windows alone, as big as it is, without the pointer, even when covered; none when it
// is not shareable or cannot be read. GUI thread.
std::optional<QImage> shot(QWidget* window, const std::optional<CaptureKit::ShareableContent>& among = std::nullopt);

} // namespace VantrelApp::SelfTest
