// A disk that fills on demand: while a FaultyDisk lives, SQLite's default file layer is one over
// the system's that answers "disk full" (SQLITE_FULL) to every write while `full` is set, as a
// full disk does; stores opened meanwhile use it. Reads, locks and syncs pass through (syncs
// are counted).
#pragma once
#include <atomic>

namespace test {

class FaultyDisk {
 public:
  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;
  static inline bool full = false;
  // syncs asked of the disk (any file, any thread) while it lives
  static inline std::atomic<int> syncs{0};
};

}  // namespace test
