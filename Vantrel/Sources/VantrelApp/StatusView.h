#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace VantrelApp {

class MainWindowState;

// The header's one line on what the application is doing: a dot and a short text, redrawn whenever the
// recording's standing, the export or the imports under way change. Given less room than its text needs, it
// cuts the text short rather than widen the header.
class StatusView : public QWidget {
    Q_OBJECT
public:
    explicit StatusView(MainWindowState& window, QWidget* parent = nullptr);

    // The recording's standing first; when idle, an export, then a put-in, then any import, else "Ready".
    static QString text(const MainWindowState& window);
    // Record while recording, ink while ready, warning for everything under way.
    static QColor color(const MainWindowState& window);

    QString text() const { return text(window_); }
    QColor color() const { return color(window_); }

    // The text as drawn at the present width, cut at the end when it does not fit.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();

    MainWindowState& window_;
};

} // namespace VantrelApp
