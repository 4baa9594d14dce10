#pragma once

#include <sqlite3.h>

#include <cerrno>

namespace vellora::test {

// SQLite's default VFS with one kind of file call failing, as a full or broken disk makes it fail: the call
// returns `result` and the system's last error reads `systemErrno`. The default VFS while it lives (one at a
// time); files opened before keep working as they did.
class FailingSqliteVfs {
 public:
  enum class Call { write, read, shmMap };

  FailingSqliteVfs(Call call, int result, int systemErrno) {
    state() = {call, result, systemErrno, sqlite3_vfs_find(nullptr)};
    vfs_ = *state().base;
    vfs_.zName = "vellora-failing";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &open;
    vfs_.xGetLastError = [](sqlite3_vfs*, int, char*) { return state().systemErrno; };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingSqliteVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(state().base, 1);
  }
  FailingSqliteVfs(const FailingSqliteVfs&) = delete;
  FailingSqliteVfs& operator=(const FailingSqliteVfs&) = delete;

 private:
  struct State {
    Call call;
    int result;
    int systemErrno;
    sqlite3_vfs* base;
    sqlite3_io_methods patched{};
  };
  static State& state() {
    static State s{};
    return s;
  }
  static int fail() {
    errno = state().systemErrno;
    return state().result;
  }

  // The base VFS opens the file; its methods are then the base's with the one call replaced.
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    State& s = state();
    const int rc = s.base->xOpen(s.base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
    s.patched = *file->pMethods;
    switch (s.call) {
      case Call::write:
        s.patched.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return fail(); };
        break;
      case Call::read:
        s.patched.xRead = [](sqlite3_file*, void*, int, sqlite3_int64) { return fail(); };
        break;
      case Call::shmMap:
        s.patched.xShmMap = [](sqlite3_file*, int, int, int, void volatile**) { return fail(); };
        break;
    }
    file->pMethods = &s.patched;
    return rc;
  }

  sqlite3_vfs vfs_{};
};

}  // namespace vellora::test
