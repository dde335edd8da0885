/*
 * Holds a global key combination through XCB and calls back when it is pressed. install() must
 * come first: it opens the connection, looks up the key's code and the Num Lock modifier, and ties
 * the socket to readEvents(). grab() and ungrab() can then alternate on that connection, with
 * grabbed_ keeping repeated calls harmless.
 */
#include "CaptureKit/X11HotKey.h"

#include <QSocketNotifier>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace CaptureKit {

namespace {

constexpr xcb_keysym_t keysymR = 0x72;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;
constexpr std::uint16_t combination = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

} // namespace

X11HotKey::X11HotKey() = default;

X11HotKey::~X11HotKey()
{
    // The notifier watches the connection's descriptor, so it has to go before xcb_disconnect
    // closes that descriptor.
    ungrab();
    notifier_.reset();
    if (connection_) xcb_disconnect(connection_);
}

void X11HotKey::install(std::function<void()> pressed)
{
    // A later install() only swaps the callback. After a failed connection connection_ stays null,
    // so a later call tries again.
    pressed_ = std::move(pressed);
    if (connection_) return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect reports failure through an error object that still has to be disconnected to
    // free it.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && iterator.rem; ++i) xcb_screen_next(&iterator);
    root_ = iterator.data->root;

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysymR)) {
        keycode_ = codes[0];
        std::free(codes);
    }
    // Num Lock sits on whichever modifier the keyboard map gives it (usually Mod2).
    numLock_ = XCB_MOD_MASK_2;
    if (xcb_keycode_t* numLockCodes = xcb_key_symbols_get_keycode(symbols, keysymNumLock)) {
        auto* mapping = xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
        if (mapping) {
            xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping);
            int perModifier = mapping->keycodes_per_modifier;
            // The reply is eight rows of perModifier keycodes, zero marking an empty slot. A match
            // in row 4 gives 1 << 4 = 16, which is Mod2.
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int k = 0; k < perModifier; ++k)
                    if (keys[modifier * perModifier + k] == numLockCodes[0] && numLockCodes[0] != 0)
                        numLock_ = std::uint16_t(1 << modifier);
            std::free(mapping);
        }
        std::free(numLockCodes);
    }
    xcb_key_symbols_free(symbols);

    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// A key grab matches the modifier state exactly, so each lock state needs its own grab. With Num
// Lock on Mod2 the masks are 76, 78, 92 and 94.
std::vector<std::uint16_t> X11HotKey::modifierVariants() const
{
    return {combination, std::uint16_t(combination | XCB_MOD_MASK_LOCK), std::uint16_t(combination | numLock_),
            std::uint16_t(combination | XCB_MOD_MASK_LOCK | numLock_)};
}

bool X11HotKey::grab()
{
    if (!connection_ || !keycode_) return false;
    if (grabbed_) return true;
    std::vector<xcb_void_cookie_t> cookies;
    for (auto modifiers : modifierVariants())
        cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode_, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    bool refused = false;
    for (auto cookie : cookies) {
        if (auto* error = xcb_request_check(connection_, cookie)) {
            refused = true;  // BadAccess: another program holds the combination
            std::free(error);
        }
    }
    // Set even after a refusal, because ungrab() returns early without it and the variants that
    // did succeed would stay grabbed.
    grabbed_ = true;
    if (refused) {
        ungrab();
        return false;
    }
    return true;
}

void X11HotKey::ungrab()
{
    if (!connection_ || !grabbed_) return;
    for (auto modifiers : modifierVariants()) xcb_ungrab_key(connection_, keycode_, root_, modifiers);
    // Ungrabbing has no reply to wait for, so without the flush the requests could sit in XCB's
    // buffer.
    xcb_flush(connection_);
    grabbed_ = false;
    readEvents();
}

void X11HotKey::readEvents()
{
    if (!connection_) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The mask drops the top bit, which marks events sent by another client.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            if (press->detail == keycode_ && pressed_) pressed_();
        }
        std::free(event);
    }
}

} // namespace CaptureKit
