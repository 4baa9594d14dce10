#pragma once

#include <QtQml/qqmlregistration.h>

#include <QDate>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>

#include "features/statistics/presentation/HeatMapCounts.h"

namespace vellora {

class TodoListNotifier;

// The day counts of a task list, counted once per year and list state: every change of the list (a load's
// answer, a patch from a repository event) drops them, and a year is counted again, from the list's tasks of that
// year (TodoListNotifier::getTodosForYear), when one of its days is asked for next. So a day costs a look-up, and
// drawing a whole year costs one pass over the year's tasks.
class HeatMap : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The statistics screen's model makes its heat map")

 public:
  using QObject::QObject;

  // Counts the tasks of `list` from now on (null: none); the list outlives the heat map or clears it first.
  void setList(const TodoListNotifier* list);

  // The number of tasks on `day`: 0 unless the list is loaded.
  [[nodiscard]] int countOn(const QDate& day);
  // The counts of `year` for the list as it stands.
  [[nodiscard]] const HeatMapCounts& countsOf(int year);

  // How many years have been counted since the heat map was made. Each costs a pass over the list, which
  // drawing a year's days should pay once per list state, not once per day.
  [[nodiscard]] std::uint64_t yearsCounted() const { return yearsCounted_; }

 signals:
  // The list changed: counts read before are stale.
  void changed();

 private:
  void listChanged();

  QPointer<const TodoListNotifier> list_;
  std::map<int, HeatMapCounts> years_;
  std::uint64_t yearsCounted_ = 0;
};

}  // namespace vellora
