/*
 * Walks a schema and a value side by side and returns the first problem as a sentence, or nothing
 * when the value fits. One recursive function does the work, going down through object properties
 * and array items while it extends the path shown in the message. The type is checked first, then
 * the enum, then what applies to objects or arrays, so the later checks see only values that
 * passed the earlier ones.
 */
#include "features/mcp/protocol/JsonSchemaValidator.h"

#include <cmath>

namespace vellora {

namespace {

using json = nlohmann::ordered_json;

enum class IntegerCheck { Yes, Fraction, OutOfRange, NotANumber };

// 2 and 2.0 give Yes, 2.5 gives Fraction, 1e19 gives OutOfRange and the string "2" gives
// NotANumber.
IntegerCheck checkInteger(const json& value) {
  if (value.is_number_integer()) {
    // Compared as unsigned, because 2^63 converted to a signed number would turn negative and look
    // valid.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return IntegerCheck::OutOfRange;
    }
    return IntegerCheck::Yes;
  }
  if (!value.is_number_float()) return IntegerCheck::NotANumber;
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::trunc(number) != number) return IntegerCheck::Fraction;
  // 2^63 itself is out of range; every double below it in magnitude converts exactly.
  if (number >= 9223372036854775808.0 || number < -9223372036854775808.0) return IntegerCheck::OutOfRange;
  return IntegerCheck::Yes;
}

bool hasType(const json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "integer") return checkInteger(value) == IntegerCheck::Yes;
  if (type == "number") return value.is_number();
  if (type == "boolean") return value.is_boolean();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "null") return value.is_null();
  return true;  // an unknown type name constrains nothing
}

std::string article(const std::string& type) {
  return (type == "integer" || type == "object" || type == "array") ? "an " : "a ";
}

std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// The root's path is empty, so its messages speak of the arguments as a whole.
std::string named(const std::string& path) { return path.empty() ? "arguments" : path; }

std::optional<std::string> check(const json& schema, const json& value, const std::string& path) {
  if (!schema.is_object()) return std::nullopt;

  if (const auto type = schema.find("type"); type != schema.end() && type->is_string()) {
    const std::string name = type->get<std::string>();
    // Tested before hasType, which would report an oversized integer as not being an integer at
    // all.
    if (name == "integer" && checkInteger(value) == IntegerCheck::OutOfRange) {
      return named(path) + " is out of range for an integer";
    }
    if (!hasType(value, name)) return named(path) + " must be " + article(name) + name;
  }

  if (const auto options = schema.find("enum"); options != schema.end() && options->is_array()) {
    bool found = false;
    std::string list;
    for (const auto& option : *options) {
      found = found || option == value;
      if (!list.empty()) list += ", ";
      list += option.dump();
    }
    if (!found) return named(path) + " must be one of " + list;
  }

  // Goes by the value's kind, so these checks also apply when the schema names no type.
  if (value.is_object()) {
    if (const auto required = schema.find("required"); required != schema.end() && required->is_array()) {
      for (const auto& key : *required) {
        if (key.is_string() && !value.contains(key.get<std::string>())) {
          return join(path, key.get<std::string>()) + " is required";
        }
      }
    }
    if (const auto properties = schema.find("properties"); properties != schema.end() && properties->is_object()) {
      for (const auto& [key, propertySchema] : properties->items()) {
        const auto property = value.find(key);
        // A missing optional member is fine, and a missing required one was reported above.
        if (property == value.end()) continue;
        if (auto problem = check(propertySchema, *property, join(path, key))) return problem;
      }
    }
  }

  if (value.is_array()) {
    const auto minimum = schema.find("minItems");
    // Ruling out zero and less first keeps a negative minimum from turning into a huge unsigned
    // count.
    if (minimum != schema.end() && minimum->is_number_integer() && minimum->get<std::int64_t>() > 0) {
      const auto count = minimum->get<std::uint64_t>();
      if (value.size() < count) {
        return named(path) + " must have at least " + std::to_string(count) + (count == 1 ? " item" : " items");
      }
    }
    if (const auto items = schema.find("items"); items != schema.end()) {
      for (std::size_t i = 0; i < value.size(); ++i) {
        // If the first task lacks its title, the path grows from tasks to tasks[0], and join then
        // makes it tasks[0].title.
        if (auto problem = check(*items, value[i], named(path) + "[" + std::to_string(i) + "]")) return problem;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> JsonSchemaValidator::validate(const json& schema, const json& value) {
  return check(schema, value, "");
}

}  // namespace vellora
