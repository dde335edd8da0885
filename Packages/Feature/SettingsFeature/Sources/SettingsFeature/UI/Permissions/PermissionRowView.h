#pragma once

#include "SettingsFeature/UI/Permissions/PermissionsViewModel.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace SettingsFeature {

// The colour of a standing's mark and word.
QColor toneColor(PermissionTone tone);

// A standing's mark: a 6 pt dot in the tone's colour, or a 1 pt ring.
class StandingMark : public QWidget {
    Q_OBJECT
public:
    StandingMark(QColor color, bool isRing, QWidget* parent = nullptr);
    bool isRing() const { return isRing_; }
    const QColor& color() const { return color_; }
    QSize sizeHint() const override { return {6, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    bool isRing_;
};

// One permission on a raised box: its symbol, title and detail, its standing, and below them its buttons,
// starting where the title does.
class PermissionRowView : public QWidget {
    Q_OBJECT
public:
    PermissionRowView(PermissionRowViewModel row, std::function<void(PermissionButton)> onButton, QWidget* parent = nullptr);

    const PermissionRowViewModel& row() const { return row_; }
    QWidget* box() const { return box_; }
    QWidget* symbol() const { return symbol_; }
    StandingMark* mark() const { return mark_; }
    QWidget* standingWord() const { return standingWord_; }
    QWidget* buttonLine() const { return buttonLine_; }
    const std::vector<QAbstractButton*>& buttons() const { return buttons_; }

private:
    PermissionRowViewModel row_;
    QWidget* box_ = nullptr;
    QWidget* symbol_ = nullptr;
    StandingMark* mark_ = nullptr;
    QWidget* standingWord_ = nullptr;
    QWidget* buttonLine_ = nullptr;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace SettingsFeature
