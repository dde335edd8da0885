/*
 * Draws a one-line status: a coloured dot and, beside it, a text shortened to the room there is.
 * Text and colour are worked out from the window state whenever they are needed and are not kept
 * in the view. Changes in the state lead to redraw, which renews the accessible name, the size
 * hint and the picture together.
 */
#include "VantrelApp/StatusView.h"

#include "VantrelApp/MainWindowState.h"
#include "VantrelApp/MainWindowStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace VantrelApp {

namespace {

using RecordingFeatureInterface::RecordingStanding;
using EditorFeatureInterface::EditorExportStanding;
using EditorFeatureInterface::EditorPutInStanding;
using ImportFeatureInterface::ImportUnderWay;

// With the gap below, the text starts 6 + 7 = 13 from the left edge; size hints, shortening and
// painting all count on that sum.
constexpr double dot = 6;
constexpr double statusViewGap = 7;

// Measuring, shortening and painting share this one font; with different fonts the measured width
// would not fit the drawn text.
QFont lineFont() { return DesignKit::appMono(11, QFont::Normal); }

// Lining up comes out as 1, a full fraction; a stage that is neither of the two tested comes out
// as 0.
double fractionOf(const ImportUnderWay::Stage& stage)
{
    if (auto* bringing = std::get_if<ImportUnderWay::Stage::BringingIn>(&stage.value)) return bringing->fraction;
    if (std::holds_alternative<ImportUnderWay::Stage::LiningUp>(stage.value)) return 1;
    return 0;
}

} // namespace

StatusView::StatusView(MainWindowState& window, QWidget* parent) : QWidget(parent), window_(window)
{
    setObjectName("status");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One connection for each part of the state that text and color read. A new source needs its
    // own, or the view would keep showing the old status.
    connect(&window_, &MainWindowState::recordingStandingChanged, this, &StatusView::redraw);
    connect(&window_, &MainWindowState::exportStandingChanged, this, &StatusView::redraw);
    connect(&window_, &MainWindowState::filesUnderWayChanged, this, &StatusView::redraw);
    connect(&window_, &MainWindowState::putInStandingChanged, this, &StatusView::redraw);
    // Sets the accessible name at once, before any signal has come.
    redraw();
}

// The first match wins: recording, then export, then putting in, then files under way. While a
// recording runs, two files being imported do not show.
QString StatusView::text(const MainWindowState& window)
{
    const auto& standing = window.recordingStanding().value;
    if (auto* countdown = std::get_if<RecordingStanding::CountingDown>(&standing)) {
        return QStringLiteral("Starting in ") + QString::fromStdString(std::to_string(countdown->step));
    }
    if (std::holds_alternative<RecordingStanding::Recording>(standing)) return QStringLiteral("Recording");
    if (std::holds_alternative<RecordingStanding::Starting>(standing)) return QStringLiteral("Starting…");
    if (std::holds_alternative<RecordingStanding::Finishing>(standing)) return QStringLiteral("Finishing…");
    if (auto* exporting = std::get_if<EditorExportStanding::Exporting>(&window.exportStanding().value)) {
        return MainWindowStrings::exporting(exporting->fraction);
    }
    if (auto* putting = std::get_if<EditorPutInStanding::PuttingIn>(&window.putInStanding().value)) {
        const QString name = QString::fromStdString(putting->name);
        return putting->importing ? MainWindowStrings::importing(name, putting->fraction)
                                  : MainWindowStrings::adding(name, putting->fraction);
    }
    // One file is shown with its name and fraction, several only by their number: three give
    // "Importing 3 files".
    const auto& files = window.filesUnderWay();
    if (files.empty()) return QStringLiteral("Ready");
    if (files.size() == 1) {
        return MainWindowStrings::importing(QString::fromStdString(files.front().name), fractionOf(files.front().stage));
    }
    return QStringLiteral("Importing ") + QString::fromStdString(std::to_string(files.size())) + QStringLiteral(" files");
}

QColor StatusView::color(const MainWindowState& window)
{
    const auto& standing = window.recordingStanding().value;
    if (std::holds_alternative<RecordingStanding::Recording>(standing)) return DesignKit::AppColor::record();
    // The plain colour needs all four sources to be at rest. A countdown, an export or a single
    // file under way is enough for the warning colour.
    const bool ready = std::holds_alternative<RecordingStanding::Idle>(standing) &&
                       std::holds_alternative<EditorExportStanding::Idle>(window.exportStanding().value) &&
                       !window.isPuttingIn() && window.filesUnderWay().empty();
    return ready ? DesignKit::AppColor::ink() : DesignKit::AppColor::warning();
}

// Rounded up, since a lost fraction would leave too little room and shorten the text: 13 + 67.2 =
// 80.2 asks for 81.
QSize StatusView::sizeHint() const
{
    const QFontMetricsF metrics(lineFont());
    const double width = dot + statusViewGap + DesignKit::textWidth(text(), lineFont());
    return {int(std::ceil(width)), int(std::ceil(std::max(dot, metrics.height())))};
}

// Room for the dot and an ellipsis only, so a layout can squeeze the view below its full text; the
// height stays that of the full hint.
QSize StatusView::minimumSizeHint() const
{
    const double width = dot + statusViewGap + DesignKit::textWidth(QStringLiteral("…"), lineFont());
    return {int(std::ceil(width)), sizeHint().height()};
}

QString StatusView::shownText() const
{
    // The room is kept from going negative: a view 10 wide would otherwise give 10 - 13 = -3.
    return QFontMetricsF(lineFont()).elidedText(text(), Qt::ElideRight, std::max(0.0, width() - dot - statusViewGap));
}

void StatusView::redraw()
{
    setAccessibleName(text());
    // The wanted width follows the text, so the layout has to ask for it again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

void StatusView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the dot in the height: at 16 the middle is 8 and the dot runs from 5 to 11.
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(QRectF(0, middle - dot / 2, dot, dot));
    painter.setFont(lineFont());
    // The dot was drawn without a pen, and text drawn that way would not appear. The text keeps
    // this colour in every state; only the dot changes.
    painter.setPen(DesignKit::AppColor::secondary());
    painter.drawText(QRectF(dot + statusViewGap, 0, width() - dot - statusViewGap, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shownText());
}

} // namespace VantrelApp
