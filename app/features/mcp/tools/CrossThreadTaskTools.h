#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>

#include "features/mcp/tools/McpTaskToolHandlers.h"

namespace vellora {

// The task tools' bodies for an endpoint on a thread of its own. A body runs on the thread of `bodies` (the
// repositories' thread: their futures finish there, and their change events reach the screens from there);
// its result comes back through the event loop of `replies`, so that whatever the caller attached to the future
// (writing the JSON-RPC answer) runs on the endpoint's thread, not on the interface's.
// Call the bodies from the thread of `replies` only. A call whose body never gets to run, because `bodies`
// is gone first, is cancelled.
class CrossThreadTaskTools final : public McpTaskToolHandlers {
 public:
  // `bodies` and `replies` outlive every call made through this object, or are destroyed on the thread of
  // `bodies` (which then drops the calls still waiting for it).
  CrossThreadTaskTools(std::shared_ptr<McpTaskToolHandlers> handlers, QObject* bodies, QObject* replies);

  QFuture<McpToolResult> listProjects(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createProject(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> listStatuses(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createStatus(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> listTasks(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> getTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> createTasks(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> updateTask(const nlohmann::ordered_json& arguments) override;
  QFuture<McpToolResult> deleteTasks(const nlohmann::ordered_json& arguments) override;
  // Asked on the calling thread: a kept answer waits for no other thread.
  QByteArray keptListTasks(const nlohmann::ordered_json& arguments) override;

  // Calls handed over whose bodies have not finished yet (or not even started); readable on any thread.
  [[nodiscard]] int running() const { return shared_->running; }
  // From now on a call whose body has not started yet is answered as refused, with kClosingReason, and its body
  // never runs: an application that is quitting writes nothing it might not get to answer. Bodies already
  // running finish as before. Callable on any thread.
  void refuseCallsNotStarted() { shared_->refusing = true; }

  static constexpr const char* kClosingReason =
      "Vellora is closing, so the call was not carried out; try again once it runs again";

 private:
  using Body = QFuture<McpToolResult> (McpTaskToolHandlers::*)(const nlohmann::ordered_json&);

  // What the calls still under way share with this object, which may go before they end.
  struct Shared {
    std::shared_ptr<McpTaskToolHandlers> handlers;
    QObject* bodies;
    // Read on the thread of `bodies` only, where `replies` is deleted too.
    QPointer<QObject> replies;
    std::atomic<int> running{0};
    std::atomic<bool> refusing{false};
  };

  QFuture<McpToolResult> call(Body body, const nlohmann::ordered_json& arguments);

  std::shared_ptr<Shared> shared_;
};

}  // namespace vellora
