#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace vellora::runner {

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl-C in a terminal) into a signal on the event loop, so the
// program ends the same orderly way as when the window is closed instead of dying at once. One instance per
// process; the handlers stay installed while it lives.
class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  // SIGTERM or SIGINT arrived; emitted on the event loop of the thread that made this object.
  void requested(int signalNumber);

 private:
  void readPending();

  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace vellora::runner
