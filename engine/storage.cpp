// The settings store on SQLite. See storage.h for what it guarantees.
//
// [SECTION] connection   [SECTION] opening and recovery   [SECTION] reads and writes
// [SECTION] transactions
#include "engine/storage.h"

#include <SDL.h>
#include <sqlite3.h>

#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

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

struct Connection {
  sqlite3* db = nullptr;
  std::string path;  // "" in memory
  Stmt get, set, has, del, delAll, keys;
  uint64_t serial = 0;    // tells connections apart, so a Transaction outliving a reopen is inert
  int txDepth = 0;        // open Transactions (nested ones join the outermost)
  bool txOpen = false;    // the outermost BEGIN succeeded and is not yet ended
  ~Connection() {
    get.reset(); set.reset(); has.reset(); del.reset(); delAll.reset(); keys.reset();
    if (db) sqlite3_close(db);
  }
};

std::unique_ptr<Connection> g_conn;
uint64_t g_serial = 0;

std::string ErrorText(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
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
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

Connection& Conn() {
  if (!g_conn) g_conn = MemoryStore();
  return *g_conn;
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

void Step(const Stmt& s, std::string_view key, const char* what) {
  Connection& c = Conn();
  int rc = sqlite3_step(s.get());
  if (rc != SQLITE_DONE)
    Log::Error("settings store: could not " + std::string(what) + " \"" + std::string(key) + "\": " + ErrorText(c.db, rc));
  sqlite3_reset(s.get());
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
  const Stmt& st = Conn().get;
  sqlite3_stmt* s = Bind(st, key);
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
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  OpenResult r = TryOpen(path);
  if (r.conn) {
    g_conn = std::move(r.conn);
    return true;
  }
  // A store busy in another process is left alone; anything else is unusable as it stands.
  if (r.rc != SQLITE_BUSY && r.rc != SQLITE_LOCKED && fs::is_regular_file(path, ec)) {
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
    }
  }
  Log::Error("settings store " + path + " could not be opened (" + r.error +
             "); settings are kept in memory for this run");
  g_conn = MemoryStore();
  return false;
}

void OpenInMemory() { g_conn = MemoryStore(); }
void Close() { g_conn.reset(); }
const std::string& Path() { return Conn().path; }

std::string DefaultPath() {
  char* dir = SDL_GetPrefPath("swarmtail", "swarmtail");
  std::string out = dir ? std::string(dir) + "prefs.sqlite" : std::string("prefs.sqlite");
  SDL_free(dir);
  return out;
}

int32_t GetInt(std::string_view key, int32_t def) {
  Value v = Read(key);
  return v.kind == kInt ? int32_t(v.i) : def;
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
  sqlite3_stmt* s = Bind(Conn().set, key);
  sqlite3_bind_int(s, 2, kInt);
  sqlite3_bind_int64(s, 3, value);
  Step(Conn().set, key, "write");
}

void SetFloat(std::string_view key, float value) {
  sqlite3_stmt* s = Bind(Conn().set, key);
  sqlite3_bind_int(s, 2, kFloat);
  sqlite3_bind_double(s, 3, double(value));
  Step(Conn().set, key, "write");
}

void SetString(std::string_view key, std::string_view value) {
  sqlite3_stmt* s = Bind(Conn().set, key);
  sqlite3_bind_int(s, 2, kString);
  // as text so the file reads naturally in sqlite3; read back byte for byte
  sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
  Step(Conn().set, key, "write");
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

bool HasKey(std::string_view key) {
  sqlite3_stmt* s = Bind(Conn().has, key);
  bool found = sqlite3_step(s) == SQLITE_ROW;
  sqlite3_reset(s);
  return found;
}

void DeleteKey(std::string_view key) {
  Bind(Conn().del, key);
  Step(Conn().del, key, "delete");
}

void DeleteAll() {
  Connection& c = Conn();
  sqlite3_reset(c.delAll.get());
  Step(c.delAll, "*", "delete");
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
  if (!c.txOpen) Log::Error("settings store: could not begin a change: " + ErrorText(c.db, rc) + "; its writes are kept one by one");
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
  sqlite3_stmt* s = c.keys.get();
  sqlite3_reset(s);
  std::vector<std::string> out;
  while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_reset(s);
  return out;
}

}  // namespace eng::Prefs
