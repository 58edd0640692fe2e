// irg_xclose WINDOW: asks the window manager to close a window the way a
// taskbar or pager does (_NET_CLOSE_WINDOW to the root window).
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: irg_xclose WINDOW\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "irg_xclose: no X display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const char* name = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (atom == nullptr)
        return 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // the request comes from a pager or taskbar
    std::free(atom);
    // Checked, so that the server has taken the request before we go: a
    // request still unread when the connection closes can be dropped.
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, it.data->root,
                                  XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                  reinterpret_cast<const char*>(&event)));
    const int status = error != nullptr ? 1 : 0;
    if (error != nullptr)
        std::fprintf(stderr, "irg_xclose: the request failed (X error %d)\n", error->error_code);
    std::free(error);
    xcb_disconnect(c);
    return status;
}
