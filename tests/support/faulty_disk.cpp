/*
 * Puts a SQLite file layer (VFS) in front of the system's, so that writes can be made to fail on
 * demand. The constructor copies the system's VFS, swaps in its own open call and registers the
 * copy as the default. A file opened through it holds two handles in one block, and its I/O
 * methods pass each call from the outer handle to the inner one. The globals are shared by all
 * files, and g_real must be the system's layer, so only one FaultyDisk may live at a time.
 */
#include "support/faulty_disk.h"

#include <sqlite3.h>

namespace test {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_faulty{};
sqlite3_io_methods g_methods{};

// A file of the faulty layer: SQLite's handle, followed by the system layer's own.
struct FaultyFile {
  // Must stay the first member: SQLite sees only an sqlite3_file* and the code casts it back to
  // FaultyFile.
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f)->real(); }

int FaultyOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* ff = reinterpret_cast<FaultyFile*>(f);
  // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the
  // system's open has succeeded.
  ff->base.pMethods = nullptr;
  int rc = g_real->xOpen(g_real, name, ff->real(), flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  // The copied functions expect the system's handle, not a FaultyFile, so the slots are replaced
  // below with ones that pass Real(f) on.
  g_methods = *ff->real()->pMethods;
  g_methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
  g_methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
  g_methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // While full is set the write is refused whole, and no byte of it reaches the system's file.
    return FaultyDisk::full ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), b, n, o);
  };
  g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); };
  g_methods.xSync = [](sqlite3_file* f, int fl) {
    ++FaultyDisk::syncs;
    return Real(f)->pMethods->xSync(Real(f), fl);
  };
  g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); };
  g_methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
  g_methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
  g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); };
  g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); };
  g_methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
  g_methods.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
  g_methods.xShmMap = [](sqlite3_file* f, int i, int sz, int e, void volatile** p) { return Real(f)->pMethods->xShmMap(Real(f), i, sz, e, p); };
  g_methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); };
  g_methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
  g_methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
  g_methods.xFetch = nullptr;  // no memory-mapped reads: every page passes through xRead
  g_methods.xUnfetch = nullptr;
  // Version 3 is what tells SQLite that xFetch and xUnfetch exist. Capped at 2, it never calls the
  // two null slots, while the shared-memory methods of version 2 stay in use.
  if (g_methods.iVersion > 2) g_methods.iVersion = 2;
  ff->base.pMethods = &g_methods;
  return SQLITE_OK;
}

}  // namespace

FaultyDisk::FaultyDisk() {
  g_real = sqlite3_vfs_find(nullptr);
  g_faulty = *g_real;
  g_faulty.zName = "swarmtail-faulty";
  // SQLite allocates this many bytes per file, so it must cover both handles: with 8 for
  // FaultyFile and 120 for the system's, 128.
  g_faulty.szOsFile = int(sizeof(FaultyFile)) + g_real->szOsFile;
  g_faulty.xOpen = FaultyOpen;
  sqlite3_vfs_register(&g_faulty, 1);
  full = false;
  syncs = 0;
}

FaultyDisk::~FaultyDisk() {
  full = false;
  // The system's layer becomes the default again before the copy is removed, so SQLite does not
  // have to pick a new default itself.
  sqlite3_vfs_register(g_real, 1);
  sqlite3_vfs_unregister(&g_faulty);
}

}  // namespace test
