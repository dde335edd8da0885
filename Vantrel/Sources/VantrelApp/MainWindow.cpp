#include "VantrelApp/MainWindow.h"

#include <QCloseEvent>

namespace VantrelApp {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Vantrel");
    setMinimumSize(1060, 660);
    resize(1280, 820);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!onCloseRequest_) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    onCloseRequest_();
}

} // namespace VantrelApp
