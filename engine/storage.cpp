// The settings store on SQLite. See storage.h for what it guarantees.
//
// [SECTION] connection   [SECTION] checkpoints   [SECTION] the process lock
// [SECTION] opening and recovery   [SECTION] failed writes   [SECTION] commits
// [SECTION] reads and writes   [SECTION] transactions
#include "engine/storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/detail/platform.h"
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

using Writes = std::map<std::string, PendingWrite, std::less<>>;

// Where the outermost Transaction stands.
enum class TxState {
  None,    // no change open: every write is durable on its own
  Open,    // BEGIN succeeded: writes go into the file's open transaction
  Failed,  // the file refused the change: its writes are only read back until it ends, then dropped
  Ended,   // rolled back by Rollback() while Transactions still live: later writes stand alone
};

struct Connection {
  sqlite3* db = nullptr;
  std::unique_ptr<Checkpointer> checkpointer;
  Writes pending;  // writes the file refused, retried in one go
  bool pendingDeleteAll = false;
  double nextRetry = 0;
  std::set<std::string, std::less<>> wideReported;  // keys whose too-wide integer was logged
  std::string path;  // "" in memory
  Stmt get, set, has, del, delAll, keys;
  uint64_t serial = 0;    // tells connections apart, so a Transaction outliving a reopen is inert
  int txDepth = 0;        // open Transactions (nested ones join the outermost)
  TxState tx = TxState::None;
  Refused txRefused = Refused::Hold;  // what becomes of the open change if the file refuses it
  std::string txError;                // why the open change failed
  Writes txWrites;        // the open change's writes (read back once it has failed)
  bool txDeleteAll = false;
  Writes txHeld;          // the writes kept in memory that the change began by writing
  bool txHeldDeleteAll = false;
  bool txTookHeld = false;
  // A memory store standing in for a file that could not be used: the file, the writes of this
  // run it has not got, and when to try it again. Empty when the store is its file (or only memory).
  std::string detachedFrom;
  bool readOnly = false;  // Access::ReadOnly: the run's writes are never written to the file
  Writes unsaved;
  bool unsavedDeleteAll = false;
  double nextReopen = 0;
  Trouble trouble = Trouble::None;  // why progress is not being saved now
  // The log file's length in pages as far as the commits tell (see the log's length).
  int logFilePages = 0, logLastPages = 0, logLimitPages = 0;
  int pageSize = 4096;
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
// checkpoints through its own connection in PASSIVE mode only. A passive checkpoint never takes
// the writer's lock, so no write ever fails or waits because of it, however fast writes come.
// The log restarts from its beginning at the first write that finds it wholly folded back, which
// any pause between writes longer than one checkpoint gives; writes without any such pause grow
// the log until they pause (about 4 KB a write), and it shrinks back to its size limit when it
// restarts. Checkpoints follow each other at most every few milliseconds, so a long burst of
// writes does not keep this thread syncing the disk without rest.
class Checkpointer {
public:
  static constexpr int kPages = 512;           // log length (pages) that asks for a checkpoint
  static constexpr auto kRest = std::chrono::milliseconds(5);  // between two checkpoints

  explicit Checkpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    // a passive checkpoint never waits for a lock: one it cannot take now is tried again later
    sqlite3_busy_timeout(db_, 0);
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
  void Request() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (due_) return;
      due_ = true;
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
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      ++done_;
      lock.lock();
      wake_.wait_for(lock, kRest, [this] { return stop_; });
    }
  }

  sqlite3* db_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, due_ = false;
  std::atomic<int> done_{0};
};

// The log's length. The log file keeps the length it grew to when the log restarts; SQLite cuts
// it back to the size limit at the first commit after the restart. After a burst of writes that
// grew it far, one cut down to 4 MB would be a long ftruncate on the main thread (a 400 MB log:
// about 0.1 s), so the limit follows the file's length down a step per restart instead.
constexpr int64_t kLogLimitBytes = 4 << 20;
constexpr int kLogStepPages = 512;

int LogFloorPages(const Connection& c) { return int((kLogLimitBytes - 32) / (c.pageSize + 24)); }

void SetLogLimit(Connection& c, int pages) {
  pages = std::max(pages, LogFloorPages(c));
  int64_t bytes = 32 + int64_t(pages) * (c.pageSize + 24);
  ExecFirst(c.db, ("PRAGMA journal_size_limit=" + std::to_string(bytes)).c_str());
  c.logLimitPages = pages;
}

// After each commit, on the main thread once the commit's locks are released: asks for a
// checkpoint when the log is long, and keeps the log's size limit a step below the file's length.
int OnCommit(void* arg, sqlite3*, const char*, int pages) {
  auto* c = static_cast<Connection*>(arg);
  // a restart's first commit has cut the file to the limit
  if (pages < c->logLastPages) c->logFilePages = std::min(c->logFilePages, c->logLimitPages);
  c->logFilePages = std::max(c->logFilePages, pages);
  c->logLastPages = pages;
  if (pages >= Checkpointer::kPages) c->checkpointer->Request();
  const int limit = std::max(c->logFilePages - kLogStepPages, LogFloorPages(*c));
  if (limit < c->logLimitPages || limit >= c->logLimitPages + kLogStepPages / 4) SetLogLimit(*c, limit);
  return SQLITE_OK;
}

Connection::~Connection() {
  get.reset(); set.reset(); has.reset(); del.reset(); delAll.reset(); keys.reset();
  checkpointer.reset();
  if (db) sqlite3_close(db);
}

Trouble TroubleOf(int rc) {
  switch (rc) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Trouble::Locked;
    case SQLITE_FULL: return Trouble::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Trouble::ReadOnly;
    case SQLITE_CANTOPEN: return Trouble::CannotOpen;
    default: return Trouble::WriteFailed;
  }
}

struct OpenResult {
  std::unique_ptr<Connection> conn;
  int rc = SQLITE_OK;  // the failing SQLite code when conn is null
  std::string error;
};

// Opens and checks a store. `target` is a file path or ":memory:"; `waitMs` is how long the
// opening may wait for a lock held elsewhere (0 when retried during a run).
OpenResult TryOpen(const std::string& target, int waitMs = 2000) {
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
  sqlite3_busy_timeout(conn->db, waitMs);
  // SQLite opens a file it may not write (no permission, immutable) for reading without a word:
  // such a file cannot keep progress, so it is used like one that could not be opened
  if (target != ":memory:" && sqlite3_db_readonly(conn->db, "main") == 1)
    return fail(SQLITE_READONLY, "the file is read-only");
  std::string mode;
  if (target != ":memory:") {
    rc = ExecFirst(conn->db, (std::string("PRAGMA journal_mode=") + platform::StoreJournalMode()).c_str(), &mode);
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
  if (rc == SQLITE_OK) rc = ExecFirst(conn->db, ("PRAGMA journal_size_limit=" + std::to_string(kLogLimitBytes)).c_str());
  if (rc == SQLITE_OK) {
    std::string pageSize;
    rc = ExecFirst(conn->db, "PRAGMA page_size", &pageSize);
    conn->pageSize = std::max(512, std::atoi(pageSize.c_str()));
    conn->logLimitPages = LogFloorPages(*conn);
  }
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
  // The write that starts a log afresh writes the log's header and syncs it to the disk (so a
  // power cut cannot replay pages already folded back): milliseconds, taken here while opening
  // rather than by the first value a frame writes. Rewriting the file's own version number
  // starts it (the number stays as it was); a file another program holds is left to that write.
  if (mode == "wal") {
    std::string version;
    if (ExecFirst(conn->db, "PRAGMA user_version", &version) == SQLITE_OK)
      ExecFirst(conn->db, ("PRAGMA user_version=" + std::to_string(std::atoll(version.c_str()))).c_str());
  }
  if (!conn->path.empty()) platform::WatchStoreCommits(conn->db);
  if (!conn->path.empty() && platform::BackgroundThreads()) {
    conn->checkpointer = std::make_unique<Checkpointer>(conn->path);
    if (conn->checkpointer->Running()) sqlite3_wal_hook(conn->db, OnCommit, conn.get());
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
// [SECTION] the process lock
// ---------------------------------------------------------------------------------------------
// Two game processes on one store would each keep their own copy of what they stored and
// overwrite each other's. A writer holds an exclusive lock on "<store>.lock" for as long as its
// store is open, readers a shared one; the system frees it when the process ends, however it
// ends, so a lock file left behind by a killed process never keeps a later one out. The file
// holds the writer's process id, so the one refused can name it.
struct ProcessLock {
  int fd = -1;
  std::string path;
  void Release() {
    if (fd >= 0) close(fd);
    fd = -1;
    path.clear();
  }
};
ProcessLock g_lock;
long g_inUseBy = -1;

// Takes the lock for `store`; returns -1 when taken, else the holder's process id (0 unknown).
// A lock file that cannot be made at all (a read-only folder) takes nothing and refuses nothing:
// such a store cannot be written by anyone.
long TakeProcessLock(const std::string& store, Access access) {
  g_lock.Release();
  std::string path = store + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  if (flock(fd, (access == Access::Write ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    long holder = 0;
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) {
      auto [end, ec] = std::from_chars(buf, buf + n, holder);
      if (ec != std::errc() || holder <= 0) holder = 0;
    }
    close(fd);
    return holder;
  }
  if (access == Access::Write) {
    std::string pid = std::to_string(long(getpid())) + "\n";
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      // the lock holds without the id; a refused process then says it cannot tell who holds it
    }
  }
  g_lock.fd = fd;
  g_lock.path = path;
  return -1;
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

std::function<void()> g_droppedHook;

Connection& Conn() {
  if (!g_conn) g_conn = MemoryStore();
  return *g_conn;
}

bool Detached(const Connection& c) { return !c.detachedFrom.empty(); }
bool Waiting(const Connection& c) { return !c.pending.empty() || c.pendingDeleteAll; }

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
// [SECTION] commits
// ---------------------------------------------------------------------------------------------
// Every change that reaches the file passes through Committed once it is durable: one write on
// its own (SQLite commits it as it runs), a Transaction's end, or the writes kept in memory
// written again. This is where the store learns that progress is being saved again, and where a
// platform that keeps its file elsewhere would copy the change there.
void Committed(Connection& c) {
  if (!Detached(c) && !Waiting(c)) c.trouble = Trouble::None;
}

// Runs COMMIT for the change open on c; a COMMIT the file refuses is rolled back, and `error`
// gets SQLite's message for it.
int CommitOpenChange(Connection& c, std::string* error = nullptr) {
  int rc = ExecFirst(c.db, "COMMIT");
  if (rc != SQLITE_OK) {
    if (error) *error = ErrorText(c.db, rc);
    if (sqlite3_get_autocommit(c.db) == 0) ExecFirst(c.db, "ROLLBACK");
  }
  return rc;
}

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

int PutAll(Connection& c, bool deleteAll, const Writes& writes) {
  int rc = SQLITE_OK;
  if (deleteAll) {
    sqlite3_reset(c.delAll.get());
    rc = sqlite3_step(c.delAll.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    sqlite3_reset(c.delAll.get());
  }
  for (auto it = writes.begin(); rc == SQLITE_OK && it != writes.end(); ++it) rc = Put(c, it->first, it->second);
  return rc;
}

// Writes what the file refused before, in one go (inside the open change, if any); returns the
// SQLite code, SQLITE_OK when nothing is left waiting.
int FlushPending(Connection& c) {
  if (!Waiting(c)) return SQLITE_OK;
  bool own = sqlite3_get_autocommit(c.db) != 0;
  int rc = own ? ExecFirst(c.db, "BEGIN IMMEDIATE") : SQLITE_OK;
  if (rc != SQLITE_OK) return rc;
  rc = PutAll(c, c.pendingDeleteAll, c.pending);
  if (own) {
    if (rc == SQLITE_OK) rc = CommitOpenChange(c);
    else ExecFirst(c.db, "ROLLBACK");
  }
  if (rc != SQLITE_OK) return rc;
  c.pending.clear();
  c.pendingDeleteAll = false;
  if (own) Committed(c);
  return SQLITE_OK;
}

void KeepPending(Connection& c, std::string_view key, PendingWrite w, int rc) {
  c.pending.insert_or_assign(std::string(key), std::move(w));
  c.trouble = TroubleOf(rc);
}

// The writes kept in memory that a failed change had begun by writing wait in memory again.
void GiveBackHeld(Connection& c) {
  if (!std::exchange(c.txTookHeld, false)) return;
  c.pending = std::move(c.txHeld);
  c.pendingDeleteAll = c.txHeldDeleteAll;
  c.txHeld.clear();
  c.nextRetry = Now() + 1.0;
}

// Marks the open change failed: the file's part is rolled back now (so no lock is kept), and its
// writes are read back from memory until the change ends and drops them.
void FailChange(Connection& c, int rc, const std::string& what) {
  std::string error = ErrorText(c.db, rc);
  if (c.tx == TxState::Open && sqlite3_get_autocommit(c.db) == 0) ExecFirst(c.db, "ROLLBACK");
  GiveBackHeld(c);
  c.tx = TxState::Failed;
  c.trouble = TroubleOf(rc);
  c.txError = what + ": " + error;
}

void Write(std::string_view key, PendingWrite w) {
  Connection& c = Conn();
  if (c.tx == TxState::Open || c.tx == TxState::Failed) {
    if (c.tx == TxState::Open) {
      int rc = Put(c, key, w);
      if (rc != SQLITE_OK)
        FailChange(c, rc, "could not " + std::string(w.erase ? "delete" : "write") + " \"" + std::string(key) + "\" in a change");
    }
    c.txWrites.insert_or_assign(std::string(key), std::move(w));
    return;
  }
  if (c.readOnly) {  // a reader's writes live in its memory only
    Put(c, key, w);
    return;
  }
  // later writes wait behind earlier refused ones, so the file never sees them out of order
  if (Waiting(c)) {
    const bool due = Now() >= c.nextRetry;
    const int rc = due ? FlushPending(c) : SQLITE_OK;
    if (due && rc == SQLITE_OK) {
      Log::Info("settings store: the values kept in memory are written again");
    } else {
      if (due) {
        c.trouble = TroubleOf(rc);
        c.nextRetry = Now() + 1.0;
      }
      c.pending.insert_or_assign(std::string(key), std::move(w));
      return;
    }
  }
  int rc = Put(c, key, w);
  if (rc == SQLITE_OK) {
    if (Detached(c)) c.unsaved.insert_or_assign(std::string(key), std::move(w));
    Committed(c);
    return;
  }
  WriteFailed("could not " + std::string(w.erase ? "delete" : "write") + " \"" + std::string(key) + "\": " + ErrorText(c.db, rc));
  KeepPending(c, key, std::move(w), rc);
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
bool FromWrite(const PendingWrite& w, Value& v) {
  if (w.erase) return true;
  v.found = true;
  v.kind = w.kind;
  v.i = w.i;
  v.d = w.d;
  v.text = w.text;
  return true;
}
Value Read(std::string_view key) {
  Value v;
  Connection& c = Conn();
  // a failed change's writes are no longer in the file's transaction: read back from memory
  if (c.tx == TxState::Failed) {
    if (auto it = c.txWrites.find(key); it != c.txWrites.end()) return FromWrite(it->second, v), v;
    if (c.txDeleteAll) return v;
  }
  if (auto it = c.pending.find(key); it != c.pending.end()) return FromWrite(it->second, v), v;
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

// A memory store that stands in for `path` this run: what the file holds when it can be read,
// and the file tried again from time to time.
std::unique_ptr<Connection> Detach(const std::string& path, bool copyFile, Trouble why) {
  auto c = MemoryStore();
  if (copyFile) CopyReadOnly(path, *c);
  c->detachedFrom = path;
  c->trouble = why;
  c->nextReopen = Now() + 2.0;
  return c;
}

// Tries the file a detached store stands in for; on success the run's writes are written to it
// in one change and it becomes the store. Returns true when the file is the store again.
bool Reattach(int waitMs) {
  Connection& old = *g_conn;
  std::error_code ec;
  if (fs::is_directory(old.detachedFrom, ec)) return false;
  OpenResult r = TryOpen(old.detachedFrom, waitMs);
  if (!r.conn) {
    if (r.rc != SQLITE_OK) old.trouble = TroubleOf(r.rc);
    return false;
  }
  Connection& c = *r.conn;
  c.pending = std::move(old.unsaved);
  c.pendingDeleteAll = old.unsavedDeleteAll;
  sqlite3_busy_timeout(c.db, waitMs);
  int rc = FlushPending(c);
  sqlite3_busy_timeout(c.db, 0);
  if (rc != SQLITE_OK) {
    old.unsaved = std::move(c.pending);
    old.trouble = TroubleOf(rc);
    return false;
  }
  c.trouble = Trouble::None;
  g_conn = std::move(r.conn);
  Log::Info("settings store: " + g_conn->path + " can be used again; this run's values are written to it");
  return true;
}

}  // namespace

bool Open(const std::string& path, Access access) {
  g_conn.reset();
  g_lock.Release();
  g_writeErrors = {};
  g_inUseBy = -1;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    Log::Error("settings store " + path + " is a folder; settings are kept in memory for this run");
    g_conn = Detach(path, false, Trouble::CannotOpen);
    return false;
  }
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (long holder = TakeProcessLock(path, access); holder >= 0) {
    g_inUseBy = holder;
    Log::Error("settings store " + path + " is in use by another game process" +
               (holder > 0 ? " (pid " + std::to_string(holder) + ")" : std::string()));
    g_conn = MemoryStore();
    g_conn->trouble = Trouble::Locked;
    return false;
  }
  if (access == Access::ReadOnly) {
    g_conn = MemoryStore();
    g_conn->readOnly = true;
    if (fs::is_regular_file(path, ec)) CopyReadOnly(path, *g_conn);
    return true;
  }
  OpenResult r = TryOpen(path);
  if (r.conn) {
    g_conn = std::move(r.conn);
    // a file the platform cannot keep (the browser's private window) still serves the run
    platform::NoteStoreOpened(path);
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
             "); the file is left as it is, settings are kept in memory and the file is tried again");
  g_conn = Detach(path, exists, TroubleOf(r.rc));
  return false;
}

void OpenInMemory() {
  g_conn = MemoryStore();
  g_lock.Release();
  g_writeErrors = {};
  g_inUseBy = -1;
}

void Close() {
  if (g_conn && g_conn->tx == TxState::None) {
    Connection& c = *g_conn;
    // one more try to keep what waits in memory, now that waiting a moment costs no frame
    size_t waiting = c.pending.size() + c.unsaved.size();
    bool kept = true;
    if (Detached(c) && (!c.unsaved.empty() || c.unsavedDeleteAll)) {
      kept = Reattach(1000);
    } else if (Waiting(c)) {
      sqlite3_busy_timeout(c.db, 1000);
      kept = FlushPending(c) == SQLITE_OK;
    }
    if (!kept)
      Log::Error("settings store: " + std::to_string(waiting) + " value(s) of this run could not be saved (" +
                 TroubleName(g_conn->trouble) + "); they are lost");
    else if (waiting > 0)
      Log::Info("settings store: the values kept in memory are written at close");
  }
  g_conn.reset();
  g_lock.Release();
}
const std::string& Path() { return Conn().path; }

long InUseBy() { return g_inUseBy; }
Trouble CurrentTrouble() { return g_conn ? g_conn->trouble : Trouble::None; }

const char* TroubleName(Trouble t) {
  switch (t) {
    case Trouble::None: return "none";
    case Trouble::Locked: return "locked by another program";
    case Trouble::DiskFull: return "disk full";
    case Trouble::ReadOnly: return "read-only";
    case Trouble::CannotOpen: return "cannot be opened";
    case Trouble::WriteFailed: return "write error";
  }
  return "write error";
}

void SetDroppedChangeHook(std::function<void()> hook) { g_droppedHook = std::move(hook); }

void Poll() {
  if (!g_conn || g_conn->tx != TxState::None) return;  // inside a change: it flushes at its begin
  Connection& c = *g_conn;
  if (Detached(c)) {
    if (Now() < c.nextReopen || c.readOnly) return;
    if (!Reattach(0)) g_conn->nextReopen = Now() + 2.0;
    return;
  }
  if (!Waiting(c) || Now() < c.nextRetry) return;
  int rc = FlushPending(c);
  if (rc == SQLITE_OK) {
    Log::Info("settings store: the values kept in memory are written again");
  } else {
    c.trouble = TroubleOf(rc);
    c.nextRetry = Now() + 1.0;
  }
}

size_t PendingWrites() {
  if (!g_conn) return 0;
  const Connection& c = *g_conn;
  return c.pending.size() + (c.pendingDeleteAll ? 1 : 0) + c.unsaved.size() + (c.unsavedDeleteAll ? 1 : 0);
}

std::string DefaultPath() {
  if (std::string folder = platform::StoreFolder(); !folder.empty()) return folder + "prefs.sqlite";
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
  if (c.tx == TxState::Open || c.tx == TxState::Failed) {
    if (c.tx == TxState::Open) {
      sqlite3_reset(c.delAll.get());
      int rc = sqlite3_step(c.delAll.get());
      sqlite3_reset(c.delAll.get());
      if (rc != SQLITE_DONE) FailChange(c, rc, "could not delete every key in a change");
    }
    c.txWrites.clear();
    c.txDeleteAll = true;
    return;
  }
  c.pending.clear();
  c.pendingDeleteAll = false;
  sqlite3_reset(c.delAll.get());
  int rc = sqlite3_step(c.delAll.get());
  sqlite3_reset(c.delAll.get());
  if (rc != SQLITE_DONE) {
    WriteFailed("could not delete every key: " + ErrorText(c.db, rc));
    c.pendingDeleteAll = true;
    c.trouble = TroubleOf(rc);
    c.nextRetry = Now() + 1.0;
  } else if (Detached(c)) {
    c.unsaved.clear();
    c.unsavedDeleteAll = true;
  } else {
    Committed(c);
  }
}

void Save() {}

// ---------------------------------------------------------------------------------------------
// [SECTION] transactions
// ---------------------------------------------------------------------------------------------
// A change begins with the writes kept in memory, if any, so they reach the file with it or the
// change fails with them. A detached store's change runs in its memory and always commits; what
// it wrote joins the run's unsaved writes only then.
namespace {
bool EndChange(Connection& c) {
  TxState state = std::exchange(c.tx, TxState::None);
  bool failed = state == TxState::Failed;
  if (state == TxState::Open) {
    std::string error;
    int rc = CommitOpenChange(c, &error);
    if (rc != SQLITE_OK) {
      failed = true;
      GiveBackHeld(c);
      c.trouble = TroubleOf(rc);
      c.txError = "could not commit a change: " + error;
    }
  }
  Writes writes = std::move(c.txWrites);
  bool deleteAll = std::exchange(c.txDeleteAll, false);
  c.txWrites.clear();
  c.txHeld.clear();
  c.txTookHeld = false;
  if (failed && c.txRefused == Refused::Hold) {
    // progress waits in memory whole, behind what waited before it, and goes to the file with it
    if (deleteAll) c.pending.clear(), c.pendingDeleteAll = true;
    for (auto& [key, w] : writes) c.pending.insert_or_assign(key, std::move(w));
    c.nextRetry = Now() + 1.0;
    WriteFailed(c.txError);
    return false;
  }
  if (failed) {
    Log::Error("settings store: " + c.txError + "; the change was dropped");
    if (g_droppedHook) g_droppedHook();
    return false;
  }
  if (Detached(c)) {
    if (deleteAll) c.unsaved.clear(), c.unsavedDeleteAll = true;
    for (auto& [key, w] : writes) c.unsaved.insert_or_assign(key, std::move(w));
  }
  Committed(c);
  return true;
}
}  // namespace

Transaction::Transaction(Refused refused) {
  Connection& c = Conn();
  connection_ = c.serial;
  if (c.txDepth++ > 0) return;
  c.txRefused = refused;
  c.txWrites.clear();
  c.txDeleteAll = false;
  int rc = ExecFirst(c.db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK && Waiting(c)) {  // the writes kept in memory go first, inside the change
    c.txHeld = c.pending;
    c.txHeldDeleteAll = c.pendingDeleteAll;
    c.txTookHeld = true;
    rc = FlushPending(c);
  }
  c.tx = TxState::Open;
  if (rc != SQLITE_OK) FailChange(c, rc, "could not begin a change");
}

Transaction::~Transaction() {
  if (!ended_) Commit();
}

bool Transaction::Commit() {
  if (ended_) return true;
  ended_ = true;
  if (!g_conn || g_conn->serial != connection_) return true;  // the store was closed or reopened meanwhile
  Connection& c = *g_conn;
  if (c.txDepth > 0 && --c.txDepth > 0) return c.tx != TxState::Failed;
  if (c.tx == TxState::Ended || c.tx == TxState::None) {
    c.tx = TxState::None;
    return true;
  }
  return EndChange(c);
}

void Transaction::Rollback() {
  if (!g_conn || g_conn->serial != connection_) return;
  Connection& c = *g_conn;
  if (c.tx != TxState::Open && c.tx != TxState::Failed) return;
  if (c.tx == TxState::Open && sqlite3_get_autocommit(c.db) == 0) ExecFirst(c.db, "ROLLBACK");
  GiveBackHeld(c);
  c.tx = TxState::Ended;
  c.txWrites.clear();
  c.txDeleteAll = false;
}

bool Transaction::Active() { return g_conn && (g_conn->tx == TxState::Open || g_conn->tx == TxState::Failed); }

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
