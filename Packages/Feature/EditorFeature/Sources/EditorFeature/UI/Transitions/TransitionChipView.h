#pragma once

#include <QAbstractButton>
#include <QRectF>
#include <QString>

namespace EditorFeature {

// One transition kind as a chip: its symbol and title in a rounded box 22 points high. Resting (in the menu) it
// is light on dark with a thin border; lifted (under the pointer while carried) dark on light with a shadow,
// which the widget leaves room for around the box. The rounded box is the whole hit area, padding included.
class TransitionChipView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double height = 22;
    static constexpr double padding = 9;
    static constexpr double gap = 5;
    static constexpr double symbolSize = 8.5;
    static constexpr double radius = 6;
    static constexpr double shadowBlur = 8;
    static constexpr double shadowDrop = 4;

    TransitionChipView(QString title, QString symbol, bool isLifted, QWidget* parent = nullptr);

    void setChip(QString title, QString symbol, bool isLifted);
    const QString& symbol() const { return symbol_; }
    bool isLifted() const { return lifted_; }

    // The rounded box in the widget's points; the lifted chip's widget is larger by its shadow's reach.
    QRectF box() const;
    // The box's size: its content and padding across, 22 high.
    QSizeF boxSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    double margin() const;

    QString symbol_;
    bool lifted_;
};

} // namespace EditorFeature
