#pragma once

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "components/graph/GraphController.h"
#include "core/database/rows/Todo.h"
#include "core/database/rows/TodoTodoTableData.h"
#include "core/ui/ScopedModel.h"
#include "features/graph/presentation/GraphSettingsResult.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

class ActiveProjectNotifier;
class GetRalationsNotifier;
class TodoListNotifier;
class TodoRepository;

// The dependency graph page: the active project's tasks as nodes, their relations as edges, laid out by the
// page's GraphController and coloured by status or priority. The tasks come from a list of the page's own (not
// the list page's shared one, which other screens search), which patches itself from the repository's changes;
// every change asks for the relations again. The graph is replaced, and the layout reheated, only when the set of
// tasks or of edges changed; a renamed or recoloured task is redrawn where it stands.
//
// The changes of one turn of the event loop are taken together: a burst of agent writes (one event per task)
// costs one graph update and one relation read, and writes that arrive while the relations are being read ask for
// one more read once that one has answered, so the relations shown are never older than the last write.
class GraphScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vellora::GraphController* controller READ controller CONSTANT)
  Q_PROPERTY(bool showLabels READ showLabels NOTIFY settingsChanged)
  Q_PROPERTY(vellora::GraphColorMode::Value colorMode READ colorMode NOTIFY settingsChanged)
  // The page's current settings, which the settings page opens with.
  Q_PROPERTY(vellora::GraphSettingsResult settings READ settings NOTIFY settingsChanged)

 public:
  // The colour of a task without a known status.
  static constexpr QRgb kNoStatusColor = 0xFF888888;

  explicit GraphScreenModel(QObject* parent = nullptr);
  ~GraphScreenModel() override;

  [[nodiscard]] GraphController* controller() { return &controller_; }
  [[nodiscard]] bool showLabels() const { return showLabels_; }
  [[nodiscard]] GraphColorMode::Value colorMode() const { return colorMode_; }
  [[nodiscard]] GraphSettingsResult settings() const;

  // The settings page closed with OK: the four forces (each reheats the layout), then labels and colours.
  Q_INVOKABLE void applySettings(const vellora::GraphSettingsResult& result);
  // Loads the active project's tasks and the relations again; nothing without an active project.
  Q_INVOKABLE void refresh();
  Q_INVOKABLE void togglePhysics() { controller_.setPhysicsEnabled(!controller_.physicsEnabled()); }

  [[nodiscard]] const std::vector<Todo>& todos() const { return todos_; }
  // The colour of `todo` under `mode` with `statuses`.
  [[nodiscard]] static QRgb colorOf(const Todo& todo, GraphColorMode::Value mode,
                                    const std::vector<TodoStatusData>& statuses);

 signals:
  void settingsChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void load(std::optional<std::int64_t> projectId);
  void followTodos();
  void followRelations();
  void queueUpdate();
  // Takes in what changed during the turn that just ended, then updates the graph once.
  void applyChanges();
  // Reads the relations again, or once more after the read that is running.
  void reloadRelations();
  void syncGraph();
  void recolor();

  GraphController controller_;
  bool showLabels_ = false;
  GraphColorMode::Value colorMode_ = GraphColorMode::Status;
  std::vector<Todo> todos_;
  std::vector<TodoTodoTableData> relations_;
  ActiveStatuses statuses_;
  // The statuses last read, which the nodes are coloured by.
  std::vector<TodoStatusData> colorStatuses_;
  TodoRepository* repository_ = nullptr;
  std::unique_ptr<TodoListNotifier> list_;
  std::shared_ptr<GetRalationsNotifier> relationsNotifier_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  std::optional<std::int64_t> loadedProject_;
  // What reached a loaded state during this turn of the event loop and has not been taken in yet.
  bool todosChanged_ = false;
  bool relationsChanged_ = false;
  bool updateQueued_ = false;
  // Tasks changed while the relations were being read: that read may predate the change.
  bool relationsAgain_ = false;
  // The task ids and the links between them of the graph last handed to the controller, sorted, to tell a
  // changed graph from a changed task.
  std::vector<std::int64_t> shownIds_;
  std::vector<std::pair<std::int64_t, std::int64_t>> shownLinks_;
};

}  // namespace vellora
