#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "features/timeline/presentation/TimelineDrag.h"

namespace vellora {

class AppLocalizations;
class TodoRepository;

// Writes the times a drag gave a task and keeps the snack bar that follows: "Dates changed" with an undo that
// writes back the times the task had before that drag, or the failure message without one (also when the undo
// itself fails). Only the newest reschedule's answer shows, whichever order the answers arrive in. The bar goes
// by itself after kSnackShownMs, so that an undo can only revert the change the user has just made; not while it
// is held (the pointer rests on it or the keyboard focus is in it), and it then stays kSnackShownMs after release.
class TimelineRescheduler : public QObject {
  Q_OBJECT

 public:
  static constexpr int kSnackShownMs = 5000;

  // `texts` gives the messages in the page's language when an answer arrives.
  explicit TimelineRescheduler(std::function<std::shared_ptr<const AppLocalizations>()> texts,
                               QObject* parent = nullptr);
  ~TimelineRescheduler() override;

  // Where the writes go; without one nothing is written.
  void setRepository(std::shared_ptr<TodoRepository> repository) { repository_ = std::move(repository); }

  [[nodiscard]] bool snackVisible() const { return snack_.has_value(); }
  [[nodiscard]] QString snackText() const { return snack_ ? snack_->text : QString(); }
  [[nodiscard]] bool snackCanUndo() const { return snack_ && snack_->undo; }

  // Writes `move`'s new times.
  void reschedule(const TimelineMove& move);
  // The snack bar's action: hides it and writes the times the task had before the last reschedule.
  void undo();
  void dismissSnack();
  // The user is at the snack bar (pointer or keyboard focus on it): it does not go meanwhile.
  void holdSnack(bool held);
  // How long a snack bar stays, in milliseconds (tests shorten it).
  void setSnackShownMs(int ms) { expiry_.setInterval(ms); }

 signals:
  void snackChanged();
  // A reschedule was stored.
  void stored();
  // The reschedule of `taskId` to (start, end) failed; the bar should no longer show those times.
  void failed(std::int64_t taskId, const QDateTime& start, const QDateTime& end);

 private:
  struct Undo {
    std::int64_t taskId = 0;
    QDateTime start;
    QDateTime end;
  };
  struct Snack {
    QString text;
    std::optional<Undo> undo;
  };

  void showSnack(Snack snack);

  std::function<std::shared_ptr<const AppLocalizations>()> texts_;
  std::shared_ptr<TodoRepository> repository_;
  std::optional<Snack> snack_;
  QTimer expiry_;
  bool held_ = false;
  // Bumped by every reschedule, so that a late answer of an earlier one does not replace a newer snack bar.
  int serial_ = 0;
};

}  // namespace vellora
