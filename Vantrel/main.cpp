#include "VantrelApp/MainWindow.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vantrel");
    QApplication::setOrganizationDomain("vantrel.app");
    QApplication::setDesktopFileName("app.vantrel.Vantrel");
    // Qt takes LC_NUMERIC from the environment; numbers in texts are always written the C way.
    std::setlocale(LC_NUMERIC, "C");

    VantrelApp::MainWindow window;
    window.show();
    return app.exec();
}
