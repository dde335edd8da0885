#include "CaptureKit/CountdownCard.h"

#include "CaptureKit/CaptureKitStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/DotText.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/Painting.h>

#include <QPainter>
#include <QVBoxLayout>

#include <string>

namespace CaptureKit {

using namespace DesignKit;

namespace {
constexpr int spacing = 13;
// The digits' two accent rows are empty; the card pulls them up under its top padding.
constexpr int digitsLift = 12;

// Holds the digits `digitsLift` higher than their own top edge, so the layout sees them that much shorter.
QWidget* lifted(DotText* digits)
{
    auto* box = new QWidget;
    digits->setParent(box);
    digits->move(0, -digitsLift);
    QSize size = digits->sizeHint();
    box->setFixedSize(size.width(), size.height() - digitsLift);
    return box;
}
} // namespace

CountdownCard::CountdownCard(int seconds, std::shared_ptr<HUDModel> model, QWidget* parent)
    : QWidget(parent),
      model_(std::move(model)),
      digits_(new DotText(QString::fromStdString(std::to_string(seconds)), DotText::Size::countdown, AppColor::record())),
      cancel_(new LineButton(CaptureKitStrings::cancel(), LineButtonStyle(AppControlHeight::regular)))
{
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(spacing);
    stack->setContentsMargins(32, 24, 32, 24);
    stack->setSizeConstraint(QLayout::SetFixedSize);

    auto* getReady = new KitLabel(CaptureKitStrings::getReady(), AppTextStyle::title, AppColor::ink());
    getReady->setFont(caps(12, QFont::DemiBold, 2));
    auto* note = new KitLabel(CaptureKitStrings::countdownNote(), AppTextStyle::body, AppColor::secondary());

    // The Cancel control keeps a little more room above it than the stack's spacing.
    auto* cancelBox = new QWidget;
    auto* cancelRow = new QVBoxLayout(cancelBox);
    cancelRow->setContentsMargins(0, int(rawValue(AppSpacing::xxs)), 0, 0);
    cancelRow->addWidget(cancel_);

    stack->addWidget(lifted(digits_), 0, Qt::AlignHCenter);
    stack->addWidget(getReady, 0, Qt::AlignHCenter);
    stack->addWidget(note, 0, Qt::AlignHCenter);
    stack->addWidget(cancelBox, 0, Qt::AlignHCenter);

    connect(cancel_, &QAbstractButton::clicked, this, [this] {
        if (model_ && model_->stop) model_->stop(false);
    });
}

QPainterPath CountdownCard::outline() const { return roundedPath(QRectF(rect()), cornerRadius); }

void CountdownCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF bounds(rect());
    fillRounded(painter, bounds, cornerRadius, AppColor::canvas());
    strokeRoundedInside(painter, bounds, cornerRadius, AppColor::line());
}

} // namespace CaptureKit
