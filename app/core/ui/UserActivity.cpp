#include "core/ui/UserActivity.h"

#include <QEvent>
#include <QQuickWindow>
#include <algorithm>

namespace vellora {

namespace {

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

UserActivity::UserActivity(kit::Clock clock, QObject* parent) : ItemWindowFilter(parent), clock_(std::move(clock)) {
  quietEnd_.setSingleShot(true);
  connect(&quietEnd_, &QTimer::timeout, this, &UserActivity::recheck);
}

void UserActivity::setQuietAfter(int milliseconds) {
  if (milliseconds == quietAfter_) return;
  quietAfter_ = std::max(0, milliseconds);
  emit quietAfterChanged();
  recheck();
}

void UserActivity::noteInput() {
  lastInputMs_ = clock_();
  hadInput_ = true;
  recheck();
}

void UserActivity::setWindowActive(bool active) {
  if (active == windowActive_) return;
  windowActive_ = active;
  if (active)
    noteInput();
  else
    recheck();
}

void UserActivity::recheck() {
  const qint64 left = hadInput_ ? lastInputMs_ + quietAfter_ - clock_() : 0;
  const bool recent = windowActive_ && left > 0;
  if (recent && !quietEnd_.isActive()) quietEnd_.start(static_cast<int>(left));
  if (!recent) quietEnd_.stop();
  if (recent == recent_) return;
  recent_ = recent;
  emit recentChanged();
}

bool UserActivity::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && isUserInput(event->type())) noteInput();
  return false;
}

void UserActivity::windowWatched() {
  disconnect(activeConnection_);
  QQuickWindow* shown = window();
  activeConnection_ =
      connect(shown, &QWindow::activeChanged, this, [this, shown] { setWindowActive(shown->isActive()); });
  setWindowActive(shown->isActive());
}

}  // namespace vellora
