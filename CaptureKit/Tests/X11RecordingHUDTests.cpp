#include "MovieProbe.h"
#include "X11TestSupport.h"

#include <CaptureKit/HUDView.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/Recorder.h>
#include <CaptureKit/RecordingHUD.h>
#include <CaptureKit/SourceCatalog.h>
#include <CaptureKit/StopBar.h>
#include <CaptureKit/StopButton.h>
#include <CaptureKit/X11Connection.h>
#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace CaptureKit;
using namespace X11TestSupport;
using FoundationKit::Date;

namespace {

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

std::vector<xcb_window_t> children(xcb_window_t window, xcb_window_t* parent = nullptr)
{
    std::vector<xcb_window_t> list;
    auto* tree = xcb_query_tree_reply(connection(), xcb_query_tree(connection(), window), nullptr);
    if (!tree) return list;
    auto* first = xcb_query_tree_children(tree);
    list.assign(first, first + xcb_query_tree_children_length(tree));
    if (parent) *parent = tree->parent;
    std::free(tree);
    return list;
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

// Where a window's top-level (its frame, when managed) is in the root's stacking order, bottom first.
int stackIndex(xcb_window_t window)
{
    const xcb_window_t root = rootWindow();
    xcb_window_t parent = XCB_WINDOW_NONE;
    for (xcb_window_t current = window; current != XCB_WINDOW_NONE; current = parent) {
        children(current, &parent);
        if (parent == root) {
            auto stack = children(root);
            auto found = std::find(stack.begin(), stack.end(), current);
            return found == stack.end() ? -1 : int(found - stack.begin());
        }
    }
    return -1;
}

// A left click at a place in one of our windows, sent by the X server to that window. The pointer itself is
// left alone: other tests on the display follow it.
void clickWithoutMovingThePointer(QWidget& window, QPoint local)
{
    const QPoint global = window.mapToGlobal(local);
    for (bool press : {true, false}) {
        xcb_button_press_event_t event{};
        event.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = rootWindow();
        event.event = xcb_window_t(window.winId());
        event.child = XCB_WINDOW_NONE;
        event.root_x = std::int16_t(global.x());
        event.root_y = std::int16_t(global.y());
        event.event_x = std::int16_t(local.x());
        event.event_y = std::int16_t(local.y());
        event.state = press ? 0 : XCB_BUTTON_MASK_1;
        event.same_screen = 1;
        xcb_send_event(connection(), 0, event.event,
                       press ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection());
        pause(50);
    }
}

// Shows the bar the way a take does (card, then starting, then recording) and waits for the landing.
void showBar(RecordingHUD& hud, QScreen* screen, bool withCard = true)
{
    if (withCard) {
        hud.show(RecordingPhase::countdown(1), screen, true);
        TestSupport::waitUntil([&] { return hud.window()->windowHandle()->isExposed(); }, 10000);
    }
    hud.show(RecordingPhase::starting(), screen, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !hud.travelling(); }, 10000));
    hud.show(RecordingPhase::recording(Date::now()), screen, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hud.window()->windowHandle()->isExposed(); }, 10000));
    pause(300);
}

// Black pixels in the window's outer margin ring, where only a shadow could be.
int darkInMargin(const QImage& picture, int ring)
{
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            bool inRing = x < ring || y < ring || x >= picture.width() - ring || y >= picture.height() - ring;
            if (!inRing) continue;
            QColor c = picture.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 40) ++dark;
        }
    return dark;
}

} // namespace

TEST(X11_RecordingHUD, StopActsAtTheFirstClickWhileAnotherProgramKeepsTheFocus)
{
    Xlogo other("300x300+60+60", "orange");
    ASSERT_FALSE(other.id().isEmpty());
    ASSERT_TRUE(other.activate());

    RecordingHUD hud;
    std::vector<bool> stops;
    hud.model()->stop = [&](bool fromBar) { stops.push_back(fromBar); };
    QScreen* screen = QGuiApplication::primaryScreen();
    showBar(hud, screen);
    // The display is shared with other tests that may move the focus; ours must never have it.
    EXPECT_NE(run("xdotool", {"getactivewindow", "getwindowpid"}), QString::number(QCoreApplication::applicationPid()));
    ASSERT_TRUE(other.activate());

    auto* view = hud.window()->findChild<HUDView*>();
    ASSERT_TRUE(view && view->stopBar());
    StopButton* stop = view->stopBar()->stopButton();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stop->isEnabled(); }, 5000));
    clickWithoutMovingThePointer(*hud.window(), stop->mapTo(hud.window(), stop->rect().center()));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !stops.empty(); }, 10000));
    pause(300);
    EXPECT_EQ(stops, std::vector<bool>{true});
    // Windows other tests map may take the focus meanwhile; none of ours ever has it.
    auto* focus = xcb_get_input_focus_reply(connection(), xcb_get_input_focus(connection()), nullptr);
    ASSERT_TRUE(focus);
    EXPECT_NE(focus->focus, xcb_window_t(hud.window()->winId()));
    std::free(focus);
    const QString active = activeWindow();
    if (active != other.id())
        EXPECT_NE(run("xdotool", {"getwindowpid", active}), QString::number(QCoreApplication::applicationPid()));
}

TEST(X11_RecordingHUD, TheBarStaysAboveAWindowRaisedAfterIt)
{
    RecordingHUD hud;
    QScreen* screen = QGuiApplication::primaryScreen();
    showBar(hud, screen, false);
    const QRect bar = hud.window()->geometry();

    Xlogo over(QString("%1x%2+%3+%4").arg(bar.width() + 200).arg(bar.height() + 200).arg(bar.x() - 100).arg(bar.y() - 150),
               "blue");
    ASSERT_FALSE(over.id().isEmpty());
    over.activate();
    run("xdotool", {"windowraise", over.id()});
    pause(300);
    const int ours = stackIndex(xcb_window_t(hud.window()->winId()));
    const int theirs = stackIndex(xcb_window_t(over.id().toULong()));
    ASSERT_GE(ours, 0);
    ASSERT_GE(theirs, 0);
    EXPECT_GT(ours, theirs);
}

TEST(X11_RecordingHUD, TheBarSitsAboveABottomDock)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const int bottom = screen->geometry().bottom() + 1;
    QWidget dock;
    dock.setGeometry(0, bottom - 40, screen->geometry().width(), 40);
    dock.winId();
    auto atom = [](const char* name) {
        auto* reply = xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), 0, strlen(name), name), nullptr);
        xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    };
    const xcb_window_t window = xcb_window_t(dock.winId());
    xcb_atom_t dockType = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dockType);
    const std::uint32_t strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, std::uint32_t(screen->geometry().width() - 1)};
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                        32, 12, strut);
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                        strut);
    xcb_flush(connection());
    dock.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->availableGeometry().bottom() + 1 == bottom - 40; }, 10000));

    RecordingHUD hud;
    showBar(hud, screen, false);
    const QRect frame = hud.window()->geometry();
    EXPECT_EQ(frame.bottom() + 1 - int(RecordingHUD::margin), bottom - 40 - 26);
    // The drawn bar really ends there: the row above its lower edge is the bar's, the row below is not.
    QImage picture = rootPicture(frame);
    const int x = frame.width() / 2;
    const int edge = frame.height() - int(RecordingHUD::margin);
    EXPECT_LT(picture.pixelColor(x, edge - 2).lightness(), 60);
    EXPECT_EQ(picture.pixelColor(x, edge + 4), picture.pixelColor(x, frame.height() - 1));
}

TEST(X11_RecordingHUD, NoBlackRoundTheCardOrTheBar)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // A white window in a corner of its own: other tests show their panels in the centre and at the bar place,
    // so the card and the bar are moved over it once shown, as a user may drag them.
    Xlogo white("460x330+1420+700", "white");
    ASSERT_FALSE(white.id().isEmpty());
    pause(500);
    const auto folder = TestSupport::makeTempFolder("hud");

    RecordingHUD hud;
    hud.show(RecordingPhase::countdown(3), screen, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hud.window()->windowHandle()->isExposed(); }, 10000));
    hud.window()->move(1470, 760);
    pause(400);
    QImage card = rootPicture(hud.window()->geometry());
    card.save(QString::fromStdString((folder / "card.png").string()));
    EXPECT_EQ(darkInMargin(card, 8), 0) << folder / "card.png";

    showBar(hud, screen, false);
    hud.window()->move(1480, 900);
    pause(400);
    QImage bar = rootPicture(hud.window()->geometry());
    bar.save(QString::fromStdString((folder / "bar.png").string()));
    EXPECT_EQ(darkInMargin(bar, 8), 0) << folder / "bar.png";
    // The bar itself is there, dark in its middle.
    EXPECT_LT(bar.pixelColor(bar.width() / 2, bar.height() / 2).lightness(), 60);
}

TEST(X11_RecordingHUD, ADisplayRecordingHoldsNoneOfTheBar)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Away from the bar place, where other tests show their own panels.
    Xlogo green("600x300+60+600", "green");
    ASSERT_FALSE(green.id().isEmpty());
    RecordingHUD hud;
    showBar(hud, screen, false);
    hud.window()->move(120, 700);
    pause(300);
    const QRect bar = hud.window()->geometry();
    const QPoint middle = bar.center();
    ASSERT_LT(rootPicture(QRect(middle, QSize(1, 1))).pixelColor(0, 0).lightness(), 60);

    SourceCatalog catalog;
    bool done = false;
    catalog.refresh([&] { done = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 20000));
    ASSERT_FALSE(catalog.displays().empty());
    auto capture = catalog.capture(CaptureSource::display(catalog.displays().front()));
    auto file = TestSupport::makeTempFolder("hudrec") / "screen.mov";
    Recorder recorder;
    recorder.start(capture.filter, capture.crop, 30, {}, file);
    pause(2000);
    recorder.stop();

    auto png = file.parent_path() / "first.png";
    QProcess::execute("ffmpeg", {"-v", "error", "-y", "-i", QString::fromStdString(file.string()),
                                 "-frames:v", "1", QString::fromStdString(png.string())});
    QImage frame(QString::fromStdString(png.string()));
    ASSERT_FALSE(frame.isNull());
    const double scale = double(frame.width()) / screen->geometry().width();
    int barLike = 0;
    for (int y = bar.top() + 30; y < bar.bottom() - 30; y += 3)
        for (int x = bar.left() + 40; x < bar.right() - 40; x += 3) {
            QColor c = frame.pixelColor(int(x * scale), int(y * scale));
            if (c.lightness() < 40) ++barLike;
        }
    EXPECT_EQ(barLike, 0) << png;
}

namespace {

// The host clock, noting when it is read; the steps it is given are run by the test.
class HeldClock final : public HUDClock {
public:
    double now() const override
    {
        const double at = hostTime();
        readAt.push_back(at);
        return at;
    }
    void after(double, std::function<void()> step) override { steps.push_back(std::move(step)); }

    mutable std::vector<double> readAt;
    std::vector<std::function<void()>> steps;
};

} // namespace

// While another program holds the server, a step of the flight cannot reach the screen: it must not read its
// time before the server is its own, or it draws the bar where it was due when the wait began.
TEST(X11_RecordingHUD, AFlightStepHeldUpByTheServerPlacesTheBarWhenItCanShow)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    auto clock = std::make_shared<HeldClock>();
    RecordingHUD hud(clock);
    hud.show(RecordingPhase::countdown(1), screen, true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hud.window()->windowHandle()->isExposed(); }, 10000));
    const std::size_t before = clock->steps.size();
    hud.show(RecordingPhase::recording(Date::now()), screen, false);
    ASSERT_TRUE(hud.travelling());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hud.travelling()->window->windowHandle()->isExposed(); }, 10000));
    // The first thing the flight waits for is its next step.
    ASSERT_GT(clock->steps.size(), before);

    // Another program holds the server for 80 ms; the flight's next step comes meanwhile.
    std::atomic<bool> held{false};
    std::atomic<double> releasedAt{0};
    std::thread other([&] {
        auto x11 = X11Connection::open();
        xcb_connection_t* c = x11->connection();
        xcb_grab_server(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        releasedAt = hostTime();
        xcb_ungrab_server(c);
        xcb_flush(c);
    });
    while (!held) std::this_thread::yield();
    const double stepped = hostTime();
    const std::size_t readBefore = clock->readAt.size();
    auto step = clock->steps[before];
    step();
    other.join();

    ASSERT_GT(clock->readAt.size(), readBefore);
    const double read = clock->readAt[readBefore];
    EXPECT_GE(read, releasedAt) << "the step read its time " << (releasedAt - read) * 1000
                                << " ms before the server was free, " << (read - stepped) * 1000 << " ms after it began";
}
