/*
 * Keeps the main window within the usable part of its screen, reports input and finished painting
 * to WindowTurns, and hands closing to a callback if one is set. centred() and keptInside() are
 * plain geometry; placeOnScreen() and keepInside() apply them to the window. Showing the window
 * sets settling_, and later move, resize and activation events retry keepInside() until a frame is
 * known.
 */
#include "VantrelApp/MainWindow.h"

#include <AsyncKit/WindowTurns.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace VantrelApp {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Vantrel");
    setMinimumSize(leastSize);
    resize(defaultSize);
    // The window's handle gets each input from the display first.
    qApp->installEventFilter(this);
}

// Returns the content's rectangle, without the frame. Wanted 1000x700 with a 30 pixel title bar on
// a free 1920x1080 at 0,0: the framed size is 1000x730, placed at 460,175, so the content starts
// at 460,205.
QRect MainWindow::centred(QSize wanted, QSize least, QMargins frame, const QRect& free)
{
    // The least size wins over the free space, so the result can be larger than the screen area.
    const int width = std::max(least.width(), std::min(wanted.width(), free.width() - frame.left() - frame.right()));
    const int height = std::max(least.height(), std::min(wanted.height(), free.height() - frame.top() - frame.bottom()));
    const QRect framed(0, 0, width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
    const QRect placed = keptInside(framed.translated(free.center() - framed.center()), free);
    return QRect(placed.left() + frame.left(), placed.top() + frame.top(), width, height);
}

QRect MainWindow::keptInside(const QRect& frame, const QRect& free)
{
    if (free.isEmpty()) return frame;
    // The far end is limited first and the near end last. In 0 to 1920, a start of 1500 with
    // length 800 becomes 1120; a length of 2000 gives -80, raised to 0, so the left or top edge
    // stays visible.
    const auto along = [](int start, int length, int low, int high) {
        return std::max(low, std::min(start, high - length));
    };
    // QRect's right() and bottom() are the last pixel inside, hence the added 1.
    return QRect(along(frame.left(), frame.width(), free.left(), free.right() + 1),
                 along(frame.top(), frame.height(), free.top(), free.bottom() + 1), frame.width(), frame.height());
}

QRect MainWindow::freeArea() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    return shown ? shown->availableGeometry() : QRect();
}

void MainWindow::placeOnScreen()
{
    const QRect free = freeArea();
    if (free.isEmpty()) return;
    // Before the first showing the frame is not known yet; once framed, the window is moved inside if need be.
    const QMargins frame(frameGeometry().left() - geometry().left(), frameGeometry().top() - geometry().top(),
                         frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    const QRect placed = centred(size(), minimumSize(), frame, free);
    resize(placed.size());
    // A top-level window is moved by its frame's corner.
    move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

void MainWindow::keepInside()
{
    const QRect frame = frameGeometry();
    // Not framed yet: the window manager has still to place it.
    if (frame == geometry()) return;
    // Cleared before move(), whose Move event comes back through event() and would call this
    // again. Afterwards the user may drag the window partly off the screen.
    settling_ = false;
    const QRect inside = keptInside(frame, freeArea());
    if (inside != frame) move(inside.topLeft());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // The filter sees events for every object in the application; this lets through only those
        // from the window system to this window's own handle, so copies passed on to widgets are
        // not counted again.
        if (event->spontaneous() && watched->isWindowType() && watched == windowHandle())
            AsyncKit::WindowTurns::answering();
        break;
    default:
        break;
    }
    return false;
}

bool MainWindow::event(QEvent* event)
{
    // The base class goes first because it does the painting that the UpdateRequest case reports
    // as done.
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::UpdateRequest:
        // The window's dirty widgets are painted and on the screen.
        AsyncKit::WindowTurns::answered();
        break;
    case QEvent::Show:
        settling_ = true;
        keepInside();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
        if (settling_) keepInside();
        break;
    default:
        break;
    }
    return handled;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!onCloseRequest_) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The window stays open, and what happens next is up to the callback.
    event->ignore();
    onCloseRequest_();
}

} // namespace VantrelApp
