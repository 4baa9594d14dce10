#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>

namespace vellora {

// Runs the QML engine's garbage collector when the allocator's heap has grown, not only when the JavaScript heap
// has. A JavaScript value made from a list property (a QVariantList, a QStringList, a QVariantMap) keeps its copy
// of the list in the allocator's heap while the engine counts only a few bytes for it, so a page that reads such
// a property on every change (each rename by an agent) leaves megabytes of unreachable copies a minute that the
// engine never feels: the process grows for as long as the changes go on. Every kInterval this reads the bytes in
// use, and once they are kGrowthBytes above what the last collection left it collects (about 10 ms on the
// interface's thread for a full application), then hands the freed pages back to the system on a pool thread.
// Growth that is not garbage moves the mark up with it, so a heap that really grew is collected once more per
// kGrowthBytes, not on every check. A heap that shrank by as much (a page that was left gave back what it built)
// is handed back too: the allocator would keep those pages for as long as the process runs.
class ScriptGarbageCollection : public QObject {
 public:
  static constexpr std::chrono::seconds kInterval{5};
  static constexpr std::size_t kGrowthBytes = 4 * 1024 * 1024;

  // `collect` runs the engine's collector; `bytesInUse` reads the heap (the allocator's figure when null);
  // `handBack` gives the allocator's free pages back (HeapRetention::returnFreedMemory() on a pool thread when
  // null). The checks start at once; check() runs one now.
  explicit ScriptGarbageCollection(std::function<void()> collect, std::function<std::size_t()> bytesInUse = nullptr,
                                   std::function<void()> handBack = nullptr, QObject* parent = nullptr);

  // Collects and hands back when the heap is kGrowthBytes above the mark, hands back when it is as much below
  // it, then sets the mark to what is in use.
  void check();
  // How many collections this has run.
  [[nodiscard]] int collections() const { return collections_; }
  // The allocator's bytes in use over all its heaps and large blocks (0 on other C libraries).
  [[nodiscard]] static std::size_t allocatorBytesInUse();

 private:
  std::function<void()> collect_;
  std::function<std::size_t()> bytesInUse_;
  std::function<void()> handBack_;
  QTimer timer_;
  std::size_t mark_ = 0;
  int collections_ = 0;
};

}  // namespace vellora
