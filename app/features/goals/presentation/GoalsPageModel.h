#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

#include "core/ui/ScopedModel.h"
#include "features/goals/presentation/GoalBodyModel.h"
#include "features/goals/presentation/GoalsFeed.h"
#include "features/todo/presentation/ActiveStatuses.h"

namespace vellora {

// What the goals page and the page of one goal share: the active project's goals, its statuses and the body of
// the goal shown. Each rebuilds what it shows after a change of either, once for all the changes of one pass of
// the event loop (a burst of agent writes, the statuses and the goals arriving together).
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
  [[nodiscard]] bool hasProject() const { return hasProject_; }
  // A result has arrived (after a failed load: not), as of the last rebuild.
  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] GoalBodyModel* body() { return &body_; }
  [[nodiscard]] const GoalsFeed& feed() const { return feed_; }
  [[nodiscard]] ActiveStatuses& statuses() { return statuses_; }
  // How many times what the page shows was rebuilt.
  [[nodiscard]] int refreshCount() const { return refreshCount_; }

 signals:
  void fallbackColorChanged();
  void goalsChanged();

 protected:
  void bind(ProviderScope& scope) override;
  // Shows the feed's goals with the statuses as they are now. `changes` says which goals changed since the last
  // refresh; whole when the statuses, the fallback colour or the language may have changed what every goal shows.
  virtual void refresh(const GoalsDelta& changes) = 0;
  // Refreshes on the next pass of the event loop, once however often it is asked meanwhile; `everything` when
  // what every goal shows may have changed, not only the goals the feed names.
  void scheduleRefresh(bool everything);
  [[nodiscard]] GoalStatuses goalStatuses() const;

  GoalsFeed feed_;
  ActiveStatuses statuses_;
  GoalBodyModel body_;

 private:
  QColor fallbackColor_;
  // What the feed said at the last rebuild: the page shows one state of it at a time.
  bool hasProject_ = false;
  bool loaded_ = false;
  bool refreshQueued_ = false;
  bool everythingQueued_ = false;
  int refreshCount_ = 0;
};

}  // namespace vellora
