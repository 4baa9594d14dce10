#include "features/mcp/protocol/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace vellora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How a byte >= 0x80 starts: a well-formed UTF-8 sequence of `length` bytes, or (`valid` false) an ill-formed
// stretch of `length` bytes, the longest prefix of a sequence before the byte that breaks it, replaced by one
// U+FFFD; the breaking byte is read again on its own.
struct Utf8Step {
  bool valid;
  std::size_t length;
};

Utf8Step utf8Step(const unsigned char* p, const unsigned char* end) {
  std::size_t needed = 0;
  unsigned char low = 0x80;  // range of the second byte
  unsigned char high = 0xBF;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    needed = 2;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    needed = 3;
    if (p[0] == 0xE0) low = 0xA0;   // overlong below
    if (p[0] == 0xED) high = 0x9F;  // surrogates above
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    needed = 4;
    if (p[0] == 0xF0) low = 0x90;   // overlong below
    if (p[0] == 0xF4) high = 0x8F;  // beyond U+10FFFF above
  } else {
    return {false, 1};
  }
  for (std::size_t i = 1; i < needed; ++i) {
    const bool fits = p + i < end && p[i] >= (i == 1 ? low : 0x80) && p[i] <= (i == 1 ? high : 0xBF);
    if (!fits) return {false, i};
  }
  return {true, needed};
}

// Bytes that go out unchanged inside a JSON string: printable ASCII but the quotation mark and backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// Writes into a std::string or a QByteArray (kept alive by the caller) from its current end: the storage is
// grown ahead and written through a pointer, `used_` marks the end of the text, and finish() cuts the storage
// to it. (QByteArray's own append takes a slow general path in Qt 6.4, and escaping a long text is made of
// many small appends.)
template <typename Storage>
class TextBuffer {
 public:
  TextBuffer(Storage& storage, std::size_t expected)
      : storage_(storage), used_(static_cast<std::size_t>(storage.size())) {
    ensure(expected);
  }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer() { storage_.resize(static_cast<Size>(used_)); }

  // Room for `n` more bytes at cursor().
  void ensure(std::size_t n) {
    const auto needed = static_cast<Size>(used_ + n);
    if (needed <= static_cast<Size>(storage_.size())) return;
    // Grow by doubling the capacity, never the size: the storage is cut back to the text after every
    // string, and doubling from there would make many short strings quadratic.
    if (needed > static_cast<Size>(storage_.capacity())) {
      storage_.reserve(std::max<Size>(static_cast<Size>(storage_.capacity()) * 2, needed));
    }
    storage_.resize(needed);
  }
  char* cursor() { return storage_.data() + used_; }
  void advanceTo(const char* end) { used_ = static_cast<std::size_t>(end - storage_.data()); }
  void append(const char* data, std::size_t length) {
    ensure(length);
    std::memcpy(cursor(), data, length);
    used_ += length;
  }
  TextBuffer& operator+=(char c) {
    ensure(1);
    storage_.data()[used_++] = c;
    return *this;
  }
  TextBuffer& operator+=(std::string_view text) {
    append(text.data(), text.size());
    return *this;
  }

 private:
  using Size = decltype(std::declval<Storage>().size());
  Storage& storage_;
  std::size_t used_;
};

// Writes one escaped byte sequence at `out` and returns the new end; never more than 6 bytes.
char* writeEscape(char* out, unsigned char c) {
  const auto two = [&out](char second) {
    *out++ = '\\';
    *out++ = second;
    return out;
  };
  switch (c) {
    case '"':
      return two('"');
    case '\\':
      return two('\\');
    case '\b':
      return two('b');
    case '\f':
      return two('f');
    case '\n':
      return two('n');
    case '\r':
      return two('r');
    case '\t':
      return two('t');
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      std::memcpy(out, escape, sizeof escape);
      return out + sizeof escape;
    }
  }
}

template <typename Buffer>
void appendString(Buffer& out, std::string_view text) {
  // Each input byte becomes at most 6 output bytes, so room for a block is made once and the block is then
  // written without further checks.
  constexpr std::size_t kBlock = 4096;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  out += '"';
  while (p < end) {
    const auto* blockEnd = p + std::min<std::size_t>(kBlock, static_cast<std::size_t>(end - p));
    out.ensure(6 * static_cast<std::size_t>(blockEnd - p) + 4);
    char* dst = out.cursor();
    while (p < blockEnd) {
      const unsigned char c = *p;
      if (kPlain[c]) {
        *dst++ = static_cast<char>(c);
        ++p;
      } else if (c < 0x80) {
        dst = writeEscape(dst, c);
        ++p;
      } else {
        // A sequence may run past the block's end; the room made covers it (at most 4 bytes for 1 each).
        const Utf8Step step = utf8Step(p, end);
        if (step.valid) {
          std::memcpy(dst, p, step.length);
          dst += step.length;
        } else {
          std::memcpy(dst, kReplacement.data(), kReplacement.size());
          dst += kReplacement.size();
        }
        p += step.length;
      }
    }
    out.advanceTo(dst);
  }
  out += '"';
}

template <typename Sink>
void appendInteger(Sink& out, const nlohmann::ordered_json& value) {
  char digits[24];
  const auto [end, error] = value.is_number_unsigned()
                                ? std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>())
                                : std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>());
  out.append(digits, static_cast<std::size_t>(end - digits));
}

template <typename Sink>
void append(Sink& out, const nlohmann::ordered_json& value) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.items()) {
        if (!first) out += ',';
        first = false;
        appendString(out, key);
        out += ':';
        append(out, member);
      }
      out += '}';
      return;
    }
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        append(out, element);
      }
      out += ']';
      return;
    }
    case Type::string:
      appendString(out, value.get_ref<const std::string&>());
      return;
    case Type::number_integer:
    case Type::number_unsigned:
      appendInteger(out, value);
      return;
    case Type::boolean:
      out += value.get<bool>() ? std::string_view("true") : std::string_view("false");
      return;
    case Type::null:
    case Type::discarded:
      out += std::string_view("null");
      return;
    default:  // floating-point numbers and binary values: nlohmann's own shortest form
      out += std::string_view(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
      return;
  }
}

// Roughly the length of the text, from the sizes of strings and the count of members, to allocate once.
qsizetype estimatedLength(const nlohmann::ordered_json& value) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
      qsizetype length = 2;
      for (const auto& [key, member] : value.items()) {
        length += static_cast<qsizetype>(key.size()) + 4 + estimatedLength(member);
      }
      return length;
    }
    case nlohmann::ordered_json::value_t::array: {
      qsizetype length = 2;
      for (const auto& element : value) length += 1 + estimatedLength(element);
      return length;
    }
    case nlohmann::ordered_json::value_t::string: {
      // Quotation marks inside are common (JSON within JSON), so allow for a quarter more.
      const auto size = static_cast<qsizetype>(value.get_ref<const std::string&>().size());
      return 2 + size + size / 4;
    }
    default:
      return 8;
  }
}

}  // namespace

std::string JsonText::compact(const nlohmann::ordered_json& value) {
  std::string out;
  {
    TextBuffer buffer(out, static_cast<std::size_t>(estimatedLength(value)));
    append(buffer, value);
  }
  return out;
}

QByteArray JsonText::compactBytes(const nlohmann::ordered_json& value) {
  QByteArray out;
  {
    TextBuffer buffer(out, static_cast<std::size_t>(estimatedLength(value)));
    append(buffer, value);
  }
  return out;
}

QByteArray JsonText::bytesAround(std::string_view before, std::string_view text, std::string_view after) {
  QByteArray out;
  {
    TextBuffer buffer(out, before.size() + text.size() + text.size() / 4 + after.size() + 2);
    buffer += before;
    vellora::appendString(buffer, text);
    buffer += after;
  }
  return out;
}

void JsonText::appendString(std::string& out, std::string_view text) {
  // Keys and most values need no escaping: copy them whole.
  if (std::all_of(text.begin(), text.end(), [](char c) { return kPlain[static_cast<unsigned char>(c)]; })) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  TextBuffer buffer(out, text.size() + 2);
  vellora::appendString(buffer, text);
}

}  // namespace vellora
