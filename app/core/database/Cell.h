#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace vellora {

template <class T>
class Cell;

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsCell : std::false_type {};
template <class T>
struct IsCell<Cell<T>> : std::true_type {};
}  // namespace detail

// One cell of a partial row: absent (the column is not written), present with a value, or present with null
// (writes SQL NULL; validation refuses it for a NOT NULL column). A default-constructed cell is absent.
//
//   TodosCompanion row;            // every cell absent
//   row.title = "Buy milk";        // present
//   row.description = std::nullopt; // present, null
template <class T>
class Cell {
 public:
  Cell() = default;
  Cell(std::nullopt_t) : present_(true) {}
  Cell(std::optional<T> value) : present_(true), value_(std::move(value)) {}
  // std::is_constructible_v rather than std::constructible_from: moc 6.4 cannot parse <concepts> when that is the
  // first standard header it meets, and the screens' headers reach this one through the row headers.
  template <class U>
  requires(std::is_constructible_v<T, U&&> && !detail::IsCell<std::remove_cvref_t<U>>::value &&
           !detail::IsOptional<std::remove_cvref_t<U>>::value &&
           !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t>) Cell(U&& value)
      : present_(true), value_(T(std::forward<U>(value))) {}

  [[nodiscard]] static Cell absent() { return Cell(); }

  [[nodiscard]] bool present() const { return present_; }
  // Present and null.
  [[nodiscard]] bool isNull() const { return present_ && !value_; }
  // The value of a present cell; empty for an absent or null one.
  [[nodiscard]] const std::optional<T>& value() const { return value_; }

  friend bool operator==(const Cell&, const Cell&) = default;

 private:
  bool present_ = false;
  std::optional<T> value_;
};

}  // namespace vellora
