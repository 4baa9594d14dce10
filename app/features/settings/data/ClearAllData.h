#pragma once

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

namespace vellora {

class AppDatabase;
class NotificationService;

// The settings' "Clear all data": every row of every table goes, in one transaction, and with the tasks their
// pending reminders; then no project is active and the project list is read again. Preferences (the locale, the
// theme, the onboarding flag, the enabled views) and the secure store stay as they are.
class ClearAllData : public QObject {
  Q_OBJECT

 public:
  // What the project state does after the tables are empty.
  struct ProjectSteps {
    // Forgets the active project and its stored id.
    std::function<QFuture<void>()> clearActiveProject;
    // Reads the project list again.
    std::function<QFuture<void>()> reloadProjects;
  };

  ClearAllData(std::shared_ptr<AppDatabase> database, std::shared_ptr<NotificationService> notifications,
               ProjectSteps projectSteps, QObject* parent = nullptr);

  // Completes once everything is cleared. When the tables cannot be emptied it fails with the database's error
  // and nothing is deleted, no reminder is cancelled and the active project stays.
  QFuture<void> run();

 private:
  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<NotificationService> notifications_;
  ProjectSteps projectSteps_;
};

}  // namespace vellora
