// The settings store on SQLite. See storage.h for what it guarantees.
//
// [SECTION] connection   [SECTION] checkpoints   [SECTION] opening and recovery
// [SECTION] failed writes   [SECTION] reads and writes   [SECTION] transactions
#include "engine/storage.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log.h"

namespace eng::Prefs {
namespace {
namespace fs = std::filesystem;

// Stored kinds: a key read as another kind reads the default.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// ---------------------------------------------------------------------------------------------
// [SECTION] connection
// ---------------------------------------------------------------------------------------------
struct StmtFree {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFree>;

class Checkpointer;

// A write the file refused (locked by another process, read-only, full disk): kept here so the
// run goes on with it, and retried now and then without waiting.
struct PendingWrite {
  bool erase = false;
  int kind = 0;
  int64_t i = 0;
  double d = 0;
  std::string text;
};

struct Connection {
  sqlite3* db = nullptr;
  std::unique_ptr<Checkpointer> checkpointer;
  std::map<std::string, PendingWrite, std::less<>> pending;
  bool pendingDeleteAll = false;
  double nextRetry = 0;
  std::set<std::string, std::less<>> wideReported;  // keys whose too-wide integer was logged
  std::string path;  // "" in memory
  Stmt get, set, has, del, delAll, keys;
  uint64_t serial = 0;    // tells connections apart, so a Transaction outliving a reopen is inert
  int txDepth = 0;        // open Transactions (nested ones join the outermost)
  bool txOpen = false;    // the outermost BEGIN succeeded and is not yet ended
  ~Connection();
};

std::unique_ptr<Connection> g_conn;
uint64_t g_serial = 0;

std::string ErrorText(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Seconds on a monotonic clock (retries and log limits; the engine's clock may not run in tools).
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs a statement without parameters; returns the first column of its first row (if any).
int ExecFirst(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  Stmt s(raw);
  bool gotFirst = false;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    if (!gotFirst && first) {
      const unsigned char* t = sqlite3_column_text(s.get(), 0);
      *first = t ? reinterpret_cast<const char*>(t) : "";
    }
    gotFirst = true;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& out) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
  out.reset(raw);
  return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] checkpoints
// ---------------------------------------------------------------------------------------------
// Moving the write-ahead log back into the database means an fsync and can take milliseconds, so
// it never runs on the main thread: a commit that leaves the log long wakes this thread, which
// checkpoints through its own connection in PASSIVE mode (never blocking a writer). The log
// restarts from its beginning at the first write that finds it wholly folded back, which any
// pause between writes gives. Only a log grown very long by writes without pause (a stress
// test, never a game) gets a RESTART checkpoint, which holds writers off while it runs: their
// writes then wait in memory for a moment (see failed writes) rather than the frame waiting.
class Checkpointer {
public:
  static constexpr int kPages = 512;           // log length (pages) that asks for a checkpoint
  static constexpr int kRestartPages = 16384;  // 64 MB of log: fold it back and restart it

  explicit Checkpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_busy_timeout(db_, 1000);
    // a connection learns that the file is in WAL mode when it first reads it
    ExecFirst(db_, "SELECT count(*) FROM sqlite_master");
    thread_ = std::thread([this] { Run(); });
  }
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close(db_);
  }
  bool Running() const { return db_ != nullptr; }
  void Request(bool restart) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      due_ = true;
      restart_ = restart_ || restart;
    }
    wake_.notify_one();
  }
  int Done() const { return done_.load(); }

private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || due_; });
      if (stop_) return;
      due_ = false;
      int mode = std::exchange(restart_, false) ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
      ++done_;
      lock.lock();
    }
  }

  sqlite3* db_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, due_ = false, restart_ = false;
  std::atomic<int> done_{0};
};

int OnCommit(void* arg, sqlite3*, const char*, int pages) {
  auto* c = static_cast<Checkpointer*>(arg);
  if (pages >= Checkpointer::kPages) c->Request(pages >= Checkpointer::kRestartPages);
  return SQLITE_OK;
}

Connection::~Connection() {
  get.reset(); set.reset(); has.reset(); del.reset(); delAll.reset(); keys.reset();
  checkpointer.reset();
  if (db) sqlite3_close(db);
}

struct OpenResult {
  std::unique_ptr<Connection> conn;
  int rc = SQLITE_OK;  // the failing SQLite code when conn is null
  std::string error;
};

// Opens and checks a store. `target` is a file path or ":memory:".
OpenResult TryOpen(const std::string& target) {
  OpenResult r;
  auto conn = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(target.c_str(), &conn->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string what) {
    r.rc = code;
    r.error = std::move(what);
    return std::move(r);
  };
  if (rc != SQLITE_OK) return fail(rc, ErrorText(conn->db, rc));
  sqlite3_extended_result_codes(conn->db, 0);
  sqlite3_busy_timeout(conn->db, 2000);
  std::string mode;
  if (target != ":memory:") {
    rc = ExecFirst(conn->db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, ErrorText(conn->db, rc));
  }
  std::string check;
  rc = ExecFirst(conn->db, "PRAGMA integrity_check", &check);
  if (rc != SQLITE_OK) return fail(rc, ErrorText(conn->db, rc));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + check);
  // NORMAL in WAL mode: a commit is in the log file (the kernel's cache) when it returns, so it
  // survives the process being killed; only a power cut may lose the last moments, never
  // the file's consistency. FULL would add an fsync (milliseconds) to every write on the main thread.
  rc = ExecFirst(conn->db, "PRAGMA synchronous=NORMAL");
  // a log that grew during a burst of writes shrinks again when it restarts
  if (rc == SQLITE_OK) rc = ExecFirst(conn->db, "PRAGMA journal_size_limit=4194304");
  if (rc == SQLITE_OK)
    rc = ExecFirst(conn->db,
                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
  if (rc != SQLITE_OK) return fail(rc, ErrorText(conn->db, rc));
  bool ok = Prepare(conn->db, "SELECT kind, value FROM prefs WHERE key = ?1", conn->get) &&
            Prepare(conn->db,
                    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                    conn->set) &&
            Prepare(conn->db, "SELECT 1 FROM prefs WHERE key = ?1", conn->has) &&
            Prepare(conn->db, "DELETE FROM prefs WHERE key = ?1", conn->del) &&
            Prepare(conn->db, "DELETE FROM prefs", conn->delAll) &&
            Prepare(conn->db, "SELECT key FROM prefs ORDER BY key", conn->keys);
  // a database whose prefs table has another shape is as unusable as a corrupt one
  if (!ok) return fail(SQLITE_CORRUPT, "unexpected layout: " + ErrorText(conn->db, SQLITE_ERROR));
  conn->path = target == ":memory:" ? "" : target;
  conn->serial = ++g_serial;
  // From here on the main thread never waits for a lock held elsewhere: a refused write is
  // kept in memory and retried (see failed writes).
  sqlite3_busy_timeout(conn->db, 0);
  if (!conn->path.empty()) {
    conn->checkpointer = std::make_unique<Checkpointer>(conn->path);
    if (conn->checkpointer->Running()) sqlite3_wal_hook(conn->db, OnCommit, conn->checkpointer.get());
    else conn->checkpointer.reset();  // SQLite's own automatic checkpoint stays in place
  }
  r.conn = std::move(conn);
  return r;
}

std::unique_ptr<Connection> MemoryStore() {
  OpenResult r = TryOpen(":memory:");
  return std::move(r.conn);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] opening and recovery
// ---------------------------------------------------------------------------------------------
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Moves the store file (and its WAL companions) aside; returns the new name or "" on failure.
std::string MoveAside(const std::string& path) {
  std::error_code ec;
  std::string aside = path + ".corrupt-" + UtcStamp();
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return "";
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::is_regular_file(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

// A file that opened but is not a usable store: only then is it moved aside. A file that merely
// could not be opened (no permission, a folder in the way of its log, busy) is left as it is.
bool TrulyDamaged(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

// Copies what a store file holds into the memory store, reading it without writing anything,
// so a run that cannot use the file still shows the player's progress.
void CopyReadOnly(const std::string& path, Connection& into) {
  sqlite3* db = nullptr;
  std::string uri = "file:" + path + "?mode=ro&immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
      while (sqlite3_step(s) == SQLITE_ROW) {
        sqlite3_stmt* put = into.set.get();
        sqlite3_reset(put);
        sqlite3_bind_value(put, 1, sqlite3_column_value(s, 0));
        sqlite3_bind_value(put, 2, sqlite3_column_value(s, 1));
        sqlite3_bind_value(put, 3, sqlite3_column_value(s, 2));
        sqlite3_step(put);
        sqlite3_reset(put);
      }
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
}

std::string g_notice;  // the one line the game shows the player about the store, once

Connection& Conn() {
  if (!g_conn) g_conn = MemoryStore();
  return *g_conn;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] failed writes
// ---------------------------------------------------------------------------------------------
// A store that refuses writes says so once, then at most once a minute with the count since.
struct ErrorLimit {
  double nextLog = 0;
  int quiet = 0;  // failures not logged since the last line
};
ErrorLimit g_writeErrors;

void WriteFailed(const std::string& what) {
  double now = Now();
  if (now < g_writeErrors.nextLog) {
    ++g_writeErrors.quiet;
    return;
  }
  std::string more = g_writeErrors.quiet ? " (" + std::to_string(g_writeErrors.quiet) + " more since the last report)" : "";
  Log::Error("settings store: " + what + "; the value is kept for this run and retried" + more);
  g_writeErrors.quiet = 0;
  g_writeErrors.nextLog = now + 60;
}

bool Busy(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }

// ---------------------------------------------------------------------------------------------
// [SECTION] reads and writes
// ---------------------------------------------------------------------------------------------
// Resets a cached statement and binds the key as ?1.
sqlite3_stmt* Bind(const Stmt& s, std::string_view key) {
  sqlite3_reset(s.get());
  sqlite3_clear_bindings(s.get());
  sqlite3_bind_text(s.get(), 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  return s.get();
}

// Writes one value (or deletes it) in the file; returns the SQLite code.
int Put(Connection& c, std::string_view key, const PendingWrite& w) {
  sqlite3_stmt* s = nullptr;
  if (w.erase) {
    s = Bind(c.del, key);
  } else {
    s = Bind(c.set, key);
    sqlite3_bind_int(s, 2, w.kind);
    if (w.kind == kInt) sqlite3_bind_int64(s, 3, w.i);
    else if (w.kind == kFloat) sqlite3_bind_double(s, 3, w.d);
    // as text so the file reads naturally in sqlite3; read back byte for byte
    else sqlite3_bind_text(s, 3, w.text.data(), int(w.text.size()), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Writes what the file refused before, in one go; true when nothing is left waiting.
bool FlushPending(Connection& c) {
  if (c.pending.empty() && !c.pendingDeleteAll) return true;
  bool own = sqlite3_get_autocommit(c.db) != 0;
  if (own && ExecFirst(c.db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
  int rc = SQLITE_OK;
  if (c.pendingDeleteAll) {
    sqlite3_reset(c.delAll.get());
    rc = sqlite3_step(c.delAll.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    sqlite3_reset(c.delAll.get());
  }
  for (auto it = c.pending.begin(); rc == SQLITE_OK && it != c.pending.end(); ++it) rc = Put(c, it->first, it->second);
  if (own) rc = rc == SQLITE_OK ? ExecFirst(c.db, "COMMIT") : rc;
  if (rc != SQLITE_OK) {
    if (own) ExecFirst(c.db, "ROLLBACK");
    return false;
  }
  c.pending.clear();
  c.pendingDeleteAll = false;
  return true;
}

void Write(std::string_view key, PendingWrite w) {
  Connection& c = Conn();
  // later writes wait behind earlier refused ones, so the file never sees them out of order
  if (!c.pending.empty() || c.pendingDeleteAll) {
    if (Now() >= c.nextRetry && FlushPending(c)) {
      Log::Info("settings store: the values kept in memory are written again");
    } else {
      c.nextRetry = std::max(c.nextRetry, Now() + 1.0);
      c.pending.insert_or_assign(std::string(key), std::move(w));
      return;
    }
  }
  int rc = Put(c, key, w);
  if (rc == SQLITE_OK) return;
  WriteFailed("could not " + std::string(w.erase ? "delete" : "write") + " \"" + std::string(key) + "\": " + ErrorText(c.db, rc));
  c.pending.insert_or_assign(std::string(key), std::move(w));
  c.nextRetry = Now() + (Busy(rc) ? 0.25 : 1.0);
}

// The stored value of key, copied out so the read statement never stays open.
struct Value {
  bool found = false;
  int kind = -1;
  int64_t i = 0;
  double d = 0;
  std::string text;
};
Value Read(std::string_view key) {
  Value v;
  Connection& c = Conn();
  if (auto it = c.pending.find(key); it != c.pending.end()) {
    if (it->second.erase) return v;
    v.found = true;
    v.kind = it->second.kind;
    v.i = it->second.i;
    v.d = it->second.d;
    v.text = it->second.text;
    return v;
  }
  if (c.pendingDeleteAll) return v;
  sqlite3_stmt* s = Bind(c.get, key);
  if (sqlite3_step(s) == SQLITE_ROW) {
    v.found = true;
    v.kind = sqlite3_column_int(s, 0);
    if (v.kind == kInt) v.i = sqlite3_column_int64(s, 1);
    else if (v.kind == kFloat) v.d = sqlite3_column_double(s, 1);
    else if (v.kind == kString) {
      const void* blob = sqlite3_column_blob(s, 1);
      int n = sqlite3_column_bytes(s, 1);
      if (blob) v.text.assign(static_cast<const char*>(blob), size_t(n));
    }
  }
  sqlite3_reset(s);
  return v;
}

}  // namespace

bool Open(const std::string& path) {
  g_conn.reset();
  g_notice.clear();
  g_writeErrors = {};
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    Log::Error("settings store " + path + " is a folder; settings are kept in memory for this run");
    g_notice = "Progress cannot be saved in this run: the save file is not usable";
    g_conn = MemoryStore();
    return false;
  }
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  OpenResult r = TryOpen(path);
  if (r.conn) {
    g_conn = std::move(r.conn);
    return true;
  }
  bool exists = fs::is_regular_file(path, ec);
  if (exists && TrulyDamaged(r.rc)) {
    std::string aside = MoveAside(path);
    if (!aside.empty()) {
      Log::Error("settings store " + path + " could not be used (" + r.error + "); moved it aside to " + aside +
                 " and started a fresh store");
      OpenResult fresh = TryOpen(path);
      if (fresh.conn) {
        g_conn = std::move(fresh.conn);
        return true;
      }
      r = std::move(fresh);
      exists = false;
    }
  }
  // The file may be healthy but unusable now (no permission, busy, its log blocked): it is left
  // untouched, and what it holds is read into memory where possible so the run shows it.
  Log::Error("settings store " + path + " could not be opened (" + r.error +
             "); the file is left as it is and settings are kept in memory for this run");
  g_notice = "Progress cannot be saved in this run: the save file could not be opened";
  g_conn = MemoryStore();
  if (exists) CopyReadOnly(path, *g_conn);
  return false;
}

void OpenInMemory() {
  g_conn = MemoryStore();
  g_notice.clear();
  g_writeErrors = {};
}
void Close() { g_conn.reset(); }
const std::string& Path() { return Conn().path; }

std::string TakeNotice() { return std::exchange(g_notice, std::string()); }

void Poll() {
  if (!g_conn || (g_conn->pending.empty() && !g_conn->pendingDeleteAll) || Now() < g_conn->nextRetry) return;
  if (sqlite3_get_autocommit(g_conn->db) == 0) return;  // inside a change: it flushes at the next write
  if (FlushPending(*g_conn)) Log::Info("settings store: the values kept in memory are written again");
  else g_conn->nextRetry = Now() + 1.0;
}

size_t PendingWrites() { return g_conn ? g_conn->pending.size() + (g_conn->pendingDeleteAll ? 1 : 0) : 0; }

std::string DefaultPath() {
  char* dir = SDL_GetPrefPath("swarmtail", "swarmtail");
  std::string out = dir ? std::string(dir) + "prefs.sqlite" : std::string("prefs.sqlite");
  SDL_free(dir);
  return out;
}

int32_t GetInt(std::string_view key, int32_t def) {
  Value v = Read(key);
  if (v.kind != kInt) return def;
  // a file written by another tool may hold a wider integer: it stops at the limit, never wraps
  if (v.i > INT32_MAX || v.i < INT32_MIN) {
    int32_t sane = v.i > INT32_MAX ? INT32_MAX : INT32_MIN;
    // said once per key and store, however often it is read (balances are read every frame)
    if (Conn().wideReported.emplace(key).second)
      Log::Error("settings store: \"" + std::string(key) + "\" holds " + std::to_string(v.i) +
                 ", beyond a 32-bit integer; read as " + std::to_string(sane));
    return sane;
  }
  return int32_t(v.i);
}

float GetFloat(std::string_view key, float def) {
  Value v = Read(key);
  return v.kind == kFloat ? float(v.d) : def;
}

std::string GetString(std::string_view key, std::string_view def) {
  Value v = Read(key);
  return v.kind == kString ? std::move(v.text) : std::string(def);
}

void SetInt(std::string_view key, int32_t value) {
  PendingWrite w;
  w.kind = kInt;
  w.i = value;
  Write(key, std::move(w));
}

void SetFloat(std::string_view key, float value) {
  PendingWrite w;
  w.kind = kFloat;
  w.d = double(value);
  Write(key, std::move(w));
}

void SetString(std::string_view key, std::string_view value) {
  PendingWrite w;
  w.kind = kString;
  w.text.assign(value);
  Write(key, std::move(w));
}

int64_t GetInt64(std::string_view key, int64_t def) {
  Value v = Read(key);
  if (v.kind != kString || v.text.empty()) return def;
  int64_t out = 0;
  const char* end = v.text.data() + v.text.size();
  auto [stop, ec] = std::from_chars(v.text.data(), end, out);
  return ec == std::errc() && stop == end ? out : def;
}

void SetInt64(std::string_view key, int64_t value) { SetString(key, std::to_string(value)); }

bool HasKey(std::string_view key) { return Read(key).found; }

void DeleteKey(std::string_view key) {
  PendingWrite w;
  w.erase = true;
  Write(key, std::move(w));
}

void DeleteAll() {
  Connection& c = Conn();
  c.pending.clear();
  c.pendingDeleteAll = false;
  sqlite3_reset(c.delAll.get());
  int rc = sqlite3_step(c.delAll.get());
  sqlite3_reset(c.delAll.get());
  if (rc != SQLITE_DONE) {
    WriteFailed("could not delete every key: " + ErrorText(c.db, rc));
    c.pendingDeleteAll = true;
    c.nextRetry = Now() + 1.0;
  }
}

void Save() {}

// ---------------------------------------------------------------------------------------------
// [SECTION] transactions
// ---------------------------------------------------------------------------------------------
Transaction::Transaction() {
  Connection& c = Conn();
  connection_ = c.serial;
  if (c.txDepth++ > 0) return;
  int rc = ExecFirst(c.db, "BEGIN IMMEDIATE");
  c.txOpen = rc == SQLITE_OK;
  if (!c.txOpen) WriteFailed("could not begin a change: " + ErrorText(c.db, rc));
}

Transaction::~Transaction() {
  if (!g_conn || g_conn->serial != connection_) return;  // the store was closed or reopened meanwhile
  Connection& c = *g_conn;
  if (c.txDepth > 0 && --c.txDepth > 0) return;
  if (!c.txOpen) return;
  c.txOpen = false;
  int rc = ExecFirst(c.db, "COMMIT");
  if (rc != SQLITE_OK) {
    Log::Error("settings store: could not commit a change: " + ErrorText(c.db, rc) + "; it was dropped");
    ExecFirst(c.db, "ROLLBACK");
  }
}

void Transaction::Rollback() {
  if (!g_conn || g_conn->serial != connection_) return;
  Connection& c = *g_conn;
  if (!c.txOpen) return;
  c.txOpen = false;
  ExecFirst(c.db, "ROLLBACK");
}

bool Transaction::Active() { return g_conn && g_conn->txOpen; }

std::vector<std::string> Keys() {
  Connection& c = Conn();
  std::vector<std::string> out;
  if (!c.pendingDeleteAll) {
    sqlite3_stmt* s = c.keys.get();
    sqlite3_reset(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      if (!c.pending.count(key)) out.push_back(std::move(key));
    }
    sqlite3_reset(s);
  }
  for (const auto& [key, w] : c.pending)
    if (!w.erase) out.push_back(key);
  std::sort(out.begin(), out.end());
  return out;
}

int CheckpointsDone() { return g_conn && g_conn->checkpointer ? g_conn->checkpointer->Done() : 0; }

}  // namespace eng::Prefs
