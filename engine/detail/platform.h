// The platform seams: what differs between the desktop build and the web build, behind one set
// of calls. engine/platform_desktop.cpp and engine/platform_web.cpp implement them; CMake
// builds the one of the target (nothing else in the engine asks which platform it runs on).
#pragma once
#include <functional>
#include <string>

struct sqlite3;

namespace eng::platform {

// Whether the engine may start threads of its own (the store's checkpoint thread).
bool BackgroundThreads();

// The store's journal mode ("WAL" on the desktop).
const char* StoreJournalMode();
// Called for each store connection opened on a file: on the web every committed transaction
// then schedules the file system's persistence (IndexedDB) for right after the frame.
void WatchStoreCommits(sqlite3* db);
// The folder of the default store file, ending in '/' ("" where SDL's preference folder serves).
std::string StoreFolder();
// Called for a store file that opened: where the platform will not keep it beyond this run (the
// browser's private window) one warning says so (the page tells the player).
void NoteStoreOpened(const std::string& path);

// rename() that refuses an existing target: 0 on success, else -1 with errno (EEXIST when the
// target exists; EINVAL or ENOSYS when the file system cannot do it without replacing).
int RenameNoReplace(const char* from, const char* to);

// Runs `step` until it returns false. The desktop calls it in a loop; the browser calls it once
// per animation frame (the page's own loop: the call returns at once and never comes back).
void RunLoop(std::function<bool()> step);
// Whether RunLoop returns only after its last step (false in the browser).
bool LoopReturns();

}  // namespace eng::platform
