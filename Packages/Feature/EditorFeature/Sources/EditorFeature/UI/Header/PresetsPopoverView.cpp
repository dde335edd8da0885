/*
 * Lays a list of presets out as clickable rows under a title and reports the one clicked through a
 * callback. Each row measures its wrapped text both to tell the layout its height and to paint,
 * with the same fonts and widths, so the two calculations must change together. Setting a
 * different list throws the old rows away and makes new ones.
 */
#include "EditorFeature/UI/Header/PresetsPopoverView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotText.h>
#include <DesignKit/DottedRule.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <QAbstractButton>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace EditorFeature {

namespace {

using namespace DesignKit;

constexpr double symbolBox = 18;
constexpr double gap = 8;
constexpr double marginX = 8;
constexpr double marginY = 6;
constexpr double lineGap = 2;
constexpr double radius = 7;

// One preset: its symbol, its title and one line of what it sets. The whole rounded rectangle takes clicks.
class PresetChoiceRow : public QAbstractButton {
public:
    PresetChoiceRow(LookPresetChoiceViewModel preset, QWidget* parent) : QAbstractButton(parent), preset_(std::move(preset))
    {
        setAttribute(Qt::WA_Hover);
        // A click on a row leaves keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("presetChoice"));
        setAccessibleName(QString::fromStdString(preset_.title));
        setAccessibleDescription(QString::fromStdString(preset_.detail));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    const LookPresetChoiceViewModel& preset() const { return preset_; }
    bool isHovered() const { return hovered_; }

    // The layout asks for heightForWidth only because of this answer; the default one follows a
    // size policy flag that the constructor leaves unset.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // A row 224 wide leaves 224 - 16 - 18 - 8 = 182 for text. With a title 16 high and a
        // detail 28 high the row is 12 + max(18, 16 + 2 + 28) = 58 high. The floor of 1 keeps the
        // wrap width positive in a very narrow row.
        const double textWidth = std::max(1.0, width - 2 * marginX - symbolBox - gap);
        // The huge height leaves the width as the only limit, so the result is as tall as the
        // wrapped lines need.
        const QRectF title = QFontMetricsF(textStyle(AppTextStyle::title))
                                 .boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, titleText());
        const double detail = detailRect(textWidth).height();
        return int(std::ceil(marginY * 2 + std::max(symbolBox, title.height() + lineGap + detail)));
    }
    QSize sizeHint() const override
    {
        // The popover's width less its two side paddings; the padding must stay the one the
        // popover's constructor gives its layout.
        const int width = PresetsPopoverView::fixedWidth - 2 * int(rawValue(AppSpacing::xl));
        return {width, heightForWidth(width)};
    }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        hovered_ = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hovered_ = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    // The corners cut off by the rounding do not press, although the pointer there already counts
    // as hovering.
    bool hitButton(const QPoint& pos) const override { return roundedPath(QRectF(rect()), radius).contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // At rest the fill equals the popover's own ground, so the row's shape shows only under
        // the pointer.
        fillRounded(painter, box, radius, hovered_ ? AppColor::raised() : AppColor::canvas());
        if (hovered_) strokeRoundedInside(painter, box, radius, AppColor::line());

        const QRectF symbol(marginX, marginY, symbolBox, symbolBox);
        Symbols::paint(painter, symbol, QString::fromStdString(preset_.symbol), 11,
                       hovered_ ? AppColor::ink() : AppColor::secondary());

        const double left = marginX + symbolBox + gap;
        const double textWidth = std::max(1.0, box.width() - left - marginX);
        const QFont titleFont = textStyle(AppTextStyle::title);
        const QRectF title = QFontMetricsF(titleFont).boundingRect(QRectF(left, marginY, textWidth, 1e6),
                                                                   Qt::TextWordWrap, titleText());
        painter.setFont(titleFont);
        painter.setPen(AppColor::ink());
        painter.drawText(QRectF(left, marginY, textWidth, title.height()), Qt::TextWordWrap, titleText());

        // What the preset sets reads whole, on a second line where it needs one.
        painter.setFont(textStyle(AppTextStyle::small));
        painter.setPen(AppColor::note());
        // Starts below the measured title, so a title of two lines pushes it down. The half unit
        // of slack in the check below keeps fractional text heights from counting as cut off.
        const QRectF detail(left, marginY + title.height() + lineGap, textWidth, detailRect(textWidth).height());
        painter.drawText(detail, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detailText());
        // What a person reads there: the whole text when the row holds all its lines.
        setProperty("shownDetail", detail.bottom() <= box.bottom() - marginY + 0.5
                                       ? detailText()
                                       : QFontMetricsF(textStyle(AppTextStyle::small))
                                             .elidedText(detailText(), Qt::ElideRight, textWidth));
    }

private:
    QString titleText() const { return QString::fromStdString(preset_.title); }
    QString detailText() const { return QString::fromStdString(preset_.detail); }
    QRectF detailRect(double textWidth) const
    {
        return QFontMetricsF(textStyle(AppTextStyle::small))
            .boundingRect(QRectF(0, 0, textWidth, 1e6), Qt::TextWordWrap, detailText());
    }

    LookPresetChoiceViewModel preset_;
    bool hovered_ = false;
};

} // namespace

PresetsPopoverView::PresetsPopoverView(const QString& title, std::vector<LookPresetChoiceViewModel> presets,
                                       std::function<void(LookPreset)> onChoose, QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose))
{
    setFixedWidth(fixedWidth);
    auto* stack = new QVBoxLayout(this);
    const int padding = int(rawValue(AppSpacing::xl));
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(int(rawValue(AppSpacing::md)));
    stack->addWidget(new DotText(title, DotText::Size::panel, AppColor::ink()), 0, Qt::AlignLeft);
    stack->addWidget(new DottedRule);
    // Rows get a layout of their own, so setPresets can empty it without touching the title and
    // the rule.
    rowStack_ = new QVBoxLayout;
    rowStack_->setSpacing(int(rawValue(AppSpacing::xs)));
    stack->addLayout(rowStack_);
    setPresets(std::move(presets));
}

void PresetsPopoverView::setPresets(std::vector<LookPresetChoiceViewModel> presets)
{
    // An equal list keeps the present rows and their hover state; the same presets in another
    // order count as a different list.
    if (presets == presets_ && rowStack_->count() == int(presets_.size())) return;
    presets_ = std::move(presets);
    while (auto* item = rowStack_->takeAt(0)) {
        // takeAt gives back only the layout item. The widget is still a child of the popover and
        // would stay on screen if it were not deleted too.
        delete item->widget();
        delete item;
    }
    for (const auto& preset : presets_) {
        auto* row = new PresetChoiceRow(preset, this);
        // The preset is copied into the handler, because the loop's reference points into a vector
        // that the next list replaces.
        connect(row, &QAbstractButton::clicked, this, [this, choice = preset.preset] {
            if (onChoose_) onChoose_(choice);
        });
        rowStack_->addWidget(row);
    }
}

std::vector<QWidget*> PresetsPopoverView::rows() const
{
    std::vector<QWidget*> rows;
    for (int i = 0; i < rowStack_->count(); ++i) rows.push_back(rowStack_->itemAt(i)->widget());
    return rows;
}

void PresetsPopoverView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppColor::canvas());
}

} // namespace EditorFeature
