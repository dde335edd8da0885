#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

class QBoxLayout;

namespace DesignKit {

class DotToggle;
class WrappedText;

// An on/off setting: a clickable row with a title, an optional explanatory line and a small capsule switch at
// its trailing end. A click anywhere in the row calls the action and flips nothing: the caller passes the new
// state back with setOn, and the switch's knob then springs to the other end.
class SwitchRow : public QAbstractButton {
    Q_OBJECT
public:
    SwitchRow(const QString& title, std::optional<QString> detail, bool on, std::function<void()> action,
              QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // The explanatory line, or none.
    void setDetail(std::optional<QString> detail);
    // The switch, for measuring where it sits.
    QWidget* toggle() const;
    WrappedText* detailText() const { return detail_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    void layOut();

    std::function<void()> action_;
    QWidget* title_;
    DotToggle* toggle_;
    WrappedText* detail_ = nullptr;
};

} // namespace DesignKit
