#include "core/storage/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/storage/StorageLogging.h"

namespace vellora {

namespace {

using nlohmann::ordered_json;

// The value of a member, or none when it has no PreferenceValue type. Integers hold 64 bits: a larger one
// (2^63 arrives as an unsigned number) is no integer of ours rather than a wrapped one.
std::optional<PreferenceValue> fromJson(const ordered_json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return std::int64_t(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return std::nullopt;
}

ordered_json toJson(const PreferenceValue& value) {
  return std::visit(
      [](const auto& v) -> ordered_json {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>) {
          return v.toStdString();
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

PreferenceStore::PreferenceStore(QString filePath) : filePath_(std::move(filePath)) {
  QFile file(filePath_);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("Cannot read preferences " + filePath_.toStdString() + ": " +
                             file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  const ordered_json root = ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!root.is_object()) {
    throw std::runtime_error("Preferences file " + filePath_.toStdString() + " is not a JSON object");
  }
  for (const auto& [key, value] : root.items()) {
    const QString name = QString::fromStdString(key);
    if (std::optional<PreferenceValue> typed = fromJson(value)) {
      values_.insert_or_assign(name, std::move(*typed));
      unreadable_.erase(name);
    } else {
      // The key may be anything a hand put there: only its start goes to the log.
      qCWarning(lcStorage).noquote() << "Preference" << name.left(100)
                                     << "holds no text, 64-bit integer or boolean but a" << value.type_name()
                                     << "; read as absent";
      unreadable_.insert_or_assign(name, value.dump());
      values_.erase(name);
    }
  }
}

QString PreferenceStore::defaultFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("preferences.json");
}

std::optional<PreferenceValue> PreferenceStore::value(const QString& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PreferenceStore::setValue(const QString& key, PreferenceValue value) {
  values_.insert_or_assign(key, std::move(value));
  unreadable_.erase(key);
  save();
}

void PreferenceStore::remove(const QString& key) {
  const bool removed = values_.erase(key) + unreadable_.erase(key) > 0;
  if (removed) save();
}

void PreferenceStore::save() const {
  std::map<std::string, ordered_json> members;
  for (const auto& [key, value] : values_) members.emplace(key.toStdString(), toJson(value));
  for (const auto& [key, text] : unreadable_) members.emplace(key.toStdString(), ordered_json::parse(text));
  ordered_json root = ordered_json::object();
  for (auto& [key, value] : members) root[key] = std::move(value);

  const QFileInfo info(filePath_);
  if (!QDir().mkpath(info.absolutePath())) {
    throw std::runtime_error("Cannot create folder " + info.absolutePath().toStdString());
  }
  QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QSaveFile file(filePath_);
  const std::string text = root.dump(2);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    throw std::runtime_error("Cannot write preferences " + filePath_.toStdString() + ": " +
                             file.errorString().toStdString());
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (!file.commit()) {
    throw std::runtime_error("Cannot write preferences " + filePath_.toStdString() + ": " +
                             file.errorString().toStdString());
  }
}

}  // namespace vellora
