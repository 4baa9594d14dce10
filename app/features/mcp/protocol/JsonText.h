#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vellora {

// Compact JSON text, byte for byte what nlohmann's dump() without indentation gives (UTF-8 kept as it is,
// ill-formed UTF-8 replaced by U+FFFD), but written in bulk runs instead of byte by byte: answers that embed
// a thousand tasks are escaped twice per call, so this is on the hot path.
class JsonText {
 public:
  [[nodiscard]] static std::string compact(const nlohmann::ordered_json& value);
  // The same text as bytes, for an HTTP body.
  [[nodiscard]] static QByteArray compactBytes(const nlohmann::ordered_json& value);
  // `before`, then `text` as a quoted JSON string, then `after`, as bytes: wraps a long text in a small
  // document without building the document.
  [[nodiscard]] static QByteArray bytesAround(std::string_view before, std::string_view text, std::string_view after);
  // Appends `text` as a quoted, escaped JSON string.
  static void appendString(std::string& out, std::string_view text);
};

}  // namespace vellora
