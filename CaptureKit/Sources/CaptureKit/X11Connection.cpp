/*
 * Turns the X server's answers on one connection into displays, windows, programs and pictures.
 * Small property readers carry the lookups of titles, class names and processes, and content
 * combines these with the monitor and window lists. For pictures, windowImage makes sure the
 * top-levels are redirected, finds the window's place inside its top-level and lets image read the
 * pixels. A window can vanish between two requests, so a missing reply ends in an empty or
 * fallback result rather than an exception. The atom cache and the redirection flag are shared by
 * the calls without a lock.
 */
#include "CaptureKit/X11Connection.h"
#include "CaptureKit/XcbReply.h"

#include "CaptureKit/CaptureError.h"

#include <xcb/composite.h>
#include <xcb/randr.h>
#include <xcb/res.h>

#include <cstdlib>
#include <cstring>
#include <set>

namespace CaptureKit {

namespace {

} // namespace

std::unique_ptr<X11Connection> X11Connection::open()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb reports a failed connection through an object in an error state, and that object still
    // has to be released with xcb_disconnect.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        throw CaptureError("The screen could not be reached: no X display is available.");
    }
    auto iterator = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The number comes from the display's name: for :0.1 it is 1, so one step leads to the second
    // screen.
    for (int i = 0; i < screenNumber && iterator.rem; ++i) xcb_screen_next(&iterator);
    if (!iterator.data) {
        xcb_disconnect(connection);
        throw CaptureError("The screen could not be reached: the X display has no screen.");
    }
    // The private constructor rules out make_unique. From here the object owns the connection;
    // screen_ points into the connection's setup data, so it is valid only until the destructor
    // disconnects.
    return std::unique_ptr<X11Connection>(new X11Connection(connection, iterator.data));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
    : connection_(connection), screen_(screen)
{
}

X11Connection::~X11Connection()
{
    xcb_disconnect(connection_);
}

// Looks in atoms_ first, so a name costs one round trip per connection. The 0 has the server
// create an atom it does not know yet, so even a name nobody has used gets a value; without a
// reply the result is XCB_ATOM_NONE.
xcb_atom_t X11Connection::atom(const char* name)
{
    auto found = atoms_.find(name);
    if (found != atoms_.end()) return found->second;
    XcbReply reply(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    atoms_[name] = value;
    return value;
}

std::vector<Display> X11Connection::monitors()
{
    std::vector<Display> result;
    // The last argument asks for active monitors only.
    XcbReply reply(xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root(), 1), nullptr));
    if (reply) {
        auto iterator = xcb_randr_get_monitors_monitors_iterator(reply.value);
        for (int index = 0; iterator.rem; xcb_randr_monitor_info_next(&iterator), ++index) {
            const auto* monitor = iterator.data;
            Display display;
            // The first output names the monitor for as long as it is plugged in; a monitor without outputs
            // falls back to its place in the list.
            int outputs = xcb_randr_monitor_info_outputs_length(monitor);
            // The fallback counts from 1, so it is never zero: a monitor at index 2 without
            // outputs gets 3.
            display.displayID = outputs > 0 ? std::uint32_t(xcb_randr_monitor_info_outputs(monitor)[0]) : std::uint32_t(index + 1);
            display.frame = {double(monitor->x), double(monitor->y), double(monitor->width), double(monitor->height)};
            if (monitor->name != XCB_ATOM_NONE) {
                XcbReply name(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, monitor->name), nullptr));
                if (name) display.name.assign(xcb_get_atom_name_name(name.value), xcb_get_atom_name_name_length(name.value));
            }
            result.push_back(display);
        }
    }
    if (result.empty()) {
        // A server without RandR monitors is one display the size of the screen.
        result.push_back({1, {0, 0, double(screen_->width_in_pixels), double(screen_->height_in_pixels)}, "screen"});
    }
    return result;
}

std::vector<xcb_window_t> X11Connection::clientsStacking()
{
    std::vector<xcb_window_t> result;
    // The limit is in four-byte units, so up to 65536 windows are read.
    auto cookie = xcb_get_property(connection_, 0, root(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 65536);
    XcbReply reply(xcb_get_property_reply(connection_, cookie, nullptr));
    if (!reply || reply->format != 32) return result;
    auto* windows = static_cast<xcb_window_t*>(xcb_get_property_value(reply.value));
    // The length is in bytes: 12 bytes are three windows.
    int count = xcb_get_property_value_length(reply.value) / 4;
    result.assign(windows, windows + count);
    return result;
}

std::optional<std::uint32_t> X11Connection::cardinal(xcb_window_t window, xcb_atom_t property)
{
    XcbReply reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // A property that is absent or of another type comes back without value bytes, so the length
    // has to be checked before the value is read.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.value) < 4) return std::nullopt;
    return *static_cast<std::uint32_t*>(xcb_get_property_value(reply.value));
}

std::string X11Connection::text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    // The limit is 4096 four-byte units, so text beyond 16384 bytes is cut off.
    XcbReply reply(xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096),
                                       nullptr));
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.value)),
                       xcb_get_property_value_length(reply.value));
}

std::string X11Connection::title(xcb_window_t window)
{
    // The UTF-8 title comes first; the older WM_NAME is read when that one is missing or empty.
    std::string name = text(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
    if (name.empty()) name = text(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return name;
}

std::string X11Connection::className(xcb_window_t window)
{
    // WM_CLASS holds the instance name and the class name, each ended by a zero byte.
    std::string value = text(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    auto end = value.find('\0');
    if (end == std::string::npos) return value;
    // For "xterm\0XTerm\0" this leaves "XTerm\0", which is trimmed below to "XTerm". If the class
    // part is empty, the instance name before the first zero is returned.
    std::string className = value.substr(end + 1);
    auto classEnd = className.find('\0');
    if (classEnd != std::string::npos) className.resize(classEnd);
    return className.empty() ? value.substr(0, end) : className;
}

std::optional<FoundationKit::Rect> X11Connection::frame(xcb_window_t window)
{
    // Both requests go out before either reply is awaited, so the two answers cost about one round
    // trip.
    auto geometryCookie = xcb_get_geometry(connection_, window);
    // The geometry's own position is relative to the parent, often the window manager's frame.
    // Translating the window's origin gives root coordinates: a client at (4, 24) in a borderless
    // frame at (100, 100) lands on (104, 124).
    auto translateCookie = xcb_translate_coordinates(connection_, window, root(), 0, 0);
    XcbReply geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    XcbReply place(xcb_translate_coordinates_reply(connection_, translateCookie, nullptr));
    if (!geometry || !place) return std::nullopt;
    return FoundationKit::Rect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

bool X11Connection::isViewable(xcb_window_t window)
{
    XcbReply attributes(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped, so a mapped client inside
    // an unmapped frame gives false.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool X11Connection::isHidden(xcb_window_t window)
{
    XcbReply reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!reply || reply->format != 32) return false;
    auto* states = static_cast<xcb_atom_t*>(xcb_get_property_value(reply.value));
    int count = xcb_get_property_value_length(reply.value) / 4;
    xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
    for (int i = 0; i < count; ++i)
        if (states[i] == hidden) return true;
    return false;
}

xcb_window_t X11Connection::topLevel(xcb_window_t window)
{
    xcb_window_t current = window;
    // Climbs one parent per round trip and stops below the root. If a query fails, or after 16
    // steps, the window reached so far is the answer.
    for (int depth = 0; depth < 16; ++depth) {
        XcbReply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, current), nullptr));
        if (!tree) return current;
        if (tree->parent == root() || tree->parent == XCB_WINDOW_NONE) return current;
        current = tree->parent;
    }
    return current;
}

std::vector<xcb_window_t> X11Connection::topLevels()
{
    XcbReply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root()), nullptr));
    if (!tree) return {};
    auto* children = xcb_query_tree_children(tree.value);
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.value));
}

std::optional<std::uint32_t> X11Connection::processOf(xcb_window_t window)
{
    if (auto value = cardinal(window, atom("_NET_WM_PID"))) return value;
    // Programs that do not name their process (many older toolkits) are found through the server's own
    // record of the client that made the window.
    xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    XcbReply reply(xcb_res_query_client_ids_reply(connection_, xcb_res_query_client_ids(connection_, 1, &spec), nullptr));
    if (!reply) return std::nullopt;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.value); it.rem; xcb_res_client_id_value_next(&it)) {
        // The reply can hold entries of other kinds or without a value; the first one that carries
        // a process number is taken.
        if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
        if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
        return *xcb_res_client_id_value_value(it.data);
    }
    return std::nullopt;
}

// Goes from the cheapest and most direct answer to the least: the top-level's own property, its
// children's property, the maker of the child marked with WM_STATE, and last the maker of the
// top-level itself. Asking for the top-level's maker any earlier could name the window manager
// instead of the program.
std::optional<std::uint32_t> X11Connection::processOfTopLevel(xcb_window_t topLevel)
{
    xcb_atom_t pid = atom("_NET_WM_PID");
    if (auto value = cardinal(topLevel, pid)) return value;
    // A window manager's frame holds the client one level down.
    XcbReply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, topLevel), nullptr));
    if (!tree) return std::nullopt;
    auto* children = xcb_query_tree_children(tree.value);
    for (int i = 0; i < xcb_query_tree_children_length(tree.value); ++i)
        if (auto value = cardinal(children[i], pid)) return value;
    // A frame made by the window manager belongs to the window manager; ask for the maker of the client inside
    // it, the child the window manager marked with WM_STATE.
    xcb_atom_t state = atom("WM_STATE");
    for (int i = 0; i < xcb_query_tree_children_length(tree.value); ++i) {
        XcbReply marked(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, children[i], state, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
        // A property that does not exist is answered with type NONE, so any other type proves the
        // mark is there, whatever its value.
        if (marked && marked->type != XCB_ATOM_NONE) return processOf(children[i]);
    }
    return processOf(topLevel);
}

ShareableContent X11Connection::content(std::int64_t ownProcessID, const std::string& ownName)
{
    ShareableContent content;
    content.displays = monitors();
    // Processes already listed: a program with three windows gives three windows but one
    // application, named after the first of them in the list.
    std::set<std::int64_t> seen;
    xcb_atom_t typeAtom = atom("_NET_WM_WINDOW_TYPE");
    xcb_atom_t normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    std::vector<xcb_window_t> clients = clientsStacking();
    const std::vector<xcb_window_t> tops = topLevels();
    // Without a window manager the root's children are the windows.
    if (clients.empty()) clients = tops;
    // Our own top-levels the window manager does not list (overlays bypass it) are shareable too.
    {
        // When the list fell back to the root's children, every top-level is in this set and
        // nothing is added twice.
        const std::set<xcb_window_t> listed(clients.begin(), clients.end());
        const xcb_atom_t pidAtom = atom("_NET_WM_PID");
        std::vector<xcb_window_t> own;
        for (xcb_window_t top : tops)
            if (!listed.count(top) && cardinal(top, pidAtom) == std::optional<std::uint32_t>(std::uint32_t(ownProcessID)))
                own.push_back(top);
        clients.insert(clients.end(), own.begin(), own.end());
    }
    for (xcb_window_t client : clients) {
        auto frame = this->frame(client);
        if (!frame) continue;
        Window window;
        window.windowID = client;
        window.frame = *frame;
        // Windows without a type are normal ones; docks, desktops, menus and the like sit on another layer.
        XcbReply type(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, client, typeAtom, XCB_ATOM_ATOM, 0, 1), nullptr));
        // Only the first type in the property counts. An absent property has no value bytes and so
        // passes as normal.
        bool isNormal = !type || xcb_get_property_value_length(type.value) < 4
            || *static_cast<xcb_atom_t*>(xcb_get_property_value(type.value)) == normal;
        window.windowLayer = isNormal ? 0 : 1;
        window.isOnScreen = isViewable(client) && !isHidden(client);
        window.title = title(client);
        if (auto pid = processOf(client)) {
            Application application{std::int64_t(*pid), className(client)};
            // Stays unset when no process can be found; the window is listed all the same.
            window.owningApplication = application;
            if (seen.insert(application.processID).second) content.applications.push_back(application);
        }
        content.windows.push_back(window);
    }
    // This program is running whether or not it shows a listed window; its windows are left out of displays.
    if (!seen.count(ownProcessID)) content.applications.push_back({ownProcessID, ownName});
    return content;
}

QImage X11Connection::image(xcb_drawable_t drawable, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return {};
    auto cookie = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, width, height, ~0u);
    XcbReply reply(xcb_get_image_reply(connection_, cookie, nullptr));
    if (!reply) return {};
    int length = xcb_get_image_data_length(reply.value);
    // Four bytes per pixel are required. A 16-bit drawable of 100 by 10 gives about 2000 bytes
    // instead of 4000 and ends as a null image.
    if (length < width * height * 4) return {};
    const std::uint8_t* data = xcb_get_image_data(reply.value);
    // Opaque premultiplied BGRA: the layout frames share without a conversion.
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    // The row length is taken from the reply, so padding at the end of a row would be skipped.
    int sourceStride = length / height;
    for (int row = 0; row < height; ++row) {
        auto* target = reinterpret_cast<std::uint32_t*>(result.scanLine(row));
        auto* source = reinterpret_cast<const std::uint32_t*>(data + std::size_t(row) * sourceStride);
        // The top byte of a 24-bit pixel has no defined meaning, so it is set to full alpha:
        // 0x00336699 becomes 0xff336699.
        for (int column = 0; column < width; ++column) target[column] = source[column] | 0xff000000u;
    }
    return result;
}

void X11Connection::redirectTopLevels()
{
    // Asked once per connection; windowImage can therefore call this for every picture.
    if (redirected_) return;
    // Automatic redirection: the server keeps drawing the screen itself; we only gain readable storage.
    xcb_composite_redirect_subwindows(connection_, root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(connection_);
    redirected_ = true;
}

QImage X11Connection::windowImage(xcb_window_t window)
{
    // Must come first: the server refuses to name the pixmap of a window that is not redirected.
    redirectTopLevels();
    // The off-screen storage belongs to the child of the root, not to a client inside a frame. The
    // client's offset in it picks out its own part and leaves the frame's title bar and borders
    // out.
    xcb_window_t top = topLevel(window);
    auto geometryCookie = xcb_get_geometry(connection_, window);
    auto offsetCookie = xcb_translate_coordinates(connection_, window, top, 0, 0);
    XcbReply geometry(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    XcbReply offset(xcb_translate_coordinates_reply(connection_, offsetCookie, nullptr));
    if (!geometry || !offset) return {};
    // A window that is not viewable has no storage to name, so a minimised one gives a null image.
    if (!isViewable(top)) return {};
    xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    // Named anew for each picture, because the server allocates new storage when the top-level is
    // resized or mapped again and an old name would keep showing the old pixels. The checked form
    // waits for the outcome, so a window that vanished just now ends here as a null image.
    auto named = xcb_composite_name_window_pixmap_checked(connection_, top, pixmap);
    if (auto* error = xcb_request_check(connection_, named)) {
        std::free(error);
        return {};
    }
    QImage picture = image(pixmap, offset->dst_x, offset->dst_y, geometry->width, geometry->height);
    // Reached whether or not the picture could be read. Without it each call would leave a pixmap
    // name behind that keeps its storage alive on the server.
    xcb_free_pixmap(connection_, pixmap);
    xcb_flush(connection_);
    return picture;
}

} // namespace CaptureKit
