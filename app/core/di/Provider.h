#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace vellora {

class ProviderScope;

// Thrown by a provider whose own body has no value: the root scope must override it.
class UnimplementedProviderError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A global, lazily built value of the application's state layer. A provider is declared once (usually as a
// namespace-scope constant next to the type it builds); every ProviderScope keeps at most one instance per
// provider, built on first read from `create` and kept until the scope ends or the provider is invalidated.
template <class T>
class Provider {
 public:
  using Create = std::function<std::shared_ptr<T>(ProviderScope&)>;

  explicit Provider(Create create) : create_(std::move(create)) {}
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  std::shared_ptr<T> build(ProviderScope& scope) const { return create_(scope); }

 private:
  Create create_;
};

}  // namespace vellora
