#include "core/database/Watch.h"

namespace vellora {

WatchBase::WatchBase(WatchHub& hub, TableSet tables) : hub_(&hub), tables_(tables) { hub.add(this); }

WatchBase::~WatchBase() {
  if (hub_) hub_->remove(this);
}

void WatchBase::startLoad() {
  if (!hub_) return;
  loading_ = true;
  reloadPending_ = false;
  ++loadCount_;
  loadSequence_ = hub_->submit(makeLoadJob());
}

void WatchBase::tablesWritten(std::uint64_t sequence) {
  if (loading_ && sequence <= loadSequence_) return;  // the running load starts after that write
  if (loading_) {
    reloadPending_ = true;
    return;
  }
  startLoad();
}

void WatchBase::settle() {
  loading_ = false;
  if (reloadPending_) startLoad();
}

void WatchBase::loadSucceeded() {
  settle();
  emit resultReady();  // last: a receiver may destroy the watch
}

void WatchBase::loadFailed(const QString& message) {
  settle();
  emit errorOccurred(message);
}

}  // namespace vellora
