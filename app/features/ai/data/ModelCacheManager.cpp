/*
 * Keeps each downloaded model file in a folder of its own under one cache folder, next to a small
 * JSON file that says which source it came from and where it lies. The folder name is computed
 * from the source, so an entry is found without an index, and the metadata then has to confirm the
 * match. A download prepares the folder first and records the entry once the file is in place;
 * until the metadata exists, a lookup finds nothing. Unreadable metadata counts as a missing entry
 * in lookups and is skipped by the path repair, while failures to write or remove are mostly
 * thrown to the caller.
 */
#include "features/ai/data/ModelCacheManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "features/ai/AiLogging.h"
#include "features/ai/data/ModelDownloadError.h"

namespace vellora {

namespace {

using Json = nlohmann::ordered_json;
const QString kMetadataFile = QStringLiteral("metadata.json");

// Throws on an unreadable file, on malformed JSON and on JSON that is not an object; both callers
// catch this per entry, so one damaged file does not affect the others.
Json readJsonObject(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
  Json value = Json::parse(file.readAll().toStdString());
  if (!value.is_object()) throw std::runtime_error("metadata is not a JSON object");
  return value;
}

void writeJson(const QString& path, const Json& value) {
  // QSaveFile writes to a temporary file and renames it on commit, so a crash midway leaves the
  // old metadata whole. A failed write also makes commit return false, which is why the write
  // itself is not checked.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(file.errorString().toStdString());
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const std::string text = value.dump(2);
  file.write(text.data(), static_cast<qint64>(text.size()));
  if (!file.commit()) throw std::runtime_error(file.errorString().toStdString());
}

QString stringField(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    throw std::runtime_error(std::string("metadata has no text \"") + key + "\"");
  }
  return QString::fromStdString(it->get<std::string>());
}

// Folder names keep the source readable; "--" cannot occur inside a hub repository or revision name.
QString folderNameFor(const AiFileSource& source) {
  // Turning slashes into "--" keeps the result a single folder level: repository "org/repo",
  // revision "main" and file "m.gguf" give "models--org--repo--main--m.gguf".
  QString name = QStringLiteral("models--") + source.repository + QStringLiteral("--") + source.revision +
                 QStringLiteral("--") + source.fileName;
  name.replace(QLatin1Char('/'), QStringLiteral("--"));
  name.replace(QLatin1Char('\\'), QStringLiteral("--"));
  return name;
}

}  // namespace

// The path is cleaned once here because lookup and remove compare it as text. It has to be
// absolute: lookup rejects recorded paths that are not.
ModelCacheManager::ModelCacheManager(QString folderPath) : folderPath_(QDir::cleanPath(std::move(folderPath))) {}

QString ModelCacheManager::entryFolder(const AiFileSource& source) const {
  return folderPath_ + QLatin1Char('/') + folderNameFor(source);
}

bool ModelCacheManager::isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

std::optional<ModelCacheEntry> ModelCacheManager::lookup(const AiFileSource& source) const {
  const QString folder = entryFolder(source);
  const QString metadataPath = folder + QLatin1Char('/') + kMetadataFile;
  if (!QFileInfo::exists(metadataPath)) return std::nullopt;
  try {
    const Json metadata = readJsonObject(metadataPath);
    ModelCacheEntry entry;
    entry.key = stringField(metadata, "key");
    entry.fileName = stringField(metadata, "file_name");
    entry.filePath = stringField(metadata, "file_path");
    entry.folderPath = folder;
    // Slash and backslash both become "--" in folder names, so the name alone does not prove the
    // source; the stored key does.
    if (entry.key != source.path()) return std::nullopt;
    const QFileInfo file(entry.filePath);
    // The recorded path must point directly into this entry's folder, so metadata that still names
    // an earlier location of the cache counts as a miss until repairCachePaths has rewritten it.
    if (!file.isAbsolute() || QDir::cleanPath(file.absolutePath()) != folder || !file.isFile()) return std::nullopt;
    entry.sizeBytes = file.size();
    return entry;
  } catch (const std::exception& error) {
    qCDebug(lcAi).noquote() << "AI cache entry unreadable" << metadataPath + QStringLiteral(":") << error.what();
    return std::nullopt;
  }
}

// Call this after the finished file has its final name in the entry folder, since writing the
// metadata is what makes the entry visible to lookup. The name must be plain so that the file lies
// directly in that folder, as lookup demands.
ModelCacheEntry ModelCacheManager::record(const AiFileSource& source, const QString& fileName) const {
  if (!isPlainFileName(fileName)) throw std::runtime_error("not a plain file name: " + fileName.toStdString());
  const QString folder = entryFolder(source);
  const QString filePath = folder + QLatin1Char('/') + fileName;
  const QFileInfo file(filePath);
  if (!file.isFile()) throw std::runtime_error("no downloaded file at " + filePath.toStdString());
  Json metadata = Json::object();
  metadata["key"] = source.path().toStdString();
  metadata["file_name"] = fileName.toStdString();
  metadata["file_path"] = filePath.toStdString();
  metadata["size_bytes"] = file.size();
  writeJson(folder + QLatin1Char('/') + kMetadataFile, metadata);
  return {source.path(), folder, filePath, fileName, file.size()};
}

QString ModelCacheManager::prepareEntryFolder(const AiFileSource& source) const {
  const QString folder = entryFolder(source);
  constexpr QFileDevice::Permissions kPrivate =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  // The cache folder comes first so that it gets owner-only permissions too; mkpath on the entry
  // folder alone would create it with default ones. Folders that already exist have their
  // permissions set again.
  for (const QString& path : {folderPath_, folder}) {
    if (!QDir().mkpath(path) || !QFile::setPermissions(path, kPrivate)) {
      throw ModelDownloadError(ModelDownloadFailure::cacheUnwritable,
                               "The model cache folder cannot be created: " + path.toStdString());
    }
  }
  return folder;
}

bool ModelCacheManager::hasPartial(const AiFileSource& source) const {
  const QFileInfo partial(entryFolder(source) + QLatin1Char('/') + source.fileName + QStringLiteral(".part"));
  // exists() follows links and answers false for a dangling one, so the link itself is tested as
  // well.
  return partial.exists() || partial.isSymLink();
}

// Cleans up after sources that no model lists any more. Folders of known sources are skipped with
// their partial files, and linked folders are not entered.
void ModelCacheManager::removeOrphanPartials() const {
  QSet<QString> known;
  for (const AiModel model : allAiModels()) {
    for (const AiFileSource& source : uris(model)) known.insert(folderNameFor(source));
  }
  const QDir cache(folderPath_);
  for (const QFileInfo& entry : cache.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    if (known.contains(entry.fileName())) continue;
    QDir folder(entry.filePath());
    // QDir::System makes the listing include dangling links, which QDir::Files alone leaves out.
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.part")}, QDir::Files | QDir::System)) {
      if (!QFile::remove(file.filePath())) qCDebug(lcAi).noquote() << "could not remove" << file.filePath();
    }
    cache.rmdir(entry.fileName());  // only when nothing else is left
  }
}

// Needs no metadata, so it also clears a folder that holds only a partial download. A folder that
// does not exist counts as removed.
void ModelCacheManager::removeSource(const AiFileSource& source) const {
  QDir folder(entryFolder(source));
  if (folder.exists() && !folder.removeRecursively()) {
    throw std::runtime_error("could not remove " + folder.path().toStdString());
  }
}

void ModelCacheManager::remove(const ModelCacheEntry& entry) const {
  QDir folder(entry.folderPath);
  // The folder comes from the caller's entry rather than from a source, so its parent must be the
  // cache folder: with a cache at /c, /c/a passes, while /c/a/b and /c itself are refused.
  if (QDir::cleanPath(QFileInfo(entry.folderPath).absolutePath()) != folderPath_) {
    throw std::runtime_error("cache entry outside the cache folder: " + entry.folderPath.toStdString());
  }
  if (folder.exists() && !folder.removeRecursively()) {
    throw std::runtime_error("could not remove " + entry.folderPath.toStdString());
  }
}

// Makes entries usable again after the cache folder has moved, because file_path is stored as an
// absolute path. With the folder now at /new, an entry "x" recorded as /old/x/m.gguf is rewritten
// to /new/x/m.gguf. Running it again changes nothing.
void ModelCacheManager::repairCachePaths(const QString& folderPath) {
  const QDir folder(folderPath);
  if (!folder.exists()) return;
  const QFileInfoList children =
      folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& child : children) {
    const QString childPath = QDir::cleanPath(child.absoluteFilePath());
    const QString metadataPath = childPath + QLatin1Char('/') + kMetadataFile;
    if (!QFileInfo::exists(metadataPath)) continue;
    try {
      Json metadata = readJsonObject(metadataPath);
      const QString fileName = stringField(metadata, "file_name");
      if (!isPlainFileName(fileName)) throw std::runtime_error("file_name is not a plain file name");
      const QString expected = childPath + QLatin1Char('/') + fileName;
      const auto recorded = metadata.find("file_path");
      // A file_path that is missing or not text falls through and is replaced like an outdated
      // one.
      if (recorded != metadata.end() && recorded->is_string() &&
          QString::fromStdString(recorded->get<std::string>()) == expected) {
        continue;
      }
      // Without the model file at the expected place there is nothing to point to, so the metadata
      // stays as it was.
      if (!QFileInfo(expected).isFile()) continue;
      metadata["file_path"] = expected.toStdString();
      writeJson(metadataPath, metadata);
    } catch (const std::exception& error) {
      qCDebug(lcAi).noquote() << QStringLiteral("AI cache repair skipped ") + childPath + QStringLiteral(": ") +
                                     QString::fromUtf8(error.what());
    }
  }
}

}  // namespace vellora
