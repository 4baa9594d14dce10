/*
 * Runs a table of argument documents through the validator against one shared schema and compares
 * the exact problem text, or its absence. The texts name the failing place by path, such as
 * "tasks[1].title".
 */
#include <gtest/gtest.h>

#include "features/mcp/protocol/JsonSchemaValidator.h"

using namespace vellora;
using json = nlohmann::ordered_json;

namespace {

// Just project_id is required at the top level, so cases aimed at another property still carry it
// to reach their own problem. "pair" has no item schema, which leaves its length as the only thing
// to check inside it.
const json kSchema = json::parse(R"({
  "type": "object",
  "properties": {
    "project_id": {"type": "integer"},
    "flag": {"type": "boolean"},
    "priority": {"type": "string", "enum": ["low", "medium", "high"]},
    "ids": {"type": "array", "items": {"type": "integer"}, "minItems": 1},
    "pair": {"type": "array", "minItems": 2},
    "tasks": {"type": "array", "items": {"type": "object", "properties": {"title": {"type": "string"}},
              "required": ["title"]}}
  },
  "required": ["project_id"]
})");

struct ValidationCase {
  const char* arguments;
  // Empty when the arguments are valid.
  std::optional<std::string> problem;
};

TEST(JsonSchemaValidatorTest, ReportsTheFirstProblemWithItsPath) {
  const std::vector<ValidationCase> cases = {
      {R"({"project_id": 1})", std::nullopt},
      {R"({"project_id": 2.0})", std::nullopt},  // an integer is a number without a fraction
      {R"({"project_id": -9223372036854775808})", std::nullopt},
      {R"({"project_id": 1, "unknown": [1, 2]})", std::nullopt},
      {R"({"project_id": 1, "priority": "high", "ids": [3], "tasks": [{"title": "a"}]})", std::nullopt},
      {R"([])", "arguments must be an object"},
      {R"({})", "project_id is required"},
      {R"({"project_id": null})", "project_id must be an integer"},
      {R"({"project_id": "1"})", "project_id must be an integer"},
      {R"({"project_id": 1.5})", "project_id must be an integer"},
      {R"({"project_id": 1e300})", "project_id is out of range for an integer"},
      {R"({"project_id": 9223372036854775808})", "project_id is out of range for an integer"},
      {R"({"project_id": 1, "flag": 1})", "flag must be a boolean"},
      {R"({"project_id": 1, "priority": "High"})", R"(priority must be one of "low", "medium", "high")"},
      {R"({"project_id": 1, "priority": 1})", "priority must be a string"},
      {R"({"project_id": 1, "ids": []})", "ids must have at least 1 item"},
      {R"({"project_id": 1, "ids": [1, "2"]})", "ids[1] must be an integer"},
      {R"({"project_id": 1, "pair": [1]})", "pair must have at least 2 items"},
      {R"({"project_id": 1, "tasks": [{"title": "a"}, {}]})", "tasks[1].title is required"},
      {R"({"project_id": 1, "tasks": [{"title": false}]})", "tasks[0].title must be a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The table holds both edges of the 64-bit range: -9223372036854775808 is the smallest value
    // and passes, while 9223372036854775808 is one above the largest and is out of range. A
    // fraction of zero is accepted, so 2.0 passes and 1.5 does not.
    EXPECT_EQ(JsonSchemaValidator::validate(kSchema, json::parse(c.arguments)), c.problem);
  }
}

}  // namespace
