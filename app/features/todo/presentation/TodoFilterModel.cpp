#include "features/todo/presentation/TodoFilterModel.h"

#include "core/database/TodoPriority.h"

namespace vellora {

namespace {

template <class T>
void toggle(std::set<T>& values, const T& value) {
  if (!values.erase(value)) values.insert(value);
}

}  // namespace

TodoFilterModel::TodoFilterModel(QObject* parent) : ScopedModel(parent) {
  connect(&statuses_, &ActiveStatuses::changed, this, &TodoFilterModel::statusesChanged);
}

void TodoFilterModel::bind(ProviderScope& scope) { statuses_.bind(scope); }

void TodoFilterModel::setInitial(const QVariantMap& values) {
  priorities_.clear();
  for (const QString& name : values.value(QStringLiteral("priorities")).toStringList())
    if (todoPriorityFromName(name)) priorities_.insert(name);
  statusIds_.clear();
  for (const QVariant& id : values.value(QStringLiteral("statusIds")).toList()) statusIds_.insert(id.toLongLong());
  isUrgent_ = values.value(QStringLiteral("isUrgent")).toBool();
  emit changed();
}

QStringList TodoFilterModel::priorities() const {
  QStringList names;
  for (TodoPriority priority : {TodoPriority::low, TodoPriority::medium, TodoPriority::high})
    if (priorities_.count(todoPriorityName(priority))) names << todoPriorityName(priority);
  return names;
}

QVariantList TodoFilterModel::statusIds() const {
  QVariantList ids;
  for (qint64 id : statusIds_) ids << id;
  return ids;
}

bool TodoFilterModel::canReset() const { return !priorities_.empty() || !statusIds_.empty() || isUrgent_; }

void TodoFilterModel::togglePriority(const QString& name) {
  if (!todoPriorityFromName(name)) return;
  toggle(priorities_, name);
  emit changed();
}

void TodoFilterModel::toggleStatus(qint64 id) {
  toggle(statusIds_, id);
  emit changed();
}

void TodoFilterModel::toggleUrgent() {
  isUrgent_ = !isUrgent_;
  emit changed();
}

void TodoFilterModel::reset() {
  priorities_.clear();
  statusIds_.clear();
  isUrgent_ = false;
  emit changed();
}

QVariantMap TodoFilterModel::result() const {
  QVariantMap map{{"priorities", priorities()}, {"statusIds", statusIds()}};
  // Not set rather than false.
  if (isUrgent_) map.insert(QStringLiteral("isUrgent"), true);
  return map;
}

}  // namespace vellora
