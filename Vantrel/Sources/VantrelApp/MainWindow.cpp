#include "VantrelApp/MainWindow.h"

namespace VantrelApp {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Vantrel");
    setMinimumSize(960, 600);
    resize(1280, 800);
}

} // namespace VantrelApp
