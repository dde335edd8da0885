#pragma once

#include "CaptureKit/HUDModel.h"

#include <QPainterPath>
#include <QWidget>

#include <memory>

namespace DesignKit {
class DotText;
class LineButton;
} // namespace DesignKit

namespace CaptureKit {

// The card shown while counting down to a take: the count in large dot-matrix digits, "Get ready", a line on
// what happens next and Cancel, on a rounded canvas-coloured card.
class CountdownCard : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 26;

    CountdownCard(int seconds, std::shared_ptr<HUDModel> model, QWidget* parent = nullptr);

    DesignKit::DotText* digits() const { return digits_; }
    DesignKit::LineButton* cancelButton() const { return cancel_; }
    // The drawn outline, for the shadow beneath it.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<HUDModel> model_;
    DesignKit::DotText* digits_;
    DesignKit::LineButton* cancel_;
};

} // namespace CaptureKit
