/*
 * Answers pointer and Escape key questions from the X server and reports button presses as they
 * happen. Direct questions go over queries_, while button events and Escape counting each have
 * their own connection, eventfd and thread, started on demand. Both threads run readUntilWoken(),
 * and wakeAndJoin() ends them by writing to the eventfd. A connection that cannot be opened is a
 * null pointer, which the public methods test before use.
 */
#include "CaptureKit/X11PointerSource.h"
#include "CaptureKit/XcbReply.h"

#include "CaptureKit/HostClock.h"
#include "CaptureKit/ServerTime.h"
#include "CaptureKit/X11Connection.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xfixes.h>
#include <xcb/xinput.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace CaptureKit {

namespace {

// Turns the exception into null, so a missing display becomes an ordinary case for the callers.
std::unique_ptr<X11Connection> openOrNone()
{
    try {
        return X11Connection::open();
    } catch (...) {
        return nullptr;
    }
}

std::optional<PointerSource::State> queryPointer(X11Connection& x)
{
    XcbReply reply(xcb_query_pointer_reply(x.connection(), xcb_query_pointer(x.connection(), x.root()), nullptr));
    if (!reply) return std::nullopt;
    PointerSource::State state;
    state.location = FoundationKit::Point(reply->root_x, reply->root_y);
    // The mask holds the buttons as they were before any event still waiting to be read; button 1
    // is left and button 3 is right.
    state.left = reply->mask & XCB_KEY_BUT_MASK_BUTTON_1;
    state.right = reply->mask & XCB_KEY_BUT_MASK_BUTTON_3;
    return state;
}

// Asks for the raw events of `bits` of the master devices on the root window; the extension's opcode, or none
// when the server has no XInput2.
std::optional<std::uint8_t> selectRaw(X11Connection& x, std::uint32_t bits)
{
    auto* connection = x.connection();
    const auto* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present) return std::nullopt;
    // XInput2 wants the client to announce its version before it uses other requests of the
    // extension.
    XcbReply version(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr));
    if (!version || version->major_version < 2) return std::nullopt;
    // Raw events reach the root window whatever window is under the pointer and whoever grabs it; the master
    // devices alone, so a press is not counted once per physical device.
    struct {
        // The request reads mask_len four-byte words straight after the header, so bits must
        // follow head directly. The header is two 16-bit fields, which leaves no padding between
        // them.
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = bits;
    // The check waits for the server, so on return the selection is already in force, and a
    // refusal comes back here instead of among the events.
    auto cookie = xcb_input_xi_select_events_checked(connection, x.root(), 1, &mask.head);
    if (auto* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        return std::nullopt;
    }
    return input->major_opcode;
}

// Waits for the connection's events, handing each to `each` (which frees nothing), until `wake` is written to
// or the connection fails.
template <class Each>
void readUntilWoken(xcb_connection_t* connection, int wake, Each each)
{
    pollfd waits[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {wake, POLLIN, 0}};
    for (;;) {
        // The queue is emptied before each poll because XCB may already have read events off the
        // socket while waiting for a reply, and poll would not show those.
        while (auto* event = xcb_poll_for_event(connection)) {
            each(event);
            std::free(event);
        }
        // A null event means either an empty queue or a broken connection; only this check tells
        // them apart.
        if (xcb_connection_has_error(connection)) return;
        // An interrupted poll may leave revents untouched, so old values are cleared before they
        // are tested below.
        waits[0].revents = waits[1].revents = 0;
        if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
        // The eventfd is never read, so a wake written before the poll began still ends the loop.
        if (waits[1].revents) return;
    }
}

// Can be called again or without a started thread: the join needs a joinable thread and the close
// a descriptor of zero or more. The descriptor is closed after the join because the thread polls
// it until then.
void wakeAndJoin(std::thread& reader, int& wake)
{
    if (reader.joinable()) {
        // An eventfd takes writes of eight bytes, hence the 64-bit value.
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wake, &one, sizeof one);
        reader.join();
    }
    if (wake >= 0) {
        close(wake);
        wake = -1;
    }
}

} // namespace

X11PointerSource::X11PointerSource() : queries_(openOrNone())
{
    if (!queries_) return;
    auto* connection = queries_->connection();
    const auto* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (fixes && fixes->present) {
        // XFixes answers nothing else before its version is asked.
        XcbReply version(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
        // The request for the cursor's image together with its name came with XFixes 2, so
        // picture() depends on this flag.
        hasFixes_ = version && version->major_version >= 2;
    }
}

// Both threads use members of this object and must be joined before those are destroyed;
// destroying a joinable std::thread would end the program.
X11PointerSource::~X11PointerSource()
{
    stopEvents();
    wakeAndJoin(keyReader_, keyWake_);
}

double X11PointerSource::now()
{
    return hostTime();
}

std::optional<PointerSource::State> X11PointerSource::state()
{
    if (!queries_) return std::nullopt;
    return queryPointer(*queries_);
}

// Needs queries_ to be set; the callers test it first. The optional tells "not looked up yet" from
// "no key gives Escape", so an empty result is kept too and not looked up again.
const std::vector<std::uint8_t>& X11PointerSource::escapeKeys()
{
    auto* connection = queries_->connection();
    if (!escapeKeys_) {
        // The keyboard map decides which keys give Escape; a fixed keycode would be a guess.
        escapeKeys_.emplace();
        if (auto* symbols = xcb_key_symbols_alloc(connection)) {
            if (auto* codes = xcb_key_symbols_get_keycode(symbols, XK_Escape)) {
                // The list of keycodes ends with XCB_NO_SYMBOL, and more than one key may give
                // Escape.
                for (auto* code = codes; *code != XCB_NO_SYMBOL; ++code) escapeKeys_->push_back(*code);
                std::free(codes);
            }
            xcb_key_symbols_free(symbols);
        }
    }
    return *escapeKeys_;
}

bool X11PointerSource::isEscapeDown()
{
    if (!queries_ || escapeKeys().empty()) return false;
    auto* connection = queries_->connection();
    XcbReply keymap(xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!keymap) return false;
    for (auto code : *escapeKeys_) {
        // The keymap has one bit per keycode, eight to a byte. Keycode 9 is byte 9 / 8 = 1, bit 9
        // % 8 = 1, so the mask is 2.
        if (keymap->keys[code / 8] & (1u << (code % 8))) return true;
    }
    return false;
}

int X11PointerSource::escapePresses()
{
    if (triedKeys_) return escapePresses_;
    // Set before anything can fail, so a failed start is not tried again and later calls go on
    // answering 0.
    triedKeys_ = true;
    if (!queries_ || escapeKeys().empty()) return 0;
    keys_ = openOrNone();
    if (!keys_) return 0;
    const auto opcode = selectRaw(*keys_, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS);
    // A missing XInput2 and a failed eventfd both end as -1, so one test covers them.
    keyWake_ = opcode ? eventfd(0, EFD_CLOEXEC) : -1;
    if (keyWake_ < 0) {
        keys_.reset();
        return 0;
    }
    // The selection is made before this answers, so every press after the first ask is counted.
    keyReader_ = std::thread([this, opcode = *opcode, escapes = *escapeKeys_] {
        readUntilWoken(keys_->connection(), keyWake_, [&](xcb_generic_event_t* event) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // Event types are numbered separately by each extension, so the opcode has to match
            // before event_type means anything.
            if ((event->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != opcode
                || generic->event_type != XCB_INPUT_RAW_KEY_PRESS)
                return;
            const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
            // escapes is the thread's own copy of the keycodes, and the counter is atomic because
            // escapePresses() reads it from the caller's thread.
            if (std::find(escapes.begin(), escapes.end(), std::uint8_t(raw->detail)) != escapes.end()) ++escapePresses_;
        });
    });
    return 0;
}

std::optional<PointerSource::Picture> X11PointerSource::picture()
{
    if (!queries_ || !hasFixes_) return std::nullopt;
    auto* connection = queries_->connection();
    XcbReply reply(xcb_xfixes_get_cursor_image_and_name_reply(
        connection, xcb_xfixes_get_cursor_image_and_name(connection), nullptr));
    if (!reply || reply->width == 0 || reply->height == 0) return std::nullopt;
    int length = xcb_xfixes_get_cursor_image_and_name_cursor_image_length(reply.value);
    // Guards the copy below: a 32 by 32 cursor needs 1024 pixels in the reply.
    if (length < int(reply->width) * int(reply->height)) return std::nullopt;
    Picture picture;
    picture.width = reply->width;
    picture.height = reply->height;
    picture.hotX = reply->xhot;
    picture.hotY = reply->yhot;
    const std::uint32_t* pixels = xcb_xfixes_get_cursor_image_and_name_cursor_image(reply.value);
    picture.pixels.assign(pixels, pixels + std::size_t(reply->width) * reply->height);
    // The name in the reply has no terminating zero, so its length is passed along.
    picture.name.assign(xcb_xfixes_get_cursor_image_and_name_name(reply.value),
                        xcb_xfixes_get_cursor_image_and_name_name_length(reply.value));
    return picture;
}

void X11PointerSource::startEvents(std::function<void(const Event&)> handler)
{
    // While a reader is running, a new handler is ignored. A reader that ended because its
    // connection failed is still joinable, so stopEvents() is needed before events can start
    // again.
    if (reader_.joinable()) return;
    events_ = openOrNone();
    if (!events_) return;
    const auto opcode =
        selectRaw(*events_, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE);
    if (!opcode) {
        events_.reset();
        return;
    }
    // The opcode, the eventfd and the handler are all set before the thread starts, since it reads
    // them without a lock.
    inputOpcode_ = *opcode;
    wake_ = eventfd(0, EFD_CLOEXEC);
    if (wake_ < 0) {
        events_.reset();
        return;
    }
    handler_ = std::move(handler);
    reader_ = std::thread([this]() { readEvents(); });
}

// The thread uses events_ and handler_, so it is joined before they are cleared, and no handler
// call follows the return. It must not be called from the handler, which runs on the very thread
// being joined.
void X11PointerSource::stopEvents()
{
    wakeAndJoin(reader_, wake_);
    events_.reset();
    handler_ = nullptr;
}

void X11PointerSource::readEvents()
{
    readUntilWoken(events_->connection(), wake_, [this](xcb_generic_event_t* event) {
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC || generic->extension != inputOpcode_
            || (generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS && generic->event_type != XCB_INPUT_RAW_BUTTON_RELEASE))
            return;
        // Press and release events share one layout, so this cast serves both.
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        // Buttons 4 to 7 are the scroll wheel's steps, not presses.
        if (raw->detail >= 4 && raw->detail <= 7) return;
        Event noted;
        double now = hostTime();
        // Gives the time of the click itself where the server's time can be converted; otherwise
        // the time of reading stands in.
        noted.time = hostTimeOfServerTime(raw->time, now).value_or(now);
        // X button 1 becomes 0 and button 3 becomes 1. The rest become 2, so the middle button 2
        // and a side button 8 look the same.
        noted.button = raw->detail == 1 ? 0 : raw->detail == 3 ? 1 : 2;
        noted.isPress = generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
        // Raw events carry no place; the pointer's place as the event is read stands in.
        if (noted.isPress)
            if (auto state = queryPointer(*events_)) noted.location = state->location;
        // Runs on the reader thread, so a slow handler delays the events behind it.
        handler_(noted);
    });
}

} // namespace CaptureKit
