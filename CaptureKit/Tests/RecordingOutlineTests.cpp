#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RecordingOutline.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

using namespace CaptureKit;
using TestSupport::waitUntil;
using FoundationKit::Rect;
using Snapshot = WindowBoundsTracker::Snapshot;

namespace {

// Delayed work the test runs by hand, in place of the clock.
struct Clock {
    std::vector<std::pair<double, std::function<void()>>> pending;
    void runAll()
    {
        auto work = std::move(pending);
        pending.clear();
        for (auto& [seconds, job] : work) job();
    }
};

struct OutlineFixture {
    explicit OutlineFixture(std::optional<bool> composited = std::nullopt) : composited(composited) {}

    std::optional<bool> composited;
    Clock clock;
    std::mutex mutex;
    std::map<std::uint32_t, Snapshot> windows;
    std::shared_ptr<WindowBoundsTracker> tracker = WindowBoundsTracker::make([this](std::uint32_t id) -> std::optional<Snapshot> {
        std::lock_guard lock(mutex);
        auto found = windows.find(id);
        if (found == windows.end()) return std::nullopt;
        return found->second;
    });
    std::vector<RecordingOutline::Screen> screens{{Rect(0, 0, 800, 600), 1}, {Rect(800, 0, 1000, 700), 2}};
    RecordingOutline outline{RecordingOutline::Environment{
        [this] { return tracker; },
        [this] { return screens; },
        [this] { return std::optional(screens[0]); },
        [this](double seconds, std::function<void()> work) { clock.pending.emplace_back(seconds, std::move(work)); },
        composited,
    }};

    void move(Snapshot snapshot)
    {
        std::lock_guard lock(mutex);
        windows[7] = snapshot;
    }
};

CaptureSource windowSource(Rect frame)
{
    Window window;
    window.windowID = 7;
    window.frame = frame;
    window.isOnScreen = true;
    return CaptureSource::window(window);
}

CaptureSource displaySource()
{
    return CaptureSource::display(CaptureKit::Display{1, Rect(0, 0, 800, 600), "one"});
}

} // namespace

TEST(RecordingOutline, TurnKeepsALaterShowUp)
{
    OutlineFixture f;
    f.outline.light(); // before any show: nothing
    EXPECT_EQ(f.outline.dotColor(), RecordingOutline::waiting());
    f.outline.show(displaySource());
    ASSERT_NE(f.outline.stage(), nullptr);
    EXPECT_TRUE(f.outline.stage()->isVisible());
    EXPECT_EQ(f.outline.opacity(), 1); // nothing blends: no fade
    EXPECT_EQ(f.outline.traced(), (OutlineShape{Rect(5, 5, 790, 590), 11}));
    // The window shows only round the dots: the screen between them stays visible and clickable.
    QRegion shape = f.outline.windowShape();
    int dotted = 0;
    for (int x = 392; x < 408; ++x) dotted += shape.contains(QPoint(x, 5));
    EXPECT_GT(dotted, 0);
    EXPECT_LT(dotted, 16);
    EXPECT_FALSE(shape.contains(QPoint(400, 300)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    f.outline.light();
    EXPECT_EQ(f.outline.dotColor(), RecordingOutline::recording());

    // Hide, then show again before the order-out: the window stays up, in the waiting colour.
    f.outline.hide();
    EXPECT_EQ(f.outline.stage(), nullptr);
    EXPECT_FALSE(f.outline.windowShape().contains(QPoint(400, 300)));
    EXPECT_FALSE(f.outline.windowShape().intersects(QRect(0, 0, 800, 600))); // faded at once
    f.outline.show(displaySource());
    OverlayWindow* window = f.outline.stage();
    EXPECT_TRUE(f.outline.windowShape().intersects(QRect(0, 0, 800, 600)));
    EXPECT_EQ(f.outline.dotColor(), RecordingOutline::waiting());
    f.clock.runAll();
    EXPECT_TRUE(window->isVisible());

    // Hiding twice schedules one order-out, which takes the window away.
    f.outline.hide();
    f.outline.hide();
    EXPECT_EQ(f.clock.pending.size(), 1u);
    f.clock.runAll();
    EXPECT_FALSE(window->isVisible());
    f.outline.light(); // after hide: nothing
    EXPECT_EQ(f.outline.dotColor(), RecordingOutline::waiting());
}

TEST(RecordingOutline, FollowsAWindowAcrossScreens)
{
    OutlineFixture f;
    Rect start(100, 100, 400, 300);
    f.move({start, true});
    f.outline.show(windowSource(start));
    EXPECT_EQ(f.outline.traced(), (OutlineShape{Rect(97, 97, 406, 306), 13}));
    int draws = f.outline.draws();

    // The first snapshot equals the shown area: no redraw.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(f.outline.draws(), draws);

    f.move({Rect(101, 100, 400, 300), true});
    ASSERT_TRUE(waitUntil([&] { return f.outline.draws() > draws; }, 10000));
    EXPECT_EQ(f.outline.draws(), draws + 1);
    EXPECT_EQ(f.outline.traced(), (OutlineShape{Rect(98, 97, 406, 306), 13}));

    f.move({Rect(101, 100, 400, 300), false});
    ASSERT_TRUE(waitUntil([&] { return f.outline.lineHidden(); }, 10000));
    f.move({Rect(101, 100, 400, 300), true});
    ASSERT_TRUE(waitUntil([&] { return !f.outline.lineHidden(); }, 10000));

    // The centre crosses into the second screen: the window moves there with its scale.
    f.move({Rect(700, 100, 400, 300), true});
    ASSERT_TRUE(waitUntil([&] { return f.outline.display() == f.screens[1].geometry; }, 10000));
    EXPECT_EQ(f.outline.lineScale(), 2);
    EXPECT_EQ(f.outline.stage()->geometry(), QRect(800, 0, 1000, 700));
    EXPECT_EQ(f.outline.traced(), (OutlineShape{Rect(3, 97, 300, 306), 13}));
    f.outline.hide();
}

// With a compositor the line fades in over 0.3 s, turns to the recording colour gradually and fades out over
// 0.18 s before the window leaves; a show during the fade-out ends it.
TEST(RecordingOutline, FadesWithACompositor)
{
    OutlineFixture f(true);
    f.outline.show(displaySource());
    OverlayWindow* window = f.outline.stage();
    ASSERT_NE(window, nullptr);
    EXPECT_LT(f.outline.opacity(), 0.5);
    ASSERT_TRUE(waitUntil([&] { return f.outline.opacity() == 1; }, 5000));

    f.outline.light();
    EXPECT_NE(f.outline.dotColor(), RecordingOutline::recording());
    ASSERT_TRUE(waitUntil([&] { return f.outline.dotColor() == RecordingOutline::recording(); }, 5000));

    f.outline.hide();
    EXPECT_GT(f.outline.opacity(), 0.5); // from where it was, not from nothing
    ASSERT_TRUE(waitUntil([&] { return f.outline.opacity() == 0; }, 5000));
    EXPECT_TRUE(window->isVisible()); // until its turn

    // Back before the order-out: the fade-out stops and the line comes back in the waiting colour.
    f.outline.show(displaySource());
    EXPECT_EQ(f.outline.dotColor(), RecordingOutline::waiting());
    f.clock.runAll();
    ASSERT_TRUE(waitUntil([&] { return f.outline.opacity() == 1; }, 5000));
    EXPECT_TRUE(window->isVisible());

    f.outline.hide();
    f.clock.runAll();
    EXPECT_FALSE(window->isVisible());
}
