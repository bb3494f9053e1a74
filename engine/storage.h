// The settings store: integers, floats and strings under text keys, in one SQLite file.
//
// Guarantees:
// - Every Set/Delete is durable when it returns: the database runs in WAL mode with
//   synchronous=NORMAL, one transaction per write, so a process killed at any moment keeps
//   every write that had returned (a power cut may lose the last writes, never the file's
//   consistency). A write costs microseconds, not an fsync, so the frame does not stall.
// - Absent keys read the caller's default (0, 0.0, ""); a key read as another type than it was
//   written with also reads the default, like a key that is not there.
// - A store file that cannot be opened or is corrupt (not a database, integrity check fails)
//   is moved aside under its own name plus ".corrupt-<UTC timestamp>", an error naming both
//   paths is logged and a fresh store takes its place. If even that fails the store lives in
//   memory for the rest of the run (logged too). Nothing here throws or crashes.
// - Keys and values always travel as bound parameters, never inside SQL text.
// - A Transaction groups writes into one change: a process killed at any moment keeps all of
//   them or none (a purchase never keeps its price without its goods). Transactions nest: inner
//   ones join the outermost, which commits when it ends. Reads inside see the pending writes.
// - Used from the main thread.
//
// If nothing was opened, the first use opens an in-memory store.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
namespace Prefs {

// Opens (or creates) the store file at path, creating its folder. Returns false when the file
// could not be used and the store fell back to memory (an error was logged).
bool Open(const std::string& path);
// A fresh, empty store in memory (tests).
void OpenInMemory();
// Closes the store; the next use opens an in-memory one.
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

// One change made of several writes (a purchase: its price and its goods). Writes made while
// the outermost Transaction lives become durable together when it ends, or not at all if the
// process dies first. Nested Transactions join the outermost one. Not copyable or movable.
class Transaction {
public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Drops every write since the outermost Transaction began, at once; writes after it in the
  // same scope are each durable on their own.
  void Rollback();
  // Whether a Transaction is open on the store right now.
  static bool Active();

private:
  uint64_t connection_ = 0;  // the store connection it began on (0 when it joined nothing)
};

}  // namespace Prefs
}  // namespace eng
