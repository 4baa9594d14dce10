#include "TitleBarTheme.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>

namespace vellora::runner {

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(qstrlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);
  return atom;
}

}  // namespace

void X11TitleBarTheme::apply(QWindow& window, bool dark) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t variant = internAtom(connection, "_GTK_THEME_VARIANT");
  const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
  if (variant == XCB_ATOM_NONE || utf8 == XCB_ATOM_NONE) return;
  const QByteArray value = dark ? "dark" : "light";
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), variant, utf8, 8,
                      std::uint32_t(value.size()), value.constData());
  xcb_flush(connection);
}

}  // namespace vellora::runner
