/*
 * Drives the track widgets directly and checks their geometry, painted pixels and the events they
 * take. The tests of the line pair a real TracksLayoutReducer store with a small window, send
 * synthetic mouse events to the strip, and read back the store's state and the recorded writes and
 * log lines. Writes run as tasks, so those tests turn the event loop before reading them. The
 * other tests build one view each and paint into a transparent image or measure it in a shown
 * host.
 */
#include <EditorFeature/Domain/UseCase/KeepEditorLayoutUseCase.h>
#include <EditorFeature/UI/Log/EditorLogging.h>
#include <EditorFeature/UI/TrackViews/KeysHelpView.h>
#include <EditorFeature/UI/TrackViews/RulerView.h>
#include <EditorFeature/UI/TrackViews/TrackButtonLabel.h>
#include <EditorFeature/UI/TrackViews/TrackGripLines.h>
#include <EditorFeature/UI/TrackViews/TrackLayer.h>
#include <EditorFeature/UI/TrackViews/TrackNameView.h>
#include <EditorFeature/UI/TrackViews/TrackScrollCatcher.h>
#include <EditorFeature/UI/TracksLayout/TracksLineView.h>

#include <DesignKit/AppColor.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace EditorFeature;

namespace {

// What the line's store wrote and logged.
struct LineTraces {
    std::vector<EditorLayout> written;
    std::vector<std::string> lines;
};

// Tracks needing 400 points in an editor 800 tall, no height remembered: shown at 262.
std::unique_ptr<StoreKit::Store<TracksLayoutReducer>> lineStore(const std::shared_ptr<LineTraces>& traces)
{
    TrackFrameInput input;
    input.reel = ReelMap{{{0, 100}}};
    input.duration = 100;
    input.width = 1028;
    TrackFrame frame = TrackFrameMapper().map(input);
    // The needed height is overwritten after mapping, so the heights expected by the tests do not
    // depend on how many rows the mapper lays out.
    frame.needed = 400;
    TracksLayoutReducer::State state = TracksLayoutReducer::State::make(FoundationKit::Uuid::random(), EditorLayout{});
    state.available = 800;
    state.frame = frame;
    return std::make_unique<StoreKit::Store<TracksLayoutReducer>>(
        state, TracksLayoutReducer("Ctrl+Alt+Meta+R"), [traces](StoreKit::DependencyValues& values) {
            // Only the second logging closure records; whatever goes to the first is dropped and
            // cannot upset the expected lines.
            values.set(EditorLogging{[](const std::string&) {}, [traces](const std::string& line) { traces->lines.push_back(line); }});
            values.set(KeepEditorLayoutUseCase{[traces](EditorLayout layout) -> AsyncKit::Task<void> {
                traces->written.push_back(layout);
                co_return;
            }});
        });
}

// Takes a global position and works out the local one at the moment of sending, so a drag is
// described in screen points whatever the strip's own position is. The button is fixed to the left
// one; `buttons` tells which are still held, none at a release.
void lineMouse(QWidget* strip, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    const QPointF local = strip->mapFromGlobal(global);
    QMouseEvent event(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(strip, &event);
}

// Turns the event loop until `done` holds or five seconds pass. It reports nothing on a timeout,
// so the expectations after it have to catch the failure.
void lineSettle(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more turn after the condition holds, so that events already waiting, such as those of an
    // unwanted second write, can still show up.
    QApplication::processEvents();
}

// A picture above, the line, the tracks below.
struct LineWindow {
    QWidget window;
    QWidget* above = nullptr;
    TracksLineView* line = nullptr;

    explicit LineWindow(const StoreKit::Store<TracksLayoutReducer>& store)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        above = new QWidget(&window);
        line = new TracksLineView(store.view(), &window);
        layout->addWidget(above, 1);
        layout->addWidget(line);
        layout->addWidget(new QWidget(&window), 1);
        window.resize(400, 301);
        window.show();
        // The layout has to be applied before a test reads positions or maps points to the screen.
        QApplication::processEvents();
    }
};

QRgb rulerPixel(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace

TEST(TrackViews, TheLineIsAHairlineUnderARaisedStripWithTheResizeCursor)
{
    auto traces = std::make_shared<LineTraces>();
    auto store = lineStore(traces);
    LineWindow window(*store);
    QWidget* strip = window.line->strip();
    EXPECT_EQ(window.line->height(), 1);
    EXPECT_EQ(strip->height(), 9);
    EXPECT_EQ(strip->width(), window.line->width());
    // The strip is centred on the line: 4 above, the line's 1, and 4 below make its height of 9.
    EXPECT_EQ(strip->y(), window.line->y() - 4);
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeVerCursor);
    // Raised: over the picture above the line, the strip takes the pointer.
    EXPECT_EQ(window.window.childAt(QPoint(10, window.line->y() - 3)), strip);
}

TEST(TrackViews, DraggingTheLineUpBy50From262Shows312AndWritesOnceAtRelease)
{
    auto traces = std::make_shared<LineTraces>();
    auto store = lineStore(traces);
    LineWindow window(*store);
    QWidget* strip = window.line->strip();
    // Row 4 of the strip is the line itself.
    const QPointF start = strip->mapToGlobal(QPointF(100, 4));
    lineMouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    lineMouse(strip, QEvent::MouseMove, start, Qt::LeftButton); // not moved: no drag yet
    EXPECT_FALSE(store->state().heldTracks);
    // The offsets are all measured from the press, not from the previous move. Up is negative and
    // makes the tracks taller: 262 + 50 = 312. Adding the steps together would give 262 + 90 = 352
    // instead.
    for (const double dy : {-10.0, -30.0, -50.0}) lineMouse(strip, QEvent::MouseMove, start + QPointF(3, dy), Qt::LeftButton);
    // The held height is the one shown when the drag began; it stays at 262 while the layout's
    // height follows the pointer.
    EXPECT_EQ(store->state().heldTracks, 262);
    EXPECT_EQ(store->state().layout.tracks, 312);
    EXPECT_EQ(store->state().view.shownHeight, 312);
    // Gives a write started during the drag the chance to run, so the empty list below means
    // something.
    QApplication::processEvents();
    EXPECT_TRUE(traces->written.empty());
    lineMouse(strip, QEvent::MouseButtonRelease, start + QPointF(3, -50), Qt::NoButton);
    lineSettle([&] { return !traces->written.empty(); });
    EXPECT_FALSE(store->state().heldTracks);
    ASSERT_EQ(traces->written.size(), 1u);
    EXPECT_EQ(traces->written[0].tracks, 312);
    EXPECT_EQ(traces->lines, std::vector<std::string>{"tracks line let go at 312 points"});

    // A press without movement sends nothing.
    lineMouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    lineMouse(strip, QEvent::MouseButtonRelease, start, Qt::NoButton);
    QApplication::processEvents();
    // Still the single write of the drag above: the press and release had no move between them.
    EXPECT_EQ(traces->written.size(), 1u);
}

TEST(TrackViews, ADoubleClickPutsTheHeightBackWithoutADrag)
{
    auto traces = std::make_shared<LineTraces>();
    auto store = lineStore(traces);
    // Puts a height in place first, 262 + 20 = 282, and lets its write finish. The double click
    // then has something to clear, and its own write is the second.
    store->send(TracksLayoutReducer::View{TracksLayoutReducer::LineDragged{-20}});
    store->send(TracksLayoutReducer::View{TracksLayoutReducer::LineLetGo{}});
    lineSettle([&] { return traces->written.size() == 1; });
    LineWindow window(*store);
    QWidget* strip = window.line->strip();
    const QPointF at = strip->mapToGlobal(QPointF(50, 4));
    lineMouse(strip, QEvent::MouseButtonPress, at, Qt::LeftButton);
    lineMouse(strip, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // Qt sends a double click in place of the second press, so the order is press, release, double
    // click, release.
    lineMouse(strip, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    // A move with the button still held after the double click. If it began a drag, a height would
    // be set again and the expectations below would fail.
    lineMouse(strip, QEvent::MouseMove, at + QPointF(0, 12), Qt::LeftButton);
    lineMouse(strip, QEvent::MouseButtonRelease, at + QPointF(0, 12), Qt::NoButton);
    lineSettle([&] { return traces->written.size() == 2; });
    EXPECT_FALSE(store->state().layout.tracks);
    EXPECT_FALSE(store->state().heldTracks);
    ASSERT_EQ(traces->written.size(), 2u);
    // What is written is the absence of a height, not the default as a number.
    EXPECT_FALSE(traces->written[1].tracks);
    EXPECT_EQ(traces->lines.back(), "tracks line put back to the default");
}

TEST(TrackViews, LosingThePointerMidDragLetsGoOnce)
{
    auto traces = std::make_shared<LineTraces>();
    auto store = lineStore(traces);
    LineWindow window(*store);
    QWidget* strip = window.line->strip();
    const QPointF start = strip->mapToGlobal(QPointF(100, 4));
    lineMouse(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    lineMouse(strip, QEvent::MouseMove, start + QPointF(0, 20), Qt::LeftButton);
    // Sent straight to the strip while the button is down, so the drag ends without a release.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(strip, &deactivate);
    // The late release finds no drag to end. A second let-go would add another log line, and the
    // list below allows one.
    lineMouse(strip, QEvent::MouseButtonRelease, start + QPointF(0, 20), Qt::NoButton);
    lineSettle([&] { return !traces->written.empty(); });
    EXPECT_EQ(traces->written.size(), 1u);
    // Dragging down shrinks the tracks: 262 - 20 = 242.
    EXPECT_EQ(traces->lines, std::vector<std::string>{"tracks line let go at 242 points"});
}

TEST(TrackViews, GripsAreGrabbedWithinTheirReach)
{
    const TrackGripLines grip{10, 20, 6, DesignKit::AppColor::ink()};
    const QPointF centre(50, 50);
    // The frame is centred on the point given: x from 45.5 to 54.5 and y from 40 to 60.
    EXPECT_EQ(grip.frame(centre), QRectF(45.5, 40, 9, 20));
    struct Case {
        QPointF at;
        bool hits;
    };
    // The reach of 6 is added around the frame: 5 points beyond an edge still hits and 7 misses,
    // tried on both axes.
    const std::vector<Case> cases{{{45.5 - 5, 50}, true},  {{45.5 - 7, 50}, false}, {{54.5 + 5, 50}, true},
                                  {{54.5 + 7, 50}, false}, {{50, 40 - 5}, true},    {{50, 60 + 7}, false}};
    for (const Case& c : cases) EXPECT_EQ(grip.hits(centre, c.at), c.hits) << c.at.x() << ", " << c.at.y();

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    grip.paint(painter, centre);
    // The painter is ended before the image's pixels are read.
    painter.end();
    EXPECT_NE(qAlpha(image.pixel(48, 50)), 0); // the left bar
    EXPECT_NE(qAlpha(image.pixel(51, 50)), 0); // the right bar, 1.5 points on
    EXPECT_EQ(qAlpha(image.pixel(50, 50)), 0);
    // Row 44 is inside the frame, which starts at 40, but the bars run only from 45 to 55. The
    // frame is larger than what is painted.
    EXPECT_EQ(qAlpha(image.pixel(48, 44)), 0); // above the 10-point bars
}

TEST(TrackViews, RoundButtonsTakeClicksOnlyInsideTheCircle)
{
    const QRectF rect(0, 0, 22, 22);
    struct Case {
        QPointF at;
        bool hits;
    };
    // The circle has its centre at (11, 11) and a radius of 11. The point (11, 0.5) is 10.5 away
    // and hits; (3, 3) is about 11.3 away and misses although it is well inside the rectangle.
    const std::vector<Case> cases{{{11, 11}, true}, {{11, 0.5}, true}, {{21.5, 11}, true},
                                  {{1, 1}, false},  {{21, 21}, false}, {{3, 3}, false}};
    for (const Case& c : cases) EXPECT_EQ(TrackButtonLabel::hits(rect, c.at), c.hits) << c.at.x() << ", " << c.at.y();
    // Centred in a larger cell.
    EXPECT_TRUE(TrackButtonLabel::hits(QRectF(0, 0, 40, 30), {20, 15}));
    // Inside the cell but 18 points from its centre at (20, 15), so the cell's own area does not
    // count.
    EXPECT_FALSE(TrackButtonLabel::hits(QRectF(0, 0, 40, 30), {2, 15}));

    // Paints the same label on a clear ground with only the lit flag changed, so differences
    // between the two pictures come from that flag.
    const auto painted = [](bool lit) {
        QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        TrackButtonLabel{"chevron.down", DesignKit::AppColor::secondary(), lit, 11}.paint(painter, QRectF(0, 0, 22, 22));
        return image;
    };
    const QImage lit = painted(true);
    const QImage unlit = painted(false);
    // Column 3 is 8 points left of the centre, inside the disc and away from the symbol in the
    // middle.
    EXPECT_EQ(QColor(lit.pixel(3, 11)).rgb(), DesignKit::AppColor::ink().rgb()); // the ink disc
    EXPECT_EQ(qAlpha(unlit.pixel(3, 11)), 0);                                     // only a ring
    EXPECT_NE(qAlpha(unlit.pixel(0, 11)), 0);
    EXPECT_EQ(qAlpha(lit.pixel(0, 0)), 0);
}

TEST(TrackViews, ATrackLayerIsAsWideAsItsWidestAndAsTallAsItsTallest)
{
    QWidget host;
    auto* layer = new TrackLayer(&host);
    auto* wide = new QWidget;
    wide->setFixedSize(100, 10);
    auto* tall = new QWidget;
    tall->setFixedSize(40, 30);
    layer->addWidget(wide);
    layer->addWidget(tall);
    // The width comes from one child and the height from the other; neither child is 100 by 30
    // itself.
    EXPECT_EQ(layer->sizeHint(), QSize(100, 30));
    EXPECT_EQ(TrackLayer().sizeHint(), QSize(0, 0));
    // The host takes its size from the layer, so the check after showing it also covers the hint's
    // way up to the host.
    host.resize(host.sizeHint());
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(host.size(), QSize(100, 30));
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 100, 10));
    // Both children start at the top left corner and lie over each other; they are not placed side
    // by side.
    EXPECT_EQ(tall->geometry(), QRect(0, 0, 40, 30));
    // A child that takes what it is offered gets the whole layer.
    auto* filling = new QWidget;
    // Added after the host is shown and without a fixed size, so it also covers a layer that grows
    // later.
    layer->addWidget(filling);
    host.resize(200, 50);
    QApplication::processEvents();
    EXPECT_EQ(filling->geometry(), QRect(0, 0, 200, 50));
    // A fixed child keeps its size and corner when the layer grows to 200 by 50.
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 100, 10));
}

TEST(TrackViews, ALongTrackNameShrinksThenIsCutAndTheAccessoryStaysAtTheEnd)
{
    const QString title = "A RATHER LONG NAME OF AN ANGLE TRACK";
    const TrackNameView::Fitted natural = TrackNameView::fitted(title, 10000);
    EXPECT_EQ(natural.scale, 1);
    EXPECT_EQ(natural.text, title);
    const double full = TrackNameView::fitted(title, 10000).scale; // 1
    // Measure the natural width by the point where shrinking starts.
    double width = 400;
    while (TrackNameView::fitted(title, width).scale == full && width > 1) width -= 1;
    // At most about a point too narrow, so a slight shrink is enough and the text stays whole.
    const TrackNameView::Fitted shrunk = TrackNameView::fitted(title, width);
    EXPECT_LT(shrunk.scale, 1);
    EXPECT_GE(shrunk.scale, 0.85);
    EXPECT_EQ(shrunk.text, title);
    // 0.6 of that width is below what the smallest scale of 0.85 can fit, so the text has to be
    // cut as well.
    const TrackNameView::Fitted cut = TrackNameView::fitted(title, width * 0.6);
    EXPECT_EQ(cut.scale, 0.85);
    // The character is the single ellipsis, not three dots.
    EXPECT_TRUE(cut.text.endsWith(QChar(0x2026)));
    EXPECT_LT(cut.text.size(), title.size());

    auto* button = new QWidget;
    button->setFixedSize(22, 22);
    QWidget host;
    host.resize(300, 100);
    // Declared after its parent, so it is destroyed first and the host does not try to delete an
    // object on the stack.
    TrackNameView name("waveform", title, false, button, &host);
    name.setGeometry(0, 0, 160, 36);
    host.show();
    QApplication::processEvents();
    EXPECT_EQ(name.size(), QSize(160, 36));
    // Eight points from the right end, x = 130, and centred in the height: (36 - 22) / 2 = 7.
    EXPECT_EQ(button->geometry(), QRect(160 - 8 - 22, 7, 22, 22));
    EXPECT_EQ(name.titleRect().left(), 14 + 16 + 8);
    // The title has the room from 38 to 122, ending 8 points before the button.
    EXPECT_EQ(name.titleRect().right(), 160 - 8 - 22 - 8);
    EXPECT_EQ(name.palette().color(QPalette::WindowText), DesignKit::AppColor::secondary());
    // Only the last argument changes, so the new colour comes from the flag alone.
    name.showName("waveform", title, true);
    EXPECT_EQ(name.palette().color(QPalette::WindowText), DesignKit::AppColor::faint());
}

TEST(TrackViews, TheKeysHelpIsItsHeadingAndOneLinePerKey)
{
    // With no keys only the heading is left, and its height is the base for the sum below. This
    // keeps the heading's font out of the expected numbers.
    KeysHelpView none({});
    const QSize heading = none.sizeHint();
    EXPECT_GT(heading.height(), 0);
    KeysHelpView two({{"Space", "Play or pause"}, {"Ctrl+Alt+Meta+R", "Stop recording, from anywhere"}});
    // Each key adds 9 + 22 = 31 points, so two keys add 62.
    EXPECT_EQ(two.sizeHint().height(), heading.height() + 2 * (9 + 22));
    EXPECT_GT(two.sizeHint().width(), 74 + 12);
    EXPECT_EQ(two.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // With a fixed horizontal policy and a minimum equal to the hint, a layout has no leave to
    // squeeze the text.
    EXPECT_EQ(two.minimumSizeHint(), two.sizeHint());
}

TEST(TrackViews, TheRulerPaintsItsTicksAndTakesNoClicks)
{
    // The ticks start at half points, so each one covers half of two pixel columns: the first lies
    // on columns 9 and 10.
    RulerView ruler{{{FoundationKit::Rect(9.5, 16, 1, 8), "0:00", {14, 11}}, {FoundationKit::Rect(29.5, 20, 1, 4), {}, {34, 11}}}};
    QImage image(100, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ruler.paint(painter);
    painter.end();
    // The alphas of both columns are added, so the check holds whichever of the two the painter
    // puts the tick on.
    EXPECT_NE(qAlpha(rulerPixel(image, 9, 20)) + qAlpha(rulerPixel(image, 10, 20)), 0);
    EXPECT_NE(qAlpha(rulerPixel(image, 29, 22)) + qAlpha(rulerPixel(image, 30, 22)), 0);
    // Row 17 is within the first tick, which spans 16 to 24, but above the second, which starts at
    // 20.
    EXPECT_EQ(qAlpha(rulerPixel(image, 29, 17)) + qAlpha(rulerPixel(image, 30, 17)), 0); // minor ticks are shorter
    EXPECT_EQ(qAlpha(rulerPixel(image, 60, 20)), 0);
    bool labelled = false;
    // The glyphs differ by font, so any painted pixel in this area will do. Both ticks start at
    // row 16 or lower, outside the rows searched, and cannot pass for a label.
    for (int x = 14; x < 40; ++x) {
        for (int y = 5; y < 16; ++y) labelled = labelled || qAlpha(image.pixel(x, y)) != 0;
    }
    EXPECT_TRUE(labelled);
}

namespace track_scroll_catcher_tests {

// Counts the wheel events that reach it.
class WheelCounter : public QWidget {
public:
    using QWidget::QWidget;
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        ++wheels;
        // Accepting ends the event here; an ignored wheel event would go on to the parent widget.
        event->accept();
    }
};

} // namespace track_scroll_catcher_tests

TEST(TrackScrollCatcher, TheWheelTable)
{
    struct Case {
        const char* name;
        QPointF pixels;
        QPointF angle;
        bool sidewaysOnly;
        std::optional<double> amount;
    };
    // The amount is the negated movement. In the first row both the pixels, -3, and the angle, -36
    // / 12, give 3, and the smaller vertical part is dropped. The notch gives -(180 / 12) = -15.
    // In the tie, taking x gives -2 where y would have given 2.
    const std::vector<Case> cases{
        {"a trackpad swipe", {-3, 1}, {-36, 12}, false, 3},
        {"a wheel notch down", {}, {0, 180}, false, -15},
        {"a notch down, sideways only: passes", {}, {0, 180}, true, std::nullopt},
        {"a tie goes sideways", {2, -2}, {}, true, -2},
        {"nothing", {}, {}, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackScrollCatcher::amount(c.pixels, c.angle, c.sidewaysOnly), c.amount) << c.name;
}

TEST(TrackScrollCatcher, SwallowsWhatItTakesAndPassesTheRest)
{
    using track_scroll_catcher_tests::WheelCounter;
    QWidget window;
    window.resize(400, 100);
    auto* under = new WheelCounter(&window);
    under->setGeometry(0, 0, 400, 100);
    // Over the left half only.
    auto* catcher = new TrackScrollCatcher(&window);
    // The catcher covers x from 0 to 200 of a widget 400 wide, which leaves a right half where the
    // wheel has to pass.
    catcher->setGeometry(0, 0, 200, 100);
    std::vector<double> scrolled;
    catcher->onScroll = [&](double amount) { scrolled.push_back(amount); };
    QWidget other;
    auto* elsewhere = new WheelCounter(&other);
    elsewhere->resize(200, 100);
    window.show();
    other.show();
    // Sends the event to the widget underneath, never to the catcher, so the catcher has to act
    // before the target gets it. The angle is 12 times the pixels, which makes both describe the
    // same distance.
    const auto wheel = [](QWidget* target, QPoint at, QPoint pixels) {
        QWheelEvent event(at, target->mapToGlobal(at), pixels, pixels * 12, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };

    // Nothing has turned the catcher on yet, so it starts off and the event arrives.
    wheel(under, {50, 50}, {-3, 1}); // off
    EXPECT_EQ(under->wheels, 1);
    catcher->setOn(true);
    wheel(under, {50, 50}, {-3, 1});
    EXPECT_EQ(scrolled, std::vector<double>{3});
    EXPECT_EQ(under->wheels, 1); // swallowed
    wheel(under, {300, 50}, {-3, 1}); // outside its bounds
    wheel(elsewhere, {50, 50}, {-3, 1}); // another window
    catcher->setSidewaysOnly(true);
    wheel(under, {50, 50}, {0, 4}); // mostly vertical: the scroll area behind gets it
    // One from before it was on, one from outside its bounds and one vertical. The swallowed event
    // is missing from the count.
    EXPECT_EQ(under->wheels, 3);
    EXPECT_EQ(elsewhere->wheels, 1);
    EXPECT_EQ(scrolled.size(), 1u);
    // Clicks go through it.
    EXPECT_TRUE(catcher->testAttribute(Qt::WA_TransparentForMouseEvents));
}
