/*
 * Draws the stage's capsules and works out their sizes from their words. Each widget measures its
 * text with the font it paints with, and the pill and the told view repeat their paddings in
 * sizeHint and paintEvent, so the two must change together. The text setters return early on equal
 * content; otherwise they store it, resize and repaint. They don't move the widget, so its owner
 * has to place it again when the width changes.
 */
#include "EditorFeature/UI/Stage/StageOverlays.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

constexpr double sidePadding = 11;
constexpr double stageOverlaysDot = 6;

QFont tagFont(std::optional<QFont::Weight> weight = std::nullopt)
{
    return textStyle(AppTextStyle::tag, weight);
}

// Rounds up, so a fraction of a point is not cut off the text: 63.2 becomes 64.
int ceilOf(double value)
{
    return int(std::ceil(value));
}

// `x` is the dot's left edge but `centreY` its middle. The painter keeps the antialiasing, pen and
// brush set here.
void paintDot(QPainter& painter, double x, double centreY, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, centreY - stageOverlaysDot / 2, stageOverlaysDot, stageOverlaysDot));
}

// The pill's Stop: canvas letters on an ink capsule, 20 pt high.
class StopButton : public QAbstractButton {
public:
    explicit StopButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setCursor(Qt::ArrowCursor);
        // A click on Stop leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        return {ceilOf(textWidth(text(), tagFont(QFont::DemiBold)) + 2 * rawValue(AppSpacing::md)), 20};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Needs no update call of its own: Qt repaints a widget whose enabled state changes.
        painter.setOpacity(isEnabled() ? 1 : 0.45);
        fillCapsule(painter, rect(), AppColor::ink());
        drawCentredText(painter, rect(), text(), tagFont(QFont::DemiBold), AppColor::canvas());
    }
};

} // namespace

CameraRecordingPill::CameraRecordingPill(QString title, QString stopTitle, bool isStopping,
                                         std::function<void()> onStop, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), stop_(new StopButton(stopTitle, this))
{
    setObjectName("cameraRecordingPill");
    stop_->setObjectName("stopRecording");
    stop_->setEnabled(!isStopping);
    // A disabled button emits no click, so `onStop` can't run again while stopping. An empty
    // function is allowed.
    connect(stop_, &QAbstractButton::clicked, this, [onStop = std::move(onStop)] {
        if (onStop) onStop();
    });
    // Needs `stop_`, whose width is part of the hint.
    resize(sizeHint());
}

void CameraRecordingPill::setTitle(const QString& title)
{
    if (title == title_) return;
    title_ = title;
    resize(sizeHint());
    // Needed besides the resize: a new title of the same width changes no size, and so would
    // repaint nothing by itself.
    update();
}

void CameraRecordingPill::setStopping(bool isStopping)
{
    stop_->setEnabled(!isStopping);
}

// 11 | dot 6 | 6 | title | 8 | stop | 4, 22 high.
QSize CameraRecordingPill::sizeHint() const
{
    const double title = textWidth(title_, tagFont(QFont::DemiBold));
    // A title 60.4 wide and a Stop 50 wide give 145.4, so the pill is 146 wide.
    const double width = sidePadding + stageOverlaysDot + 6 + title + 8 + stop_->sizeHint().width() + rawValue(AppSpacing::xs);
    return {ceilOf(width), 22};
}

void CameraRecordingPill::resizeEvent(QResizeEvent*)
{
    // Stop hangs on the right edge, 1 point from top and bottom; what rounding up adds to the
    // width falls between title and Stop.
    const QSize stop = stop_->sizeHint();
    stop_->setGeometry(width() - int(rawValue(AppSpacing::xs)) - stop.width(), (height() - stop.height()) / 2,
                       stop.width(), stop.height());
}

void CameraRecordingPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF all = rect();
    fillCapsule(painter, all, AppColor::withOpacity(AppColor::canvas(), 0.88));
    strokeCapsuleInside(painter, all, AppColor::record());
    paintDot(painter, sidePadding, all.center().y(), AppColor::record());
    // Starts at 23, as counted in sizeHint. The rectangle is exactly as wide as the text, so
    // centring matters only vertically.
    const double titleX = sidePadding + stageOverlaysDot + 6;
    const QRectF titleRect(titleX, 0, textWidth(title_, tagFont(QFont::DemiBold)), all.height());
    drawCentredText(painter, titleRect, title_, tagFont(QFont::DemiBold), AppColor::ink());
}

AimHintView::AimHintView(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
{
    setObjectName("aimHint");
    // Drags on the picture go through it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void AimHintView::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    resize(sizeHint());
    update();
}

QSize AimHintView::sizeHint() const
{
    return {ceilOf(textWidth(text_, tagFont()) + 2 * sidePadding), 24};
}

void AimHintView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillCapsule(painter, rect(), AppColor::withOpacity(AppColor::canvas(), 0.88));
    strokeCapsuleInside(painter, rect(), AppColor::line());
    drawCentredText(painter, rect(), text_, tagFont(), AppColor::ink());
}

ToldView::ToldView(QString words, bool refuses, QWidget* parent)
    : QWidget(parent), words_(std::move(words)), refuses_(refuses)
{
    setObjectName("told");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

void ToldView::setTold(const QString& words, bool refuses)
{
    // The flag counts too: the same words gain or lose 12 points with the dot.
    if (words == words_ && refuses == refuses_) return;
    words_ = words;
    refuses_ = refuses;
    resize(sizeHint());
    update();
}

QSize ToldView::sizeHint() const
{
    const double lead = refuses_ ? stageOverlaysDot + 6 : 0;
    return {ceilOf(lead + textWidth(words_, tagFont()) + 2 * sidePadding), 22};
}

void ToldView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillCapsule(painter, rect(), AppColor::ink());
    double x = sidePadding;
    // The words start at 11 without the dot and at 23 with it.
    if (refuses_) {
        paintDot(painter, x, height() / 2.0, AppColor::warning());
        x += stageOverlaysDot + 6;
    }
    const QRectF wordsRect(x, 0, textWidth(words_, tagFont()), height());
    drawCentredText(painter, wordsRect, words_, tagFont(), AppColor::canvas());
}

} // namespace EditorFeature
