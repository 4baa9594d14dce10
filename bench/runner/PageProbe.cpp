#include "PageProbe.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "WindowItems.h"
#include "components/graph/GraphView.h"

namespace vellora::bench {

namespace {

// How far a scroll or a pan moves each frame, in pixels, and how far it goes before it turns back.
constexpr double kStep = 7;
constexpr double kRange = 2000;
// A pan turns back after this many frames.
constexpr int kPanFrames = 120;
// One wheel notch.
constexpr int kNotch = 120;
// An update's cost is taken from the request until the interface's thread has been quiet this long after the
// answer, or at most until the cap.
constexpr int kQuietMs = 150;
constexpr int kUpdateCapMs = 1500;
// A page that still draws this long after the settle that follows the motion draws on its own (a scroll bar
// fades out within it).
constexpr int kDrawsOnItsOwnMs = 2000;
// A whole probe that runs longer than this after the open has stopped answering.
constexpr int kMeasureBoundMs = 120000;
// The bound of each step before the tap.
constexpr int kStartBoundMs = 30000;

bool showsNamed(QQuickItem* root, const QString& name) { return findNamed(root, name) != nullptr; }

// The nearest list around `item` (itself included) that scrolls vertically, else the nearest list at all.
QQuickItem* verticalScrollerOf(QQuickItem* item) {
  QQuickItem* nearest = nullptr;
  for (; item != nullptr; item = item->parentItem()) {
    if (!item->inherits("QQuickFlickable")) continue;
    if (nearest == nullptr) nearest = item;
    if (item->property("contentHeight").toReal() > item->height()) return item;
  }
  return nearest;
}

bool showsListCards(QQuickItem* root) { return showsNamed(root, QStringLiteral("todoTile")); }
bool showsKanbanCards(QQuickItem* root) { return showsNamed(root, QStringLiteral("kanbanCard")); }
bool showsDayChips(QQuickItem* root) { return showsNamed(root, QStringLiteral("dayTodoChip")); }
// A station item, or a metro map laid out with stations when the drawing has no item per station.
bool showsGoalStations(QQuickItem* root) {
  if (showsNamed(root, QStringLiteral("metroStation"))) return true;
  QQuickItem* body = findNamed(root, QStringLiteral("goalBody"));
  auto* map = body != nullptr ? body->property("metroMap").value<QQuickItem*>() : nullptr;
  QObject* layout = map != nullptr && map->isVisible() ? map->property("map").value<QObject*>() : nullptr;
  auto* stations = layout != nullptr ? layout->property("stations").value<QAbstractItemModel*>() : nullptr;
  return stations != nullptr && stations->rowCount() > 0 && layout->property("boxWidth").toDouble() > 0;
}
bool showsTimelineBars(QQuickItem* root) {
  // A bar delegate, or the layer that paints the thin bars of a crowded view.
  return findItem(root, [](QQuickItem* item) {
    return item->objectName().startsWith(QLatin1String("timelineBar-")) ||
           (item->objectName() == QLatin1String("timelineBarLayer") && item->property("barCount").toInt() > 0);
  });
}
// A node counts once it is revealed: the view has painted it by the frame after the reveal.
bool showsGraphNodes(QQuickItem* root) {
  auto* view = qobject_cast<GraphView*>(findNamed(root, QStringLiteral("graphView")));
  if (view == nullptr || view->controller() == nullptr) return false;
  const GraphController& controller = *view->controller();
  return controller.nodesById().size() > static_cast<qsizetype>(controller.pending().size());
}

double percentile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

// One line to the program that started the probe, at once: the probe may freeze or be ended after it.
void say(const QString& line) {
  std::puts(qPrintable(line));
  std::fflush(stdout);
}

void sendWheel(QQuickWindow& window, QQuickItem* item, QPoint pixelDelta, QPoint angleDelta,
               Qt::KeyboardModifiers modifiers) {
  const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QWheelEvent event(at, window.mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                    false);
  QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

const std::vector<PageCase>& pageCases() {
  static const std::vector<PageCase> cases{
      {"list", "list", "todo", showsListCards, PageMotion::scroll, "todoTile"},
      {"calendar", "calendar", "home", showsDayChips, PageMotion::scroll, "homeDayTodos"},
      {"kanban", "kanban", "kanban", showsKanbanCards, PageMotion::scroll, "kanbanCard"},
      {"timeline", "timeline", "timeline", showsTimelineBars, PageMotion::wheelPan, "timelineArea", true},
      {"goals", "goals", "goals", showsGoalStations, PageMotion::mapPan, "goalMapScroll"},
      {"graph", "graph", "graph", showsGraphNodes, PageMotion::wheelPan, "graphView", false, "graphPauseButton"},
  };
  return cases;
}

const PageCase* pageCase(const QString& name) {
  for (const PageCase& page : pageCases())
    if (page.name == name) return &page;
  return nullptr;
}

double residentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  }
  return 0;
}

PageProbe::PageProbe(QQuickWindow& window, const EventCpu& cpu, ProbeOptions options)
    : window_(window), cpu_(cpu), options_(options) {
  poll_.setInterval(10);
  connect(&poll_, &QTimer::timeout, this, &PageProbe::poll);
  connect(&window_, &QQuickWindow::frameSwapped, this, &PageProbe::onFrame);
}

PageProbe::~PageProbe() {
  if (agent_.joinable()) agent_.join();
}

void PageProbe::start() {
  enter(Phase::shell);
  poll_.start();
}

QQuickItem* PageProbe::root() const { return window_.contentItem(); }

void PageProbe::enter(Phase phase) {
  phase_ = phase;
  inPhase_.restart();
}

void PageProbe::fail(const QString& message) {
  say("error " + message);
  poll_.stop();
  phase_ = Phase::updates;  // takes no more frames
  QCoreApplication::exit(1);
}

void PageProbe::finish() {
  say(QStringLiteral("done"));
  poll_.stop();
  QCoreApplication::exit(0);
}

void PageProbe::poll() {
  switch (phase_) {
    case Phase::shell:
      if (!showsNamed(root(), QStringLiteral("aiChatsScreen")) ||
          !showsNamed(root(), QStringLiteral("rail-settings"))) {
        if (inPhase_.elapsed() > kStartBoundMs) fail(QStringLiteral("the home shell never showed its chat page"));
        return;
      }
      enter(Phase::settings);
      tapNamed(QStringLiteral("rail-settings"));
      return;
    case Phase::settings: {
      if (!showsNamed(root(), QStringLiteral("settingsScreen"))) {
        if (inPhase_.elapsed() > kStartBoundMs) fail(QStringLiteral("the settings page never showed"));
        return;
      }
      // The page's view is switched on, as a user does in the views modal. The shell builds a page when it is
      // first shown, or at once when it is added at the shown page's index; from settings, the last page, the
      // view lands before it and stays unbuilt until the tap.
      QObject* model = findNamed(root(), QStringLiteral("homeShell"))->property("model").value<QObject*>();
      if (model == nullptr) return fail(QStringLiteral("the home shell has no model"));
      model->setProperty("enabledViews", QStringList{options_.page->view, QStringLiteral("chat")});
      enter(Phase::rail);
      return;
    }
    case Phase::rail:
      if (showsNamed(root(), "rail-" + options_.page->railId) && showsNamed(root(), QStringLiteral("settingsScreen")))
        enter(Phase::settleBeforeTap);
      else if (inPhase_.elapsed() > kStartBoundMs)
        fail("no rail item rail-" + options_.page->railId);
      return;
    case Phase::settleBeforeTap:
      if (inPhase_.elapsed() >= options_.settleMs * 3 / 2) tap();
      return;
    case Phase::opening:
      if (sinceTap_.elapsed() > options_.openTimeoutMs)
        fail(QStringLiteral("did not show its data within %1 s").arg(options_.openTimeoutMs / 1000));
      return;
    case Phase::settleAfterOpen:
      if (inPhase_.elapsed() < options_.settleMs) return;
      say(QString::asprintf("rss %.1f", residentMegabytes()));
      startMotion();
      return;
    case Phase::motionDone:
      // Not from the frame's signal: a tap there would turn the event loop in the middle of the frame.
      startUpdates();
      return;
    case Phase::updates:
      checkUpdate();
      return;
    case Phase::warmUp:
    case Phase::frames:
    case Phase::zoomWarmUp:
    case Phase::zoom:
    case Phase::sweep:
      // Frames drive these; a window that stops drawing has stopped answering.
      if (sinceTap_.elapsed() > options_.openTimeoutMs + kMeasureBoundMs) fail(QStringLiteral("its frames stopped"));
      return;
  }
}

void PageProbe::tapNamed(const QString& name) {
  QQuickItem* item = findNamed(root(), name);
  if (item == nullptr) return fail("nothing named " + name + " to tap");
  const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
}

void PageProbe::tap() {
  say(QStringLiteral("tap"));
  enter(Phase::opening);
  sinceTap_.start();
  sinceSwap_.start();  // the first span of the open runs from the tap
  tapNamed("rail-" + options_.page->railId);
}

void PageProbe::onFrame() {
  const double frameMs = sinceSwap_.isValid() ? double(sinceSwap_.nsecsElapsed()) / 1e6 : 0;
  sinceSwap_.restart();
  switch (phase_) {
    case Phase::opening:
      longestOpenFrameMs_ = std::max(longestOpenFrameMs_, frameMs);
      if (!options_.page->showsData(root())) return;
      say(QString::asprintf("open %.1f", double(sinceTap_.nsecsElapsed()) / 1e6));
      say(QString::asprintf("stall %.1f", longestOpenFrameMs_));
      enter(Phase::settleAfterOpen);
      return;
    case Phase::warmUp:
      if (inPhase_.elapsed() >= options_.settleMs / 2) enter(Phase::frames);
      break;
    case Phase::frames:
      if (!takeFrame(frameMs, "frames")) break;
      if (!options_.page->zoomSteps) return enter(Phase::motionDone);
      frame_ = 0;
      enter(Phase::zoomWarmUp);
      break;
    case Phase::zoomWarmUp:
      if (inPhase_.elapsed() >= options_.settleMs / 2) enter(Phase::zoom);
      break;
    case Phase::zoom:
      if (!takeFrame(frameMs, "zoom")) break;
      sweepDirection_ = 1;
      sweepMs_.clear();
      sinceNotch_.invalidate();
      enter(Phase::sweep);
      break;
    case Phase::sweep:
      if (sinceNotch_.isValid()) {
        sweepMs_.push_back(double(sinceNotch_.nsecsElapsed()) / 1e6);
        std::fprintf(stderr, "sweep step to %.2f days: %.1f ms\n", days(), sweepMs_.back());
      }
      if (!sweepStep()) {
        say(QString::asprintf("sweep %.2f %.2f %zu", percentile(sweepMs_, 0.5),
                              sweepMs_.empty() ? 0.0 : *std::max_element(sweepMs_.begin(), sweepMs_.end()),
                              sweepMs_.size()));
        return enter(Phase::motionDone);
      }
      window_.update();
      return;
    default:
      return;
  }
  move();
  window_.update();
}

bool PageProbe::takeFrame(double frameMs, const char* measure) {
  frameMs_.push_back(frameMs);
  if (inPhase_.elapsed() < options_.seconds * 1000) return false;
  say(QString::asprintf("%s %.2f %.2f %.2f %zu", measure, percentile(frameMs_, 0.5), percentile(frameMs_, 0.95),
                        percentile(frameMs_, 0.99), frameMs_.size()));
  frameMs_.clear();
  return true;
}

void PageProbe::startMotion() {
  QQuickItem* item = findNamed(root(), options_.page->movedItem);
  if (item == nullptr) return fail("nothing named " + options_.page->movedItem + " to move");
  moved_ = options_.page->motion == PageMotion::scroll ? verticalScrollerOf(item) : item;
  if (moved_ == nullptr) return fail("no list around " + options_.page->movedItem);
  frame_ = 0;
  enter(Phase::warmUp);
  window_.update();
}

void PageProbe::move() {
  if (moved_ == nullptr) return fail(QStringLiteral("the moved item went away"));
  ++frame_;
  if (phase_ == Phase::zoomWarmUp || phase_ == Phase::zoom) {
    // In one notch, then out again: the span stays at the widest zoom it started at.
    const int notch = frame_ % 2 == 1 ? kNotch : -kNotch;
    sendWheel(window_, moved_, {}, {0, notch}, Qt::ControlModifier);
    return;
  }
  switch (options_.page->motion) {
    case PageMotion::scroll:
    case PageMotion::mapPan: {
      const bool vertical = options_.page->motion == PageMotion::scroll;
      const char* position = vertical ? "contentY" : "contentX";
      const double origin = moved_->property(vertical ? "originY" : "originX").toReal();
      const double content = moved_->property(vertical ? "contentHeight" : "contentWidth").toReal();
      const double range = std::min(kRange, std::max(0.0, content - (vertical ? moved_->height() : moved_->width())));
      double offset = moved_->property(position).toReal() - origin + direction_ * kStep;
      if (offset > range || offset < 0) direction_ = -direction_;
      offset = std::clamp(offset, 0.0, range);
      moved_->setProperty(position, origin + offset);
      return;
    }
    case PageMotion::wheelPan:
      if (frame_ % kPanFrames == 0) direction_ = -direction_;
      sendWheel(window_, moved_, {int(direction_ * kStep), 0}, {int(direction_ * kStep), 0}, Qt::NoModifier);
      return;
  }
}

double PageProbe::days() const {
  QQuickItem* screen = findNamed(root(), QStringLiteral("timelineScreen"));
  auto* model = screen != nullptr ? screen->property("model").value<QObject*>() : nullptr;
  return model != nullptr ? model->property("days").toDouble() : 0;
}

bool PageProbe::sweepStep() {
  if (moved_ == nullptr) {
    fail(QStringLiteral("the moved item went away"));
    return false;
  }
  // A notch that changes nothing is at a limit: the sweep turns there, and ends back at the widest zoom.
  for (int turn = 0; turn < 2; ++turn) {
    const double before = days();
    sinceNotch_.start();
    sendWheel(window_, moved_, {}, {0, sweepDirection_ * kNotch}, Qt::ControlModifier);
    if (days() != before) return true;
    if (sweepDirection_ < 0) return false;
    sweepDirection_ = -1;
  }
  return false;
}

void PageProbe::startUpdates() {
  // The voice button breathes for a few seconds after the probe's taps, a frame each turn: paused while the
  // updates are measured, the frames that come are the ones the change asks for.
  if (QQuickItem* voice = findNamed(root(), QStringLiteral("voiceButton"))) {
    const QList<QObject*> parts = voice->findChildren<QObject*>();
    for (QObject* part : parts)
      if (part->inherits("QQuickAbstractAnimation") && part->property("running").toBool())
        part->setProperty("paused", true);
  }
  if (!options_.page->pauseButton.isEmpty()) tapNamed(options_.page->pauseButton);
  enter(Phase::updates);
  update_ = 0;
  msAtSample_ = -1;
  answeredAtMs_ = -2;  // the session is being opened
  agent_ = std::thread([this] {
    try {
      client_ = std::make_unique<BlockingClient>(options_.mcpPort);
      session_ = openSession(*client_);
    } catch (const std::exception& error) {
      refusal_ = error.what();
      refused_ = true;
    }
    answered_ = true;
  });
}

QString PageProbe::newTitle() const { return QStringLiteral("Task 1 renamed %1").arg(update_); }

double PageProbe::extraSince(const EventCpu& from, qint64 ms) const {
  const double frameMs = cpu_.frameMs - from.frameMs;
  const double otherMs = cpu_.totalMs - from.totalMs - frameMs;
  const double extraFrameMs = frameMs - quietFrameMs_ * double(cpu_.frames - from.frames);
  return otherMs - quietMsPerMs_ * double(ms) + (drawsOnItsOwn_ ? 0.0 : extraFrameMs);
}

// One update: the agent renames the task; its cost is the interface thread's time in events from the request
// until that thread has been quiet after the answer, less what the page costs it meanwhile when nothing happens
// (taken just before: its frames, as some pages animate for ever, and everything else), so that the figure is
// what the change added, its frames included.
void PageProbe::nextUpdate() {
  if (agent_.joinable()) agent_.join();
  answered_ = false;
  const std::string body = toolCall("update_task", R"({"id":)" + std::to_string(options_.taskId) + R"(,"title":")" +
                                                       newTitle().toStdString() + R"("})");
  atSend_ = atSample_ = cpu_;
  sinceSend_.start();
  msAtSample_ = 0;
  answeredAtMs_ = -1;
  agent_ = std::thread([this, body] {
    try {
      const std::string response = client_->exchange(post("/mcp", body, session_));
      if (response.compare(0, 12, "HTTP/1.1 200") != 0 || response.find(R"("isError":true)") != std::string::npos) {
        refusal_ = response.substr(response.find("\r\n\r\n") + 4, 300);
        refused_ = true;
      }
    } catch (const std::exception& error) {
      refusal_ = error.what();
      refused_ = true;
    }
    answered_ = true;
  });
}

void PageProbe::checkUpdate() {
  if (refused_) return fail("the agent's update failed: " + QString::fromStdString(refusal_));
  if (answeredAtMs_ == -2) {
    // The session is open: once the page has settled its quiet cost is taken, then the first update goes.
    if (!answered_) {
      if (inPhase_.elapsed() > kStartBoundMs) fail(QStringLiteral("the agent's session was not opened"));
      return;
    }
    if (inPhase_.elapsed() < options_.settleMs) return;
    if (msAtSample_ < 0) {
      msAtSample_ = inPhase_.elapsed();
      atSample_ = cpu_;
      return;
    }
    const qint64 span = inPhase_.elapsed() - msAtSample_;
    if (span < options_.settleMs / 2) return;
    const int frames = cpu_.frames - atSample_.frames;
    const double frameMs = cpu_.frameMs - atSample_.frameMs;
    // What still moves after the motion (a scroll bar fading out) ends first, unless the page draws for ever.
    if (frames > 0 && inPhase_.elapsed() < options_.settleMs + kDrawsOnItsOwnMs) {
      msAtSample_ = inPhase_.elapsed();
      atSample_ = cpu_;
      return;
    }
    drawsOnItsOwn_ = frames > 0;
    quietFrameMs_ = frames > 0 ? frameMs / frames : 0;
    quietMsPerMs_ = (cpu_.totalMs - atSample_.totalMs - frameMs) / double(span);
    std::fprintf(stderr, "quiet: %d frames of %.2f ms and %.3f ms a ms besides in %lld ms\n", frames, quietFrameMs_,
                 quietMsPerMs_, static_cast<long long>(span));
    return nextUpdate();
  }
  const qint64 now = sinceSend_.elapsed();
  if (answeredAtMs_ < 0) {
    if (answered_)
      answeredAtMs_ = now;
    else if (now > options_.openTimeoutMs)
      return fail(QStringLiteral("the agent's update got no answer"));
    return;
  }
  // Quiet: the last stretch added at most half a millisecond to the page's quiet cost.
  const qint64 stretch = now - msAtSample_;
  const bool capped = now - answeredAtMs_ >= kUpdateCapMs;
  if (stretch < kQuietMs && !capped) return;
  const bool quiet = extraSince(atSample_, stretch) <= 0.5;
  atSample_ = cpu_;
  msAtSample_ = now;
  if (!quiet && !capped) return;
  updateMs_.push_back(std::max(0.0, extraSince(atSend_, now)));
  std::fprintf(stderr, "update %d: %.2f ms in events over %lld ms, answered after %lld ms; counted %.2f ms\n", update_,
               cpu_.totalMs - atSend_.totalMs, static_cast<long long>(now), static_cast<long long>(answeredAtMs_),
               updateMs_.back());
  // Whether the page showed the change by then (the graph paints its labels, so it never shows one as text).
  const QString title = newTitle();
  if (findItem(root(), [&title](QQuickItem* item) { return item->property("text").toString() == title; })) ++shown_;
  if (++update_ < options_.updates) return nextUpdate();
  say(QString::asprintf("update %.2f%s", percentile(updateMs_, 0.5), drawsOnItsOwn_ ? " own" : ""));
  say(QString::asprintf("shown %d %d", shown_, update_));
  finish();
}

bool ProbeApplication::notify(QObject* receiver, QEvent* event) {
  if (depth_ > 0 || QThread::currentThread() != thread()) return QGuiApplication::notify(receiver, event);
  // A window's frame comes as an update request, or (offscreen) from the window's own update timer.
  const bool frame =
      receiver->isWindowType() && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Timer);
  ++depth_;
  if (receiver == leftOut_) {
    const bool handled = QGuiApplication::notify(receiver, event);
    --depth_;
    return handled;
  }
  const double start = threadCpuMs();
  const bool handled = QGuiApplication::notify(receiver, event);
  const double spent = threadCpuMs() - start;
  --depth_;
  cpu_.totalMs += spent;
  if (frame) {
    cpu_.frameMs += spent;
    ++cpu_.frames;
  }
  return handled;
}

}  // namespace vellora::bench
