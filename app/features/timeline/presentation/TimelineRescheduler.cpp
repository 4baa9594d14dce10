/*
 * Stores dragged task times asynchronously and keeps one snack bar that reports the outcome. Both
 * reschedule() and undo() draw a number from serial_ before writing, and an answer shows a message
 * only while its number is still the newest. The bar lives in snack_, with expiry_ running beside
 * it unless the user holds it.
 */
#include "features/timeline/presentation/TimelineRescheduler.h"

#include "core/database/DatabaseError.h"
#include "core/utils/FutureCompletion.h"
#include "features/timeline/TimelineLogging.h"
#include "features/todo/data/TodoRepository.h"
#include "generated/AppLocalizations.h"

namespace vellora {

TimelineRescheduler::TimelineRescheduler(std::function<std::shared_ptr<const AppLocalizations>()> texts,
                                         QObject* parent)
    : QObject(parent), texts_(std::move(texts)) {
  expiry_.setSingleShot(true);
  expiry_.setInterval(kSnackShownMs);
  connect(&expiry_, &QTimer::timeout, this, &TimelineRescheduler::dismissSnack);
}

TimelineRescheduler::~TimelineRescheduler() = default;

void TimelineRescheduler::reschedule(const TimelineMove& move) {
  if (!repository_) return;
  const int serial = ++serial_;
  const std::int64_t id = move.task.id;
  // The times before the move are captured here, because the undo is offered only when the write
  // has finished.
  whenFinished(this, repository_->rescheduleTodo(id, move.start, move.end),
               [this, serial, id, beforeStart = move.fromStart, beforeEnd = move.fromEnd, start = move.start,
                end = move.end](QFuture<Todo> done) {
                 try {
                   finishedValue(std::move(done));
                 } catch (const std::exception& error) {
                   qCDebug(lcTimeline).noquote() << "Reschedule of task" << id << "failed:" << error.what();
                   // Sent for older answers too: each failed write has its own bar to put right,
                   // while the message belongs to the newest one.
                   emit failed(id, start, end);
                   if (serial == serial_) {
                     const auto texts = texts_();
                     showSnack({isDiskFull(error) ? texts->diskFull() : texts->todoSaveFailed(), std::nullopt});
                   }
                   return;
                 }
                 emit stored();
                 if (serial == serial_) showSnack({texts_()->timelineMoved(), Undo{id, beforeStart, beforeEnd}});
               });
}

void TimelineRescheduler::showSnack(Snack snack) {
  snack_ = std::move(snack);
  // While held, the bar appears without a countdown; releasing it in holdSnack() starts one.
  if (!held_) expiry_.start();
  emit snackChanged();
}

void TimelineRescheduler::undo() {
  if (!snack_ || !snack_->undo) return;
  // Copied before the reset, which destroys the snack that owns it. A second undo() then finds no
  // snack and returns.
  const Undo undo = *snack_->undo;
  snack_.reset();
  expiry_.stop();
  emit snackChanged();
  if (!repository_) return;
  // The undo counts as the newest reschedule: an older answer arriving later does not cover its failure.
  const int serial = ++serial_;
  whenFinished(this, repository_->rescheduleTodo(undo.taskId, undo.start, undo.end),
               [this, serial, id = undo.taskId](QFuture<Todo> done) {
                 try {
                   finishedValue(std::move(done));
                 } catch (const std::exception& error) {
                   qCDebug(lcTimeline).noquote() << "Undo of task" << id << "failed:" << error.what();
                   if (serial == serial_) showSnack({texts_()->todoSaveFailed(), std::nullopt});
                 }
               });
}

void TimelineRescheduler::holdSnack(bool held) {
  // Repeated calls with the same state must not restart the countdown.
  if (held == held_) return;
  held_ = held;
  if (held)
    expiry_.stop();
  else if (snack_)
    expiry_.start();
}

void TimelineRescheduler::dismissSnack() {
  // Stopped even without a snack, so no old countdown can end a later bar.
  expiry_.stop();
  if (!snack_) return;
  snack_.reset();
  emit snackChanged();
}

}  // namespace vellora
