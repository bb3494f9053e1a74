// The settings store: integers, floats and strings under text keys, in one SQLite file.
//
// Guarantees:
// - Every Set/Delete the file accepts is durable when it returns: the database runs in WAL mode with
//   synchronous=NORMAL, one transaction per write, so a process killed at any moment keeps
//   every write that had returned (a power cut may lose the last writes, never the file's
//   consistency). A write costs microseconds, not an fsync, so the frame does not stall.
// - Absent keys read the caller's default (0, 0.0, ""); a key read as another type than it was
//   written with also reads the default, like a key that is not there.
// - A store file that is truly damaged (not a database, integrity check fails, another table
//   shape) is moved aside under its own name plus ".corrupt-<UTC timestamp>", an error naming
//   both paths is logged and a fresh store takes its place. A file that merely cannot be used
//   (no permission, read-only or immutable, a folder where its log goes, locked) is never
//   touched: the run keeps its settings in memory, starting from what the file holds when it can
//   be read, tries the file again every few seconds and once more when the store closes, and
//   CurrentTrouble() says why progress is not being saved. Nothing here throws or crashes.
// - The main thread never waits on a lock: no lock timeout (a write the file refuses, locked,
//   read-only or on a full disk, is kept in memory, read back from there and retried at most
//   every second; its error is logged once, then at most once a minute). The log is folded back
//   into the database by a background thread of its own that never holds writers off, so a
//   write never fails or waits because of it, however fast writes come; the log restarts from
//   its beginning at the first write after it was wholly folded back (that write makes SQLite
//   sync the log's new header, which keeps a power cut from replaying folded pages).
// - Keys and values always travel as bound parameters, never inside SQL text.
// - A Transaction groups writes into one change: a process killed at any moment keeps all of
//   them or none (a purchase never keeps its price without its goods). Transactions nest: inner
//   ones join the outermost, which commits when it ends. Reads inside see the pending writes.
//   A change the file refuses (a full disk, a lock, a write error) is never split: progress
//   (a level passed, a payout) waits in memory whole and is written with everything else that
//   waits; a purchase made with Refused::Drop is dropped whole, from the file and the store's
//   memory alike: Commit() says so, and the dropped-change hook lets the game put back what it
//   keeps beside the store.
// - One game process per store file: Open takes a lock beside it ("<file>.lock", holding the
//   process id) that the system frees when the process ends, however it ends; a second process
//   is refused (InUseBy() names the first) unless both only read.
// - Used from the main thread.
//
// If nothing was opened, the first use opens an in-memory store.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
namespace Prefs {

// How a process uses the store file: a writer excludes every other process, readers exclude
// only writers.
enum class Access { Write, ReadOnly };

// Opens (or creates) the store file at path, creating its folder. Returns false when the file
// could not be used and the store fell back to memory (an error was logged), or when another
// process holds the store (InUseBy()). ReadOnly never writes the file: the run's writes stay
// in memory.
bool Open(const std::string& path, Access access = Access::Write);
// A fresh, empty store in memory (tests).
void OpenInMemory();
// Closes the store, after one more try (waiting up to a second for a lock) to write what waits
// in memory; what still cannot be written is logged as lost. The next use opens an in-memory one.
void Close();
// The store file, or "" when in memory.
const std::string& Path();
// SDL's per-user preference folder for the game + "prefs.sqlite".
std::string DefaultPath();

int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.f);
std::string GetString(std::string_view key, std::string_view defaultValue = "");
void SetInt(std::string_view key, int32_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

// 64-bit integers stored as decimal text (a string key): GetInt64 reads such text back and
// returns the default when the key is absent or not a decimal integer.
int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
void SetInt64(std::string_view key, int64_t value);

bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes are already durable; kept for callers that save explicitly.
void Save();
// Every key, sorted (tools, tests, the report).
std::vector<std::string> Keys();

// When Open was refused because another process holds the store: that process's id (0 when it
// could not be told); -1 when the store is not held elsewhere.
long InUseBy();

// Why progress is not being saved right now, or None. It holds while writes wait in memory,
// while the file cannot be used, and after a change was dropped until a later write reaches
// the file.
enum class Trouble { None, Locked, DiskFull, ReadOnly, CannotOpen, WriteFailed };
Trouble CurrentTrouble();
// A short English name of a trouble for log lines and reports ("disk full").
const char* TroubleName(Trouble t);

// Called (on the main thread) each time a change is dropped because the file refused it, after
// the store reads as before the change began: the game reloads what it keeps beside the store.
void SetDroppedChangeHook(std::function<void()> hook);
// Retries writes the file refused earlier, and a file that could not be opened every few
// seconds (called once a frame by the runtime; cheap when nothing waits). The frame never waits
// for a lock held by another process.
void Poll();
// Writes kept in memory because the file refused them or could not be used (tests, the report).
size_t PendingWrites();
// Checkpoints the background thread has run on this store (tests and benchmarks).
int CheckpointsDone();

// One change made of several writes (a purchase: its price and its goods). Writes made while
// the outermost Transaction lives become durable together when it ends, or not at all if the
// process dies first. Nested Transactions join the outermost one. Not copyable or movable.
// What becomes of a change the file refuses.
enum class Refused {
  Hold,  // it waits in memory, whole, and is written with everything else that waits (progress)
  Drop,  // it is dropped whole and the caller refuses what it was for (a purchase)
};

class Transaction {
public:
  // `refused` counts for the outermost Transaction; nested ones join its change as it is.
  explicit Transaction(Refused refused = Refused::Hold);
  ~Transaction();  // commits, as Commit() does, unless Commit or Rollback came first
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Ends this Transaction now. The outermost one commits: true when every write of the change is
  // durable; false when the file refused it (logged, and CurrentTrouble() says why): a Hold
  // change then waits in memory whole (reads see it, it is retried with the other waiting
  // writes); of a Drop change nothing is kept (the store reads as before it began, and the
  // dropped-change hook has run). A nested one only leaves the change: true unless it has
  // already failed. A store in memory (no file) always commits.
  bool Commit();
  // Drops every write since the outermost Transaction began, at once; writes after it in the
  // same scope are each durable on their own.
  void Rollback();
  // Whether a Transaction is open on the store right now.
  static bool Active();

private:
  uint64_t connection_ = 0;  // the store connection it began on (0 when it joined nothing)
  bool ended_ = false;       // Commit or Rollback already ended it
};

}  // namespace Prefs
}  // namespace eng
