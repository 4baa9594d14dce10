#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

#include "core/ui/ScopedModel.h"
#include "features/goals/presentation/GoalBodyModel.h"
#include "features/goals/presentation/GoalsFeed.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

// What the goals page and the page of one goal share: the active project's goals, its statuses and the body of
// the goal shown. Each rebuilds what it shows after every change of either.
class GoalsPageModel : public vellora::ScopedModel {
  Q_OBJECT
  QML_ANONYMOUS
  // The colour of tasks without a known status: the theme's secondary foreground, which QML hands in.
  Q_PROPERTY(QColor fallbackColor READ fallbackColor WRITE setFallbackColor NOTIFY fallbackColorChanged)
  // A project is active; without one the page is empty.
  Q_PROPERTY(bool hasProject READ hasProject NOTIFY goalsChanged)
  // The body of the goal shown.
  Q_PROPERTY(vellora::GoalBodyModel* body READ body CONSTANT)

 public:
  explicit GoalsPageModel(QObject* parent = nullptr);

  [[nodiscard]] QColor fallbackColor() const { return fallbackColor_; }
  void setFallbackColor(const QColor& color);
  [[nodiscard]] bool hasProject() const { return feed_.hasProject(); }
  [[nodiscard]] GoalBodyModel* body() { return &body_; }
  [[nodiscard]] const GoalsFeed& feed() const { return feed_; }
  [[nodiscard]] ActiveStatuses& statuses() { return statuses_; }

 signals:
  void fallbackColorChanged();
  void goalsChanged();

 protected:
  void bind(ProviderScope& scope) override;
  // Shows the feed's goals with the statuses as they are now.
  virtual void refresh() = 0;
  [[nodiscard]] GoalStatuses goalStatuses() const;

  GoalsFeed feed_;
  ActiveStatuses statuses_;
  GoalBodyModel body_;

 private:
  QColor fallbackColor_;
};

}  // namespace vellora
