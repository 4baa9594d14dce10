#pragma once

#include <QFuture>
#include <QObject>
#include <optional>

#include "core/database/rows/Project.h"

namespace vellora {

class LocaleStorage;
class ProjectRepository;

// The project that every task view, the board, the statuses and new tasks belong to, remembered across runs under
// the integer preference "active_project_id". Null until a project is restored or chosen.
class ActiveProjectNotifier : public QObject {
  Q_OBJECT

 public:
  static inline const QString kActiveProjectIdKey = QStringLiteral("active_project_id");

  // Both outlive the notifier. The state starts null; the owner starts `init`.
  ActiveProjectNotifier(ProjectRepository& projects, LocaleStorage& storage, QObject* parent = nullptr);

  [[nodiscard]] const std::optional<Project>& state() const { return state_; }
  // The active project's id; empty while no project is active.
  [[nodiscard]] std::optional<std::int64_t> activeId() const {
    return state_ ? std::optional(state_->id) : std::nullopt;
  }
  // True once a stored id turned out to name no project: the id has been removed and the user has to choose one.
  [[nodiscard]] bool storedProjectMissing() const { return storedProjectMissing_; }
  // True while `init` looks for the stored project: a screen that lists by project waits for it rather than
  // listing every project first (ProjectRestoreGate).
  [[nodiscard]] bool restoring() const { return restoring_; }
  // The stored id that `init` is looking for, while it is restoring; empty otherwise. The project it names may
  // turn out not to exist.
  [[nodiscard]] std::optional<std::int64_t> restoringId() const { return restoring_ ? restoringId_ : std::nullopt; }

  // Restores the stored project. A stored id that names no project is removed and `storedProjectMissing` is
  // raised; a failing read leaves everything as it is. A choice made while it runs wins over what it finds.
  QFuture<void> init();
  // The state changes at once; completes when the id is stored (a failing store fails the future and keeps the
  // new state).
  QFuture<void> setActiveProject(const Project& project);
  // The state becomes null at once; completes when the stored id is removed.
  QFuture<void> clearActiveProject();

 signals:
  void stateChanged();
  void storedProjectMissingChanged();
  void restoringChanged();

 private:
  void assign(std::optional<Project> project);
  void setRestoring(bool restoring);

  ProjectRepository& projects_;
  LocaleStorage& storage_;
  std::optional<Project> state_;
  bool storedProjectMissing_ = false;
  bool restoring_ = false;
  std::optional<std::int64_t> restoringId_;
  // Counts the user's changes, so that a restore finishing late does not undo a choice made meanwhile.
  int changes_ = 0;
};

}  // namespace vellora
