#include "features/todo/presentation/ActiveStatuses.h"

#include <QColor>
#include <algorithm>

#include "core/di/ProviderScope.h"
#include "features/todo/notifiers/TodoStatusesProvider.h"

namespace vellora {

ActiveStatuses::ActiveStatuses(QObject* parent) : QAbstractListModel(parent) {}

void ActiveStatuses::bind(ProviderScope& scope) {
  connect(&scope, &ProviderScope::invalidated, this, [this, &scope](const void* key) {
    if (isProvider(key, todoStatusesNotifierProvider)) follow(scope);
  });
  follow(scope);
}

void ActiveStatuses::follow(ProviderScope& scope) {
  if (notifier_) disconnect(notifier_.get(), nullptr, this, nullptr);
  notifier_ = scope.readShared(todoStatusesNotifierProvider);
  connect(notifier_.get(), &TodoStatusesNotifier::stateChanged, this, &ActiveStatuses::refresh);
  refresh();
}

void ActiveStatuses::refresh() {
  const auto* success = std::get_if<TodoStatusesSuccessState>(&notifier_->state());
  setStatuses(success ? success->statuses : std::vector<TodoStatusData>{}, success != nullptr);
}

void ActiveStatuses::setStatuses(std::vector<TodoStatusData> statuses, bool loaded) {
  if (statuses == statuses_ && loaded == loaded_) return;
  loaded_ = loaded;
  const auto sameIds = [](const TodoStatusData& a, const TodoStatusData& b) { return a.id == b.id; };
  // Statuses are only ever appended or edited in place; anything else is another project's list.
  const std::size_t kept = std::min(statuses_.size(), statuses.size());
  if (!std::equal(statuses_.begin(), statuses_.begin() + kept, statuses.begin(), sameIds)) {
    beginResetModel();
    statuses_ = std::move(statuses);
    endResetModel();
    emit changed();
    return;
  }
  for (std::size_t row = 0; row < kept; ++row) {
    if (statuses_[row] == statuses[row]) continue;
    statuses_[row] = statuses[row];
    emit dataChanged(index(int(row)), index(int(row)));
  }
  if (statuses.size() < statuses_.size()) {
    beginRemoveRows({}, int(kept), int(statuses_.size()) - 1);
    statuses_.resize(kept);
    endRemoveRows();
  } else if (statuses.size() > statuses_.size()) {
    beginInsertRows({}, int(kept), int(statuses.size()) - 1);
    statuses_.insert(statuses_.end(), statuses.begin() + kept, statuses.end());
    endInsertRows();
  }
  emit changed();
}

int ActiveStatuses::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ActiveStatuses::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const TodoStatusData& status = statuses_[std::size_t(index.row())];
  switch (role) {
    case StatusIdRole:
      return qint64(status.id);
    case NameRole:
      return status.name;
    case ColorRole:
      return QColor::fromRgba(QRgb(status.color));
    default:
      return {};
  }
}

QHash<int, QByteArray> ActiveStatuses::roleNames() const {
  return {{StatusIdRole, "statusId"}, {NameRole, "name"}, {ColorRole, "color"}};
}

QVariantMap ActiveStatuses::get(int row) const {
  if (row < 0 || row >= count()) return {};
  QVariantMap entry;
  for (auto [role, name] : roleNames().asKeyValueRange()) entry.insert(QString::fromUtf8(name), data(index(row), role));
  return entry;
}

}  // namespace vellora
