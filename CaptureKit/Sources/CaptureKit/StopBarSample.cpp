/*
 * Paints a still picture of the stop bar: a capsule holding a dot, a clock text and a smaller stop
 * capsule, from left to right. sizeHint and paintEvent add up the same constants and measured text
 * widths, so a change to the layout has to be made in both. The widget takes no mouse or keyboard
 * focus, and an accessibility factory gives it an interface of its own.
 */
#include "CaptureKit/StopBarSample.h"

#include "CaptureKit/CaptureKitStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace CaptureKit {

using namespace DesignKit;

namespace {
constexpr double dot = 6;
constexpr double stopBarSampleSpacing = 8;
constexpr double stopSymbol = 6;
constexpr double stopSpacing = 4;
constexpr double stopPadding = 9;
constexpr double stopHeight = 20;

QFont stopBarSampleClockFont() { return textStyle(AppTextStyle::body, QFont::Medium); }
QFont stopFont() { return caps(8.5, QFont::DemiBold, 1); }

double clockWidth() { return textWidth(CaptureKitStrings::sampleClock(), stopBarSampleClockFont()); }
double stopTitleWidth() { return textWidth(CaptureKitStrings::stop(), stopFont()); }
// The fixed parts come to 9 + 6 + 4 + 9 = 28; the title's measured width is added to that.
double stopWidth() { return stopPadding + stopSymbol + stopSpacing + stopTitleWidth() + stopPadding; }

// A picture, not a control: assistive technology is told it is invisible and plays no role.
class SampleAccessible : public QAccessibleWidget {
public:
    explicit SampleAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface* sampleAccessible(const QString& className, QObject* object)
{
    // The name is the one Qt's meta-object reports, namespace included, so renaming the class or
    // the namespace must be matched here; otherwise the sample gets the ordinary widget interface.
    // Returning null for other classes leaves them to the remaining factories.
    if (className == QLatin1String("CaptureKit::StopBarSample") && object && object->isWidgetType())
        return new SampleAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
} // namespace

StopBarSample::StopBarSample(QWidget* parent) : QWidget(parent)
{
    // The static makes the first sample install the factory and later ones skip it, so it is not
    // registered again for each widget.
    static const bool installed = [] {
        QAccessible::installFactory(sampleAccessible);
        return true;
    }();
    (void)installed;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The texts are measured once, here; the size does not follow a later change in them.
    setFixedSize(sizeHint());
}

QSize StopBarSample::sizeHint() const
{
    double ends = rawValue(AppSpacing::lg);
    double width = ends + dot + stopBarSampleSpacing + clockWidth() + stopBarSampleSpacing + stopWidth() + ends;
    // Rounded up so that a fractional text width does not cut into the right end.
    return {int(std::ceil(width)), sampleHeight};
}

void StopBarSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF bounds(rect());
    fillCapsule(painter, bounds, AppColor::raised());
    strokeCapsuleInside(painter, bounds, AppColor::line());

    // From here on x is the left edge of the next part, moved on by each part's width and one gap.
    double middle = bounds.center().y();
    double x = rawValue(AppSpacing::lg);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColor::record());
    painter.drawEllipse(QRectF(x, middle - dot / 2, dot, dot));
    x += dot + stopBarSampleSpacing;

    QRectF clock(x, 0, clockWidth(), sampleHeight);
    drawCentredText(painter, clock, CaptureKitStrings::sampleClock(), stopBarSampleClockFont(), AppColor::ink());
    x += clock.width() + stopBarSampleSpacing;

    QRectF stop(x, middle - stopHeight / 2, stopWidth(), stopHeight);
    fillCapsule(painter, stop, AppColor::ink());
    // Measured from the capsule's left edge, the symbol starts at 9 and the title at 9 + 6 + 4 =
    // 19, which leaves the same padding of 9 after the title.
    double left = stop.left() + stopPadding;
    Symbols::paint(painter, QRectF(left, middle - stopSymbol / 2, stopSymbol, stopSymbol), QStringLiteral("stop.fill"),
                   stopSymbol, AppColor::canvas());
    left += stopSymbol + stopSpacing;
    drawCentredText(painter, QRectF(left, stop.top(), stopTitleWidth(), stopHeight), CaptureKitStrings::stop(),
                    stopFont(), AppColor::canvas());
}

} // namespace CaptureKit
