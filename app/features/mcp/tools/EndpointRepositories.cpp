/*
 * Runs a second pair of repositories whose side effects all end up on the interface's thread. The
 * constructor builds two forwarders that queue reminders and analytics events, hands them to the
 * task repository, and chains the repositories' change signals to the interface's own. serveOn()
 * then moves both repositories to the serving thread and registers that thread with the database;
 * the destructor withdraws the registration. Nothing flows back: a write never learns how its
 * queued reminder or event ended.
 */
#include "features/mcp/tools/EndpointRepositories.h"

#include <QMetaObject>
#include <QPointer>

#include "core/analytics/BaseAnalytics.h"
#include "core/database/AppDatabase.h"
#include "core/utils/Futures.h"
#include "features/notification/data/NotificationService.h"
#include "features/project/data/ProjectRepositoryImpl.h"
#include "features/todo/data/TodoRepositoryImpl.h"

namespace vellora {

// Hands each reminder to the interface's service, queued on its thread, and answers at once: the service never
// fails its caller, so the write need not wait for it.
class EndpointRepositories::QueuedNotifications final : public NotificationService {
 public:
  explicit QueuedNotifications(NotificationService& target) : target_(&target) {}

  QFuture<void> scheduleNotification(std::int64_t id, const QString& title, const QString& body,
                                     const QDateTime& time) override {
    // The service is the context as well as the target, so the call runs on the thread it lives
    // on, and Qt discards it if the service is destroyed first. The arguments are captured by
    // value because the caller's references may be gone by then.
    QMetaObject::invokeMethod(
        target_, [target = target_, id, title, body, time] { target->scheduleNotification(id, title, body, time); },
        Qt::QueuedConnection);
    return readyFuture();
  }
  QFuture<void> cancelNotification(std::int64_t id) override {
    QMetaObject::invokeMethod(
        target_, [target = target_, id] { target->cancelNotification(id); }, Qt::QueuedConnection);
    return readyFuture();
  }

 private:
  QPointer<NotificationService> target_;
};

// Hands each event to the interface's analytics, queued on the interface's thread.
class EndpointRepositories::QueuedAnalytics final : public BaseAnalytics {
 public:
  // `interfaceThread` lives on the thread of `target`.
  QueuedAnalytics(BaseAnalytics& target, QObject& interfaceThread)
      : target_(target), interfaceThread_(interfaceThread) {}

  void logEvent(const QString& name) override {
    // interfaceThread_ is only the context that picks the thread; the event itself goes to
    // target_.
    QMetaObject::invokeMethod(
        &interfaceThread_, [target = &target_, name] { target->logEvent(name); }, Qt::QueuedConnection);
  }
  void sendToServer() override {}
  [[nodiscard]] QString className() const override { return target_.className(); }

 private:
  BaseAnalytics& target_;
  QObject& interfaceThread_;
};

// The task repository receives references to both forwarders, so they are declared, and thus
// built, before it and destroyed after it.
EndpointRepositories::EndpointRepositories(AppDatabase& database, TodoRepository& interfaceTodos,
                                           ProjectRepository& interfaceProjects, NotificationService& notifications,
                                           BaseAnalytics& analytics)
    : database_(database),
      notifications_(std::make_unique<QueuedNotifications>(notifications)),
      analytics_(std::make_unique<QueuedAnalytics>(analytics, interfaceThread_)),
      todos_(std::make_unique<TodoRepositoryImpl>(database, *notifications_, *analytics_)),
      projects_(std::make_unique<ProjectRepositoryImpl>(database)) {
  // Re-emitted by the interface's repository on its own thread, where the screens listen.
  QObject::connect(todos_.get(), &TodoRepository::changed, &interfaceTodos, &TodoRepository::changed,
                   Qt::QueuedConnection);
  QObject::connect(todos_.get(), &TodoRepository::statusesChanged, &interfaceTodos, &TodoRepository::statusesChanged,
                   Qt::QueuedConnection);
  QObject::connect(projects_.get(), &ProjectRepository::changed, &interfaceProjects, &ProjectRepository::changed,
                   Qt::QueuedConnection);
}

// Withdraws the registration while the repositories still exist, since members are destroyed after
// this body. served_ stays null when serveOn() was never called.
EndpointRepositories::~EndpointRepositories() {
  if (served_ != nullptr) database_.stopResolvingAtOnceFor(served_);
}

void EndpointRepositories::serveOn(QThread& thread) {
  todos_->moveToThread(&thread);
  projects_->moveToThread(&thread);
  served_ = &thread;
  database_.resolveAtOnceFor(&thread);
}

TodoRepository& EndpointRepositories::todos() { return *todos_; }

ProjectRepository& EndpointRepositories::projects() { return *projects_; }

}  // namespace vellora
