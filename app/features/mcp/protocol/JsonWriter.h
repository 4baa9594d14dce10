#pragma once

#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellora {

// Writes compact JSON text straight from values, with the same bytes nlohmann's dump() would give for the
// equivalent ordered_json. For long answers (a thousand tasks) it saves building the document first.
// Members come out in the order written; the caller keeps objects and arrays balanced.
class JsonWriter {
 public:
  // `expectedBytes` sizes the buffer once; a long list grown from nothing spends most of its time copying.
  explicit JsonWriter(std::size_t expectedBytes = 0) { out_.reserve(expectedBytes); }

  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& string(std::string_view text);
  // UTF-16 text, written as UTF-8 (an unpaired surrogate becomes "?", as QString::toUtf8 has it).
  JsonWriter& string(QStringView text);
  JsonWriter& integer(std::int64_t number);
  JsonWriter& boolean(bool flag);
  JsonWriter& null();

  // The text so far; the writer is empty afterwards.
  [[nodiscard]] std::string take();

 private:
  // Puts the comma before a value or key that follows a complete value (a comma depends only on what came
  // just before: a value or a closing bracket, not an opening bracket or a key).
  void separate();
  JsonWriter& open(char bracket);
  JsonWriter& close(char bracket);

  std::string out_;
  bool afterValue_ = false;
};

}  // namespace vellora
