#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <functional>
#include <memory>

#include "core/ui/ScopedModel.h"
#include "core/ui/ScreenStatus.h"
#include "features/project/notifiers/ProjectRestoreGate.h"
#include "features/statistics/presentation/HeatMap.h"
#include "features/statistics/presentation/YearScrollSynchronizer.h"

namespace vellora {

class ActiveProjectNotifier;
class BaseAnalytics;
class TodoListNotifier;
class TodoRepository;

// The yearly heat map, which is also the calendar's month and day picker: every year from 2020 to three years
// after the current one, each day coloured by the number of the active project's tasks on it. The tasks come
// from a task list of the screen's own, loaded once when the screen opens and patched from the repository's
// events after that, so opening it never changes what the task list page shows. With no active project it loads
// nothing and every day is empty.
class StatisticsScreenModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ELEMENT
  // The date whose year is shown first (the route's argument); today when it is not a date.
  Q_PROPERTY(QDateTime initialDate READ initialDate WRITE setInitialDate NOTIFY initialDateChanged)
  // The years shown: 2020 to the current local year + 3, read from the clock once, when the model is made.
  Q_PROPERTY(int startYear READ startYear CONSTANT)
  Q_PROPERTY(int endYear READ endYear CONSTANT)
  Q_PROPERTY(int yearCount READ yearCount CONSTANT)
  // The year list and the chip strip in step; QML reports their sizes and offsets to it.
  Q_PROPERTY(vellora::YearScrollSynchronizer* synchronizer READ synchronizer CONSTANT)
  // The day counts of the screen's list.
  Q_PROPERTY(vellora::HeatMap* heatMap READ heatMap CONSTANT)
  // Loading, Loaded or Error, after the screen's own list (Loading also while nothing is loaded: no project).
  Q_PROPERTY(vellora::LoadStatus::Status status READ status NOTIFY listChanged)
  // The fill of the selected year chip: the heat map's colour.
  Q_PROPERTY(QColor heatColor READ heatColor CONSTANT)

 public:
  explicit StatisticsScreenModel(QObject* parent = nullptr);
  // For tests: the event goes to `analytics`, and `today` is the clock that sets the last year.
  StatisticsScreenModel(BaseAnalytics& analytics, std::function<QDate()> today, QObject* parent = nullptr);
  ~StatisticsScreenModel() override;

  [[nodiscard]] QDateTime initialDate() const { return initialDate_; }
  void setInitialDate(const QDateTime& date);
  [[nodiscard]] int startYear() const { return synchronizer_.startYear(); }
  [[nodiscard]] int endYear() const { return synchronizer_.endYear(); }
  [[nodiscard]] int yearCount() const { return synchronizer_.yearCount(); }
  [[nodiscard]] YearScrollSynchronizer* synchronizer() { return &synchronizer_; }
  [[nodiscard]] HeatMap* heatMap() { return &heatMap_; }
  [[nodiscard]] LoadStatus::Status status() const;
  [[nodiscard]] QColor heatColor() const;
  // The screen's own list; null until the model is bound.
  [[nodiscard]] const TodoListNotifier* list() const { return list_.get(); }

  // The year the screen opens on: the initial date's (which need not be one of the years shown).
  [[nodiscard]] int initialYear() const;
  // Called once the views have their sizes (after the first frame): the synchroniser starts at the initial year.
  Q_INVOKABLE void viewsReady();
  // What a tapped day hands back: that day at local midnight.
  Q_INVOKABLE [[nodiscard]] QDateTime dayAt(int year, int month, int day) const;

 signals:
  void initialDateChanged();
  void listChanged();

 protected:
  void bind(ProviderScope& scope) override;

 private:
  void load(ProviderScope& scope);
  void loadProject();

  BaseAnalytics& analytics_;
  std::function<QDate()> today_;
  QDateTime initialDate_;
  TodoRepository* repository_ = nullptr;
  std::unique_ptr<TodoListNotifier> list_;
  std::shared_ptr<ActiveProjectNotifier> activeProject_;
  ProjectRestoreGate restoreGate_;
  // After the list, so that it goes first: it reads the list.
  HeatMap heatMap_;
  YearScrollSynchronizer synchronizer_;
};

}  // namespace vellora
