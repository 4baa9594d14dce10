#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <memory>

#include "components/metro/MetroItemRows.h"
#include "core/ui/KeyedRowsModel.h"
#include "features/goals/data/GoalsDelta.h"
#include "features/goals/presentation/GoalStatuses.h"
#include "features/goals/presentation/GoalSummary.h"

namespace vellora {

[[nodiscard]] inline std::int64_t legendKey(const GoalLegendEntry& entry) { return entry.statusId.value_or(-1); }
// The legend's entries: roles "name" (the status's, empty for tasks without a known status), "color", "count",
// "known".
using GoalLegendRows = KeyedRowsModel<GoalLegendEntry, &legendKey>;

// What the body of one goal shows: its progress, the segmented bar, the legend by status and the metro map's
// stations and links. Its owner hands it the goal (or none), the statuses and what changed in the goals since the
// last time after every change. A goal that did not change costs nothing; one whose members keep their places
// (an agent renamed or moved one task of thousands) is patched where its tasks changed: their stations alone,
// and the bar and the legend only when a colour or a status changed. Anything else shows the goal anew, and each
// part announces only its own changes.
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

  // Shows `goal` (null: none) with `statuses`; `changes` is what changed in the goals since the last call (whole:
  // anything may have). False when that is what it showed already, in the same language.
  bool show(std::shared_ptr<const GoalDetails> goal, const GoalStatuses& statuses, const GoalsDelta& changes);

  [[nodiscard]] bool exists() const { return goal_ != nullptr; }
  [[nodiscard]] qint64 goalId() const { return goal_ ? goal_->goal.id : 0; }
  [[nodiscard]] QString title() const { return title_; }
  [[nodiscard]] QString storedTitle() const { return goal_ ? goal_->goal.title.value_or(QString()) : QString(); }
  [[nodiscard]] int done() const { return done_; }
  [[nodiscard]] int total() const { return goal_ ? int(goal_->todos.size()) : 0; }
  [[nodiscard]] QVariantList barColors() const { return barColors_; }
  [[nodiscard]] KeyedRowsModelBase* legend() { return &legend_; }
  [[nodiscard]] const GoalLegendRows& legendRows() const { return legend_; }
  [[nodiscard]] KeyedRowsModelBase* metroItems() { return &metroItems_; }
  [[nodiscard]] const MetroItemRows& metroItemRows() const { return metroItems_; }
  [[nodiscard]] QVariantList metroLinks() const { return metroLinks_; }
  // How many times the goal was shown anew (every part made from all its tasks), not patched.
  [[nodiscard]] int rebuilds() const { return rebuilds_; }

 signals:
  // The goal, its title or its counts.
  void changed();
  void barColorsChanged();
  void metroLinksChanged();

 private:
  void rebuild(std::shared_ptr<const GoalDetails> goal, const GoalStatuses& statuses);
  // Follows `change` (members in their places) from the goal shown to `goal`.
  void patch(std::shared_ptr<const GoalDetails> goal, const GoalChange& change);
  [[nodiscard]] MetroItem itemOf(const Todo& todo, const MetroItem* shown) const;
  void setBarColors(QVariantList colors);
  void setMetroLinks(QVariantList links);

  std::shared_ptr<const GoalDetails> goal_;
  GoalStatuses statuses_;
  QString title_;
  // The place of the finish task in the goal's tasks.
  std::size_t finishAt_ = 0;
  int done_ = 0;
  int rebuilds_ = 0;
  QVariantList barColors_;
  GoalLegendRows legend_;
  MetroItemRows metroItems_;
  // The language the stations' dates were written in.
  QString sublabelLocale_;
  QVariantList metroLinks_;
};

}  // namespace vellora
