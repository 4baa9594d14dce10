#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mcp/McpLoadClient.h"

class QQuickItem;
class QQuickWindow;

namespace vellora::bench {

// How a page is moved on every frame while its frame times are taken.
enum class PageMotion {
  scroll,    // the list that holds the page's data scrolls down and back, a few pixels a frame
  mapPan,    // the goal's metro map scrolls sideways
  wheelPan,  // a trackpad's sideways scroll over the page's area
};

// One page of the home shell as the bench opens and moves it.
struct PageCase {
  QString name;    // as given to --page
  QString view;    // the task view that enables the page
  QString railId;  // the shell's page id: the rail item is "rail-" + railId
  // The page's data is on screen: a card, a bar, a station or a node is shown.
  bool (*showsData)(QQuickItem* root);
  PageMotion motion;
  // The item that the motion moves (scroll, mapPan) or that takes the wheel (wheelPan): the first visible one
  // named so (for scroll, the vertically scrollable list around it).
  QString movedItem;
  // The timeline's zoom steps: a wheel notch with Control on every frame, in and out in turn; then a sweep of
  // one notch a frame from the widest zoom to the narrowest and back.
  bool zoomSteps = false;
  // A button tapped before the updates so that the page stops drawing on its own (the graph's pause).
  QString pauseButton = {};
};

// The pages in the order they are printed; the list page is first, the reference for the others.
[[nodiscard]] const std::vector<PageCase>& pageCases();
// The page named `name`, or null.
[[nodiscard]] const PageCase* pageCase(const QString& name);

// The interface thread's CPU time spent delivering events, the window's frames (its update requests) counted
// apart, so that what a change costs can be told from the frames a page draws anyway.
struct EventCpu {
  double totalMs = 0;
  double frameMs = 0;
  int frames = 0;
};

// A probe's application object: it adds the CPU time of every outermost event delivery on its own thread to an
// EventCpu. Nearly all the work of a Qt Quick window's thread runs inside one: timers, sockets, queued calls,
// input, and the frames (the animations are advanced in them).
class ProbeApplication final : public QGuiApplication {
 public:
  ProbeApplication(int& argc, char** argv) : QGuiApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
  [[nodiscard]] const EventCpu& cpu() const { return cpu_; }
  // Deliveries to `receiver` (the probe's own poll timer), and all they do, are not the page's and are not
  // counted.
  void leaveOut(const QObject* receiver) { leftOut_ = receiver; }

 private:
  EventCpu cpu_;
  const QObject* leftOut_ = nullptr;
  int depth_ = 0;
};

// What the probe measures, one page in daybrook's window.
struct ProbeOptions {
  const PageCase* page = nullptr;
  std::int64_t projectId = 0;
  std::int64_t taskId = 0;  // the task whose title the agent updates
  int mcpPort = 0;
  double seconds = 3;  // of frames measured for each motion
  int openTimeoutMs = 60000;
  int updates = 5;
  // The waits around the measures: 1.5 times this before the tap (start-up calms down), this after the first data
  // frame (the page finishes what it does then) and after the motion, half of it before frames are counted and
  // for the page's quiet cost.
  int settleMs = 1000;
};

// Drives one page in a window that runs the application module and reports on standard output, one line per
// figure as it is taken ("tap", "open <ms>", "stall <ms>" (the longest span without a frame during the open), "rss
// <MB>", "frames <p50> <p95> <p99> <count>", "zoom ...", "sweep <median> <slowest> <count>" (each zoom step of the
// sweep from its notch to the next frame), "update <ms>" with "own" after it when the page drew on its
// own meanwhile and only the work besides its frames counts, then "done"; "error <text>" instead when something fails),
// so that the program that started it learns how far it came even when the window freezes. The window starts on the
// chat page (the only task view switched on; what it shows does not depend on the tasks), the probe goes to settings,
// switches the page's view on and taps its rail item.
class PageProbe : public QObject {
  Q_OBJECT

 public:
  PageProbe(QQuickWindow& window, const EventCpu& cpu, ProbeOptions options);
  ~PageProbe() override;

  // Starts the probe; QCoreApplication::exit() ends the event loop with 0 when every figure was taken.
  void start();
  // The timer that drives the probe's checks, whose work is the probe's own.
  [[nodiscard]] const QObject* pollTimer() const { return &poll_; }

 private:
  enum class Phase {
    shell,
    settings,
    rail,
    settleBeforeTap,
    opening,
    settleAfterOpen,
    warmUp,
    frames,
    zoomWarmUp,
    zoom,
    sweep,
    motionDone,  // the motion has ended; the updates start from the next poll, outside the frame
    updates
  };

  void poll();
  void onFrame();
  void tap();
  void tapNamed(const QString& name);
  // Adds a frame's time to the measure; once its seconds are up, reports it as `measure` and returns true.
  bool takeFrame(double frameMs, const char* measure);
  void startMotion();
  void move();
  // One notch of the sweep; false once it is back at the widest zoom.
  bool sweepStep();
  // The timeline page's days in view, 0 when there is no such page.
  [[nodiscard]] double days() const;
  void startUpdates();
  void nextUpdate();
  void checkUpdate();
  // The title the current update gives the task.
  [[nodiscard]] QString newTitle() const;
  // The interface thread's time since `from` beyond the page's quiet cost over `ms`.
  [[nodiscard]] double extraSince(const EventCpu& from, qint64 ms) const;
  void fail(const QString& message);
  void finish();
  void enter(Phase phase);
  [[nodiscard]] QQuickItem* root() const;

  QQuickWindow& window_;
  const EventCpu& cpu_;
  ProbeOptions options_;
  Phase phase_ = Phase::shell;
  QTimer poll_;
  QElapsedTimer inPhase_;
  QElapsedTimer sinceTap_;
  QElapsedTimer sinceSwap_;
  std::vector<double> frameMs_;
  // The longest span between frames from the tap to the first data frame: how long the window froze.
  double longestOpenFrameMs_ = 0;
  QPointer<QQuickItem> moved_;
  int frame_ = 0;
  double direction_ = 1;
  // The sweep: the notch's direction (1 zooms in), and each step's time from its notch to the next frame.
  int sweepDirection_ = 1;
  QElapsedTimer sinceNotch_;
  std::vector<double> sweepMs_;

  // The agent: one MCP session on a thread of its own, so that the endpoint's thread is the one measured.
  std::unique_ptr<BlockingClient> client_;
  std::string session_;
  std::thread agent_;
  std::atomic<bool> answered_{false};
  std::atomic<bool> refused_{false};
  std::string refusal_;
  int update_ = 0;
  // Updates whose new title was on screen when their figure was taken.
  int shown_ = 0;
  // What the page costs the interface thread while nothing happens: besides the frames, per millisecond, and
  // per frame.
  double quietMsPerMs_ = 0;
  double quietFrameMs_ = 0;
  // The page went on drawing however long it was left: only the update's work besides the frames is counted.
  bool drawsOnItsOwn_ = false;
  EventCpu atSend_;
  EventCpu atSample_;
  qint64 msAtSample_ = 0;
  qint64 answeredAtMs_ = -1;
  QElapsedTimer sinceSend_;
  std::vector<double> updateMs_;
};

// The process's resident memory, in megabytes (VmRSS).
[[nodiscard]] double residentMegabytes();

}  // namespace vellora::bench
