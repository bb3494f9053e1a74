// The platform seams on the desktop (Linux). See engine/detail/platform.h.
#include "engine/detail/platform.h"

#include <fcntl.h>
#include <stdio.h>

#include <utility>

namespace eng::platform {

bool BackgroundThreads() { return true; }
const char* StoreJournalMode() { return "WAL"; }
void WatchStoreCommits(sqlite3*) {}
std::string StoreFolder() { return ""; }
void NoteStoreOpened(const std::string&) {}

// The kernel checks and renames in one step, so nothing can slip in between; an existing target
// gives -1 with errno EEXIST.
int RenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Blocks until a step returns false; the loop itself never waits, so any pacing must come from the
// step.
void RunLoop(std::function<bool()> step) {
  while (step()) {
  }
}
bool LoopReturns() { return true; }

}  // namespace eng::platform
