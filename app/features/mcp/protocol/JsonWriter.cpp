/*
 * Appends JSON tokens to one string, with a single flag deciding where commas go. A key, value or
 * opening bracket first adds a comma if a complete value came just before, then sets the flag for
 * what follows. Nothing checks nesting or that members have keys, so the order of calls has to be
 * right.
 */
#include "features/mcp/protocol/JsonWriter.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>

#include "features/mcp/protocol/JsonText.h"

namespace vellora {

void JsonWriter::separate() {
  // While writing {"a":1,"b":2} the flag is false at a and at 1, and true at b, so only b gets a
  // comma.
  if (afterValue_) out_ += ',';
}

JsonWriter& JsonWriter::open(char bracket) {
  separate();
  out_ += bracket;
  afterValue_ = false;
  return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
  out_ += bracket;
  afterValue_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginObject() { return open('{'); }
JsonWriter& JsonWriter::endObject() { return close('}'); }
JsonWriter& JsonWriter::beginArray() { return open('['); }
JsonWriter& JsonWriter::endArray() { return close(']'); }

JsonWriter& JsonWriter::key(std::string_view name) {
  separate();
  JsonText::appendString(out_, name);
  out_ += ':';
  afterValue_ = false;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
  separate();
  JsonText::appendString(out_, text);
  afterValue_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(QStringView text) {
  // Most titles are plain ASCII that needs no escape: copied straight across, without a UTF-8 copy first.
  const auto plain = std::find_if(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || u < 0x20 || u == u'"' || u == u'\\';
  });
  if (plain == text.end()) {
    separate();
    out_ += '"';
    for (const QChar c : text) out_ += static_cast<char>(c.unicode());
    out_ += '"';
    afterValue_ = true;
    return *this;
  }
  // The other overload places the comma; calling separate() here as well would write two.
  const QByteArray utf8 = text.toUtf8();
  return string(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

JsonWriter& JsonWriter::integer(std::int64_t number) {
  separate();
  // The longest 64-bit number takes 20 characters with its sign, so the conversion can't run out
  // of room.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  out_.append(digits, static_cast<std::size_t>(end - digits));
  afterValue_ = true;
  return *this;
}

JsonWriter& JsonWriter::boolean(bool flag) {
  separate();
  out_ += flag ? "true" : "false";
  afterValue_ = true;
  return *this;
}

JsonWriter& JsonWriter::null() {
  separate();
  out_ += "null";
  afterValue_ = true;
  return *this;
}

std::string JsonWriter::take() {
  // Without this reset, the next document would start with a comma.
  afterValue_ = false;
  return std::exchange(out_, std::string());
}

}  // namespace vellora
