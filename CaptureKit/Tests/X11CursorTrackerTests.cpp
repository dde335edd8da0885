/*
 * Checks the pointer recording against a live X server, with xdotool moving the mouse and pressing
 * its button. The first test shows that the server's event times can be turned into host times,
 * which is what lets pointer events be placed on a movie's clock. The second runs a tracker
 * through a scripted set of moves and one click, finishes it, and compares the track, the saved
 * pointer pictures and the written file with the script. Host times taken around each button
 * command give the limits for the click.
 */
#include "X11TestSupport.h"

#include <CaptureKit/CursorTracker.h>
#include <CaptureKit/HostClock.h>
#include <CaptureKit/ServerTime.h>
#include <CaptureKit/X11Connection.h>

#include <TestSupport.h>

#include <gtest/gtest.h>

#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <set>

using namespace CaptureKit;
using namespace X11TestSupport;

namespace {

// Returns void so that ASSERT_EQ can be used. It waits for xdotool to end, so the host times read
// before and after a call enclose the action.
void xdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

// Track positions are fractions of the recorded area, not pixels, so callers convert first: in an
// area 1920 wide starting at 0, x = 100 is about 0.052. The tiny tolerance only covers rounding.
bool hasSample(const RodeDid::CursorTrack& track, double x, double y)
{
    for (std::size_t i = 0; i < track.t.size(); ++i)
        if (std::abs(track.x[i] - x) < 1e-9 && std::abs(track.y[i] - y) < 1e-9) return true;
    return false;
}

} // namespace

// Event times are stamped by the server's millisecond clock; here it is the host's monotonic clock.
TEST(X11_CursorTracker, TheServerClockIsTheHostClock)
{
    auto x = X11Connection::open();
    auto* connection = x->connection();
    xcb_window_t window = xcb_generate_id(connection);
    // Without this mask the server would not report the property change, and the loop below would
    // wait for an event that never comes.
    std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, x->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    double before = hostTime();
    // The value written does not matter; the change makes the server send a notice stamped with
    // its own time.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "x");
    // xcb keeps requests in a buffer, so they are sent off before waiting for the answer.
    xcb_flush(connection);
    std::optional<std::uint32_t> serverTime;
    while (!serverTime) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        ASSERT_NE(event, nullptr);
        // The top bit marks events sent by another client; masking it off leaves the plain event
        // type.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            serverTime = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        // xcb hands over each event as allocated memory that the caller has to free.
        std::free(event);
    }
    double after = hostTime();
    // The stamp is a 32-bit count of milliseconds that wraps after about 49.7 days. The host time
    // given with it was read just after the event arrived.
    auto host = hostTimeOfServerTime(*serverTime, after);
    ASSERT_TRUE(host.has_value()) << "server " << *serverTime << " ms, host " << after;
    // The stamp holds whole milliseconds, so the converted time can lie slightly before the host
    // time read ahead of the request.
    EXPECT_GE(*host, before - 0.002);
    EXPECT_LE(*host, after);
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
}

TEST(X11_CursorTracker, RecordsMovesAClickAndThePointerPictures)
{
    auto x = X11Connection::open();
    auto area = x->monitors().front().frame;
    auto cursors = TestSupport::makeTempFolder("cursors");
    // Puts the pointer at a known place before tracking starts, so the later moves are real
    // changes.
    xdotool({"mousemove", "10", "10"});

    CursorTracker tracker(area, std::nullopt, cursors);
    tracker.start();
    double start = hostTime();
    // The pauses let the pointer rest at each place long enough to be sampled; without them a
    // position could be passed over between two ticks.
    pause(300);
    xdotool({"mousemove", "100", "100"});
    pause(300);
    xdotool({"mousemove", "400", "300"});
    pause(200);
    double before = hostTime();
    xdotool({"mousedown", "1"});
    double after = hostTime();
    pause(300);
    double beforeUp = hostTime();
    xdotool({"mouseup", "1"});
    double afterUp = hostTime();
    pause(200);
    xdotool({"mousemove", "800", "600"});
    // The rest of the two seconds, and on a busy machine, where starting xdotool alone can take that long, time
    // enough for the tracker to see the last move.
    pause(std::max(400, int((start + 2.0 - hostTime()) * 1000)));
    // Takes the start and a length, both on the host clock, and the times in the track count from
    // that start.
    auto outcome = tracker.finish(start, hostTime() - start);
    const auto& track = outcome.track;

    EXPECT_TRUE(hasSample(track, (100 - area.x()) / area.width(), (100 - area.y()) / area.height()));
    EXPECT_TRUE(hasSample(track, (400 - area.x()) / area.width(), (300 - area.y()) / area.height()));
    ASSERT_FALSE(track.t.empty());
    // The last move must also be the last sample, so nothing stale may follow it.
    EXPECT_DOUBLE_EQ(track.x.back(), (800 - area.x()) / area.width());
    EXPECT_DOUBLE_EQ(track.y.back(), (600 - area.y()) / area.height());
    // The first tick comes just after the start; a rest before it would be placed at 0.
    EXPECT_LT(track.t.front(), 0.5);

    // Seen by the raw events and by the button poll alike, it is one click.
    ASSERT_EQ(track.clicks.size(), 1u);
    const auto& click = track.clicks.front();
    // Buttons count from 0 in the track, so xdotool's button 1 is stored as 0.
    EXPECT_EQ(click.button, 0);
    // The press happened somewhere between the two host times read around the command; 10 ms is
    // allowed on either side.
    EXPECT_GE(click.down, before - start - 0.01);
    EXPECT_LE(click.down, after - start + 0.01);
    EXPECT_GE(click.up, beforeUp - start - 0.01);
    EXPECT_LE(click.up, afterUp - start + 0.01);
    EXPECT_NEAR(click.x, (400 - area.x()) / area.width(), 1e-9);
    EXPECT_FALSE(outcome.ownPress.has_value());

    // One PNG per picture seen, each named in the track.
    ASSERT_FALSE(track.looks.empty());
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(cursors)) files.insert(entry.path().filename().string());
    std::set<std::string> named;
    for (const auto& [name, picture] : track.images) named.insert(picture.file);
    // Equal sets rule out both a file that the track does not name and a name without its file.
    EXPECT_EQ(files, named);
    EXPECT_FALSE(files.empty());
    for (const auto& look : track.looks) {
        // The image is optional, so it is checked before it is used to look up the picture.
        ASSERT_TRUE(look.image.has_value());
        EXPECT_TRUE(track.images.count(*look.image));
    }
    auto path = TestSupport::makeTempFolder("take") / "cursor.json";
    track.write(path);
    // Reading the file back shows that the click survives being written, not merely that a file
    // appeared.
    auto read = RodeDid::CursorTrack::read(path);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->clicks.size(), 1u);
}
