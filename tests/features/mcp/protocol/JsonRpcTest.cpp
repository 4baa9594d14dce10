#include <gtest/gtest.h>

#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/McpTool.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

// Also as the bytes after the id with the id put in front, as a kept answer is answered.
TEST(JsonRpcTest, TextResultsAreWrittenAsTheFullDocumentWouldBe) {
  const std::vector<std::tuple<json, McpToolResult>> cases = {
      {7, McpToolResult::ok(json::array({{{"id", 1}, {"title", "Say \"hi\"\n"}}}))},
      {"req-1", McpToolResult::ok("created")},
      {-3, McpToolResult::error("Task not found")},
      {0, McpToolResult::okText("")},
      {1, McpToolResult::error("bad \xFF byte")},
  };
  for (const auto& [id, result] : cases) {
    SCOPED_TRACE(result.text);
    const QByteArray document = JsonRpc::serialize(JsonRpc::result(id, result.toJson()));
    EXPECT_EQ(JsonRpc::serializeTextResult(id, result.text, result.isError), document);
    EXPECT_EQ(JsonRpc::responseAroundId(id, JsonRpc::textResultAfterId(result.text, result.isError)), document);
  }
}

}  // namespace
