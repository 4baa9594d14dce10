#pragma once

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>

namespace vellora::test {

// A disk that fills up, without filling one: SQLite's default VFS becomes one over the real default that forwards
// everything, except that writes to a chosen database file or its journals ("-wal", "-journal") fail with
// SQLITE_FULL, as on a full file system, once a chosen number of bytes more has gone to them. Every connection
// opened from then on goes through it (ATTACHed files too).
class FullDiskVfs {
 public:
  // The default VFS from the first call on, for the rest of the process (connections may outlive a test's
  // fixture); until fillUp it only forwards.
  static FullDiskVfs& installed() {
    static FullDiskVfs vfs;
    return vfs;
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  // From now on, once `bytesLeft` more bytes have been written to `path` and its journals, the next `refusals`
  // writes to them fail (every one, when negative); after those the space is there again, as when another
  // program has freed some.
  void fillUp(const QString& path, std::int64_t bytesLeft = 0, int refusals = -1) {
    std::lock_guard lock(mutex_);
    // As SQLite names the file: with the links of its folder resolved.
    const QFileInfo file(path);
    path_ =
        QFile::encodeName(QDir(file.absolutePath()).canonicalPath() + QLatin1Char('/') + file.fileName()).toStdString();
    bytesLeft_ = bytesLeft;
    refusalsLeft_ = refusals;
    refused_ = 0;
  }
  // Every write goes through again.
  void freeSpace() {
    std::lock_guard lock(mutex_);
    path_.clear();
  }
  // The writes refused since fillUp.
  [[nodiscard]] int refusedWrites() const {
    std::lock_guard lock(mutex_);
    return refused_;
  }

 private:
  FullDiskVfs() {
    sqlite3_initialize();
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.zName = "vellora-full-disk";
    vfs_.pNext = nullptr;
    vfs_.pAppData = this;
    vfs_.xOpen = &open;
    vfs_.xDelete = [](sqlite3_vfs* vfs, const char* name, int syncDir) {
      return realOf(vfs)->xDelete(realOf(vfs), name, syncDir);
    };
    vfs_.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* out) {
      return realOf(vfs)->xAccess(realOf(vfs), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
      return realOf(vfs)->xFullPathname(realOf(vfs), name, size, out);
    };
    vfs_.xDlOpen = [](sqlite3_vfs* vfs, const char* name) { return realOf(vfs)->xDlOpen(realOf(vfs), name); };
    vfs_.xDlError = [](sqlite3_vfs* vfs, int size, char* out) { realOf(vfs)->xDlError(realOf(vfs), size, out); };
    vfs_.xDlSym = [](sqlite3_vfs* vfs, void* handle, const char* symbol) {
      return realOf(vfs)->xDlSym(realOf(vfs), handle, symbol);
    };
    vfs_.xDlClose = [](sqlite3_vfs* vfs, void* handle) { realOf(vfs)->xDlClose(realOf(vfs), handle); };
    vfs_.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
      return realOf(vfs)->xRandomness(realOf(vfs), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* vfs, int micros) { return realOf(vfs)->xSleep(realOf(vfs), micros); };
    vfs_.xCurrentTime = [](sqlite3_vfs* vfs, double* out) { return realOf(vfs)->xCurrentTime(realOf(vfs), out); };
    vfs_.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
      return realOf(vfs)->xGetLastError(realOf(vfs), size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* out) {
      return realOf(vfs)->xCurrentTimeInt64(realOf(vfs), out);
    };
    vfs_.xSetSystemCall = [](sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
      return realOf(vfs)->xSetSystemCall(realOf(vfs), name, call);
    };
    vfs_.xGetSystemCall = [](sqlite3_vfs* vfs, const char* name) {
      return realOf(vfs)->xGetSystemCall(realOf(vfs), name);
    };
    vfs_.xNextSystemCall = [](sqlite3_vfs* vfs, const char* name) {
      return realOf(vfs)->xNextSystemCall(realOf(vfs), name);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }

  // What the VFS gives SQLite as a file: its own head, then the real file as the real VFS made it.
  struct alignas(8) File {
    sqlite3_file base;
    FullDiskVfs* owner;
    std::string* name;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static sqlite3_vfs* realOf(sqlite3_vfs* vfs) { return static_cast<FullDiskVfs*>(vfs->pAppData)->real_; }
  static sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

  // Whether a write of `bytes` to `name` finds room, counting it against the room left.
  bool takeRoom(const std::string& name, int bytes) {
    std::lock_guard lock(mutex_);
    const bool watched = !path_.empty() && name.starts_with(path_) &&
                         (name.size() == path_.size() || name.compare(path_.size(), std::string::npos, "-wal") == 0 ||
                          name.compare(path_.size(), std::string::npos, "-journal") == 0);
    if (!watched) return true;
    if (bytes <= bytesLeft_) {
      bytesLeft_ -= bytes;
      return true;
    }
    if (refusalsLeft_ == 0) return true;
    if (refusalsLeft_ > 0) --refusalsLeft_;
    ++refused_;
    return false;
  }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
    auto* ours = reinterpret_cast<File*>(file);
    ours->base.pMethods = nullptr;
    const int rc = self->real_->xOpen(self->real_, name, ours->real(), flags, outFlags);
    if (ours->real()->pMethods == nullptr) return rc;
    ours->owner = self;
    ours->name = new std::string(name ? name : "");
    ours->base.pMethods = &kMethods;
    return rc;
  }

  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* file) {
        auto* ours = reinterpret_cast<File*>(file);
        const int rc = ours->real()->pMethods->xClose(ours->real());
        delete ours->name;
        return rc;
      },
      [](sqlite3_file* file, void* out, int size, sqlite3_int64 offset) {
        return realOf(file)->pMethods->xRead(realOf(file), out, size, offset);
      },
      [](sqlite3_file* file, const void* data, int size, sqlite3_int64 offset) {
        auto* ours = reinterpret_cast<File*>(file);
        if (!ours->owner->takeRoom(*ours->name, size)) return SQLITE_FULL;
        return ours->real()->pMethods->xWrite(ours->real(), data, size, offset);
      },
      [](sqlite3_file* file, sqlite3_int64 size) { return realOf(file)->pMethods->xTruncate(realOf(file), size); },
      [](sqlite3_file* file, int flags) { return realOf(file)->pMethods->xSync(realOf(file), flags); },
      [](sqlite3_file* file, sqlite3_int64* size) { return realOf(file)->pMethods->xFileSize(realOf(file), size); },
      [](sqlite3_file* file, int lock) { return realOf(file)->pMethods->xLock(realOf(file), lock); },
      [](sqlite3_file* file, int lock) { return realOf(file)->pMethods->xUnlock(realOf(file), lock); },
      [](sqlite3_file* file, int* out) { return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out); },
      [](sqlite3_file* file, int op, void* arg) { return realOf(file)->pMethods->xFileControl(realOf(file), op, arg); },
      [](sqlite3_file* file) { return realOf(file)->pMethods->xSectorSize(realOf(file)); },
      [](sqlite3_file* file) { return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file)); },
      [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, out);
      },
      [](sqlite3_file* file, int offset, int count, int flags) {
        return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
      },
      [](sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); },
      [](sqlite3_file* file, int deleteFlag) { return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag); },
      [](sqlite3_file* file, sqlite3_int64 offset, int size, void** out) {
        if (realOf(file)->pMethods->iVersion < 3) {
          *out = nullptr;
          return SQLITE_OK;
        }
        return realOf(file)->pMethods->xFetch(realOf(file), offset, size, out);
      },
      [](sqlite3_file* file, sqlite3_int64 offset, void* page) {
        if (realOf(file)->pMethods->iVersion < 3) return SQLITE_OK;
        return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
      },
  };

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  mutable std::mutex mutex_;
  std::string path_;
  std::int64_t bytesLeft_ = 0;
  int refusalsLeft_ = 0;
  int refused_ = 0;
};

}  // namespace vellora::test
