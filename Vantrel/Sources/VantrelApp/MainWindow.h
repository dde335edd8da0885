#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QRect>

#include <functional>

namespace VantrelApp {

// The one main window of the program. Closing it asks the application to quit; the window itself stays
// until the quit sequence ends the process.
// - It opens centred in the free area of its screen (without panels and docks), frame included, made smaller
//   where the screen is smaller than its default size. Each time it is shown again (after a recording), once
//   the window manager has framed it, a frame that reaches past that area is moved just inside it.
// - From each input it gets until its next frame is painted, it is answering: work the window must not wait
//   behind steps aside meanwhile (AsyncKit::WindowTurns).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1280, 820};
    static constexpr QSize leastSize{1060, 660};

    explicit MainWindow(QWidget* parent = nullptr);

    // Called instead of closing; unset, the window closes as any window does.
    void setOnCloseRequest(std::function<void()> onCloseRequest) { onCloseRequest_ = std::move(onCloseRequest); }

    // Centred in its screen's free area; done before it is first shown.
    void placeOnScreen();

    // The window's own rectangle (frame left out) for a window of `wanted` size with that frame, centred in
    // `free`, smaller where `free` is smaller but never below `least`.
    static QRect centred(QSize wanted, QSize least, QMargins frame, const QRect& free);
    // `frame` (the window with its frame) moved the least that puts it inside `free`; where it cannot fit,
    // its top-left corner is kept inside.
    static QRect keptInside(const QRect& frame, const QRect& free);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRect freeArea() const;
    void keepInside();

    std::function<void()> onCloseRequest_;
    // Shown and not yet seen inside its screen with its frame.
    bool settling_ = false;
};

} // namespace VantrelApp
