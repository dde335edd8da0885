#pragma once

#include "DesignKit/AppControlHeight.h"

#include <QAbstractButton>

namespace DesignKit {

// A small capsule with a word in capitals: chosen (ink fill, canvas letters) or not (line outline, secondary
// letters). It has no look of its own for hover or press; a click anywhere in the capsule emits clicked().
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    Chip(const QString& title, bool chosen, double height = 26, bool tight = false, QWidget* parent = nullptr);
    Chip(const QString& title, bool chosen, AppControlHeight height, bool tight = false, QWidget* parent = nullptr);

    bool isChosen() const { return chosen_; }
    void setChosen(bool chosen);
    double chipHeight() const { return height_; }
    bool isTight() const { return tight_; }

    // Padding on each side of the word.
    static double horizontalPadding(double height, bool tight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont titleFont() const;

    bool chosen_;
    double height_;
    bool tight_;
};

} // namespace DesignKit
