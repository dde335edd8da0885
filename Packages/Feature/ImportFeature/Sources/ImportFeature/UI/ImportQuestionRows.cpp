/*
 * Draws the rows of the question sheet: a ring, a text and an ink outline on a raised box. The
 * base row is the button: it owns the click callback, the outline and the chosen flag, while the
 * two derived rows build a line of widgets and hand it over through setContent. A click only calls
 * the callback and never marks the row; the mark changes when the owner calls setChosen, which
 * moves the outline and then lets the derived row recolour itself through chosenChanged.
 */
#include "ImportFeature/UI/ImportQuestionRows.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/BorderOverlay.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/RaisedBox.h>

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <QVBoxLayout>

namespace ImportFeature {

using namespace DesignKit;

namespace {

constexpr double markSize = 12;
constexpr double boxRadius = 8;

// Children draw, the row takes the clicks.
void letClicksThrough(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (auto* child : widget->findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

ChoiceMark::ChoiceMark(QWidget* parent) : QWidget(parent)
{
    setFixedSize(int(markSize), int(markSize));
}

void ChoiceMark::setMark(bool isChosen, bool isLit)
{
    // An unchanged pair schedules no repaint, so the owner may set the mark on every state change.
    if (isChosen == isChosen_ && isLit == isLit_) return;
    isChosen_ = isChosen;
    isLit_ = isLit;
    update();
}

void ChoiceMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 pt ring lies inside the edge.
    painter.setPen(QPen(isLit_ ? AppColor::secondary() : AppColor::faint(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(0.5, 0.5, markSize - 1, markSize - 1));
    if (isChosen_) {
        // The dot runs from 3 to 9 in the 12 wide mark, 6 across, which leaves a gap to the ring.
        const double inset = 3; // AppSpacing.xxs
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::ink());
        painter.drawEllipse(QRectF(inset, inset, markSize - 2 * inset, markSize - 2 * inset));
    }
}

ChoiceRowBase::ChoiceRowBase(std::function<void()> onChoose, QWidget* parent)
    : QAbstractButton(parent), chosenBorder_(new BorderOverlay(boxRadius, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A click leaves the keyboard focus with the sheet, which handles Escape and Return itself.
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chosenBorder_->setColor(AppColor::ink());
    chosenBorder_->hide();
    connect(this, &QAbstractButton::clicked, this, [onChoose = std::move(onChoose)] {
        // An empty callback is allowed; the click then does nothing.
        if (onChoose) onChoose();
    });
}

void ChoiceRowBase::setContent(QWidget* content)
{
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The box joins the row after the outline was made and would lie over it, hence the raise at
    // the end.
    box_ = raisedBox(content);
    layout()->addWidget(box_);
    letClicksThrough(box_);
    chosenBorder_->raise();
}

void ChoiceRowBase::setChosen(bool chosen)
{
    // chosenChanged runs only on a real change. A new row is unchosen, so setChosen(false) on it
    // does nothing and the derived constructors must set the unchosen look themselves.
    if (chosen == isChosen_) return;
    isChosen_ = chosen;
    chosenBorder_->setVisible(chosen);
    chosenBorder_->raise();
    chosenChanged();
}

// QAbstractButton leaves painting to its subclasses. The box and the outline are child widgets
// that paint themselves, so nothing is drawn here.
void ChoiceRowBase::paintEvent(QPaintEvent*) {}

void ChoiceRowBase::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    // The outline is not in the layout, so it has to be fitted to the row by hand on every resize.
    chosenBorder_->setGeometry(rect());
    chosenBorder_->raise();
}

ChoiceRowView::ChoiceRowView(const QString& title, std::function<void()> onChoose, QWidget* parent)
    : ChoiceRowBase(std::move(onChoose), parent)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    mark_ = new ChoiceMark;
    mark_->setMark(false, true);
    title_ = new KitLabel(title, AppTextStyle::body, AppColor::secondary(), QFont::Medium);
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    layout->addWidget(mark_, 0, Qt::AlignVCenter);
    layout->addWidget(title_, 1);
    setContent(line);
    setAccessibleName(title);
}

QString ChoiceRowView::title() const
{
    return title_->text();
}

void ChoiceRowView::chosenChanged()
{
    mark_->setMark(isChosen(), true);
    title_->setColor(isChosen() ? AppColor::ink() : AppColor::secondary());
}

// The name on one line, its middle left out when it does not fit.
class VideoChoiceRowView::Name : public QWidget {
public:
    Name(QString text, QColor color) : text_(std::move(text)), color_(std::move(color)), font_(textStyle(AppTextStyle::body, QFont::Medium))
    {
        // The width hint is ignored, so a long name is shortened to the row instead of widening
        // it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Rounded up, since a font height of 16.25 cut to 16 would clip the line.
        setFixedHeight(int(std::ceil(QFontMetricsF(font_).height())));
    }
    // Worked out from the current width at each call, so painting and shownName agree after a
    // resize.
    QString shown() const { return QFontMetricsF(font_).elidedText(text_, Qt::ElideMiddle, width()); }
    QSize sizeHint() const override { return {int(std::ceil(QFontMetricsF(font_).horizontalAdvance(text_))), height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font_);
        painter.setPen(color_);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown());
    }

private:
    QString text_;
    QColor color_;
    QFont font_;
};

VideoChoiceRowView::VideoChoiceRowView(const VideoChoiceRowViewModel& row, std::function<void()> onChoose, QWidget* parent)
    : ChoiceRowBase(std::move(onChoose), parent), row_(row)
{
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    mark_ = new ChoiceMark;
    mark_->setMark(false, row.canBeChosen);
    auto* texts = new QWidget;
    auto* stack = new QVBoxLayout(texts);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(3);
    name_ = new Name(QString::fromStdString(row.name), row.canBeChosen ? AppColor::ink() : AppColor::faint());
    auto* detail = new KitLabel(QString::fromStdString(row.detail), AppTextStyle::detail, AppColor::faint());
    detail->setTextFormat(Qt::PlainText);
    stack->addWidget(name_);
    stack->addWidget(detail);
    layout->addWidget(mark_, 0, Qt::AlignVCenter);
    layout->addWidget(texts, 1);
    setContent(line);
    // A disabled button emits no clicked, so the callback of a video without sound never runs. The
    // reducer checks canBeChosen again.
    setEnabled(row.canBeChosen);
    setAccessibleName(QString::fromStdString(row.name));
}

void VideoChoiceRowView::chosenChanged()
{
    // Passes canBeChosen again, so a faint ring stays faint when the row's choice changes.
    mark_->setMark(isChosen(), row_.canBeChosen);
}

QString VideoChoiceRowView::shownName() const
{
    return name_->shown();
}

} // namespace ImportFeature
