#include "CarryingTestSupport.h"

#include <EditorFeature/UI/Carrying/DropMarksView.h>
#include <EditorFeature/UI/Carrying/DropViewModelMapper.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>

#include <TestSupport.h>

#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace EditorFeature;
using namespace carrying_test_support;
using FoundationKit::Point;
using T = DropTarget;

namespace drop_marks_view_tests {

// Stands for the lanes beneath: draws their rows as a person would roughly see them and counts presses.
class StandInLanes : public QWidget {
public:
    StandInLanes(TrackLanes lanes, QWidget* parent) : QWidget(parent), lanes_(std::move(lanes)) {}
    int presses = 0;

protected:
    // Two quick clicks on one spot count twice even if Qt takes them for a double click, because
    // QWidget's own double-click handler calls this one.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void paintEvent(QPaintEvent*) override
    {
        using namespace DesignKit;
        QPainter painter(this);
        painter.fillRect(rect(), AppColor::canvas());
        painter.setFont(textStyle(AppTextStyle::detail));
        for (const TrackLanes::Band& band : lanes_.bands) {
            const QRectF row(0, band.top, width(), band.height);
            painter.fillRect(row.adjusted(0, 1, 0, -1), AppColor::withOpacity(AppColor::ink(), 0.04));
            painter.setPen(AppColor::withOpacity(AppColor::ink(), 0.12));
            painter.drawLine(row.bottomLeft(), row.bottomRight());
            const char* name = "";
            switch (band.lane) {
            case TrackLanes::Lane::ruler: name = "ruler"; break;
            case TrackLanes::Lane::screen: name = "screen"; break;
            case TrackLanes::Lane::zoom: name = "zoom"; break;
            case TrackLanes::Lane::sound: name = "sound"; break;
            case TrackLanes::Lane::angle: name = "video track 2"; break;
            case TrackLanes::Lane::angleBand: name = "+ Add video track"; break;
            }
            painter.setPen(AppColor::withOpacity(AppColor::ink(), 0.45));
            painter.drawText(row.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
            if (band.lane == TrackLanes::Lane::screen) {
                // The pieces between the places.
                for (std::size_t i = 0; i + 1 < lanes_.places.size(); ++i) {
                    // A piece is drawn 2 points in from the place on either side, so neighbours
                    // show a gap of 4. Four places give three pieces, and one place or none gives
                    // no piece.
                    const QRectF piece(lanes_.places[i] + 2, band.top + 6, lanes_.places[i + 1] - lanes_.places[i] - 4,
                                       band.height - 12);
                    painter.fillRect(piece, AppColor::withOpacity(AppColor::ink(), 0.16));
                }
            }
        }
    }

private:
    TrackLanes lanes_;
};

// The lanes and the marks over them, as the tracks lay them.
struct MarksOverLanes {
    QWidget window;
    StandInLanes* lanes;
    DropMarksView* marks;

    MarksOverLanes(const TrackFrame& frame, const DropViewModel& drop)
    {
        // The height is rounded up so that a fraction of a point does not cut off the lowest row.
        window.resize(int(frame.width), int(std::ceil(frame.height)));
        // Both children belong to the window and go with it. The lanes must be made before the
        // marks, since Qt stacks a later sibling above an earlier one.
        lanes = new StandInLanes(frame.lanes(), &window);
        lanes->setGeometry(window.rect());
        marks = new DropMarksView(&window);
        marks->setGeometry(window.rect());
        marks->setDrop(drop);
        window.show();
        // The clicks below go to the window's handle, which exists only once the window has been
        // shown.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The marks alone on a clear ground.
    QImage marksAlone() const
    {
        QImage image(marks->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // The empty flags leave out the widget's background, which render would draw by default.
        // Without that, pixels the marks do not touch would not stay at alpha 0.
        marks->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }
};

bool dropMarksWarm(QRgb pixel)
{
    // Tells coloured pixels from the greys of the chip and its words: a grey of 120, 120, 120
    // differs by 0 and fails, while 200, 90, 60 differs by 140 and passes.
    return std::abs(qRed(pixel) - qBlue(pixel)) > 50 && qAlpha(pixel) > 0;
}

// Ruler, the add-video-track band, one angle, the screen with three pieces, a sound: 184 points.
TrackFrame snapshotFrame()
{
    // The points in Snapshots depend on these rows. The band takes 32 of the 184 points, so the
    // angle lies at 56-100, the screen at 100-148 and the sound at 148-184; a point at y 168 is
    // over the sound.
    return frameOf(640,
                   {TrackRow::ruler(), TrackRow::addAngle(), TrackRow::angle("a.mov"), TrackRow::screen(),
                    TrackRow::sound(OwnSoundKind::system)},
                   {0, 30, 70, 100});
}

} // namespace drop_marks_view_tests

using namespace drop_marks_view_tests;

TEST(DropMarksView, NothingToShowDrawsNothingAndPressesReachTheLanes)
{
    const TrackFrame frame = frameOf(400, plainRows());
    MarksOverLanes view(frame, DropViewModel{});
    const QImage alone = view.marksAlone();
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) ASSERT_EQ(qAlpha(alone.pixel(x, y)), 0) << x << "," << y;
    // The marks cover the whole window, so the click below does land on them and reaches the lanes
    // only if they let it through.
    EXPECT_EQ(view.marks->size(), view.window.size());

    // Sent to the window and not to a widget, so that Qt itself picks the child under the point. A
    // click sent straight to the lanes would prove nothing about the marks above them.
    QTest::mouseClick(view.window.windowHandle(), Qt::LeftButton, {}, QPoint(120, 90));
    EXPECT_EQ(view.lanes->presses, 1);

    // Over a mark as well.
    DropViewModel drop;
    drop.chip = DropChipViewModel{"Put in at the start", false, {120, 90}};
    view.marks->setDrop(drop);
    QTest::mouseClick(view.window.windowHandle(), Qt::LeftButton, {}, QPoint(120, 90));
    EXPECT_EQ(view.lanes->presses, 2);
    EXPECT_FALSE(view.marks->acceptDrops());
}

TEST(DropMarksView, AChipThatDoesNotRefuseHasNoDotAndItsWordsStartElevenIn)
{
    const TrackFrame frame = frameOf(400, plainRows());
    for (bool refuses : {false, true}) {
        SCOPED_TRACE(refuses ? "refusing" : "not refusing");
        DropViewModel drop;
        drop.chip = DropChipViewModel{"Put in at the start", refuses, {200, 60}};
        MarksOverLanes view(frame, drop);
        const QImage alone = view.marksAlone();
        const QRect chip = DropMarksView::chipRect(*drop.chip).toAlignedRect();
        EXPECT_EQ(chip.height(), 22);
        bool warm = false;
        for (int y = chip.top(); y <= chip.bottom(); ++y)
            for (int x = chip.left(); x <= chip.right(); ++x) warm = warm || dropMarksWarm(alone.pixel(x, y));
        EXPECT_EQ(warm, refuses);

        // The first dark column of the words.
        const double left = DropMarksView::chipRect(*drop.chip).left();
        // Stays -1 if no column is dark enough, and the lower bound below then fails. The scan
        // skips the chip's rim, and coloured pixels too, so that the dot is not taken for a
        // letter.
        int firstDark = -1;
        for (int x = int(left) + 1; x < chip.right() && firstDark < 0; ++x)
            for (int y = chip.top() + 2; y < chip.bottom() - 1; ++y)
                if (!dropMarksWarm(alone.pixel(x, y)) && qGray(alone.pixel(x, y)) < 128 && qAlpha(alone.pixel(x, y)) == 255) {
                    firstDark = x;
                    break;
                }
        // The dot takes 12 points before the words, so they start 11 in without it and 23 in with
        // it. The painted column may lie from 1 before to 2 after that, as a letter need not fill
        // its box to the edge; wordsRect must match exactly.
        const double lead = refuses ? 12 : 0;
        EXPECT_GE(firstDark - left, 11 + lead - 1);
        EXPECT_LE(firstDark - left, 11 + lead + 2);
        EXPECT_EQ(DropMarksView::wordsRect(*drop.chip).left() - left, 11 + lead);
    }
}

TEST(DropMarksView, ALongChipWidensOnOneLine)
{
    const TrackFrame frame = frameOf(300, plainRows());
    DropViewModel drop;
    drop.chip = DropChipViewModel{"3 files · drop videos on + Add video track, or drop on the list", true, {150, 60}};
    MarksOverLanes view(frame, drop);
    const QRectF chip = DropMarksView::chipRect(*drop.chip);
    EXPECT_GT(chip.width(), 300);
    EXPECT_EQ(chip.height(), 22);
    const QImage alone = view.marksAlone();
    // The first and the last column of the 300 wide window, at the height of the chip's point:
    // both are covered, so the chip is wider than the window and not shrunk to fit.
    for (int x : {0, 299}) EXPECT_GT(qAlpha(alone.pixel(x, 60)), 200) << "the chip runs past the edge at " << x;
    for (int y = 0; y < alone.height(); ++y) {
        // One point of slack above and below leaves room for softened edges. Text wrapped to a
        // second line would paint outside this strip.
        if (y >= chip.top() - 1 && y <= chip.bottom() + 1) continue;
        for (int x = 0; x < alone.width(); ++x) ASSERT_EQ(qAlpha(alone.pixel(x, y)), 0) << x << "," << y;
    }
}

TEST(DropMarksView, AChangeRepaintsOnlyWhereTheMarksWereAndAre)
{
    DropViewModel a;
    a.chip = DropChipViewModel{"Put in at the start", false, {60, 40}};
    DropViewModel b;
    b.soundLine = FoundationKit::Rect(300, 0, 1.4, 152);
    const QRegion both = DropMarksView::region(a) | DropMarksView::region(b);
    EXPECT_TRUE(both.contains(QPoint(60, 40)));
    EXPECT_TRUE(both.contains(QPoint(300, 100)));
    // This point lies between the chip and the line but inside the box around both, so the check
    // fails if the two areas are merged into one rectangle.
    EXPECT_FALSE(both.contains(QPoint(200, 100)));
    EXPECT_TRUE(DropMarksView::region(DropViewModel{}).isEmpty());
}

// Pictures for a person to judge, over a painted stand-in of the lanes.
TEST(DropMarksView, Snapshots)
{
    const QString folder = QString(EDITORFEATURE_SNAPSHOTS);
    ASSERT_TRUE(QDir().mkpath(folder));
    const TrackFrame frame = snapshotFrame();
    const TrackLanes lanes = frame.lanes();
    struct Shot {
        const char* name;
        DropViewModelInput input;
    };
    // Each input holds the aim, the refusal still shown, the frame, and whether files want looking
    // at. Only "refusal" leaves the aim empty and fills the second slot. "right-edge" aims at x
    // 632 of 640, where a chip has to be moved in to fit.
    const Shot shots[] = {
        {"outline", {DropAim{T::angles(2), {320, 40}, lanes}, std::nullopt, frame, false}},
        {"sound", {DropAim{T::sound(212), {212, 168}, lanes}, std::nullopt, frame, false}},
        {"refusal", {std::nullopt, DropAim{T::refused(DropRefusal::several(3)), {330, 120}, lanes}, frame, false}},
        {"looking", {DropAim{T::toBeSeen(), {250, 110}, lanes}, std::nullopt, frame, false}},
        {"right-edge", {DropAim{T::between(3, 4), {632, 124}, lanes}, std::nullopt, frame, false}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        const DropViewModel drop = DropViewModelMapper().map(shot.input);
        ASSERT_TRUE(drop.chip);
        MarksOverLanes view(frame, drop);
        const QImage picture = view.window.grab().toImage();
        EXPECT_TRUE(picture.save(folder + "/carry-marks-" + shot.name + ".png"));
        // The chip is held within the tracks.
        const QRectF chip = DropMarksView::chipRect(*drop.chip);
        EXPECT_GE(chip.left(), -1);
        // The refusal is held to the left bound only. The others must end by 641, which is the
        // frame's 640 and one point of slack.
        if (std::string(shot.name) != "refusal") EXPECT_LE(chip.right(), frame.width + 1);
    }
}
