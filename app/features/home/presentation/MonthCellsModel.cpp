/*
 * Turns one month page into a flat list of cached day cells that views read by role. A change of
 * home or page rebuilds all cells as a model reset, while a signal from the home model compares
 * fresh cells with the cached ones and announces just the rows that differ. Both paths fill a cell
 * through cellOf, so data and keyRow work from the cache and do not ask the home model for tasks.
 */
#include "features/home/presentation/MonthCellsModel.h"

#include <algorithm>

#include "core/ui/KitRules.h"
#include "features/home/presentation/HomeScreenModel.h"
#include "features/home/presentation/MonthGeometry.h"

namespace vellora {

MonthCellsModel::MonthCellsModel(QObject* parent) : QAbstractListModel(parent) {}

void MonthCellsModel::setHome(HomeScreenModel* home) {
  if (home == home_) return;
  // Without this, signals of the former home would go on triggering rebuilds here.
  if (home_) disconnect(home_, nullptr, this, nullptr);
  home_ = home;
  if (home_) {
    // The page is unchanged here, so its cells can be patched in place instead of reset.
    connect(home_, &HomeScreenModel::cellsChanged, this, [this] { rebuild(false); });
    connect(home_, &HomeScreenModel::daysChanged, this, &MonthCellsModel::refreshDays);
    connect(home_, &HomeScreenModel::keyDayChanged, this, &MonthCellsModel::keyRowChanged);
  }
  emit homeChanged();
  rebuild(true);
}

void MonthCellsModel::setPage(int page) {
  if (page == page_) return;
  page_ = page;
  // Runs before pageChanged, because weeks is announced by that signal and computed from the new
  // cells.
  rebuild(true);
  emit pageChanged();
}

void MonthCellsModel::rebuild(bool reset) {
  if (!home_ || page_ < 0) return;
  ++builds_;
  const QDate today = home_->today();
  std::vector<Cell> cells;
  for (const QDate& date : MonthGeometry::cellsOf(MonthGeometry::monthOfPage(page_)))
    cells.push_back(date.isValid() ? cellOf(date, today) : Cell{});
  // Patching needs the same number of rows, as dataChanged cannot announce added or removed ones;
  // the first fill from an empty cache therefore resets too.
  if (reset || cells.size() != cells_.size()) {
    beginResetModel();
    cells_ = std::move(cells);
    endResetModel();
    // A reset may put other dates in the rows, so the key day can land elsewhere; patching leaves
    // each date in its row.
    emit keyRowChanged();
    return;
  }
  // Only the cells whose content differs are announced, so the others keep their chips as they are.
  for (std::size_t row = 0; row < cells.size(); ++row) {
    if (cells[row] == cells_[row]) continue;
    cells_[row] = std::move(cells[row]);
    ++cellUpdates_;
    emit dataChanged(index(int(row)), index(int(row)));
  }
}

// Recomputes just the named days. A day outside this page is skipped, and one whose content comes
// out equal emits nothing.
void MonthCellsModel::refreshDays(const QList<QDate>& days) {
  if (!home_ || page_ < 0 || cells_.empty()) return;
  const QDate today = home_->today();
  for (const QDate& day : days) {
    const auto at = std::find_if(cells_.begin(), cells_.end(), [&](const Cell& cell) { return cell.date == day; });
    if (at == cells_.end()) continue;
    Cell cell = cellOf(day, today);
    if (cell == *at) continue;
    *at = std::move(cell);
    ++cellUpdates_;
    const int row = int(at - cells_.begin());
    emit dataChanged(index(row), index(row));
  }
}

MonthCellsModel::Cell MonthCellsModel::cellOf(const QDate& date, const QDate& today) const {
  Cell cell;
  cell.date = date;
  cell.isSelected = date == home_->selectedDate();
  cell.isToday = date == today;
  const std::vector<std::int64_t>* tasks = home_->tasksOf(date);
  if (!tasks || tasks->empty()) return cell;
  cell.hasTodos = true;
  for (std::size_t i = 0; i < tasks->size() && i < kChips; ++i) {
    const Todo* found = home_->shownTodo((*tasks)[i]);
    if (!found) continue;
    const Todo& todo = *found;
    const QColor color = home_->colorOf(todo);
    cell.chipTitles.append(todo.title);
    cell.chipColors.append(color);
    cell.chipTextColors.append(kit::badgeTextColor(color));
  }
  // Counts from the day's whole task list: five tasks give "+3".
  if (tasks->size() > kChips) cell.moreText = QStringLiteral("+%1").arg(tasks->size() - kChips);
  return cell;
}

int MonthCellsModel::keyRow() const {
  // Empty cells hold invalid dates, which compare equal to each other, so an invalid key day would
  // otherwise match the first empty cell.
  if (!home_ || !home_->keyDay().isValid()) return -1;
  const auto at =
      std::find_if(cells_.begin(), cells_.end(), [&](const Cell& cell) { return cell.date == home_->keyDay(); });
  return at == cells_.end() ? -1 : int(at - cells_.begin());
}

void MonthCellsModel::select(int row) {
  if (home_ && row >= 0 && row < int(cells_.size()) && cells_[std::size_t(row)].date.isValid())
    home_->selectDate(cells_[std::size_t(row)].date);
}

// A flat list: rows have no children.
int MonthCellsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cells_.size()); }

QVariant MonthCellsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(cells_.size())) return {};
  const Cell& cell = cells_[std::size_t(index.row())];
  switch (role) {
    case DayRole:
      return cell.date.isValid() ? cell.date.day() : 0;
    case DateRole:
      return cell.date;
    case SelectedRole:
      return cell.isSelected;
    case TodayRole:
      return cell.isToday;
    case HasTodosRole:
      return cell.hasTodos;
    case ChipTitlesRole:
      return cell.chipTitles;
    case ChipColorsRole:
      return cell.chipColors;
    case ChipTextColorsRole:
      return cell.chipTextColors;
    case MoreTextRole:
      return cell.moreText;
    default:
      return {};
  }
}

QHash<int, QByteArray> MonthCellsModel::roleNames() const {
  return {{DayRole, "day"},
          {DateRole, "date"},
          {SelectedRole, "isSelected"},
          {TodayRole, "isToday"},
          {HasTodosRole, "hasTodos"},
          {ChipTitlesRole, "chipTitles"},
          {ChipColorsRole, "chipColors"},
          {ChipTextColorsRole, "chipTextColors"},
          {MoreTextRole, "moreText"}};
}

}  // namespace vellora
