#pragma once

#include <QString>
#include <QWidget>

namespace EditorFeature {

// The name cell at the head of a track row: symbol, title (plain text, on one line, shrinking to 0.85 of its
// size before it is cut), and the row's accessory at the trailing end. Faint when dimmed; the whole cell
// takes clicks.
class TrackNameView : public QWidget {
    Q_OBJECT
public:
    static constexpr double leading = 14;
    static constexpr double trailing = 8;
    static constexpr double spacing = 8;
    static constexpr double symbolWidth = 16;
    static constexpr double symbolSize = 10.5;
    static constexpr double leastScale = 0.85;

    TrackNameView(QString symbol, QString title, bool isDimmed, QWidget* accessory = nullptr, QWidget* parent = nullptr);

    void showName(QString symbol, QString title, bool isDimmed);
    QWidget* accessory() const { return accessory_; }
    const QString& title() const { return title_; }

    // The title's font scale and the text drawn in `width` points.
    struct Fitted {
        double scale = 1;
        QString text;
    };
    static Fitted fitted(const QString& title, double width);
    // The room the title has now.
    QRectF titleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeAccessory();
    void tint();
    QSize accessorySize() const;
    QColor ink() const;

    QString symbol_;
    QString title_;
    bool isDimmed_;
    QWidget* accessory_;
};

} // namespace EditorFeature
