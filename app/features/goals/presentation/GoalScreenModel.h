#pragma once

#include <QtQml/qqmlregistration.h>

#include "features/goals/presentation/GoalsPageModel.h"

namespace vellora {

// The page of one goal on the narrow layout. Its body is empty while the goal is not among the active project's
// goals: before the first result, or once the goal has gone (merged into another).
class GoalScreenModel : public vellora::GoalsPageModel {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qint64 goalId READ goalId WRITE setGoalId NOTIFY goalIdChanged)

 public:
  explicit GoalScreenModel(QObject* parent = nullptr);

  [[nodiscard]] qint64 goalId() const { return goalId_; }
  void setGoalId(qint64 goalId);

 signals:
  void goalIdChanged();

 protected:
  void refresh(const GoalsDelta& changes) override;

 private:
  qint64 goalId_ = 0;
};

}  // namespace vellora
