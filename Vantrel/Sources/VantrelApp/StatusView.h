#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace VantrelApp {

class MainWindowState;

// The header's one line on what the application is doing: a dot and a short text, redrawn whenever the
// recording's standing, the export or the imports under way change.
class StatusView : public QWidget {
    Q_OBJECT
public:
    explicit StatusView(MainWindowState& window, QWidget* parent = nullptr);

    // The recording's standing first; when idle, an export before any import, else "Ready".
    static QString text(const MainWindowState& window);
    // Record while recording, ink while ready, warning for everything under way.
    static QColor color(const MainWindowState& window);

    QString text() const { return text(window_); }
    QColor color() const { return color(window_); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();

    MainWindowState& window_;
};

} // namespace VantrelApp
