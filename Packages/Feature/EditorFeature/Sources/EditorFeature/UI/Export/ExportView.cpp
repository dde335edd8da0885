/*
 * Hosts the export form in a fixed-width sheet, paints the canvas colour behind it and tells the
 * store each time the sheet is shown.
 */
#include "EditorFeature/UI/Export/ExportView.h"

#include "EditorFeature/UI/Export/ExportFormView.h"

#include <DesignKit/AppColor.h>

#include <QPainter>
#include <QVBoxLayout>

namespace EditorFeature {

// The form is built from the member store_, not the parameter, which has been moved from by then;
// this relies on store_ being declared before form_.
ExportView::ExportView(ExportStore store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), form_(new ExportFormView(store_, this))
{
    setObjectName(QStringLiteral("exportSheet"));
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetInset, sheetInset, sheetInset, sheetInset);
    layout->setSpacing(0);
    layout->addWidget(form_);
}

// The width is fixed; the height is what the form needs at that width.
QSize ExportView::sizeHint() const
{
    // heightForWidth returns this height for any width asked, which holds because the width is
    // fixed.
    return {sheetWidth, layout()->totalHeightForWidth(sheetWidth)};
}

void ExportView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.send(ExportReducer::View{ExportReducer::OnAppear{}});
}

void ExportView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignKit::AppColor::canvas());
}

} // namespace EditorFeature
