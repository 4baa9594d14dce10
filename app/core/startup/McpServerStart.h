#pragma once

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

namespace vellora {

class PathwiseMcpServer;
struct RootContainer;

// Starts the MCP endpoint over the container's database on 127.0.0.1:`port`: the endpoint and the tools on a
// thread of their own, the agents' task writes announced through the container's task repository, and the
// result on the thread of `owner`. The future gives the listening server, which serves as long as the caller keeps it
// and until it is stopped, or fails (the port is taken, say). `activity` is called on the endpoint's thread for every
// request.
[[nodiscard]] QFuture<std::shared_ptr<PathwiseMcpServer>> startMcpServer(RootContainer& container, int port,
                                                                         QObject* owner,
                                                                         std::function<void()> activity = {});

// What start-up makes of the endpoint's start, on the thread that ends it: the server; or null when it could not
// start (only written to the debug log: "MCP server not started: " and the error), or when its start was cut
// short because the program quit first.
[[nodiscard]] QFuture<std::shared_ptr<PathwiseMcpServer>> serverOrNone(
    QFuture<std::shared_ptr<PathwiseMcpServer>> start);

}  // namespace vellora
