#include "VantrelApp/MainWindow.h"

#include <DesignKit/AppIconArtwork.h>
#include <FoundationKit/AtomicFile.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

// VANTREL_EXPORT_ICON=<path>: writes the application icon there as a PNG and ends, without a window.
// A picture that cannot be made or written is reported, and the status says so.
int exportIcon(const char* path)
{
    auto png = DesignKit::AppIconArtwork::png();
    if (!png) {
        std::fprintf(stderr, "vantrel: the icon could not be drawn.\n");
        return 1;
    }
    try {
        FoundationKit::writeFileAtomically(path, std::string_view(png->constData(), size_t(png->size())));
    } catch (const FoundationKit::FileError& error) {
        std::fprintf(stderr, "vantrel: %s\n", error.message().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* iconPath = std::getenv("VANTREL_EXPORT_ICON"); iconPath && *iconPath) return exportIcon(iconPath);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setOrganizationDomain("vantrel.app");
    QApplication::setDesktopFileName("app.vantrel.Vantrel");
    // Qt takes LC_NUMERIC from the environment; numbers in texts are always written the C way.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(DesignKit::AppIconArtwork::image())));

    VantrelApp::MainWindow window;
    window.show();
    return app.exec();
}
