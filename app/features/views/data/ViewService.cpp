#include "features/views/data/ViewService.h"

#include <QStringList>
#include <algorithm>

#include "core/utils/Futures.h"

namespace vellora {

namespace {

bool contains(const std::vector<TodoView>& views, TodoView view) {
  return std::find(views.begin(), views.end(), view) != views.end();
}

}  // namespace

ViewService::ViewService(std::shared_ptr<LocaleStorage> storage) : storage_(std::move(storage)) {}

std::vector<TodoView> ViewService::parseViews(const std::optional<QString>& stored) {
  if (!stored || stored->isEmpty()) return {kAllTodoViews.begin(), kAllTodoViews.end()};
  std::vector<TodoView> views;
  for (const QString& piece : stored->split(QLatin1Char(','))) {
    const std::optional<TodoView> view = todoViewFromName(piece);
    if (view && !contains(views, *view)) views.push_back(*view);
  }
  return views;
}

QString ViewService::joinViews(const std::vector<TodoView>& views) {
  QStringList names;
  for (TodoView view : views) names.append(todoViewName(view));
  return names.join(QLatin1Char(','));
}

QFuture<std::vector<TodoView>> ViewService::getActiveViews() const {
  return immediateFuture([this] { return stored(); });
}

std::vector<TodoView> ViewService::stored() const {
  return parseViews(storage_->getString(QString::fromLatin1(kActiveViewsKey)));
}

QFuture<void> ViewService::addView(TodoView view) {
  std::vector<TodoView> views;
  try {
    // The empty text is written only when the last view was switched off: the set it stands for at the next
    // start (all views) is not what is on screen now (none), so adding a view starts from the empty set, or the
    // choice would be lost.
    const std::optional<QString> text = storage_->getString(QString::fromLatin1(kActiveViewsKey));
    if (!text || !text->isEmpty()) views = parseViews(text);
  } catch (...) {
    return failedFuture<void>(std::current_exception());
  }
  if (contains(views, view)) return readyFuture();
  views.push_back(view);
  return _save(views);
}

QFuture<void> ViewService::removeView(TodoView view) {
  std::vector<TodoView> views;
  try {
    views = stored();
  } catch (...) {
    return failedFuture<void>(std::current_exception());
  }
  if (!contains(views, view)) return readyFuture();
  views.erase(std::remove(views.begin(), views.end(), view), views.end());
  return _save(views);
}

QFuture<void> ViewService::_save(const std::vector<TodoView>& views) {
  return storage_->setString(QString::fromLatin1(kActiveViewsKey), joinViews(views));
}

}  // namespace vellora
