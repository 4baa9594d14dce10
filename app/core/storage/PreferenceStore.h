#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

namespace vellora {

// A stored preference keeps its type: text, integer or boolean.
using PreferenceValue = std::variant<QString, std::int64_t, bool>;

// Thrown when a key is read with another type than the one it holds.
class PreferenceTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform preference store on the desktop: one JSON file (mode 0600) holding every preference with its
// JSON type. The whole file is loaded when the store is opened and rewritten atomically on every change, so a
// crash mid-write leaves the previous file intact.
class PreferenceStore {
 public:
  // Opens the store at `filePath`; a missing file is an empty store. An unreadable or malformed file throws
  // std::runtime_error, and is never overwritten. A member that holds no PreferenceValue (null, a fraction, an
  // array, an object, an integer beyond 64 bits: a hand edit, or another version's file) reads as absent and is
  // written back exactly as it was until its key is set or removed.
  explicit PreferenceStore(QString filePath);

  // The store in the application's configuration folder (QStandardPaths::AppConfigLocation).
  [[nodiscard]] static QString defaultFilePath();

  [[nodiscard]] std::optional<PreferenceValue> value(const QString& key) const;
  // Both throw std::runtime_error when the file cannot be written; memory keeps the new state either way.
  void setValue(const QString& key, PreferenceValue value);
  void remove(const QString& key);

  [[nodiscard]] const QString& filePath() const { return filePath_; }

 private:
  void save() const;

  QString filePath_;
  std::map<QString, PreferenceValue> values_;
  // The members that hold no PreferenceValue, as the JSON text they were stored as.
  std::map<QString, std::string> unreadable_;
};

}  // namespace vellora
