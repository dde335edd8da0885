// A screen that changes every two milliseconds for as long as it runs: a small window at the display's top left,
// filled with another colour each time. A take of the display then needs a picture on every tick of its rate.
// It prints "shown" once the display server has drawn the first fill, so a test starts only on a changing screen.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 96, 96, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    const xcb_rectangle_t all{0, 0, 96, 96};
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (std::uint32_t n = 0;; ++n) {
        const std::uint32_t colour = (n * 0x9e3779u) & 0xffffffu;
        xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &colour);
        xcb_poly_fill_rectangle(c, window, gc, 1, &all);
        xcb_flush(c);
        if (xcb_connection_has_error(c)) return 0;
        if (n == 0) {
            // The server answers in order: once this reply comes, the window is up and filled.
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
            std::printf("shown\n");
            std::fflush(stdout);
        }
        next.tv_nsec += 2'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}
