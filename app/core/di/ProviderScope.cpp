/*
 * Keeps provider instances in a map, with a separate list recording the order they were first
 * stored. Storing and dropping update both together, which lets the destructor release the newest
 * first. The static functions link a scope to a QML engine.
 */
#include "core/di/ProviderScope.h"

#include <QQmlEngine>
#include <algorithm>

namespace vellora {

namespace {
constexpr const char* kScopeProperty = "_vellora_provider_scope";
}

ProviderScope::ProviderScope(QObject* parent) : QObject(parent) {}

ProviderScope::~ProviderScope() {
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) entries_.erase(*it);
}

void ProviderScope::store(const void* key, std::shared_ptr<void> value, bool overridden) {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    // Only a new key is recorded; replacing a value keeps its original place in the order.
    creationOrder_.push_back(key);
    entries_.emplace(key, Entry{std::move(value), overridden});
    return;
  }
  found->second = Entry{std::move(value), overridden};
}

void ProviderScope::drop(const void* key) {
  auto found = entries_.find(key);
  if (found != entries_.end()) {
    // An override returns here, so no signal is sent either.
    if (found->second.overridden) return;
    // Keep the old instance alive until it has left the map: its destructor may read other providers.
    std::shared_ptr<void> old = std::move(found->second.value);
    entries_.erase(found);
    creationOrder_.erase(std::remove(creationOrder_.begin(), creationOrder_.end(), key), creationOrder_.end());
  }
  // Sent even when nothing was built, and after the old instance is released.
  emit invalidated(key);
}

void ProviderScope::attach(QQmlEngine& engine, ProviderScope& scope) {
  engine.setProperty(kScopeProperty, QVariant::fromValue<QObject*>(&scope));
}

ProviderScope* ProviderScope::of(const QQmlEngine* engine) {
  if (engine == nullptr) return nullptr;
  // An engine without an attached scope yields null.
  return qobject_cast<ProviderScope*>(engine->property(kScopeProperty).value<QObject*>());
}

ProviderScope* ProviderScope::of(const QObject* qmlObject) { return of(qmlEngine(qmlObject)); }

}  // namespace vellora
