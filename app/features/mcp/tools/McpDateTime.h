#pragma once

#include <QDateTime>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace vellora {

// Date text in the task tools: what agents send ("started_at", "completed_at", "remind_at") and how task
// times are answered.
class McpDateTime {
 public:
  // A string is read as ISO 8601 date or date-time text: "2025-03-01" (the first instant of that local day),
  // "2025-03-01T09:00", "2025-03-01 09:00:30.250", with "Z" or a "+01:00"/"-05:30" offset making it an absolute
  // instant, local time otherwise (a local time inside a daylight-saving gap moves forward by the gap). Any other JSON
  // value gives none. Text that does not parse throws std::invalid_argument.
  [[nodiscard]] static std::optional<QDateTime> parse(const nlohmann::ordered_json& value);

  // The time as local date-time text with milliseconds and no zone, e.g. "2025-03-01T09:00:00.000".
  [[nodiscard]] static std::string localText(const QDateTime& time);
};

}  // namespace vellora
