/*
 * Makes the run's coordinator and main window on first use and takes pictures of single windows.
 * shell() fills the one shared slot that app() reads, and window() builds on both, so app()
 * answers null until shell() or window() has been called. Later calls give back the same objects.
 */
#include "VantrelApp/SelfTest/Shell.h"

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/MainWindow.h"
#include "VantrelApp/MainWindowCoordinator.h"
#include "VantrelApp/MainWindowView.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <CaptureKit/CaptureError.h>
#include <CaptureKit/X11Backend.h>
#include <DesignKit/FileReveal.h>
#include <FoundationKit/DefaultsSuite.h>

#include <QStackedWidget>
#include <QWidget>

namespace VantrelApp::SelfTest {

namespace {

std::shared_ptr<AppCoordinator>& kept()
{
    static std::shared_ptr<AppCoordinator> app;
    return app;
}

} // namespace

const std::shared_ptr<AppCoordinator>& app()
{
    return kept();
}

MainWindowCoordinator& shell()
{
    auto& app = kept();
    if (!app) {
        // The slot is filled before start(), so code that start() runs already finds this
        // coordinator through app().
        app = ModulesConfigurator::makeAppCoordinator(nullptr, nullptr, &FoundationKit::DefaultsSuite::tavro());
        app->start();
    }
    return *app->mainWindow();
}

MainWindow& window(QSize size)
{
    static MainWindow* made = nullptr;
    if (!made) {
        // Must come before the view is made: app() is null until shell() has run.
        MainWindowCoordinator& coordinator = shell();
        made = new MainWindow;
        made->setWindowFlag(Qt::WindowStaysOnBottomHint);
        made->setAttribute(Qt::WA_ShowWithoutActivating);
        made->setPalette(MainWindowView::darkPalette(made->palette()));
        auto* pages = new QStackedWidget;
        pages->addWidget(new MainWindowView(app()->mainWindow(), coordinator.defaults(), DesignKit::revealInFiles));
        made->setCentralWidget(pages);
        made->setMinimumSize(MainWindow::leastSize);
        made->move(60, 60);
    }
    // Width and height are raised to the least size separately. A later call changes the size but
    // not the position.
    made->resize(size.expandedTo(MainWindow::leastSize));
    return *made;
}

std::optional<QImage> shot(QWidget* window, const std::optional<CaptureKit::ShareableContent>& among)
{
    if (!window) return std::nullopt;
    const auto backend = CaptureKit::X11Backend::shared();
    CaptureKit::ShareableContent content;
    try {
        content = among ? *among : backend->shareableContent();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const auto id = std::uint32_t(window->winId());
    for (const auto& listed : content.windows) {
        if (listed.windowID != id) continue;
        const CaptureKit::ContentFilter alone{CaptureKit::ContentFilter::WindowContent{listed}};
        const auto rect = alone.contentRect();
        // Points times scale, cut to whole pixels: 1280 × 820 points at scale 2 ask for 2560 ×
        // 1640.
        return backend->screenshot(alone, int(rect.width() * alone.pointPixelScale()),
                                   int(rect.height() * alone.pointPixelScale()));
    }
    return std::nullopt;
}

} // namespace VantrelApp::SelfTest
