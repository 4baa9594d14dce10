#include <gtest/gtest.h>

#include "features/mcp/protocol/JsonRpc.h"
#include "features/mcp/protocol/McpTool.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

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
    EXPECT_EQ(JsonRpc::serializeTextResult(id, result.text, result.isError),
              JsonRpc::serialize(JsonRpc::result(id, result.toJson())));
  }
}

}  // namespace
