// The platform seams in the browser (emscripten). See engine/detail/platform.h.
//
// Guarantees:
// - The frame loop is the browser's: each animation frame runs one step; nothing here waits or
//   spins. The time each step takes (performance.now() around it) goes to the page's status
//   object (Module.swarmtail.frames), so the page can tell how the game keeps pace.
// - The store lives in /persist, a file system the page mounts on IndexedDB before the game
//   starts (web/pre.js). Every committed transaction schedules one write-back of that file
//   system for right after the frame (several commits in a frame share one); the page counts
//   the write-backs done, so "durable" is a number a test or the page can read. A page that
//   cannot persist (a private window) keeps the store in memory: one warning says so, and the
//   page shows the player the text table's "store.not_kept" once.
#include "engine/detail/platform.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

#include "engine/log.h"

namespace eng::platform {
namespace {

int OnCommit(void*) {
  // the commit is not finished inside this hook: the page persists on its next turn
  EM_ASM({ if (Module.swarmtailPersist) Module.swarmtailPersist(); });
  return 0;  // 0 lets the commit go on
}

std::function<bool()>& Step() {
  static std::function<bool()>* step = new std::function<bool()>;
  return *step;
}

void OneFrame() {
  double start = emscripten_get_now();
  bool more = Step()();
  double ms = emscripten_get_now() - start;
  EM_ASM({ if (Module.swarmtailFrame) Module.swarmtailFrame($0); }, ms);
  if (!more) emscripten_cancel_main_loop();
}

}  // namespace

bool BackgroundThreads() { return false; }

// No shared memory between connections here and one page per store: the rollback journal
// keeps every transaction whole in the file system that gets persisted.
const char* StoreJournalMode() { return "DELETE"; }

void WatchStoreCommits(sqlite3* db) { sqlite3_commit_hook(db, OnCommit, nullptr); }

std::string StoreFolder() { return "/persist/"; }

void NoteStoreOpened(const std::string& path) {
  if (path.rfind(StoreFolder(), 0) != 0) return;
  if (EM_ASM_INT({ return Module.swarmtail && Module.swarmtail.persistent ? 1 : 0; }) != 0) return;
  Log::Warning("This browser window cannot keep the game's progress (private browsing or storage turned off): "
               "it plays from memory, and a reload starts afresh");
}

int RenameNoReplace(const char* from, const char* to) {
  // one page runs the game alone on its file system: nothing can come between the look and the move
  struct stat st;
  if (::stat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}

void RunLoop(std::function<bool()> step) {
  Step() = std::move(step);
  // 0 frames per second: the browser's animation frame paces the loop; the call does not return
  emscripten_set_main_loop(OneFrame, 0, 1);
}
bool LoopReturns() { return false; }

}  // namespace eng::platform
