/*
 * Compares JsonText::compact byte for byte with the JSON library's own dump(), first on chosen
 * values, then on broken UTF-8 and on random byte strings.
 */
#include <gtest/gtest.h>

#include <random>

#include "features/mcp/protocol/JsonText.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

// The arguments ask for output without indentation, with non-ASCII text left unescaped, and with
// ill-formed UTF-8 replaced; by default dump() throws on such bytes.
std::string reference(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

TEST(JsonTextTest, WritesWhatDumpWrites) {
  const std::vector<json> cases = {
      json::parse(R"({"b":1,"a":[true,false,null,-7,18446744073709551615,2.5,1e300,0.1],"c":{}})"),
      json::parse(R"(["", "plain", "quote \" and \\ backslash", "tab\tnew\nline\r\u0001\u001f\u007f"])"),
      json("Süß · 日本 · 🙂"),
      json::array(),
      json(-9223372036854775807LL - 1),
  };
  for (const auto& value : cases) {
    SCOPED_TRACE(reference(value));
    EXPECT_EQ(JsonText::compact(value), reference(value));
  }
}

TEST(JsonTextTest, ReplacesIllFormedUtf8LikeDumpDoes) {
  const std::vector<std::string> cases = {
      "\xFF",         "a\xC3",
      "\xC3(",        "\xE2\x82",
      "\xE2\x82(",    "\xED\xA0\x80",
      "\xC0\xAF",     "\xF4\x90\x80\x80",
      "\xF0\x9F\x99", "ok\xF0\x9F\x99\x82ok",
      "\x80\x80",
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(json::binary({text.begin(), text.end()}).dump());
    EXPECT_EQ(JsonText::compact(json(text)), reference(json(text)));
  }
  // Random byte strings, biased towards the bytes that matter.
  std::mt19937 random(20250301);
  // Mixes characters that need escaping with lead and continuation bytes, so random picks often
  // form cut or misplaced sequences.
  const std::string alphabet = std::string("ab\"\\\n\x01 ") + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\x80\xFF\xED\xA0";
  // The fixed seed gives the same 2000 strings, of 0 to 11 bytes, on each run. A mismatch prints
  // the bytes as numbers, since the text itself may be unreadable.
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    ASSERT_EQ(JsonText::compact(json(text)), reference(json(text))) << json::binary({text.begin(), text.end()});
  }
}

}  // namespace
