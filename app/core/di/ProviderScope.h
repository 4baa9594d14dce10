#pragma once

#include <QObject>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/di/Provider.h"

class QQmlEngine;

namespace vellora {

// Holds the instances of the providers read through it. The application has one root scope, created by the start-up
// sequence with `dependProvider` overridden by the built container; tests create their own scopes. Instances are
// destroyed in the reverse order of their creation, so a state built over another outlives nothing it uses.
// Used from the UI thread only.
class ProviderScope : public QObject {
  Q_OBJECT

 public:
  explicit ProviderScope(QObject* parent = nullptr);
  ~ProviderScope() override;

  // The provider's instance, built on first read. Reading a provider whose body throws propagates the error and
  // caches nothing.
  template <class T>
  T& read(const Provider<T>& provider) {
    return *readShared(provider);
  }

  template <class T>
  std::shared_ptr<T> readShared(const Provider<T>& provider) {
    const void* key = &provider;
    if (auto found = entries_.find(key); found != entries_.end())
      return std::static_pointer_cast<T>(found->second.value);
    std::shared_ptr<T> value = provider.build(*this);
    store(key, value, false);
    return value;
  }

  // Replaces the provider's body in this scope with a fixed value; an override is never invalidated.
  template <class T>
  void overrideWith(const Provider<T>& provider, std::shared_ptr<T> value) {
    store(&provider, std::move(value), true);
  }

  // Drops the provider's instance so that the next read builds a new one, then emits `invalidated` so that
  // watchers read again. Overridden providers keep their value.
  template <class T>
  void invalidate(const Provider<T>& provider) {
    drop(&provider);
  }

  template <class T>
  bool isBuilt(const Provider<T>& provider) const {
    return entries_.count(&provider) != 0;
  }

  // The scope that QML objects of this engine read from.
  static void attach(QQmlEngine& engine, ProviderScope& scope);
  static ProviderScope* of(const QQmlEngine* engine);
  static ProviderScope* of(const QObject* qmlObject);

 signals:
  // A provider was invalidated; `key` is the provider's address.
  void invalidated(const void* key);

 private:
  struct Entry {
    std::shared_ptr<void> value;
    bool overridden = false;
  };

  void store(const void* key, std::shared_ptr<void> value, bool overridden);
  void drop(const void* key);

  std::unordered_map<const void*, Entry> entries_;
  std::vector<const void*> creationOrder_;
};

// True when `key` (from `invalidated`) names `provider`.
template <class T>
bool isProvider(const void* key, const Provider<T>& provider) {
  return key == &provider;
}

}  // namespace vellora
