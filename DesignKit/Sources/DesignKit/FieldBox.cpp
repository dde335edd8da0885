/*
 * Builds a rounded field from three layers: paintEvent fills the box, the content widget lies
 * above it with a see-through background, and a border widget covers both. The constructor does
 * all the styling once, and afterwards only resizeEvent has work to do, fitting the border to the
 * box. The content must not be null, since the constructor reads its palette and sets attributes
 * on it.
 */
#include "DesignKit/FieldBox.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppRadius.h"
#include "DesignKit/AppSpacing.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/BorderOverlay.h"
#include "DesignKit/Painting.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace DesignKit {

FieldBox::FieldBox(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    const int vertical = int(rawValue(AppSpacing::sm));
    layout->setContentsMargins(9, vertical, 9, vertical);
    layout->addWidget(content);

    // The plain field look: no frame or fill of its own, the kit's text style and colours.
    setTextStyle(content, AppTextStyle::field);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Text, AppColor::ink());
    palette.setColor(QPalette::WindowText, AppColor::ink());
    palette.setColor(QPalette::PlaceholderText, AppColor::note());
    // A transparent base lets the raised fill from paintEvent show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, AppColor::withOpacity(AppColor::ink(), 0.3));
    palette.setColor(QPalette::HighlightedText, AppColor::ink());
    content->setPalette(palette);
    if (auto* edit = qobject_cast<QLineEdit*>(content)) {
        edit->setFrame(false);
        edit->setTextMargins(0, 0, 0, 0);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(content)) edit->setFrameShape(QFrame::NoFrame);
    content->setAttribute(Qt::WA_TranslucentBackground);

    // Created after the content, so it stacks above it. No layout manages it, so its size comes
    // from resizeEvent alone.
    border_ = new BorderOverlay(rawValue(AppRadius::field), this);
}

void FieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), rawValue(AppRadius::field), AppColor::raised());
}

void FieldBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    border_->setGeometry(rect());
    border_->raise();
}

} // namespace DesignKit
