#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "features/mcp/protocol/McpTool.h"
#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora {

// The ten task tools that agents see: names, descriptions, input schemas and annotations exactly as sent,
// in registration order, each calling its body in `handlers`.
class PathwiseMcpTools {
 public:
  [[nodiscard]] static std::vector<std::shared_ptr<const McpTool>> build(std::shared_ptr<McpTaskToolHandlers> handlers);

  // The twelve task properties shared by create_task, the items of create_tasks and update_task.
  [[nodiscard]] static const nlohmann::ordered_json& taskFields();

  // The result of get_task and update_task for an id that names no task.
  [[nodiscard]] static McpToolResult taskNotFound();
};

}  // namespace vellora
