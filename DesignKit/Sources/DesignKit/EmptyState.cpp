/*
 * Builds the centred view of an empty or failed state from a dot-letter title, a wrapped message
 * and an optional row of buttons. The two factory methods differ only in the title's colour and
 * pass parentless parts to the constructor, whose layout makes them children of the view. The
 * message limits its own width, and its size hint and height both have to respect that limit.
 */
#include "DesignKit/EmptyState.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/DotText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace DesignKit {

EmptyStateTitle::EmptyStateTitle(const QString& text, const QColor& color, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    // The gap below the title belongs to the title itself, since the outer layout uses no spacing.
    layout->setContentsMargins(0, 0, 0, 9);
    dots_ = new DotText(text, DotText::Size::screen, color.isValid() ? color : AppColor::ink());
    layout->addWidget(dots_, 0, Qt::AlignHCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

EmptyStateMessage::EmptyStateMessage(const QString& text, const QColor& tone, QWidget* parent)
    : WrappedText(text, DesignKit::textStyle(AppTextStyle::field), tone.isValid() ? tone : AppColor::secondary(), 4,
                  Qt::AlignHCenter, parent)
{
    setMaximumWidth(maximumMessageWidth);
}

QSize EmptyStateMessage::sizeHint() const
{
    // A natural width of 600 becomes 430 with the height the text needs when wrapped there; a
    // width of 200 stays as it is.
    QSize natural = WrappedText::sizeHint();
    int width = std::min(natural.width(), maximumMessageWidth);
    return {width, heightForWidth(width)};
}

int EmptyStateMessage::heightForWidth(int width) const
{
    // Offered 800, the message still wraps at 430. Measuring at 800 could count too few lines and
    // leave the text short of height.
    return WrappedText::heightForWidth(std::min(width, maximumMessageWidth));
}

ContentUnavailableView* ContentUnavailableView::dots(const QString& title, const QString& message,
                                                     std::vector<QWidget*> actions, QWidget* parent)
{
    return new ContentUnavailableView(new EmptyStateTitle(title, AppColor::ink()),
                                      new EmptyStateMessage(message, AppColor::secondary()), std::move(actions),
                                      parent);
}

ContentUnavailableView* ContentUnavailableView::failure(const QString& title, const QString& message,
                                                        std::vector<QWidget*> actions, QWidget* parent)
{
    return new ContentUnavailableView(new EmptyStateTitle(title, AppColor::alert()),
                                      new EmptyStateMessage(message, AppColor::secondary()), std::move(actions),
                                      parent);
}

ContentUnavailableView::ContentUnavailableView(EmptyStateTitle* title, EmptyStateMessage* message,
                                               std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent), title_(title), message_(message)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(0);
    // This stretch and its equal at the end share the spare height, which centres the content
    // vertically.
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(message, 0, Qt::AlignHCenter);
    // Without actions neither the row nor the gap above it is added, and actions_ stays null.
    if (!actions.empty()) {
        actions_ = new QWidget(this);
        auto* row = new QHBoxLayout(actions_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // The layout makes each button a child of the row, in the order given, so the row deletes
        // them with itself.
        for (QWidget* action : actions) row->addWidget(action);
        layout->addSpacing(18);
        layout->addWidget(actions_, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
}

} // namespace DesignKit
