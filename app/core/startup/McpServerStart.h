#pragma once

#include <QFuture>
#include <QObject>
#include <memory>

namespace vellora {

class PathwiseMcpServer;
struct RootContainer;

// Starts the MCP endpoint over the container's task and project repositories on 127.0.0.1:`port`. The
// server lives as long as `owner`. The future gives the listening server, or fails (the port is taken, say).
[[nodiscard]] QFuture<std::shared_ptr<PathwiseMcpServer>> startMcpServer(RootContainer& container, int port,
                                                                         QObject* owner);

}  // namespace vellora
