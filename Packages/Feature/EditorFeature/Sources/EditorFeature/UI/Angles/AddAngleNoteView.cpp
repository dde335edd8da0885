/*
 * Draws one line of text behind a dot and cuts the text afresh at each paint to the width the
 * widget has then. The whole note stays in note_, so a widget that grows shows more of it without
 * another setNote.
 */
#include "EditorFeature/UI/Angles/AddAngleNoteView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

AddAngleNoteView::AddAngleNoteView(QString note, QWidget* parent) : QWidget(parent), note_(std::move(note))
{
    setObjectName(QStringLiteral("addAngleNote"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AddAngleNoteView::setNote(QString note)
{
    if (note == note_) return;
    note_ = std::move(note);
    // The size hint depends on the note's width, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QString AddAngleNoteView::shownText() const
{
    const QFontMetricsF metrics(textStyle(AppTextStyle::small));
    // A width of 100 leaves 100 - 6 - 7 = 87 for the text; under 13 the room stays at zero instead
    // of turning negative.
    return metrics.elidedText(note_, Qt::ElideRight, std::max(0.0, width() - dot - apart));
}

QSize AddAngleNoteView::sizeHint() const
{
    const QFontMetricsF metrics(textStyle(AppTextStyle::small));
    return {int(std::ceil(dot + apart + metrics.horizontalAdvance(note_))), int(std::ceil(metrics.height()))};
}

void AddAngleNoteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColor::warning());
    painter.drawEllipse(QRectF(0, middle - dot / 2, dot, dot));
    painter.setFont(textStyle(AppTextStyle::small));
    painter.setPen(AppColor::secondary());
    painter.drawText(QRectF(dot + apart, 0, std::max(0.0, width() - dot - apart), height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace EditorFeature
