#include "DesignKit/SwitchRow.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/DotToggle.h"
#include "DesignKit/KitLabel.h"
#include "DesignKit/Painting.h"
#include "DesignKit/WrappedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace DesignKit {

SwitchRow::SwitchRow(const QString& title, std::optional<QString> detail, bool on, std::function<void()> action,
                     QWidget* parent)
    : QAbstractButton(parent), on_(on), action_(std::move(action))
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(on ? QStringLiteral("On") : QStringLiteral("Off"));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    title_ = new KitLabel(title, AppTextStyle::body, AppColor::ink(), QFont::Medium);
    toggle_ = new DotToggle(on);
    if (detail) detail_ = new WrappedText(*detail, textStyle(AppTextStyle::detail), AppColor::note(), 2);
    layOut();

    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

QWidget* SwitchRow::toggle() const { return toggle_; }

void SwitchRow::layOut()
{
    delete layout();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(title_);
    if (detail_) texts->addWidget(detail_);
    row->addLayout(texts, 1);
    // With detail the texts hang from the top (an aligned item would lose its height-for-width and cut the
    // detail); without, the title is centred.
    if (detail_) texts->addStretch(1);
    else row->setAlignment(texts, Qt::AlignVCenter);
    row->addSpacing(4);
    if (detail_) {
        auto* holder = new QVBoxLayout;
        holder->setContentsMargins(0, 2, 0, 0);
        holder->addWidget(toggle_);
        holder->addStretch(1);
        row->addLayout(holder);
    } else {
        row->addWidget(toggle_, 0, Qt::AlignVCenter);
    }
    // The whole row, gaps included, is the button: no child takes the click.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The row itself stays: a press under way on it is kept.
void SwitchRow::setDetail(std::optional<QString> detail)
{
    if (detail && detail_) {
        detail_->setText(*detail);
        return;
    }
    if (!detail && !detail_) return;
    if (detail) {
        detail_ = new WrappedText(*detail, textStyle(AppTextStyle::detail), AppColor::note(), 2, Qt::AlignLeft, this);
        detail_->show();
    } else {
        delete detail_;
        detail_ = nullptr;
    }
    layOut();
    updateGeometry();
}

void SwitchRow::setOn(bool on)
{
    // Set again with every new state: telling the accessibility layer each time was a good part of an update.
    if (on == on_) return;
    on_ = on;
    setAccessibleDescription(on ? QStringLiteral("On") : QStringLiteral("Off"));
    toggle_->setOn(on);
}

void SwitchRow::paintEvent(QPaintEvent*)
{
    if (!hasFocus()) return;
    QPainter painter(this);
    drawFocusRing(painter, rect(), rawValue(AppRadius::field));
}

} // namespace DesignKit
