#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vellora {

// Checks a value against the part of JSON Schema that tool input schemas use: "type" (an integer is any
// number without a fraction that fits 64 bits), "enum", "properties", "required", "items" and "minItems".
// Other keywords are ignored. The first problem found is reported, with the path of the value that has it
// ("title is required", "tasks[0].priority must be one of \"low\", \"medium\", \"high\"").
class JsonSchemaValidator {
 public:
  [[nodiscard]] static std::optional<std::string> validate(const nlohmann::ordered_json& schema,
                                                           const nlohmann::ordered_json& value);
};

}  // namespace vellora
