#include <CaptureKit/CursorPictureHash.h>
#include <CaptureKit/CursorTracker.h>
#include <CaptureKit/PostedPress.h>
#include <CaptureKit/PointerJournal.h>
#include <CaptureKit/PointerRecord.h>
#include <CaptureKit/ServerTime.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <cstring>
#include <fstream>
#include <mutex>

using namespace CaptureKit;
using FoundationKit::Point;
using FoundationKit::Rect;
using RodeDid::CursorKind;
using RodeDid::CursorTrack;

namespace {

// A pointer the test moves by hand. Written by the test between synchronous ticks, read on the queue.
class StandInPointer : public PointerSource {
public:
    // An empty optional means there is no pointer at all, which is different from this default, a
    // pointer with no button held.
    std::optional<State> current = State{};
    std::optional<Picture> shown;
    double clock = 100;

    // These three reads take no lock: a test changes the fields between ticks, while nothing else
    // is reading them.
    std::optional<State> state() override { return current; }
    std::optional<Picture> picture() override { return shown; }
    double now() override { return clock; }
    void startEvents(std::function<void(const Event&)> handler) override
    {
        // The lock guards the handler alone, which the tracker may set or clear while a test is
        // sending.
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
    }
    void stopEvents() override
    {
        // Waits for a send in progress, so once this returns the old handler is neither running
        // nor called again.
        std::lock_guard lock(mutex_);
        handler_ = nullptr;
    }
    // Delivers the event on the caller's thread before returning, so a test can rely on its effect
    // in the next line. After stopEvents it does nothing.
    void send(Event event)
    {
        // Held during the call as well. The mutex is not recursive, so a handler must not call
        // startEvents, stopEvents or send from inside.
        std::lock_guard lock(mutex_);
        if (handler_) handler_(event);
    }

    // Both buttons default to up, so a plain at(x, y) after a press also releases it for the next
    // poll.
    void at(double x, double y, bool left = false, bool right = false) { current = State{Point(x, y), left, right}; }

private:
    std::mutex mutex_;
    std::function<void(const Event&)> handler_;
};

// Builds a square picture of one colour, given as premultiplied ARGB. The two hot spot coordinates
// differ so that a swap of x and y would show in the tests that compare them.
PointerSource::Picture solidPicture(std::uint32_t colour, std::string name, int side = 4)
{
    PointerSource::Picture picture;
    picture.name = std::move(name);
    picture.width = side;
    picture.height = side;
    picture.hotX = 1;
    picture.hotY = 2;
    // The hash and the saved file are taken from these pixels, so the count has to match width
    // times height: 16 for the default side of 4.
    picture.pixels.assign(std::size_t(side * side), colour);
    return picture;
}

struct TrackerFixture {
    std::shared_ptr<StandInPointer> pointer = std::make_shared<StandInPointer>();
    std::filesystem::path cursors = TestSupport::makeTempFolder("cursors");
    std::unique_ptr<CursorTracker> tracker;

    explicit TrackerFixture(Rect area = Rect(100, 50, 800, 600), std::optional<std::uint32_t> windowID = std::nullopt,
                     std::shared_ptr<WindowBoundsTracker> bounds = nullptr)
    {
        CursorTracker::Options options;
        options.source = pointer;
        options.bounds = std::move(bounds);
        // With the timer running, extra ticks would come between those of the test and shift both
        // the samples and the count that decides when a look is read.
        options.timer = false;
        tracker = std::make_unique<CursorTracker>(area, windowID, cursors, options);
        tracker->start();
    }

    // The clock is set first because the tick takes its time from it.
    void tickAt(double time)
    {
        pointer->clock = time;
        tracker->tick();
    }

    // Sends a press or release without a position, so the tracker has to place the click from the
    // pointer position it knows.
    void event(double time, int button, bool press)
    {
        pointer->send({time, button, press, std::nullopt});
    }
};

// Counts entries of any sort, subfolders too, and throws if the folder is missing.
int fileCount(const std::filesystem::path& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

} // namespace

TEST(CursorPictureHash, PublishedVectorsAndNames)
{
    struct Case {
        const char* text;
        std::uint64_t hash;
    };
    for (const Case& c : {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull},
                          Case{"foobar", 0x85944171f73967e8ull}}) {
        // The length is in bytes and leaves out the terminating null. The looks test below hashes
        // pixels the same way, with four bytes for each.
        EXPECT_EQ(cursorPictureHash(c.text, std::strlen(c.text)), c.hash) << c.text;
    }
    EXPECT_EQ(cursorPictureName(0xcbf29ce484222325ull), "cbf29ce484222325");
    // Names are lower-case hexadecimal without leading zeros, so 0x0000000000000abc becomes "abc",
    // and zero still gives one digit. Picture files are found by these names, so padding them
    // would change the file names.
    EXPECT_EQ(cursorPictureName(0x0000000000000abcull), "abc");
    EXPECT_EQ(cursorPictureName(0), "0");
}

TEST(CursorPictureHash, KindsByThemeName)
{
    struct Case {
        const char* name;
        CursorKind kind;
    };
    // Older X names and CSS names lead to the same kinds. The match is exact and minds the case:
    // "left_ptr" is an arrow but "Left_Ptr" falls to other, as does a name the table does not
    // know.
    for (const Case& c : {Case{"left_ptr", CursorKind::arrow}, Case{"default", CursorKind::arrow},
                          Case{"dnd-copy", CursorKind::arrow}, Case{"xterm", CursorKind::text},
                          Case{"text", CursorKind::text}, Case{"pointer", CursorKind::link},
                          Case{"hand2", CursorKind::link}, Case{"crosshair", CursorKind::crosshair},
                          Case{"openhand", CursorKind::grab}, Case{"grabbing", CursorKind::grabbing},
                          Case{"sb_h_double_arrow", CursorKind::resizeH}, Case{"ns-resize", CursorKind::resizeV},
                          Case{"not-allowed", CursorKind::forbidden}, Case{"watch", CursorKind::other},
                          Case{"", CursorKind::other}, Case{"Left_Ptr", CursorKind::other}}) {
        EXPECT_EQ(cursorKindOfName(c.name), c.kind) << c.name;
    }
}

TEST(ServerTime, OnlyPlausibleServerTimesBecomeHostTimes)
{
    struct Case {
        std::uint32_t server;
        double now;
        std::optional<double> expected;
    };
    // The server's millisecond counter has 32 bits and starts again after this many seconds, while
    // the host clock runs on. In the last case the counter would read 500 at the host's now, so a
    // stamp of 4294967000 is 796 ms old and belongs before the wrap, at wrap - 0.296.
    const double wrap = 4294967.296; // 2^32 milliseconds, in seconds
    for (const Case& c : {
             Case{100'000, 100.0305, 100.0},              // 30 ms old
             Case{100'000, 100.0, 100.0},                 // the same millisecond
             Case{100'003, 100.0, 100.003},               // a hair ahead: rounding between the readings
             Case{100'010, 100.0, std::nullopt},          // from the future
             Case{90'000, 100.0, std::nullopt},           // ten seconds old: another clock
             Case{0, 100.0, std::nullopt},                // CurrentTime
             Case{4294967'000u, wrap + 0.5, wrap - 0.296}, // across the 32-bit wrap
         }) {
        auto got = hostTimeOfServerTime(c.server, c.now);
        // Stops the test on a mismatch, so the expected value is not dereferenced below when it is
        // empty.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.server << " at " << c.now;
        // Near 4.29 million seconds neighbouring doubles lie about 9.3e-10 apart, so this
        // tolerance leaves room for one step of rounding there.
        if (got) EXPECT_NEAR(*got, *c.expected, 1e-9) << c.server << " at " << c.now;
    }
}

// A move carries no time of the server's and is read late by a busy thread; the damage the server timed after it
// says when it was made.
TEST(ServerTime, AChangeTheServerTimedBoundsTheUntimedOnesBeforeIt)
{
    struct Event {
        bool timed;
        double at;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::optional<double> expected;
    };
    // A timed change replaces the untimed readings before it, even with an earlier time: 10.009
    // followed by a timed 10.0015 gives 10.0015. An untimed reading after it counts again. Among
    // timed changes the latest time wins whatever their order, so 10.003 stands when 10.0015
    // arrives after it.
    for (const Case& c : {
             Case{"nothing", {}, std::nullopt},
             Case{"a move read late, then its damage", {{false, 10.009}, {true, 10.0015}}, 10.0015},
             Case{"a move read after the damage", {{true, 10.0015}, {false, 10.009}}, 10.009},
             Case{"a move alone", {{false, 10.009}}, 10.009},
             Case{"a damage timed before the last move", {{false, 10.002}, {true, 10.0005}, {false, 10.004}},
                  10.004},
             Case{"the newest of two damages", {{true, 10.003}, {false, 10.009}, {true, 10.0015}}, 10.003},
         }) {
        NewestChange newest;
        // Feeds the events in the order they were read, which is what decides whether a timed
        // change covers an untimed one.
        for (const Event& e : c.events) e.timed ? newest.timed(e.at) : newest.untimed(e.at);
        ASSERT_EQ(newest.at().has_value(), c.expected.has_value()) << c.name;
        if (c.expected) EXPECT_DOUBLE_EQ(*newest.at(), *c.expected) << c.name;
        // After clear the object has to behave as new, with nothing left over from the changes
        // before.
        newest.clear();
        EXPECT_FALSE(newest.at()) << c.name;
    }
}

TEST(PointerRecord, TrackCutsTheRecordToTheTake)
{
    using Press = PointerRecord::Press;
    struct Case {
        const char* name;
        PointerRecord record;
        double start;
        double duration;
        std::vector<double> t;
        std::vector<CursorTrack::Click> clicks;
    };
    // Each sample's position is made from its time, so no two neighbours are equal.
    auto samples = [](std::vector<double> times) {
        PointerRecord record;
        for (double time : times) record.append(Point(time, -time), time);
        return record;
    };
    // The three lists are presses heard as events, presses seen by polling, and presses on the
    // program's own windows. Separate lists let each case say which source saw what.
    auto withPresses = [](std::vector<Press> presses, std::vector<Press> polled = {}, std::vector<Press> own = {}) {
        PointerRecord record;
        record.presses = std::move(presses);
        record.polled = std::move(polled);
        record.ownPresses = std::move(own);
        return record;
    };
    const Point p(0.25, 0.75);
    // Times in a record are host times, those in a track count from the start. In the first case
    // the take runs from 10 to 12.5: the sample at 9.5 is the last before the start and moves to
    // 0, 8 is dropped as older, 10.2 and 12 become 0.2 and 2, and 13 lies past the end. Presses
    // are clamped to the take in the same way, so one from 8 to 11 becomes 0 to 1.
    std::vector<Case> cases = {
        {"the position in effect at the start is placed at 0", samples({8, 9.5, 10.2, 12, 13}), 10, 2.5,
         {0, 0.2, 2}, {}},
        {"without a sample before the start the first one begins", samples({10.5, 11}), 10, 5, {0.5, 1}, {}},
        {"a pointer that never moves gives one sample at the start", samples({3}), 10, 5, {0}, {}},
        {"an abandoned take is empty", samples({3, 4}), 0, 0, {}, {}},
        {"a press held through the end ends at the duration", withPresses({{11, std::nullopt, 0, p}}), 10, 5, {},
         {{1, 5, 0, 0.25, 0.75}}},
        {"a press from before the start", withPresses({{8, 11, 1, p}}), 10, 5, {}, {{0, 1, 1, 0.25, 0.75}}},
        {"presses outside the take are dropped", withPresses({{8, 9.5, 0, p}, {15.5, 16, 0, p}}), 10, 5, {}, {}},
        {"a press ending at the start still counts", withPresses({{9, 10, 0, p}}), 10, 5, {}, {{0, 0, 0, 0.25, 0.75}}},
        {"a polled press seen by an event too is one click",
         withPresses({{10.1, 10.2, 0, p}}, {{10.108, 10.208, 0, p}}), 10, 5, {}, {{0.1, 0.2, 0, 0.25, 0.75}}},
        {"a polled press near an event press of the other button counts",
         withPresses({{10.1, 10.2, 0, p}}, {{10.15, 10.3, 1, p}}), 10, 5, {},
         {{0.1, 0.2, 0, 0.25, 0.75}, {0.15, 0.3, 1, 0.25, 0.75}}},
        {"a polled press 0.15 s or more from the event press is its own",
         withPresses({{10.1, 10.2, 0, p}}, {{10.25, 10.3, 0, p}}), 10, 5, {},
         {{0.1, 0.2, 0, 0.25, 0.75}, {0.25, 0.3, 0, 0.25, 0.75}}},
        {"presses on our own windows never become clicks",
         withPresses({{11, 11.1, 0, p}}, {{11.004, 11.1, 0, p}}, {{11, 11.1, 0, p}}), 10, 5, {}, {}},
        {"clicks are sorted by their press", withPresses({{12, 12.5, 1, p}, {11, 11.5, 0, p}}), 10, 5, {},
         {{1, 1.5, 0, 0.25, 0.75}, {2, 2.5, 1, 0.25, 0.75}}},
    };
    for (const auto& c : cases) {
        auto track = c.record.track(c.start, c.duration);
        EXPECT_EQ(track.version, 1) << c.name;
        // Subtracting the start leaves noise such as 10.2 - 10 = 0.19999999999999929, so times are
        // rounded to a nanosecond before the exact comparison of the lists.
        for (auto& time : track.t) time = std::round(time * 1e9) / 1e9;
        EXPECT_EQ(track.t, c.t) << c.name;
        EXPECT_EQ(track.x.size(), track.t.size()) << c.name;
        // Has to stop here on a mismatch, as the loop below indexes both lists by the expected
        // count.
        ASSERT_EQ(track.clicks.size(), c.clicks.size()) << c.name;
        for (std::size_t i = 0; i < c.clicks.size(); ++i) {
            EXPECT_NEAR(track.clicks[i].down, c.clicks[i].down, 1e-9) << c.name;
            EXPECT_NEAR(track.clicks[i].up, c.clicks[i].up, 1e-9) << c.name;
            EXPECT_EQ(track.clicks[i].button, c.clicks[i].button) << c.name;
            EXPECT_EQ(track.clicks[i].x, c.clicks[i].x) << c.name;
        }
        // No breaks were put into these records, so the field has to stay unset, which is not the
        // same as an empty list.
        EXPECT_FALSE(track.breaks.has_value()) << c.name;
    }
}

TEST(PointerRecord, LooksAndTheirPicturesAreCutToTheTake)
{
    PointerRecord record;
    // The take runs from 10 to 15. The look from 9 is in effect at the start and moves to 0, the
    // one from 8 has been replaced by then, and 16 lies past the end.
    record.looks = {{8, CursorKind::arrow, "a"}, {9, CursorKind::text, "b"}, {11, CursorKind::other, std::nullopt},
                    {12, CursorKind::arrow, "a"}, {16, CursorKind::link, "c"}};
    for (const char* name : {"a", "b", "c"})
        record.pictures[name] = CursorTrack::Picture{std::string(name) + ".png", 4, 4, 1, 2};
    auto track = record.track(10, 5);
    std::vector<CursorTrack::Look> expected = {
        {0, CursorKind::text, "b"}, {1, CursorKind::other, std::nullopt}, {2, CursorKind::arrow, "a"}};
    EXPECT_EQ(track.looks, expected);
    // A picture is kept if a look inside the take uses it. "a" stays because of the look at 12,
    // although its look at 8 was dropped, and "c" goes with the look at 16.
    ASSERT_EQ(track.images.size(), 2u);
    EXPECT_TRUE(track.images.count("a") && track.images.count("b"));
}

TEST(CursorTracker, PositionsAreFractionsOfTheAreaAndRestsCloseWithTheirLastTick)
{
    TrackerFixture f;
    // The middle of the default area: (500 - 100) / 800 and (350 - 50) / 600 are both 0.5.
    f.pointer->at(500, 350);
    f.tickAt(100.00);
    // Outside the area on the left and above. Fractions are not clamped, so this gives -50 / 800 =
    // -0.0625 and -30 / 600 = -0.05.
    f.pointer->at(50, 20);
    f.tickAt(101.00);
    // About two seconds of rest. These ticks add no samples of their own.
    for (double time = 101.01; time < 103.0; time += 0.01) f.tickAt(time);
    f.tickAt(103.00);
    // The first move after the rest. It makes the tracker write the old position once more at
    // 103.00, the last tick that still saw it, and then the new one at 103.01. Without that
    // closing sample, a line drawn between samples would creep from 1 to 3.01 although the pointer
    // stood still.
    f.pointer->at(60, 20);
    f.tickAt(103.01);
    f.tickAt(103.02);
    auto track = f.tracker->finish(100, 10).track;
    // The last tick, at 103.02, saw no move and adds nothing, since a rest is closed by the move
    // that ends it.
    ASSERT_EQ(track.t.size(), 4u);
    EXPECT_NEAR(track.t[0], 0, 1e-9);
    EXPECT_NEAR(track.t[1], 1, 1e-9);
    EXPECT_NEAR(track.t[2], 3, 1e-9);
    EXPECT_NEAR(track.t[3], 3.01, 1e-9);
    EXPECT_EQ(Point(track.x[0], track.y[0]), Point(0.5, 0.5));
    EXPECT_EQ(Point(track.x[1], track.y[1]), Point(-0.0625, -0.05));
    EXPECT_EQ(Point(track.x[2], track.y[2]), Point(-0.0625, -0.05));
    EXPECT_EQ(Point(track.x[3], track.y[3]), Point(-0.05, -0.05));
}

TEST(CursorTracker, ATickWithoutAPointerRecordsNothing)
{
    TrackerFixture f;
    f.pointer->current.reset();
    // A picture is on offer at the first tick, the one that reads looks, so an empty list of looks
    // shows that the missing pointer held it back.
    f.pointer->shown = solidPicture(0xff000000, "left_ptr");
    f.tickAt(100);
    // The take starts a second before the tick, so anything recorded at 100 would fall inside it.
    auto track = f.tracker->finish(99, 10).track;
    EXPECT_TRUE(track.t.empty());
    EXPECT_TRUE(track.looks.empty());
}

TEST(CursorTracker, PressesFromEventsAndPollingMergeWithinTheWindow)
{
    TrackerFixture f;
    f.pointer->at(500, 350);
    f.tickAt(100.00);
    // The event arrives first; the poll sees the same left press a tick later.
    f.event(100.10, 0, true);
    f.pointer->at(500, 350, true);
    // The poll is 8 ms behind the event and has the same button, so both become one click, and the
    // event's more exact time is the one kept.
    f.tickAt(100.108);
    f.event(100.20, 0, false);
    f.pointer->at(500, 350, false);
    f.tickAt(100.208);
    // A right press only the poll saw, close to a left event press: still a click of its own.
    f.event(100.50, 0, true);
    // Left and right are both down in this poll. The left one joins the event press 0.05 s
    // earlier; the right one has no event of its own button and stays a click.
    f.pointer->at(500, 350, true, true);
    f.tickAt(100.55);
    f.event(100.60, 0, false);
    f.pointer->at(500, 350);
    f.tickAt(100.65);
    // A release nobody pressed is ignored.
    f.event(100.70, 2, false);
    // A press never released is closed at the end.
    f.event(101.00, 2, true);
    // The polled state holds left and right alone, so button 2 is known from its event and no tick
    // can release it.
    f.tickAt(101.01);

    auto clicks = f.tracker->finish(100, 2).track.clicks;
    // Four clicks: two left, one right, and the open press of button 2, whose end is put at the
    // duration.
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks[0].button, 0);
    EXPECT_NEAR(clicks[0].down, 0.1, 1e-9);
    EXPECT_NEAR(clicks[0].up, 0.2, 1e-9);
    EXPECT_EQ(Point(clicks[0].x, clicks[0].y), Point(0.5, 0.5));
    EXPECT_EQ(clicks[1].button, 0);
    EXPECT_NEAR(clicks[1].down, 0.5, 1e-9);
    EXPECT_EQ(clicks[2].button, 1);
    EXPECT_NEAR(clicks[2].down, 0.55, 1e-9);
    EXPECT_NEAR(clicks[2].up, 0.65, 1e-9);
    EXPECT_EQ(clicks[3].button, 2);
    // The press at 101.00 had no release, so it ends with the take of 2 seconds.
    EXPECT_NEAR(clicks[3].up, 2, 1e-9);
}

TEST(CursorTracker, PressesOnOurOwnWindowsAreKeptApart)
{
    TrackerFixture f;
    f.pointer->at(500, 350);
    f.tickAt(100.00);

    QWidget widget;
    widget.resize(120, 80);
    widget.show();
    // The events below go to the native window, which exists and is on screen once it is exposed.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }));
    QWindow* window = widget.windowHandle();
    // The clock is moved before the event is sent, as the own press takes its time from it: 100.40
    // gives 0.40 in the take.
    f.pointer->clock = 100.40;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), QPointF(300, 250), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    // The same press seen globally, and by the poll.
    f.event(100.40, 0, true);
    f.pointer->at(500, 350, true);
    // The poll sees the button 10 ms after the own press. It has to be recognised as the same
    // press, or the click would come back through the polled list.
    f.tickAt(100.41);
    f.pointer->clock = 100.50;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), QPointF(300, 250),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    f.event(100.50, 0, false);
    f.pointer->at(500, 350);
    f.tickAt(100.51);

    // The press was seen three ways and yet gives no click, just the separate time of the own
    // press.
    auto outcome = f.tracker->finish(100, 3);
    EXPECT_TRUE(outcome.track.clicks.empty());
    ASSERT_TRUE(outcome.ownPress.has_value());
    EXPECT_NEAR(*outcome.ownPress, 0.40, 1e-9);
    // Outside the take there is no own press to report.
    EXPECT_FALSE(f.tracker->finish(100.5, 3).ownPress.has_value());
    EXPECT_FALSE(f.tracker->finish(0, 0).ownPress.has_value());
}

TEST(CursorTracker, LooksAreReadEveryFourthTickAndEachPictureIsSavedOnce)
{
    TrackerFixture f;
    f.pointer->at(500, 350);
    auto arrow = solidPicture(0xff000000, "left_ptr");
    // Alpha is 0x80 and no channel exceeds it, so this is a valid premultiplied colour, and a half
    // transparent one shows errors in alpha that a solid one would hide.
    auto custom = solidPicture(0x80402010, "some-program-cursor");
    f.pointer->shown = arrow;
    // Looks are read at ticks 1, 5, 9 and 13. A change is therefore dated by the tick that reads
    // it: the custom picture appears before 100.01 but gets 0.04.
    f.tickAt(100.00); // tick 1: looked at
    f.pointer->shown = custom;
    f.tickAt(100.01); // ticks 2 to 4: not looked at
    f.tickAt(100.02);
    f.tickAt(100.03);
    f.tickAt(100.04); // tick 5
    f.pointer->shown = arrow;
    for (double time : {100.05, 100.06, 100.07}) f.tickAt(time);
    f.tickAt(100.08); // tick 9: the arrow again
    f.tickAt(100.12); // tick 10 to 13: the same look adds nothing
    for (double time : {100.13, 100.14, 100.15, 100.16}) f.tickAt(time);

    auto track = f.tracker->finish(100, 1).track;
    // The expected names are worked out from the pixels, 16 of them at four bytes each, so the
    // test follows the hash and not a fixed file name.
    std::string arrowName = cursorPictureName(cursorPictureHash(arrow.pixels.data(), arrow.pixels.size() * 4));
    std::string customName = cursorPictureName(cursorPictureHash(custom.pixels.data(), custom.pixels.size() * 4));
    std::vector<CursorTrack::Look> expected = {{0, CursorKind::arrow, arrowName},
                                               {0.04, CursorKind::other, customName},
                                               {0.08, CursorKind::arrow, arrowName}};
    ASSERT_EQ(track.looks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(track.looks[i].t, expected[i].t, 1e-9);
        EXPECT_EQ(track.looks[i].kind, expected[i].kind);
        EXPECT_EQ(track.looks[i].image, expected[i].image);
    }
    // Three looks but two files: the arrow coming back at tick 9 uses the file it already has.
    EXPECT_EQ(fileCount(f.cursors), 2);
    ASSERT_TRUE(track.images.count(customName));
    EXPECT_EQ(track.images[customName], (CursorTrack::Picture{customName + ".png", 4, 4, 1, 2}));
    QImage saved(QString::fromStdString((f.cursors / (customName + ".png")).string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(4, 4));
    // PNG stores colour without the alpha multiplied in, so the loaded picture is converted back
    // first. 0x40 at alpha 0x80 is stored as about twice that and returns to 0x40.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 0), 0x80402010u);
}

TEST(CursorTracker, APictureThatCannotBeWrittenLeavesItsLooksWithoutImage)
{
    TrackerFixture f;
    // With its folder gone the first picture cannot be saved. The look itself is still recorded,
    // with its kind taken from the cursor's name.
    std::filesystem::remove_all(f.cursors);
    f.pointer->at(500, 350);
    f.pointer->shown = solidPicture(0xff000000, "left_ptr");
    f.tickAt(100.00);
    // The folder is back before tick 5, so the next new picture is saved as usual.
    std::filesystem::create_directories(f.cursors);
    f.pointer->shown = solidPicture(0xffffffff, "xterm");
    for (double time : {100.01, 100.02, 100.03, 100.04}) f.tickAt(time);
    f.pointer->shown = solidPicture(0xff000000, "left_ptr");
    for (double time : {100.05, 100.06, 100.07, 100.08}) f.tickAt(time);

    auto track = f.tracker->finish(100, 1).track;
    ASSERT_EQ(track.looks.size(), 3u);
    EXPECT_EQ(track.looks[0].kind, CursorKind::arrow);
    EXPECT_FALSE(track.looks[0].image.has_value());
    EXPECT_EQ(track.looks[1].kind, CursorKind::text);
    EXPECT_TRUE(track.looks[1].image.has_value());
    // The arrow is read again at tick 9, when saving would work, but a picture that failed once is
    // not tried again, so both its looks stay without an image.
    EXPECT_FALSE(track.looks[2].image.has_value());
    EXPECT_EQ(track.images.size(), 1u);
}

TEST(CursorTracker, AFollowedWindowMeasuresPositionsAgainstItsNewestBounds)
{
    // Guards the bounds, which the test changes while the window tracker may be reading them. Both
    // are declared before the tracker, so they outlive it and the function that refers to them.
    std::mutex mutex;
    Rect bounds(100, 100, 200, 100);
    auto windows = WindowBoundsTracker::make([&](std::uint32_t) -> std::optional<WindowBoundsTracker::Snapshot> {
        std::lock_guard lock(mutex);
        return WindowBoundsTracker::Snapshot{bounds, true};
    });
    TrackerFixture f(Rect(100, 100, 200, 100), 7, windows);
    // A second watcher of the same window hears each move just after the tracker, on the same thread.
    QObject context;
    std::optional<Rect> heard;
    auto token = windows->observe(7, &context, [&](const WindowBoundsTracker::Snapshot& snapshot) {
        heard = snapshot.bounds;
    });
    // Waits for the first bounds to arrive, so that the tick below measures against known ones.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard == Rect(100, 100, 200, 100); }, 20000));
    f.pointer->at(200, 150);
    f.tickAt(100.0);
    {
        // The lock ends with this block. Held through the wait below, it would block the function
        // that reads the bounds, and the new ones would never be heard.
        std::lock_guard lock(mutex);
        bounds = Rect(300, 100, 200, 100);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return heard == Rect(300, 100, 200, 100); }, 20000));
    // The window has moved 200 to the right, so this point is now outside it: (250 - 300) / 200 =
    // -0.25. Against the old bounds it would have been 0.75.
    f.pointer->at(250, 150);
    f.tickAt(100.1);
    auto track = f.tracker->finish(100, 1).track;
    ASSERT_EQ(track.x.size(), 2u);
    EXPECT_EQ(Point(track.x[0], track.y[0]), Point(0.5, 0.5));
    EXPECT_EQ(Point(track.x[1], track.y[1]), Point(-0.25, 0.5));
}

// Compares for exact equality, times and positions too, so the journal's text must give back the
// same doubles it was written from.
void expectSameTrack(const CursorTrack& read, const CursorTrack& finished)
{
    EXPECT_EQ(read.t, finished.t);
    EXPECT_EQ(read.x, finished.x);
    EXPECT_EQ(read.y, finished.y);
    EXPECT_EQ(read.clicks, finished.clicks);
    EXPECT_EQ(read.looks, finished.looks);
    EXPECT_EQ(read.images, finished.images);
    EXPECT_EQ(read.breaks, finished.breaks);
}

// A program killed while recording leaves the journal: read back, it gives the track the finished take would have
// had up to its last line, a press held across a line included, and a line cut short by the kill is left out.
TEST(CursorTracker, TheJournalReadsBackAsTheTrackUpToItsLastLine)
{
    auto pointer = std::make_shared<StandInPointer>();
    const auto folder = TestSupport::makeTempFolder("journal");
    std::filesystem::create_directories(folder / "cursors");
    const auto journal = folder / "pointer.journal";
    CursorTracker::Options options;
    options.source = pointer;
    options.timer = false;
    options.journal = journal;
    CursorTracker tracker(Rect(0, 0, 800, 600), std::nullopt, folder / "cursors", options);
    tracker.start();
    // Puts the start of the take into the journal, where the reader finds it again without a
    // finished take.
    tracker.noteStart(100.0);
    pointer->shown = solidPicture(0xff000000u, "left_ptr");
    // Ends on a whole number of journal lines, so the last tick is also in the journal and the two
    // tracks can be equal.
    const int lines = 2 * int(CursorTracker::journalTicks);
    for (int tick = 1; tick <= lines; ++tick) {
        // Another size and colour part way through, which gives a second look and a second picture
        // to read back.
        if (tick == 81) pointer->shown = solidPicture(0xffffffffu, "xterm", 6);
        // The position differs at each tick, so there is no rest, and the button stays up in the
        // polled state, so the click comes from the two events alone.
        pointer->at(10.0 * tick, 300 + (tick % 7));
        // Sent before the clock moves on, so the press carries the time of the tick before: 29 /
        // 120 s into the take.
        if (tick == 30) pointer->send({pointer->clock, 0, true, Point(200, 300)});
        if (tick == 90) pointer->send({pointer->clock, 0, false, std::nullopt});
        pointer->clock = 100.0 + tick / 120.0;
        tracker.tick();
    }
    // The time of the last tick counted from the start, and so the end of what the journal covers.
    const double written = double(lines) / 120.0;
    const auto finished = tracker.finish(100.0, written).track;
    ASSERT_EQ(finished.clicks.size(), 1u);
    ASSERT_EQ(finished.images.size(), 2u);

    // Read after finish, which leaves the journal in place.
    const auto read = PointerJournal::read(journal);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->start);
    EXPECT_EQ(*read->start, 100.0);
    expectSameTrack(read->record.track(*read->start, written), finished);

    // The kill cut the next line short.
    std::ofstream(journal, std::ios::app) << R"({"t":[101.1,101.2],"x":[0.5)";
    const auto cut = PointerJournal::read(journal);
    ASSERT_TRUE(cut);
    expectSameTrack(cut->record.track(100.0, written), finished);
    // The track is cut at the written time and would hide samples added after it. The record's own
    // count shows that nothing of the broken line got in.
    EXPECT_EQ(cut->record.times.size(), read->record.times.size());

    // A missing file gives no result at all, rather than an empty record.
    EXPECT_FALSE(PointerJournal::read(folder / "none.journal"));
}

TEST(CursorTracker, APressPostedToOurselvesIsAClickUnlessItNamesOneOfOurWindows)
{
    TrackerFixture f;
    f.pointer->at(500, 350);
    f.tickAt(100.00);
    // Never shown: it only lends its id, as a window of ours.
    QWidget panel;
    panel.resize(8, 8);
    // winId() makes the native window if there is none yet, so the id is real although the panel
    // stays hidden.
    const auto ours = std::uint32_t(panel.winId());

    // Posts a press and has it handled at once, before the clock can be changed again, so each
    // press gets the time given here.
    auto postAt = [&](double time, bool down, std::uint32_t window) {
        f.pointer->clock = time;
        PostedPress::post(0, down, window);
        QCoreApplication::sendPostedEvents(qApp, PostedPress::kind());
    };
    // Window 0 names no window, so this press and its release form an ordinary click.
    postAt(100.70, true, 0);
    postAt(100.85, false, 0);
    postAt(101.20, true, ours);
    postAt(101.30, false, ours);
    f.tickAt(101.31);

    auto outcome = f.tracker->finish(100, 3);
    // The second press named a window of ours: it is left out of the clicks and comes back as the
    // own press, at 101.20 - 100.
    ASSERT_EQ(outcome.track.clicks.size(), 1u);
    EXPECT_NEAR(outcome.track.clicks[0].down, 0.70, 1e-9);
    EXPECT_NEAR(outcome.track.clicks[0].up, 0.85, 1e-9);
    ASSERT_TRUE(outcome.ownPress.has_value());
    EXPECT_NEAR(*outcome.ownPress, 1.20, 1e-9);
}
