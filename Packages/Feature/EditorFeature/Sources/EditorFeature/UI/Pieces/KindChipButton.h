#pragma once

#include <QAbstractButton>
#include <QString>

namespace EditorFeature {

// A transition kind (or a direction) as a grid chip: its 9-point symbol and its title 3 points apart, centred on a
// rounded chip 22 points high and as wide as its cell. Chosen, it is light (ink) with dark letters; else dark
// (raised) with a thin line border. With `wraps`, a title too wide for one line takes two.
class KindChipButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double height = 22;
    static constexpr double symbolSize = 9;
    static constexpr double gap = 3;
    static constexpr double radius = 7;

    KindChipButton(QString title, QString symbol, bool isChosen, bool wraps = false, QWidget* parent = nullptr);

    void setChip(QString title, QString symbol, bool isChosen);
    const QString& symbol() const { return symbol_; }
    bool isChosen() const { return chosen_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString symbol_;
    bool chosen_;
    bool wraps_;
};

} // namespace EditorFeature
