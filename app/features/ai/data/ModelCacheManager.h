#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "features/ai/data/AiModel.h"

namespace vellora {

// One downloaded file in the model cache: a folder directly inside the cache folder holding the file and a
// "metadata.json" object ("key", "file_name", "file_path", "size_bytes").
struct ModelCacheEntry {
  QString key;         // the file source's hub path
  QString folderPath;  // the entry's own folder
  QString filePath;    // absolute path of the downloaded file
  QString fileName;
  std::int64_t sizeBytes = 0;
};

// The model file cache: finds, records and removes the cache entry of a file source. An entry counts only when
// its recorded file lies directly inside the entry's own folder and exists; anything else is invisible until
// repairCachePaths has fixed it. All operations touch the file system directly and are cheap.
class ModelCacheManager {
 public:
  explicit ModelCacheManager(QString folderPath);

  [[nodiscard]] const QString& folderPath() const { return folderPath_; }
  // The folder an entry of `source` lives in (it may not exist yet).
  [[nodiscard]] QString entryFolder(const AiFileSource& source) const;
  [[nodiscard]] std::optional<ModelCacheEntry> lookup(const AiFileSource& source) const;
  // Creates the cache folder and the entry folder of `source`, both private to the user (0700, also when they
  // existed before), and returns the entry folder. Throws ModelDownloadError (cacheUnwritable) when it cannot.
  QString prepareEntryFolder(const AiFileSource& source) const;
  // Writes the metadata of a file already placed in entryFolder(source) and returns the entry. Used by the
  // download layer once a file is complete. Throws std::runtime_error when the metadata cannot be written or the
  // name is not a plain file name.
  ModelCacheEntry record(const AiFileSource& source, const QString& fileName) const;
  // Removes the entry's folder with everything in it. Throws std::runtime_error when that fails.
  void remove(const ModelCacheEntry& entry) const;
  // Removes whatever the entry folder of `source` holds, a complete entry or a partial download. Throws
  // std::runtime_error when that fails.
  void removeSource(const AiFileSource& source) const;

  // Whether a download of `source` left a partial file that the next download of it resumes.
  [[nodiscard]] bool hasPartial(const AiFileSource& source) const;
  // Removes the partial files of sources no catalogue model has any more (nothing can resume or delete them),
  // and their folders when that empties them. Complete entries are left alone.
  void removeOrphanPartials() const;

  // Rewrites the recorded "file_path" of every entry whose file sits in the entry's own folder under the
  // recorded "file_name" but whose path names another place (the cache folder moved). Entries that cannot be
  // read or repaired are left alone with a debug line.
  static void repairCachePaths(const QString& folderPath);

  // Whether `name` names a file directly inside a folder: not empty, no separators, not "." or "..".
  [[nodiscard]] static bool isPlainFileName(const QString& name);

 private:
  QString folderPath_;
};

}  // namespace vellora
