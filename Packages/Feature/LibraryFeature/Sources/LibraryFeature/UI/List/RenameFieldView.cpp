/*
 * Reports what the user does in a one-line edit field as list actions sent through `send_`, and
 * keeps no name beyond the text on display. A changed name comes back in through showTypedName,
 * which stays silent towards the receiver. Return and Escape only send their action; the field
 * stays open until dismiss hides it. The `dismissing_` flag ties dismiss to focusOutEvent, so that
 * closing the field is not taken for a submit.
 */
#include "RenameFieldView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>

#include <QKeyEvent>
#include <QPainter>

namespace LibraryFeature {

using namespace DesignKit;

RenameFieldView::RenameFieldView(std::function<void(const LibraryListAction&)> send, QWidget* parent)
    : QLineEdit(parent)
    , send_(std::move(send))
{
    setObjectName(QStringLiteral("renameField"));
    setPlaceholderText(QStringLiteral("Name"));
    setFrame(false);
    setFont(textStyle(AppTextStyle::body));
    setTextMargins(4, 2, 4, 2);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, AppColor::ink());
    // Clear, so the box that paintEvent fills first shows behind the text.
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::PlaceholderText, AppColor::faint());
    colors.setColor(QPalette::Highlight, AppColor::withOpacity(AppColor::ink(), 0.3));
    colors.setColor(QPalette::HighlightedText, AppColor::ink());
    setPalette(colors);
    // textEdited fires for the user's edits only, not for setText, so showTypedName causes no
    // echo.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { send_({LibraryListAction::TypedNameChanged{text}}); });
    connect(this, &QLineEdit::returnPressed, this, [this] { send_({LibraryListAction::RenameSubmitted{}}); });
}

void RenameFieldView::showTypedName(const QString& text)
{
    // setText moves the cursor to the end. When a letter typed mid-name comes back as the same
    // text, skipping the call leaves the cursor in place.
    if (this->text() != text) setText(text);
}

void RenameFieldView::dismiss(QWidget* list)
{
    // Raised before the focus moves: setFocus and hide can both bring focusOutEvent before they
    // return, and it would send a submit.
    dismissing_ = true;
    // Hidden with the focus, the field would hand it to the next widget of the window, which then shows a
    // focus ring for a key never pressed.
    if (list && hasFocus()) list->setFocus(Qt::OtherFocusReason);
    hide();
    dismissing_ = false;
}

bool RenameFieldView::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // keyPressEvent turns into the cancel.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void RenameFieldView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        send_({LibraryListAction::RenameCancelled{}});
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void RenameFieldView::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the line edit's own menu) takes focus only for a moment; leaving the field is anything else.
    if (!dismissing_ && isVisible() && event->reason() != Qt::PopupFocusReason)
        send_({LibraryListAction::RenameSubmitted{}});
}

void RenameFieldView::paintEvent(QPaintEvent* event)
{
    {
        // This painter must end before the base class opens its own on the same widget, hence the
        // inner scope.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        fillRounded(painter, box, 4, AppColor::raised());
        strokeRoundedInside(painter, box, 4, AppColor::line());
    }
    QLineEdit::paintEvent(event);
}

} // namespace LibraryFeature
