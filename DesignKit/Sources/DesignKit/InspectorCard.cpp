/*
 * Stacks an optional header row and the section's content inside a padded, rounded card. The card
 * paints its own fill beneath its children, while the outline is a separate child kept above them
 * and refitted at each resize. A reset button exists only inside a header, and its clicks run the
 * callback passed to the constructor.
 */
#include "DesignKit/InspectorCard.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppRadius.h"
#include "DesignKit/AppSpacing.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/BorderOverlay.h"
#include "DesignKit/KitLabel.h"
#include "DesignKit/Painting.h"
#include "DesignKit/TextPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace DesignKit {

namespace {

// The card's small reset button: note-coloured small letters on a canvas-filled, outlined rounded box.
class ResetButton : public QAbstractButton {
public:
    ResetButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Built from the same titleFont that paintEvent draws with, so the box fits its text; both
    // must change together.
    QSize sizeHint() const override
    {
        QFontMetricsF metrics(font());
        double width = textWidth(text(), titleFont()) + 2 * rawValue(AppSpacing::sm);
        double height = QFontMetricsF(titleFont()).height() + 2 * rawValue(AppSpacing::xxxs);
        return {int(std::ceil(width)), int(std::ceil(height))};
    }

protected:
    static QFont titleFont() { return textStyle(AppTextStyle::small, QFont::Medium); }

    // The fill goes first, since it would cover anything drawn before it, and the focus ring last
    // so that it stays visible over the outline.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRectF bounds(rect());
        const double radius = rawValue(AppRadius::thumbnail);
        fillRounded(painter, bounds, radius, AppColor::canvas());
        strokeRoundedInside(painter, bounds, radius, AppColor::line());
        drawCentredText(painter, bounds, text(), titleFont(), AppColor::note());
        if (hasFocus()) drawFocusRing(painter, bounds, radius);
    }
};

} // namespace

InspectorCard::InspectorCard(std::optional<QString> title, std::optional<QString> resetTitle,
                             std::function<void()> onReset, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QVBoxLayout(this);
    const int padding = int(rawValue(AppSpacing::lg));
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(int(rawValue(AppSpacing::md)));

    // Without a title there is no header, so a reset title and action given alone show nothing,
    // and header() and resetButton() stay null.
    if (title) {
        header_ = new QWidget(this);
        auto* row = new QHBoxLayout(header_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new KitLabel(*title, AppTextStyle::label, AppColor::secondary(), QFont::DemiBold));
        // This fixed gap remains between title and button when the card is narrow and the stretch
        // shrinks to nothing; otherwise the stretch pushes the button to the trailing end.
        row->addSpacing(4);
        row->addStretch(1);
        // An empty std::function tests false here, which matters because calling one would throw.
        if (resetTitle && onReset) {
            reset_ = new ResetButton(*resetTitle, header_);
            // The lambda holds its own copy of the callback, so whatever that refers to must
            // outlive the connection, which ends with the button or the card.
            connect(reset_, &QAbstractButton::clicked, this, [onReset] { onReset(); });
            row->addWidget(reset_);
        }
        stack->addWidget(header_);
    }
    // Null content is allowed and leaves a card with at most its header.
    if (content) stack->addWidget(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Added after the header and content but not to the stack, so it lies over the whole card and
    // takes no room in the layout.
    border_ = new BorderOverlay(rawValue(AppRadius::card), this);
}

void InspectorCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), rawValue(AppRadius::card), AppColor::raised());
}

void InspectorCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    border_->setGeometry(rect());
    // Raised again so that children added to the card since then do not cover the outline.
    border_->raise();
}

} // namespace DesignKit
