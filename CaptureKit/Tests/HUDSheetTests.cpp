/*
 * Builds HUDView panels in several phases and a StopBarSample, sets them under captions in a
 * three-column grid, and paints the whole grid into one PNG at double scale. Each panel gets a
 * clock that stands still, so the times drawn do not depend on when the test runs. One panel
 * changes phase only after the sheet is shown, because its bar is then held in the middle of its
 * transition. The one thing checked is that the image could be saved.
 */
#include <CaptureKit/HUDView.h>
#include <CaptureKit/StopBar.h>
#include <CaptureKit/StopBarSample.h>

#include <DesignKit/AppFont.h>

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

using namespace CaptureKit;
using FoundationKit::Date;

namespace {

constexpr double start = 1'700'000'000;

// A light, busy-looking backdrop, like the program the panel usually floats over.
class Backdrop : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient ground(0, 0, width(), height());
        ground.setColorAt(0, QColor(0xd8, 0xdc, 0xe2));
        ground.setColorAt(1, QColor(0x9c, 0xa6, 0xb4));
        painter.fillRect(rect(), ground);
    }
};

// The clock is frozen at start + after, so a recording since start with after = 727 reads 12:07.
// The panel has no parent yet; adding it to the grid gives it to the sheet, which then deletes it.
HUDView* panel(const RecordingPhase& phase, bool hotKey, double after)
{
    HUDView::Inputs inputs;
    inputs.now = [after] { return Date{start + after}; };
    inputs.hotKeyEnabled = [hotKey] { return hotKey; };
    return new HUDView(phase, std::make_shared<HUDModel>(), inputs);
}

} // namespace

// Writes hud-sheet.png beside the test program, for a person to judge.
TEST(HUDSheet, DrawsEveryLookOnOneSheet)
{
    Backdrop sheet;
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(4);
    int cell = 0;
    auto add = [&](const char* caption, QWidget* widget) {
        // Each entry takes two grid rows, the caption above its widget. Cell 4, for example, has
        // its caption at row 2, column 1 and its widget at row 3.
        int row = (cell / 3) * 2;
        int column = cell % 3;
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setFont(DesignKit::appSans(11, QFont::Medium));
        label->setStyleSheet("color: #1d2330");
        grid->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(widget, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        ++cell;
    };

    add("countdown 3", panel(RecordingPhase::countdown(3), true, 0));
    add("countdown 12", panel(RecordingPhase::countdown(12), true, 0));
    add("finishing", panel(RecordingPhase::finishing(), true, 0));
    add("starting", panel(RecordingPhase::starting(), true, 0));
    add("recording 12:07, with the hot-key hint", panel(RecordingPhase::recording(Date{start}), true, 727));
    add("recording 75:03, without the hint", panel(RecordingPhase::recording(Date{start}), false, 75 * 60 + 3));
    HUDView* halfway = panel(RecordingPhase::starting(), true, 0.1);
    add("half-way from starting to recording", halfway);
    auto* sampleBox = new QWidget;
    auto* sampleRow = new QHBoxLayout(sampleBox);
    sampleRow->setContentsMargins(22, 22, 22, 22);
    sampleRow->addWidget(new StopBarSample);
    add("stop-bar sample", sampleBox);

    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    // The size hint is taken after the last add, so it covers the whole grid.
    sheet.resize(sheet.sizeHint());
    sheet.show();
    QCoreApplication::processEvents();
    halfway->setPhase(RecordingPhase::recording(Date{start}));
    // Pausing comes before the jump to the middle; a running animation would move on while the
    // events below are processed.
    halfway->stopBar()->transition()->pause();
    halfway->stopBar()->transition()->setCurrentTime(StopBar::transitionMs / 2);
    QCoreApplication::processEvents();

    const double scale = 2;
    // The image has twice the sheet's pixels, and the ratio of 2 lets the sheet paint in its own
    // coordinates with finer detail.
    QImage image(sheet.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    sheet.render(&image);
    image.setDevicePixelRatio(1);
    QString path = QDir(QCoreApplication::applicationDirPath()).filePath("hud-sheet.png");
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}
