#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <utility>

namespace vellora {

// Runs an action once on the next turn of the event loop, however often it was asked for before then: a burst of
// change notices (an agent's fifty writes) costs one reload. The action runs on `context`'s thread and never after
// `context` is gone.
//
//   OncePerTurn reload{this, [this] { load(); }};
//   connect(&repository, &Repository::changed, this, [this] { reload.request(); });
class OncePerTurn {
 public:
  OncePerTurn(QObject* context, std::function<void()> action) : context_(context), action_(std::move(action)) {}

  void request() {
    if (std::exchange(queued_, true)) return;
    QMetaObject::invokeMethod(
        context_,
        [this] {
          queued_ = false;
          action_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject* context_;
  std::function<void()> action_;
  bool queued_ = false;
};

}  // namespace vellora
