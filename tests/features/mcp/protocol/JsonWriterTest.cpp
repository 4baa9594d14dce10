/*
 * Builds documents with the streaming JsonWriter and compares them with what the JSON library
 * dumps for equal content. One test covers nesting, commas and reuse after take(), the other the
 * conversion of UTF-16 text.
 */
#include <gtest/gtest.h>

#include <QString>
#include <nlohmann/json.hpp>

#include "features/mcp/protocol/JsonWriter.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

TEST(JsonWriterTest, WritesWhatDumpWritesForTheSameDocument) {
  JsonWriter writer;
  writer.beginArray();
  for (int i = 0; i < 2; ++i) {
    writer.beginObject()
        .key("id")
        .integer(-9223372036854775807LL - 1 + i)
        .key("title")
        .string("Say \"hi\"\n · 🙂")
        .key("description")
        .null()
        .key("is_urgent")
        .boolean(i == 0)
        .key("related")
        .beginArray()
        .integer(1)
        .integer(2)
        .endArray()
        .key("empty")
        .beginObject()
        .endObject()
        .endObject();
  }
  // An empty array follows the two objects as third element, so a comma is needed before it but
  // none inside it; the last call closes the outer array.
  writer.beginArray().endArray().endArray();

  json expected = json::array();
  for (int i = 0; i < 2; ++i) {
    json task;
    task["id"] = -9223372036854775807LL - 1 + i;
    task["title"] = "Say \"hi\"\n · 🙂";
    task["description"] = nullptr;
    task["is_urgent"] = i == 0;
    task["related"] = {1, 2};
    task["empty"] = json::object();
    expected.push_back(task);
  }
  expected.push_back(json::array());
  EXPECT_EQ(writer.take(), expected.dump());
  // After take() the writer starts a new document: no comma or text of the first one may appear
  // before "again".
  EXPECT_EQ(writer.string("again").take(), R"("again")");
}

TEST(JsonWriterTest, Utf16TextIsWrittenAsItsUtf8Form) {
  const std::vector<std::pair<QString, std::string>> cases = {
      {QString(), R"("")"},
      {"Buy milk", R"("Buy milk")"},
      {"Say \"hi\"\\ now", json("Say \"hi\"\\ now").dump()},
      {QString::fromUtf8("tab\there\x01"), json("tab\there\x01").dump()},
      {QString::fromUtf8("Über 🙂"), json("Über 🙂").dump()},
      {QString(QChar(0xD800)) + "x", R"("?x")"},  // a lone surrogate, as QString::toUtf8 writes it
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(expected);
    JsonWriter writer;
    // Each text goes through the QString and the QStringView argument, and both must give the same
    // bytes.
    writer.beginArray().string(text).string(QStringView(text)).endArray();
    EXPECT_EQ(writer.take(), "[" + expected + "," + expected + "]");
  }
}

}  // namespace
