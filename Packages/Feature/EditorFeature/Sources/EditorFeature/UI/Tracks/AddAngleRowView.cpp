#include "EditorFeature/UI/Tracks/AddAngleRowView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KeptShapes.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace EditorFeature {


AddAngleRowView::AddAngleRowView(TimelineStore store, QWidget* parent)
    : QWidget(parent), look_(look(store.state()))
{
    setObjectName(QStringLiteral("addAngleRow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    store.observe(this, [](const TimelineReducer::State& state) { return look(state); },
                  [this](const Look& look) {
                      look_ = look;
                      update();
                  });
}

auto AddAngleRowView::look(const TimelineReducer::State& state) -> Look
{
    return {state.angles.tracks.addingNote, state.layout.view.isParting, state.carrying.drop.view.aimsAtAngle};
}

void AddAngleRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (look_.note) {
        if (look_.isParting) return;
        const QFont font = DesignKit::textStyle(DesignKit::AppTextStyle::small);
        painter.setFont(font);
        painter.setPen(DesignKit::AppColor::secondary());
        const QFontMetricsF metrics(font);
        const QString note = QString::fromStdString(*look_.note);
        painter.drawText(QRectF(noteInset, 0, std::max(0.0, width() - noteInset), height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(note, Qt::ElideRight, std::max(0.0, width() - noteInset)));
        return;
    }
    // The band: a dashed lane to drop a video on, filled while one is aimed at it.
    const QRectF band = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (look_.isAimed)
        DesignKit::fillRoundedKept(painter, band, 6, DesignKit::AppColor::withOpacity(DesignKit::AppColor::ink(), 0.12));
    QPen pen(DesignKit::AppColor::withOpacity(DesignKit::AppColor::ink(), look_.isAimed ? 0.7 : 0.3), 1, Qt::DashLine);
    pen.setDashPattern({3, 3});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(band.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

} // namespace EditorFeature
