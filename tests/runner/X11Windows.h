#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vellora::test {

namespace detail {

inline xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return value;
}

inline std::string textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  if (reply == nullptr) return {};
  std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                   std::size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return text;
}

// The window's title as UTF-8: _NET_WM_NAME, which Qt sets beside WM_NAME (Latin-1 or compound text there).
inline std::string windowName(xcb_connection_t* c, xcb_window_t window) {
  std::string name = textProperty(c, window, atom(c, "_NET_WM_NAME"));
  return name.empty() ? textProperty(c, window, XCB_ATOM_WM_NAME) : name;
}

}  // namespace detail

// The top-level windows of the display, bottom to top (the X server's stacking order).
inline std::vector<xcb_window_t> topLevelWindows(xcb_connection_t* c) {
  std::vector<xcb_window_t> windows;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (tree == nullptr) return windows;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  windows.assign(children, children + xcb_query_tree_children_length(tree));
  std::free(tree);
  return windows;
}

// Where the highest window named `title` sits in the stacking order (0 is the bottom), or -1 without one.
inline int stackingPosition(const char* title) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  int position = -1;
  if (!xcb_connection_has_error(c)) {
    const std::vector<xcb_window_t> windows = topLevelWindows(c);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (detail::windowName(c, windows[i]) == title) position = int(i);
    }
  }
  xcb_disconnect(c);
  return position;
}

// The pixels of the screen's rectangle at (x, y) of `width` by `height`, as the X server shows them; empty when
// they cannot be read.
inline std::string screenPixels(int x, int y, int width, int height) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  std::string pixels;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x), std::int16_t(y),
                                          std::uint16_t(width), std::uint16_t(height), ~0u),
                            nullptr);
    if (image != nullptr) {
      pixels.assign(reinterpret_cast<const char*>(xcb_get_image_data(image)),
                    std::size_t(xcb_get_image_data_length(image)));
    }
    std::free(image);
  }
  xcb_disconnect(c);
  return pixels;
}

// A plain window of the test's own over the whole screen, on top of the others while it lives.
class CoveringWindow {
 public:
  CoveringWindow() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    const std::uint32_t overrideRedirect = 0;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const char name[] = "cover";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1,
                        name);
    xcb_map_window(c_, window_);
    xcb_flush(c_);
    xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    std::free(sync);  // a round trip: the window is mapped once this returns
  }
  ~CoveringWindow() { xcb_disconnect(c_); }
  CoveringWindow(const CoveringWindow&) = delete;
  CoveringWindow& operator=(const CoveringWindow&) = delete;

 private:
  xcb_connection_t* c_;
  xcb_window_t window_ = 0;
};

// Asks every top-level window of the display named `title` to close, the way a window manager's close button
// does (WM_DELETE_WINDOW). Another process's windows too. Returns how many were asked.
inline int closeWindowsNamed(const char* title) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return 0;
  }
  const xcb_atom_t protocols = detail::atom(c, "WM_PROTOCOLS");
  const xcb_atom_t deleteWindow = detail::atom(c, "WM_DELETE_WINDOW");
  int asked = 0;
  for (const xcb_window_t window : topLevelWindows(c)) {
    if (detail::windowName(c, window) != title) continue;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    ++asked;
  }
  xcb_flush(c);
  xcb_disconnect(c);
  return asked;
}

}  // namespace vellora::test
