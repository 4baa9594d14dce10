#pragma once

#include <QFuture>
#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/di/Provider.h"
#include "features/views/data/TodoView.h"

namespace vellora {

class ViewService;

// The enabled task views that the home shell offers as pages: a set in insertion order. It starts as all seven
// views and takes the stored set as soon as it is read; after that only addView and removeView change it (it
// never re-reads the preference). Every change emits stateChanged.
class TodoViewNotifier : public QObject {
  Q_OBJECT
  // The names of the enabled views, in set order ("calendar", "list", ...).
  Q_PROPERTY(QStringList viewNames READ viewNames NOTIFY stateChanged)
  // The stored set has been read (or could not be): from now on a change is the user's.
  Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)

 public:
  explicit TodoViewNotifier(std::shared_ptr<ViewService> service, QObject* parent = nullptr);

  [[nodiscard]] const std::vector<TodoView>& state() const { return state_; }
  [[nodiscard]] QStringList viewNames() const;
  [[nodiscard]] bool isEnabled(TodoView view) const;
  [[nodiscard]] bool loaded() const { return loaded_; }

  // Both complete once the stored set has been written and the state updated; a failed write fails the
  // future and leaves the state as it was.
  QFuture<void> addView(TodoView view);
  QFuture<void> removeView(TodoView view);

  // The same from QML, by view name; an unknown name does nothing.
  Q_INVOKABLE void addViewNamed(const QString& name);
  Q_INVOKABLE void removeViewNamed(const QString& name);

 signals:
  void stateChanged();

 private:
  void _load();
  void setState(std::vector<TodoView> views);

  std::shared_ptr<ViewService> service_;
  std::vector<TodoView> state_;
  bool loaded_ = false;
};

// The application's one TodoViewNotifier, built from the container's view service on first read.
extern const Provider<TodoViewNotifier> todoViewNotifier;

}  // namespace vellora
