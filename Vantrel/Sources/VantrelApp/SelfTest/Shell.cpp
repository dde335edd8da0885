#include "VantrelApp/SelfTest/Shell.h"

#include "VantrelApp/AppCoordinator.h"
#include "VantrelApp/ModulesConfigurator.h"

#include <CaptureKit/CaptureError.h>
#include <CaptureKit/X11Backend.h>
#include <FoundationKit/DefaultsSuite.h>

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
        app = ModulesConfigurator::makeAppCoordinator(nullptr, nullptr, &FoundationKit::DefaultsSuite::tavro());
        app->start();
    }
    return *app->mainWindow();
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
        return backend->screenshot(alone, int(rect.width() * alone.pointPixelScale()),
                                   int(rect.height() * alone.pointPixelScale()));
    }
    return std::nullopt;
}

} // namespace VantrelApp::SelfTest
