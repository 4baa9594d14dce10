#pragma once

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QWindow>
#include <cstdlib>

// What the X server itself says about a window, in device pixels: the truth behind Qt's logical geometry.
namespace vellora::test {

inline xcb_connection_t* x11Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

inline QRect nativeGeometry(const QWindow& window) {
  xcb_connection_t* c = x11Connection();
  if (c == nullptr) return {};
  const auto id = xcb_window_t(window.winId());
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
  if (geometry == nullptr) return {};
  xcb_translate_coordinates_reply_t* origin =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr);
  const QRect rect(origin ? origin->dst_x : -1, origin ? origin->dst_y : -1, geometry->width, geometry->height);
  std::free(origin);
  std::free(geometry);
  return rect;
}

inline QByteArray textProperty(const QWindow& window, const char* name) {
  xcb_connection_t* c = x11Connection();
  if (c == nullptr) return {};
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(qstrlen(name)), name), nullptr);
  if (atom == nullptr) return {};
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, xcb_window_t(window.winId()), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::free(atom);
  if (reply == nullptr) return {};
  const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
  std::free(reply);
  return value;
}

}  // namespace vellora::test
