/*
 * Builds one option row's widgets once, with empty texts, and fills them through setRow, which
 * serves both the constructor and every later update. The row last shown is kept: setRow compares
 * the new one with it to decide whether the chips can stay, and the settings button reads it when
 * clicked. Taps leave through the two callbacks, and a chip changes its look only when a new row
 * comes in.
 */
#include "RecordingFeature/UI/Choices/OptionRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppControlHeight.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Chip.h>
#include <DesignKit/FlowLayout.h>
#include <DesignKit/KitLabel.h>
#include <DesignKit/LineButton.h>
#include <DesignKit/WrappedText.h>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

// The small round mark before the refusal text, painted to fill its fixed 6 × 6 size.
class WarningDot : public QWidget {
public:
    WarningDot() { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With a pen, the outline would reach past the widget's edge and be cut off.
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::warning());
        painter.drawEllipse(QRectF(0, 0, 6, 6));
    }
};

} // namespace

OptionRowView::OptionRowView(Row row, std::function<void(std::size_t)> choose,
                             std::function<void(PermissionKind)> openSettings, QWidget* parent)
    : QWidget(parent), choose_(std::move(choose)), openSettings_(std::move(openSettings))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    auto* line = new QHBoxLayout;
    line->setSpacing(14);
    auto* title = new KitLabel({}, AppTextStyle::title, AppColor::secondary(), QFont::Medium);
    // This width and the line's spacing of 14 add up to `chipColumn`, 106, which indents the
    // refusal line. Change them together, or the refusal no longer starts under the chips.
    title->setFixedWidth(92);
    title->setContentsMargins(0, 4, 0, 0);
    title_ = title;
    line->addWidget(title, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* chips = new QWidget;
    chipFlow_ = new FlowLayout(6, chips);
    column->addWidget(chips);
    note_ = new WrappedText({}, textStyle(AppTextStyle::body), AppColor::note(), 0);
    column->addWidget(note_);
    line->addLayout(column, 1);
    stack->addLayout(line);

    refusalLine_ = new QWidget;
    auto* refusal = new QHBoxLayout(refusalLine_);
    refusal->setContentsMargins(chipColumn, 0, 0, 0);
    refusal->setSpacing(10);
    refusal->addWidget(new WarningDot, 0, Qt::AlignVCenter);
    refusalText_ = new WrappedText({}, textStyle(AppTextStyle::body), AppColor::warning(), 2);
    refusal->addWidget(refusalText_, 1, Qt::AlignVCenter);
    refusalButton_ = new LineButton({}, LineButtonStyle(AppControlHeight::compact));
    refusalButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refusal->addWidget(refusalButton_, 0, Qt::AlignVCenter);
    stack->addWidget(refusalLine_);

    // Connected once for the life of the row, so the kind is read at the click and belongs to the
    // refusal then shown.
    connect(refusalButton_, &QAbstractButton::clicked, this, [this] {
        if (row_.refusal) openSettings_(row_.refusal->kind);
    });
    // Must come last, as setRow uses all the widgets made above.
    setRow(std::move(row));
}

void OptionRowView::setRow(Row row)
{
    // Has to run before `row_` is replaced, since it compares the old titles with the new. The
    // size test goes first because std::equal is given no end for the old chips. When the choice
    // moves from "30 fps" to "60 fps" the titles are equal, so both chips stay and only their
    // chosen marks change.
    const bool sameChips = row.chips.size() == chips_.size() &&
                           std::equal(row.chips.begin(), row.chips.end(), row_.chips.begin(),
                                      [](const auto& a, const auto& b) { return a.first == b.first; });
    row_ = std::move(row);
    static_cast<KitLabel*>(title_)->setText(row_.title);
    note_->setText(row_.note);
    if (sameChips) {
        for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChosen(row_.chips[i].second);
    } else {
        // A surplus chip may be the one whose click changed the row: it goes once its event is done.
        for (auto* chip : chips_) {
            // Taken out of the layout and hidden at once, so the old chips don't show beside the
            // new ones until they are deleted.
            chipFlow_->removeWidget(chip);
            chip->hide();
            chip->deleteLater();
        }
        chips_.clear();
        for (std::size_t i = 0; i < row_.chips.size(); ++i) {
            auto* chip = new Chip(row_.chips[i].first, row_.chips[i].second, AppControlHeight::compact);
            // The captured place stays right because a chip is reused only while the titles and
            // their order are the same.
            connect(chip, &QAbstractButton::clicked, this, [this, i] { choose_(i); });
            chips_.push_back(chip);
            chipFlow_->addWidget(chip);
        }
    }
    // Without a refusal the line is only hidden, and its old text stays until the next refusal
    // replaces it.
    refusalLine_->setVisible(row_.refusal.has_value());
    if (row_.refusal) {
        refusalText_->setText(QString::fromStdString(row_.refusal->text));
        refusalButton_->setText(QString::fromStdString(row_.refusal->buttonTitle));
        // The button's size policy is fixed, so its width comes from its size hint. This tells the
        // layout to read the hint again for the new title.
        refusalButton_->updateGeometry();
    }
}

} // namespace RecordingFeature
