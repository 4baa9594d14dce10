/*
 * Keeps the enabled task views in memory and has the service store each change. It starts with all
 * seven views and takes the stored set once that has been read. addView and removeView write first
 * and change state_ only after the write succeeded, so a failed write leaves the views as they
 * were.
 */
#include "features/views/notifiers/TodoViewNotifier.h"

#include <algorithm>

#include "core/di/DependProvider.h"
#include "core/di/ProviderScope.h"
#include "features/views/ViewsLogging.h"
#include "features/views/data/ViewService.h"

namespace vellora {

TodoViewNotifier::TodoViewNotifier(std::shared_ptr<ViewService> service, QObject* parent)
    : QObject(parent), service_(std::move(service)), state_(kAllTodoViews.begin(), kAllTodoViews.end()) {
  _load();
}

QStringList TodoViewNotifier::viewNames() const {
  QStringList names;
  for (TodoView view : state_) names.append(todoViewName(view));
  return names;
}

bool TodoViewNotifier::isEnabled(TodoView view) const {
  return std::find(state_.begin(), state_.end(), view) != state_.end();
}

void TodoViewNotifier::_load() {
  // Taking the future instead of its value lets this step run after a failed read too; result()
  // then rethrows the error.
  service_->getActiveViews().then(this, [this](QFuture<std::vector<TodoView>> loaded) {
    try {
      // Set before result() can throw, so a failed read also counts as loaded and keeps the
      // current views.
      loaded_ = true;
      setState(loaded.result());
    } catch (const std::exception& error) {
      qCWarning(lcViews).noquote() << "Cannot read the enabled views:" << error.what();
    }
  });
}

QFuture<void> TodoViewNotifier::addView(TodoView view) {
  return service_->addView(view).then(this, [this, view] {
    // state_ is copied when the write is done, not when it was asked for, so changes made
    // meanwhile are kept.
    std::vector<TodoView> next = state_;
    // The service also succeeds when the view was stored already, so this check keeps it from
    // being listed twice.
    if (!isEnabled(view)) next.push_back(view);
    setState(std::move(next));
  });
}

QFuture<void> TodoViewNotifier::removeView(TodoView view) {
  return service_->removeView(view).then(this, [this, view] {
    std::vector<TodoView> next = state_;
    next.erase(std::remove(next.begin(), next.end(), view), next.end());
    setState(std::move(next));
  });
}

void TodoViewNotifier::addViewNamed(const QString& name) {
  if (const auto view = todoViewFromName(name)) {
    // The future is not handed to the caller, so a failure is logged here. A name that matches no
    // view does nothing.
    addView(*view).onFailed(this, [](const std::exception& error) {
      qCWarning(lcViews).noquote() << "Cannot enable the view:" << error.what();
    });
  }
}

void TodoViewNotifier::removeViewNamed(const QString& name) {
  if (const auto view = todoViewFromName(name)) {
    removeView(*view).onFailed(this, [](const std::exception& error) {
      qCWarning(lcViews).noquote() << "Cannot disable the view:" << error.what();
    });
  }
}

void TodoViewNotifier::setState(std::vector<TodoView> views) {
  // Every assignment notifies, even with unchanged content: watchers see a new state object.
  state_ = std::move(views);
  emit stateChanged();
}

const Provider<TodoViewNotifier> todoViewNotifier([](ProviderScope& scope) {
  return std::make_shared<TodoViewNotifier>(scope.read(dependProvider).viewService);
});

}  // namespace vellora
