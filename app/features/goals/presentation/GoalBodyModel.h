#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <optional>

#include "components/metro/MetroItemRows.h"
#include "core/ui/KeyedRowsModel.h"
#include "features/goals/presentation/GoalStatuses.h"
#include "features/goals/presentation/GoalSummary.h"

namespace vellora {

[[nodiscard]] inline std::int64_t legendKey(const GoalLegendEntry& entry) { return entry.statusId.value_or(-1); }
// The legend's entries: roles "name" (the status's, empty for tasks without a known status), "color", "count",
// "known".
using GoalLegendRows = KeyedRowsModel<GoalLegendEntry, &legendKey>;

// What the body of one goal shows: its progress, the segmented bar, the legend by status and the metro map's
// stations and links. Its owner hands it the goal (or none) and the statuses after every change; a goal and
// statuses equal to those shown change nothing, and each part announces only its own changes, so an update
// elsewhere in the project costs the body one comparison.
class GoalBodyModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The goals screens' models serve their bodies")
  // Whether there is a goal; everything below is empty without one.
  Q_PROPERTY(bool exists READ exists NOTIFY changed)
  Q_PROPERTY(qint64 goalId READ goalId NOTIFY changed)
  // The goal's own title, or its finish task's; empty without a goal.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  // The goal's own title only: what the rename field opens with.
  Q_PROPERTY(QString storedTitle READ storedTitle NOTIFY changed)
  Q_PROPERTY(int done READ done NOTIFY changed)
  Q_PROPERTY(int total READ total NOTIFY changed)
  // One colour per task, in the goal's order; at 40 % strength while the task is not done.
  Q_PROPERTY(QVariantList barColors READ barColors NOTIFY barColorsChanged)
  Q_PROPERTY(vellora::KeyedRowsModelBase* legend READ legend CONSTANT)
  // The map's items (the tasks by start) and links (parent, child).
  Q_PROPERTY(vellora::KeyedRowsModelBase* metroItems READ metroItems CONSTANT)
  Q_PROPERTY(QVariantList metroLinks READ metroLinks NOTIFY metroLinksChanged)

 public:
  explicit GoalBodyModel(QObject* parent = nullptr);

  // Shows `goal` (null: none) with `statuses`; false when that is what it showed already, in the same language.
  bool show(const GoalDetails* goal, const GoalStatuses& statuses);

  [[nodiscard]] bool exists() const { return goal_.has_value(); }
  [[nodiscard]] qint64 goalId() const { return goal_ ? goal_->goal.id : 0; }
  [[nodiscard]] QString title() const { return goal_ ? goal_->title() : QString(); }
  [[nodiscard]] QString storedTitle() const { return goal_ ? goal_->goal.title.value_or(QString()) : QString(); }
  [[nodiscard]] int done() const { return done_; }
  [[nodiscard]] int total() const { return goal_ ? int(goal_->todos.size()) : 0; }
  [[nodiscard]] QVariantList barColors() const { return barColors_; }
  [[nodiscard]] KeyedRowsModelBase* legend() { return &legend_; }
  [[nodiscard]] const GoalLegendRows& legendRows() const { return legend_; }
  [[nodiscard]] KeyedRowsModelBase* metroItems() { return &metroItems_; }
  [[nodiscard]] const MetroItemRows& metroItemRows() const { return metroItems_; }
  [[nodiscard]] QVariantList metroLinks() const { return metroLinks_; }

 signals:
  // The goal, its title or its counts.
  void changed();
  void barColorsChanged();
  void metroLinksChanged();

 private:
  void setBarColors(QVariantList colors);
  void setMetroLinks(QVariantList links);

  std::optional<GoalDetails> goal_;
  GoalStatuses statuses_;
  int done_ = 0;
  QVariantList barColors_;
  GoalLegendRows legend_;
  MetroItemRows metroItems_;
  // The language the stations' dates were written in.
  QString sublabelLocale_;
  QVariantList metroLinks_;
};

}  // namespace vellora
