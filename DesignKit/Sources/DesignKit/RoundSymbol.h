#pragma once

#include "DesignKit/AppControlHeight.h"

#include <QAbstractButton>

namespace DesignKit {

// A round face showing a symbol: solid (ink disc, canvas symbol) when active, else an ink symbol inside a
// line-coloured ring. The symbol is 0.42 of the face. It has no hover, pressed or disabled look of its own;
// a click in the face emits clicked().
class RoundSymbol : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundSymbol(const QString& name, double size = 26, bool active = false, QWidget* parent = nullptr);
    RoundSymbol(const QString& name, AppControlHeight size, bool active = false, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    double faceSize() const { return size_; }
    bool isActive() const { return active_; }
    void setActive(bool active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QString name_;
    double size_;
    bool active_;
};

} // namespace DesignKit
