/*
 * Stacks three layers: the fill painted by the box itself, the content placed by a layout, and a
 * border widget kept on top. The layout knows nothing of the border, so resizeEvent() has to size
 * it.
 */
#include "DesignKit/RaisedBox.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppRadius.h"
#include "DesignKit/AppSpacing.h"
#include "DesignKit/BorderOverlay.h"
#include "DesignKit/Painting.h"

#include <QPainter>
#include <QVBoxLayout>

namespace DesignKit {

// The content must not be null, as its size policy is read here; adding it to the layout makes it
// a child of the box.
RaisedBox::RaisedBox(QWidget* content, QWidget* parent) : QWidget(parent), content_(content)
{
    // Lets what lies behind show through outside the round corners.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    const int padding = int(rawValue(AppSpacing::lg));
    layout->setContentsMargins(padding, padding, padding, padding);
    // Content that wants width gets all of it; anything else keeps its own width at the leading edge.
    bool wide = content->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    layout->addWidget(content, 0, wide ? Qt::Alignment() : Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    border_ = new BorderOverlay(rawValue(AppRadius::box), this);
}

void RaisedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), rawValue(AppRadius::box), AppColor::raised());
}

void RaisedBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    border_->setGeometry(rect());
    border_->raise();
}

// The box has no parent yet, so the caller owns it until it is given one.
RaisedBox* raisedBox(QWidget* content) { return new RaisedBox(content); }

} // namespace DesignKit
