#include <MediaKit/CursorImages.h>
#include <MediaKit/CursorPreviewSample.h>
#include <MediaKit/CursorPreviewSurface.h>

#include <QApplication>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using MediaKit::CursorImages;
using MediaKit::CursorPreviewSample;
using MediaKit::CursorPreviewSurface;
using RodeDid::CursorKind;
using RodeDid::CursorStyle;
using Effect = RodeDid::CursorStyle::ClickEffect;

namespace {

// A strip on a clock the test sets; shown and active, so its frames follow the clock.
struct Strip {
    double clock = 1000;
    std::unique_ptr<CursorPreviewSurface> surface;

    explicit Strip(CursorStyle style, int width = 420, CursorPreviewSurface::Pictures pictures = {},
                   CursorPreviewSurface::Looks looks = {}, CursorImages images = CursorImages())
    {
        surface = std::make_unique<CursorPreviewSurface>(
            style, std::move(pictures), std::move(looks), std::move(images), "Sample", "Cursor hidden", "Auto", "Try",
            nullptr, [this] { return FoundationKit::Date{clock}; });
        surface->resize(width, CursorPreviewSurface::stripHeight);
        // Dark round the rounded corners, as in the inspector, so only the pointer and the chips are bright.
        QPalette dark = surface->palette();
        dark.setColor(QPalette::Window, Qt::black);
        surface->setPalette(dark);
    }

    void show()
    {
        surface->show();
        surface->activateWindow();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return surface->isActiveWindow(); }));
    }

    QImage at(double time)
    {
        clock = time;
        return surface->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Mouse events straight to the strip: the offscreen platform has no pointer of its own to move.
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button)
    {
        const QPointF local(point);
        QMouseEvent event(type, local, surface->mapToGlobal(local), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface.get(), &event);
    }
    void move(QPoint point) { send(QEvent::MouseMove, point, Qt::NoButton); }
    void click(QPoint point, double time)
    {
        clock = time;
        send(QEvent::MouseButtonPress, point, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, point, Qt::LeftButton);
    }
};

// The bounds of the pixels where two pictures differ; empty when they are the same.
QRect differences(const QImage& a, const QImage& b, QRect within = {})
{
    if (within.isNull()) within = a.rect();
    QRect found;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    return found;
}

// The bounds of bright pixels (the pointer's light ink on the dark ground) within an area.
QRect brightIn(const QImage& image, QRect area)
{
    QRect found;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 140) found |= QRect(x, y, 1, 1);
    return found;
}

QPoint stripPoint(FoundationKit::Point p, int width = 420)
{
    return QPoint(int(p.x * width), int(p.y * CursorPreviewSurface::stripHeight));
}

} // namespace

TEST(CursorPreviewSurface, PathIsBuiltOnlyForSmoothingOrChosenPictures)
{
    Strip strip({});
    strip.show();
    EXPECT_EQ(strip.surface->pathBuilds(), 1);
    auto style = strip.surface->style();
    style.tint = CursorStyle::Tint::amber;
    style.size = 2.4;
    strip.surface->setStyle(style);
    strip.at(1001);
    strip.at(1002);
    EXPECT_EQ(strip.surface->pathBuilds(), 1);

    style.smoothing = 0.9;
    strip.surface->setStyle(style);
    strip.at(1003);
    strip.at(1004);
    EXPECT_EQ(strip.surface->pathBuilds(), 2);

    // A take whose looks give the same chosen pictures keeps the path; another picture rebuilds it once.
    strip.surface->setTake({}, {{0, CursorKind::grab, "g"}}, CursorImages());
    EXPECT_EQ(strip.surface->pathBuilds(), 2);
    strip.surface->setTake({}, {{0, CursorKind::text, "beam"}}, CursorImages());
    strip.at(1005);
    EXPECT_EQ(strip.surface->pathBuilds(), 3);
}

TEST(CursorPreviewSurface, PointerSizeFollowsTheStripWidth)
{
    // Hands-on mode holds the pointer on the mouse, so both strips draw it at the same spot in fractions.
    QRect drawn[2];
    const int widths[] = {420, 210};
    for (int i = 0; i < 2; ++i) {
        CursorStyle style;
        style.shape = CursorStyle::Shape::dot;
        Strip strip(style, widths[i]);
        strip.show();
        const QPoint centre(widths[i] / 2, 43);
        QTest::mouseClick(strip.surface->tryChip(), Qt::LeftButton);
        strip.move(centre);
        ASSERT_TRUE(strip.surface->hoverPoint());
        drawn[i] = brightIn(strip.at(1000), QRect(centre - QPoint(30, 30), QSize(61, 61)));
        ASSERT_FALSE(drawn[i].isEmpty());
        EXPECT_NEAR(drawn[i].center().x(), centre.x(), 1.5);
    }
    // The dot at unit 1 (5.6 × 1.6 pt round) and at unit 0.5.
    EXPECT_NEAR(drawn[0].width(), 2 * 5.6 * 1.6, 4);
    EXPECT_NEAR(double(drawn[0].width()) / drawn[1].width(), 2, 0.4);
}

TEST(CursorPreviewSurface, HiddenStyleStopsTheTimerAndShowsOnlyTheCaption)
{
    Strip strip({});
    strip.show();
    EXPECT_TRUE(strip.surface->isRunning());
    QTest::mouseClick(strip.surface->tryChip(), Qt::LeftButton);
    ASSERT_TRUE(strip.surface->isTrying());
    const QImage shown = strip.at(1000 + 6.0);

    auto style = strip.surface->style();
    style.isVisible = false;
    strip.surface->setStyle(style);
    EXPECT_FALSE(strip.surface->isRunning());
    EXPECT_FALSE(strip.surface->modeToggle()->isVisible());
    const QImage hidden = strip.at(1000 + 1.3);
    // No pointer where the loop has it, no chips, and the caption in the middle.
    EXPECT_TRUE(brightIn(hidden, QRect(stripPoint({0.6, 0.34}) - QPoint(4, 4), QSize(40, 40))).isEmpty());
    EXPECT_TRUE(brightIn(hidden, QRect(300, 0, 120, 30)).isEmpty());
    EXPECT_FALSE(brightIn(shown, QRect(300, 0, 120, 30)).isEmpty()) << "the chip of the mode shown";
    EXPECT_FALSE(differences(shown, hidden, QRect(150, 35, 120, 16)).isEmpty());
    // The picture stays frozen while hidden.
    EXPECT_EQ(strip.at(1000 + 3.0), hidden);

    // The mode is kept while the switch is away.
    style.isVisible = true;
    strip.surface->setStyle(style);
    EXPECT_TRUE(strip.surface->isRunning());
    EXPECT_TRUE(strip.surface->modeToggle()->isVisible());
    EXPECT_TRUE(strip.surface->isTrying());
    QTest::mouseClick(strip.surface->autoChip(), Qt::LeftButton);
    EXPECT_FALSE(strip.surface->isTrying());
}

TEST(CursorPreviewSurface, TimerRunsOnlyWhileShownInAnActiveWindow)
{
    Strip strip({});
    EXPECT_FALSE(strip.surface->isRunning());
    strip.show();
    EXPECT_TRUE(strip.surface->isRunning());
    EXPECT_EQ(strip.surface->frameTime(), strip.clock);

    // Another window takes the focus: the picture freezes on the last frame shown.
    strip.at(1001.25);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !strip.surface->isActiveWindow(); }));
    EXPECT_FALSE(strip.surface->isRunning());
    strip.clock = 1005;
    EXPECT_EQ(strip.surface->frameTime(), 1001.25);

    strip.surface->activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return strip.surface->isActiveWindow(); }));
    EXPECT_TRUE(strip.surface->isRunning());
    EXPECT_EQ(strip.surface->frameTime(), 1005);

    strip.surface->hide();
    EXPECT_FALSE(strip.surface->isRunning());
}

TEST(CursorPreviewSurface, TryingWithTheMouseOutsidePlaysTheLoop)
{
    Strip strip({});
    strip.show();
    QTest::mouseClick(strip.surface->tryChip(), Qt::LeftButton);
    strip.move(QPoint(200, 60));
    ASSERT_TRUE(strip.surface->hoverPoint());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(strip.surface.get(), &leave);
    EXPECT_FALSE(strip.surface->hoverPoint());

    // The arrow's ink lies below and right of the loop's point at each time.
    const double loop = 7.4 * 200;
    for (const double t : {0.2, 1.3}) {
        const QImage frame = strip.at(loop + t);
        const QPoint hot = stripPoint(CursorPreviewSample::position(t));
        const QRect ink = brightIn(frame, QRect(0, 0, 330, 70)); // left of the chips
        ASSERT_FALSE(ink.isEmpty()) << t;
        EXPECT_NEAR(ink.left(), hot.x(), 4) << t;
        EXPECT_NEAR(ink.top(), hot.y(), 4) << t;
    }
}

TEST(CursorPreviewSurface, ClickInTryPressesThePointerAndShowsTheEffect)
{
    const QPoint point(120, 40);
    for (const Effect effect : {Effect::none, Effect::ripple, Effect::pulse}) {
        SCOPED_TRACE(int(effect));
        CursorStyle style;
        style.click = effect;
        Strip strip(style);
        strip.show();
        QTest::mouseClick(strip.surface->tryChip(), Qt::LeftButton);
        strip.move(point);
        ASSERT_TRUE(strip.surface->hoverPoint());
        const QImage resting = strip.at(990);
        strip.click(point, 1000);
        ASSERT_EQ(strip.surface->manualClicks().clicks().size(), 1u);

        // Pressed (the pointer shrinks) for 0.14 s, whatever the effect.
        const QRect pointer(point, QSize(30, 30));
        EXPECT_FALSE(differences(strip.at(1000.1), resting, pointer).isEmpty());
        const QRect afterPress = differences(strip.at(1000.2), resting);
        const QRect late = differences(strip.at(1000.5), resting);
        if (effect == Effect::none) {
            EXPECT_TRUE(afterPress.isEmpty());
            EXPECT_TRUE(late.isEmpty());
        } else {
            // The effect is round the click point until 0.55 s have passed.
            ASSERT_FALSE(afterPress.isEmpty());
            EXPECT_NEAR(afterPress.center().x(), point.x(), 2);
            EXPECT_NEAR(afterPress.center().y(), point.y(), 2);
            EXPECT_FALSE(late.isEmpty());
        }
        EXPECT_TRUE(differences(strip.at(1000.56), resting).isEmpty());
    }
}

TEST(CursorPreviewSurface, ClicksInAutoShowTheirEffectsAndTenQuickOnesAllShow)
{
    CursorStyle style;
    style.click = Effect::pulse;
    Strip strip(style);
    strip.show();
    // The clock can be set back: the same moments drawn before any click.
    const QImage none = strip.at(1000.5), noneLater = strip.at(1003);
    for (int i = 0; i < 10; ++i) strip.click(QPoint(20 + 40 * i, 70), 1000 + 0.05 * i);
    EXPECT_FALSE(strip.surface->isTrying());

    // Every click's disc still shows at 0.5 s, each round its own point (the loop pointer is far above).
    const QImage all = strip.at(1000.5);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(differences(all, none, QRect(20 + 40 * i - 2, 68, 5, 5)).isEmpty()) << i;

    // Long gone from the picture, the clicks stay listed until another click ends.
    EXPECT_EQ(strip.at(1003), noneLater);
    EXPECT_EQ(strip.surface->manualClicks().clicks().size(), 10u);
    strip.click(QPoint(200, 70), 1003);
    EXPECT_EQ(strip.surface->manualClicks().clicks().size(), 1u);
}

namespace {

// A take's recorded pointer pictures: a red arrow, a green beam and a blue hand, each 12 pt at 2 px a point.
struct RecordedPointers {
    std::filesystem::path take = TestSupport::makeTempFolder("take");
    CursorPreviewSurface::Pictures pictures;
    CursorPreviewSurface::Looks looks;

    RecordedPointers()
    {
        std::filesystem::create_directories(take / "cursors");
        const auto add = [&](const char* name, CursorKind kind, QColor colour, double hotX, double hotY) {
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(colour);
            if (kind == CursorKind::arrow) p.drawPolygon(QPolygonF{QVector<QPointF>{{2, 2}, {20, 10}, {11, 12}, {8, 21}}});
            else if (kind == CursorKind::text) p.drawRect(QRectF(10, 2, 4, 20));
            else p.drawEllipse(QRectF(4, 4, 16, 16));
            p.end();
            const std::string file = std::string(name) + ".png";
            ASSERT_TRUE(image.save(QString::fromStdString((take / "cursors" / file).string())));
            pictures[name] = {file, 12, 12, hotX, hotY};
            looks.push_back({double(looks.size()), kind, name});
        };
        add("recorded-arrow", CursorKind::arrow, QColor(230, 40, 40), 1, 1);
        add("recorded-beam", CursorKind::text, QColor(40, 200, 80), 6, 6);
        add("recorded-hand", CursorKind::link, QColor(40, 90, 230), 6, 6);
    }
};

bool hasRed(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
        }
    return false;
}

} // namespace

// Leaves cursor-preview-sheet.png in MediaKit's build folder for a person to judge: rows of shapes with ripple
// and with pulse (and a trail), the hidden state last; columns at loop times 0.2, 1.35, 2.5 and 4.0 s.
TEST(CursorPreviewSurface, ContactSheetOfShapesEffectsAndTimes)
{
    RecordedPointers recorded;
    Strip strip({}, 420, recorded.pictures, recorded.looks, CursorImages(recorded.take));
    strip.show();

    using Shape = CursorStyle::Shape;
    struct Row {
        Shape shape;
        Effect effect;
        bool visible;
    };
    std::vector<Row> rows;
    for (const Effect effect : {Effect::ripple, Effect::pulse})
        for (const Shape shape : {Shape::arrow, Shape::dot, Shape::ring, Shape::system}) rows.push_back({shape, effect, true});
    rows.push_back({Shape::arrow, Effect::ripple, false});
    const double times[] = {0.2, 1.35, 2.5, 4.0};

    constexpr int caption = 120, gap = 6, w = 420, h = CursorPreviewSurface::stripHeight;
    QImage sheet(caption + 4 * (w + gap), int(rows.size()) * (h + gap), QImage::Format_RGB32);
    sheet.fill(QColor(20, 20, 20));
    QPainter p(&sheet);
    p.setPen(Qt::white);
    const double loop = 7.4 * 300;
    for (size_t r = 0; r < rows.size(); ++r) {
        CursorStyle style;
        style.shape = rows[r].shape;
        style.click = rows[r].effect;
        style.trail = rows[r].effect == Effect::pulse;
        style.isVisible = rows[r].visible;
        strip.surface->setStyle(style);
        const int y = int(r) * (h + gap);
        p.drawText(QRect(4, y, caption - 8, h), Qt::AlignVCenter | Qt::TextWordWrap,
                   rows[r].visible ? QString("%1, %2%3")
                                         .arg(QString::fromUtf8(toString(style.shape).data()),
                                              QString::fromUtf8(toString(style.click).data()),
                                              style.trail ? ", trail" : "")
                                   : QString("hidden"));
        for (int c = 0; c < 4; ++c) {
            const QImage frame = strip.at(loop + times[c]);
            p.drawImage(caption + c * (w + gap), y, frame);
            if (r == 0) p.drawText(caption + c * (w + gap) + 4, y + 12, QString("t %1").arg(times[c]));
            // Only the system shape shows the take's own (red) arrow.
            if (c == 0 && rows[r].visible)
                EXPECT_EQ(hasRed(frame, QRect(stripPoint(CursorPreviewSample::position(0.2)), QSize(30, 30))),
                          rows[r].shape == Shape::system)
                    << r;
        }
    }
    p.end();
    ASSERT_TRUE(sheet.save(VANTREL_CURSOR_PREVIEW_SHEET));
}
