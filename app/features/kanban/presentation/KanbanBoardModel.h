#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"
#include "features/kanban/presentation/KanbanCardsModel.h"
#include "features/kanban/presentation/KanbanColumnsModel.h"
#include "features/project/notifiers/ProjectRestoreGate.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

class ActiveProjectNotifier;
class KanbanListNotifier;
class TodoRepository;

// The kanban page: the active project's tasks in one column per status, after "No Status", through the board's
// own list. It loads once its first frame is up, and again whenever the active project is restored or changes;
// until the list holds the active project's tasks it shows its loading form, so the columns of one project never
// stand over the tasks of another. A drop or a keyboard move stores the target column's whole new order in one
// write; the cards move when its change events come back. A move that fails leaves the stored order and says so.
class KanbanBoardModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // Loading (also while no project is active), Loaded or Error.
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY boardChanged)
  // The load's error text while the status is Error.
  Q_PROPERTY(QString errorText READ errorText NOTIFY boardChanged)
  // The columns, empty unless loaded.
  Q_PROPERTY(vellora::KanbanColumnsModel* columns READ columns CONSTANT)
  // Why the last move was not stored, until the next move; empty otherwise.
  Q_PROPERTY(QString moveError READ moveError NOTIFY moveErrorChanged)

 public:
  explicit KanbanBoardModel(QObject* parent = nullptr);
  ~KanbanBoardModel() override;

  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] QString errorText() const;
  [[nodiscard]] KanbanColumnsModel* columns() { return &columns_; }
  [[nodiscard]] QString moveError() const { return moveError_; }

  // The card of `todoId` was released over the column at `column`: over the slot of the card at `slot`, or over
  // the column's free part when `slot` is -1 (or the column's count). Stores that column's new order.
  Q_INVOKABLE void drop(int column, int slot, qint64 todoId);
  // Moves the card of `todoId` one column left or right (`columnStep` -1 or 1; it keeps its row where the column
  // is long enough, else goes last) or one place up or down (`rowStep`), the way a drop there would. False, and
  // nothing stored, when there is no such place.
  Q_INVOKABLE bool moveByKey(qint64 todoId, int columnStep, int rowStep);
  // The column that holds the card of `todoId`, or -1.
  [[nodiscard]] Q_INVOKABLE int columnOf(qint64 todoId) const;
  Q_INVOKABLE void dismissMoveError() { setMoveError({}); }

  // How many times the columns were rebuilt from a loaded list; a move of N tasks costs one.
  [[nodiscard]] int rebuilds() const { return rebuilds_; }

 signals:
  void boardChanged();
  void moveErrorChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void fetch();
  void rebuild();
  // Updates the cards of tasks that kept their column and place, where they stand.
  void followPatch(const std::vector<Todo>& rows);
  void move(std::optional<std::int64_t> statusId, std::vector<std::int64_t> order);
  void setMoveError(const QString& error);
  // True while the list holds the tasks of the active project.
  [[nodiscard]] bool showsActiveProject() const;
  [[nodiscard]] KanbanCardsModel* cardsFor(std::int64_t key);

  std::shared_ptr<KanbanListNotifier> list_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  TodoRepository* todos_ = nullptr;
  ActiveStatuses statuses_;
  KanbanColumnsModel columns_;
  // The cards of each column key that stands.
  std::map<std::int64_t, std::unique_ptr<KanbanCardsModel>> cards_;
  QString moveError_;
  // A load waits for the active project to be restored.
  ProjectRestoreGate restoreGate_;
  int rebuilds_ = 0;
  // The list's next state is a patch the cards follow already, so the board is not arranged again for it.
  bool patchFollowed_ = false;
};

}  // namespace vellora
