#include "features/mcp/tools/CrossThreadTaskTools.h"

#include <QMetaObject>
#include <QPromise>

#include "core/utils/FutureCompletion.h"
#include "core/utils/Futures.h"

namespace vellora {

namespace {

using json = nlohmann::ordered_json;

// Hands what `done` holds to `promise`: its result, its exception, or nothing when it was cancelled (the caller
// then sees a finished future without a result).
void settle(QPromise<McpToolResult>& promise, QFuture<McpToolResult> done) {
  try {
    done.waitForFinished();  // rethrows a stored exception
    // Moved, not copied: a list's text can be megabytes, and nobody reads this future after.
    if (done.resultCount() > 0) promise.addResult(done.takeResult());
  } catch (...) {
    promise.setException(std::current_exception());
  }
  promise.finish();
}

// Counts one call as running for as long as the last copy of it lives: a call that finishes, fails or is
// dropped unrun all end the count the same way.
struct RunningCall {
  explicit RunningCall(std::atomic<int>& running) : count(running) { ++count; }
  ~RunningCall() { --count; }
  RunningCall(const RunningCall&) = delete;
  RunningCall& operator=(const RunningCall&) = delete;
  std::atomic<int>& count;
};

}  // namespace

CrossThreadTaskTools::CrossThreadTaskTools(std::shared_ptr<McpTaskToolHandlers> handlers, QObject* bodies,
                                           QObject* replies)
    : shared_(std::make_shared<Shared>()) {
  shared_->handlers = std::move(handlers);
  shared_->bodies = bodies;
  shared_->replies = replies;
}

QFuture<McpToolResult> CrossThreadTaskTools::call(Body body, const json& arguments) {
  auto promise = std::make_shared<QPromise<McpToolResult>>();
  promise->start();
  QFuture<McpToolResult> answer = promise->future();
  // Moved from lambda to lambda, so that the count ends as soon as the body has finished (or never ran).
  auto running = std::make_shared<RunningCall>(shared_->running);
  QMetaObject::invokeMethod(
      shared_->bodies,
      [shared = shared_, body, arguments, promise, running = std::move(running)]() mutable {
        QFuture<McpToolResult> done;
        if (shared->refusing) {
          done = readyFuture(McpToolResult::failed(kClosingReason));
        } else {
          try {
            done = (shared->handlers.get()->*body)(arguments);
          } catch (...) {
            done = failedFuture<McpToolResult>(std::current_exception());
          }
        }
        whenFinished(shared->bodies, std::move(done),
                     [shared, promise, running = std::move(running)](QFuture<McpToolResult> finished) mutable {
                       running.reset();
                       if (shared->replies.isNull()) {
                         settle(*promise, std::move(finished));
                         return;
                       }
                       // The caller's continuations run where the promise finishes: on the endpoint's thread.
                       QMetaObject::invokeMethod(
                           shared->replies, [promise, finished] { settle(*promise, finished); }, Qt::QueuedConnection);
                     });
      },
      Qt::QueuedConnection);
  return answer;
}

QFuture<McpToolResult> CrossThreadTaskTools::listProjects(const json& arguments) {
  return call(&McpTaskToolHandlers::listProjects, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::createProject(const json& arguments) {
  return call(&McpTaskToolHandlers::createProject, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::listStatuses(const json& arguments) {
  return call(&McpTaskToolHandlers::listStatuses, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::createStatus(const json& arguments) {
  return call(&McpTaskToolHandlers::createStatus, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::listTasks(const json& arguments) {
  return call(&McpTaskToolHandlers::listTasks, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::getTask(const json& arguments) {
  return call(&McpTaskToolHandlers::getTask, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::createTask(const json& arguments) {
  return call(&McpTaskToolHandlers::createTask, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::createTasks(const json& arguments) {
  return call(&McpTaskToolHandlers::createTasks, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::updateTask(const json& arguments) {
  return call(&McpTaskToolHandlers::updateTask, arguments);
}
QFuture<McpToolResult> CrossThreadTaskTools::deleteTasks(const json& arguments) {
  return call(&McpTaskToolHandlers::deleteTasks, arguments);
}
QByteArray CrossThreadTaskTools::keptListTasks(const json& arguments) {
  return shared_->handlers->keptListTasks(arguments);
}

}  // namespace vellora
