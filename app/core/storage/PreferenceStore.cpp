#include "core/storage/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace vellora {

namespace {

using nlohmann::ordered_json;

PreferenceValue fromJson(const QString& key, const ordered_json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  throw std::runtime_error("Preference \"" + key.toStdString() + "\" holds a value of an unknown type");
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
    values_.emplace(name, fromJson(name, value));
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
  save();
}

void PreferenceStore::remove(const QString& key) {
  if (values_.erase(key) > 0) save();
}

void PreferenceStore::save() const {
  ordered_json root = ordered_json::object();
  for (const auto& [key, value] : values_) root[key.toStdString()] = toJson(value);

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
