#pragma once

#include <QtQml/qqmlregistration.h>

#include <unordered_map>

#include "features/goals/presentation/GoalCardRow.h"
#include "features/goals/presentation/GoalsPageModel.h"

namespace vellora {

// The goals page: the active project's goals as cards, newest first, and the body of the goal shown beside them
// on the wide layout: the one the user chose while it exists, else the newest.
class GoalsScreenModel : public vellora::GoalsPageModel {
  Q_OBJECT
  QML_ELEMENT
  // A result has arrived (after a failed load: not).
  Q_PROPERTY(bool loaded READ loaded NOTIFY goalsChanged)
  Q_PROPERTY(vellora::KeyedRowsModelBase* goals READ goals CONSTANT)
  // The goal the user chose on the wide layout; 0 before any.
  Q_PROPERTY(qint64 selectedGoalId READ selectedGoalId NOTIFY shownGoalChanged)
  // The goal shown: the chosen one while it exists, else the first; 0 without goals.
  Q_PROPERTY(qint64 shownGoalId READ shownGoalId NOTIFY shownGoalChanged)

 public:
  explicit GoalsScreenModel(QObject* parent = nullptr);

  [[nodiscard]] KeyedRowsModelBase* goals() { return &cards_; }
  [[nodiscard]] const GoalCardRows& cards() const { return cards_; }
  [[nodiscard]] qint64 selectedGoalId() const { return selectedGoalId_; }
  [[nodiscard]] qint64 shownGoalId() const { return shownGoalId_; }

  // The user chose this goal on the wide layout.
  Q_INVOKABLE void select(qint64 goalId);

 signals:
  void shownGoalChanged();

 protected:
  void refresh(const GoalsDelta& changes) override;

 private:
  GoalCardRows cards_;
  // Where each card found its finish and next task, by goal.
  std::unordered_map<std::int64_t, GoalCardPlaces> places_;
  qint64 selectedGoalId_ = 0;
  qint64 shownGoalId_ = 0;
};

}  // namespace vellora
