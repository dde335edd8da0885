/*
 * Builds the search box and passes text both ways between it and its owner. The user's edits go
 * out through `write_`; the owner's text comes in through setText, which does not call `write_`.
 * Both paths also set whether the clear button shows, so it follows the text whichever side
 * changed it.
 */
#include "LibraryFeature/UI/List/SearchFieldView.h"

#include "LibraryFeature/UI/LibraryStrings.h"
#include "LibraryFeature/UI/List/SymbolGlyph.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/FieldBox.h>
#include <DesignKit/Stacks.h>
#include <DesignKit/Symbols.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace LibraryFeature {

using namespace DesignKit;

namespace {

// The clear button: the symbol alone, no chrome.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(14, 14);
        setCursor(Qt::ArrowCursor);
        // Without a focus policy a click leaves the focus where it is, so the user can go on
        // typing in the field after clearing it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        Symbols::paint(painter, rect(), QStringLiteral("xmark.circle.fill"), 11, AppColor::secondary());
    }
};

} // namespace

SearchFieldView::SearchFieldView(std::function<void(const QString&)> write, QWidget* parent)
    : QWidget(parent), write_(std::move(write))
{
    setObjectName(QStringLiteral("searchField"));
    setAccessibleName(LibraryStrings::Search::placeholder);

    auto* row = new QWidget;
    auto* stack = hStack(AppSpacing::sm, row);
    auto* glyph = new SymbolGlyph(QStringLiteral("magnifyingglass"), 9, AppColor::faint());
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("searchText"));
    field_->setPlaceholderText(LibraryStrings::Search::placeholder);
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    clear_ = new ClearButton(row);
    clear_->setObjectName(QStringLiteral("clearSearch"));
    clear_->setToolTip(LibraryStrings::Search::clear);
    clear_->setAccessibleName(LibraryStrings::Search::clear);
    // Hidden from the start, to match the field, which begins empty.
    clear_->hide();
    stack->addWidget(glyph, 0, Qt::AlignVCenter);
    // The only part with a stretch factor, so the field takes the width the glyph and the button
    // leave over.
    stack->addWidget(field_, 1);
    stack->addWidget(clear_, 0, Qt::AlignVCenter);

    auto* box = new FieldBox(row, this);
    field_->setFrame(false);
    field_->setTextMargins(0, 0, 0, 0);
    setTextStyle(field_, AppTextStyle::body);
    box->layout()->setContentsMargins(int(rawValue(AppSpacing::md)), int(rawValue(AppSpacing::sm)),
                                      int(rawValue(AppSpacing::md)), int(rawValue(AppSpacing::sm)));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);

    // Sent for the user's edits only, so the field_->setText call in setText is not written back.
    // The button is updated before `write_` runs and does not wait for the owner's answer.
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        clear_->setVisible(!text.isEmpty());
        write_(text);
    });
    // The click leaves the field itself untouched: the old text and the button stay until the
    // owner answers with setText and an empty text.
    QObject::connect(clear_, &QAbstractButton::clicked, this, [this] { write_(QString()); });
}

void SearchFieldView::setText(const QString& text)
{
    // Rewriting the same text would move the cursor to the end.
    if (field_->text() != text) field_->setText(text);
    // Outside the condition above, so the button is right even when the text already matched. It
    // is also needed after a rewrite, as field_->setText does not emit textEdited.
    clear_->setVisible(!text.isEmpty());
}

} // namespace LibraryFeature
