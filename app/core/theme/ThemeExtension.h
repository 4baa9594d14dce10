#pragma once

#include <memory>
#include <typeindex>

namespace vellora {

// A typed part of a theme that screens look up by its type. Every extension can blend towards another one of the
// same type while the theme animates between light and dark.
class ThemeExtension {
 public:
  virtual ~ThemeExtension() = default;

  // The key under which a theme stores and finds the extension (for templates, the type with its arguments).
  [[nodiscard]] virtual std::type_index type() const = 0;
  // The extension at step t (0..1) from this one to `other`; another type, or none, gives this one back.
  [[nodiscard]] virtual std::shared_ptr<const ThemeExtension> lerpExtension(const ThemeExtension* other,
                                                                            double t) const = 0;
};

// Implements the type key and the generic blend for an extension `Derived` with a value `lerp(const Derived*, t)`.
template <typename Derived>
class ThemeExtensionOf : public ThemeExtension {
 public:
  [[nodiscard]] std::type_index type() const final { return typeid(Derived); }
  [[nodiscard]] std::shared_ptr<const ThemeExtension> lerpExtension(const ThemeExtension* other, double t) const final {
    const auto& self = static_cast<const Derived&>(*this);
    return std::make_shared<Derived>(self.lerp(dynamic_cast<const Derived*>(other), t));
  }

  // The base holds no state, so extensions compare by their own fields alone.
  bool operator==(const ThemeExtensionOf&) const { return true; }
};

}  // namespace vellora
