/*
 * Lays out a row of equally wide segment buttons inside a framed bar and marks at most one. A
 * click travels from the segment's clicked() to the virtual segmentClicked() with its index and
 * leaves the mark alone; the mark moves when showSelected() runs over the segments. Painting goes
 * from the bar's fill through the segments to the border widget on top.
 */
#include "DesignKit/SegmentedPill.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppRadius.h"
#include "DesignKit/AppSpacing.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/BorderOverlay.h"
#include "DesignKit/KeptShapes.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DesignKit {

namespace {

// A title wider than its segment shrinks to 0.8 of its size before it is cut.
FittedLine segmentTitle(const QString& title, const QFont& font, double width)
{
    // Leaves 2 free across the width; a segment narrower than that offers 0, not a negative width.
    return fitLine(title, font, std::max(0.0, width - 2), 0.8);
}

// One segment: its label, and the ink marker when selected. All segments of a pill ask for the same width.
class Segment : public QAbstractButton {
public:
    Segment(const QString& title, double height, QWidget* parent) : QAbstractButton(parent), height_(height)
    {
        setText(title);
        setAccessibleName(title);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(height)));
    }

    void setSelected(bool selected)
    {
        // Told again with every new look of its panel: repainting the label unchanged was a good part of a
        // slider's value elsewhere in the panel.
        if (selected == selected_ && isCheckable() == selected && isChecked() == selected) return;
        selected_ = selected;
        // Qt's accessibility reads a checked button as selected.
        setCheckable(selected);
        // Must follow setCheckable(), because Qt ignores setChecked() on a button that isn't
        // checkable.
        setChecked(selected);
        update();
    }

    static QFont font(bool selected)
    {
        return textStyle(AppTextStyle::label, selected ? QFont::DemiBold : QFont::Medium);
    }

    FittedLine shownTitle() const { return segmentTitle(text(), font(selected_), width()); }

    // Set by the pill after construction, before the segment joins the layout.
    double sharedWidth = 0;
    QSize sizeHint() const override { return {int(std::ceil(sharedWidth)), int(std::ceil(height_))}; }
    // A minimum width of 0 lets the pill be squeezed below its titles' widths, which is when they
    // shrink or are cut.
    QSize minimumSizeHint() const override { return {0, int(std::ceil(height_))}; }

protected:
    // Qt would toggle a checkable button on a click; doing nothing here keeps the selected segment
    // checked.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRectF bounds(rect());
        if (selected_) fillRoundedKept(painter, bounds, rawValue(AppRadius::marker), AppColor::ink());
        painter.setClipRect(bounds);
        const FittedLine title = shownTitle();
        drawCentredText(painter, bounds, title.text, title.font, selected_ ? AppColor::canvas() : AppColor::secondary());
        if (hasFocus()) drawFocusRing(painter, bounds, rawValue(AppRadius::marker));
    }

private:
    double height_;
    bool selected_ = false;
};

} // namespace

FittedLine SegmentedPillBase::shownTitle(int index) const
{
    // The downcast holds because the constructor puts nothing but Segment objects in the list;
    // at() throws on an index out of range.
    return static_cast<const Segment*>(segments_.at(index))->shownTitle();
}

// A pill of 26 gets segments of 22; one of 18 gets 16, not 14.
double SegmentedPillBase::segmentHeight(double pillHeight) { return std::max(pillHeight - 4, 16.0); }

SegmentedPillBase::SegmentedPillBase(const QStringList& titles, double height, QWidget* parent)
    : QWidget(parent), height_(height)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    const int inset = int(rawValue(AppSpacing::xxxs));
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(inset);
    double widest = 0;
    // Measured in the heavier selected font, so moving the mark doesn't change the width asked
    // for.
    for (const QString& title : titles) widest = std::max(widest, textWidth(title, Segment::font(true)) + 16);
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new Segment(titles[i], segmentHeight(height), this);
        segment->sharedWidth = widest;
        layout->addWidget(segment, 1, Qt::AlignVCenter);
        segments_.push_back(segment);
        // The index is captured by value, since the loop variable is gone by the time of a click.
        connect(segment, &QAbstractButton::clicked, this, [this, i] { segmentClicked(i); });
    }
    setFixedHeight(int(std::ceil(height)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    border_ = new BorderOverlay(rawValue(AppRadius::field), this);
}

QSize SegmentedPillBase::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    return {std::max(size.width(), 2 * int(rawValue(AppSpacing::xxxs))), int(std::ceil(height_))};
}

void SegmentedPillBase::showSelected(int index)
{
    selected_ = index;
    // An index of -1 matches no segment and so clears the mark.
    for (int i = 0; i < int(segments_.size()); ++i) static_cast<Segment*>(segments_[i])->setSelected(i == index);
}

void SegmentedPillBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRoundedKept(painter, rect(), rawValue(AppRadius::field), AppColor::canvas());
}

void SegmentedPillBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The border is outside the layout, so it has to follow the bar's size here.
    border_->setGeometry(rect());
    border_->raise();
}

} // namespace DesignKit
