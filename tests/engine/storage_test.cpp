/*
 * Exercises the key-value store behind eng::Prefs, in memory and on an SQLite file. The store is
 * reached through free functions, so one open store is shared by the whole process and a test
 * switches it by Open, OpenInMemory and Close. File tests write, close and open again, because a
 * read through the store that made a write cannot tell the file's content from values held in
 * memory. Forked children killed by SIGKILL play the crash, a raw SQLite connection plays another
 * program, and the captured log shows how often the store reported trouble.
 */
#include "engine/storage.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/headless.h"

namespace {
namespace fs = std::filesystem;
using eng::Prefs::GetFloat;
using eng::Prefs::GetInt;
using eng::Prefs::GetString;

class PrefsTest : public test::Headless {};

// Gives the first row of SQLite's own check, which is "ok" for a sound file and otherwise
// describes a problem. "cannot open" also comes back when the file opens but the check cannot be
// prepared or yields no row.
std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // Finalizing comes before closing, since sqlite3_close refuses a connection that still has a
    // statement. A null statement is accepted, so a failed prepare needs no branch.
    sqlite3_finalize(s);
  }
  // Runs after a failed open too, because SQLite usually hands out a handle even then and it must
  // be released.
  sqlite3_close(db);
  return result;
}

// Lists the copies of a damaged store that were moved aside. A match at position 0 is required, so
// "prefs.sqlite.corrupt-1" counts and "prefs.sqlite" does not; names with "-wal" or "-shm" are
// left out so that one moved database counts once.
std::vector<fs::path> AsideFiles(const std::string& dir, const std::string& name) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0 &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos)
      out.push_back(e.path());
  return out;
}

TEST_F(PrefsTest, ValuesByTypeWithDefaultsForAbsentOrOtherTypedKeys) {
  EXPECT_EQ(GetInt("missing"), 0);
  EXPECT_EQ(GetFloat("missing"), 0.f);
  EXPECT_EQ(GetString("missing"), "");
  EXPECT_EQ(GetInt("missing", 7), 7);
  EXPECT_FALSE(eng::Prefs::HasKey("missing"));

  eng::Prefs::SetInt("gold", INT32_MAX);
  eng::Prefs::SetInt("debt", INT32_MIN);
  // 0.1 has no exact binary form, so the exact comparison below holds only if the store gives back
  // the very same float.
  eng::Prefs::SetFloat("volume", 0.1f);
  // The quote and the SQL text would break a statement pasted together from the value, and the
  // Chinese characters check that multi-byte text comes back whole.
  eng::Prefs::SetString("name", "小虫'; DROP TABLE prefs; --");
  eng::Prefs::SetString("empty", "");
  EXPECT_EQ(GetInt("gold"), INT32_MAX);
  EXPECT_EQ(GetInt("debt"), INT32_MIN);
  EXPECT_EQ(GetFloat("volume"), 0.1f);
  EXPECT_EQ(GetString("name"), "小虫'; DROP TABLE prefs; --");
  // An empty string is a stored value, not an absent key: HasKey sees it and the default "x" is
  // not used.
  EXPECT_TRUE(eng::Prefs::HasKey("empty"));
  EXPECT_EQ(GetString("empty", "x"), "");

  // a key read as another type than it holds reads the default
  EXPECT_EQ(GetInt("volume", -1), -1);
  EXPECT_EQ(GetFloat("gold", -1.f), -1.f);
  EXPECT_EQ(GetString("gold", "d"), "d");

  // overwriting may change the type
  eng::Prefs::SetString("gold", "many");
  // The former INT32_MAX must be gone: the key now holds text, so an integer read gives the
  // default 0.
  EXPECT_EQ(GetInt("gold"), 0);
  EXPECT_EQ(GetString("gold"), "many");

  eng::Prefs::DeleteKey("gold");
  EXPECT_FALSE(eng::Prefs::HasKey("gold"));
  EXPECT_TRUE(eng::Prefs::HasKey("name"));
  eng::Prefs::DeleteAll();
  EXPECT_TRUE(eng::Prefs::Keys().empty());
  // Absent keys and reads of another type are ordinary use and must not be logged as errors.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(PrefsTest, SixtyFourBitValuesAsDecimalText) {
  eng::Prefs::SetInt64("stamp", INT64_MAX);
  EXPECT_EQ(eng::Prefs::GetInt64("stamp"), INT64_MAX);
  EXPECT_EQ(GetString("stamp"), "9223372036854775807");
  eng::Prefs::SetString("stamp", "12x");
  // The whole text has to be a number: the leading 12 of "12x" is not accepted, so the default
  // comes back.
  EXPECT_EQ(eng::Prefs::GetInt64("stamp", -5), -5);
  eng::Prefs::SetInt("small", 3);
  // A key set by SetInt holds another type than the decimal text GetInt64 reads, so even a value
  // that would fit gives the default.
  EXPECT_EQ(eng::Prefs::GetInt64("small", -5), -5);
  EXPECT_EQ(eng::Prefs::GetInt64("absent", 42), 42);
}

TEST_F(PrefsTest, FileStoreSurvivesReopen) {
  std::string path = test::TempDir() + "/sub/prefs.sqlite";  // the folder is created
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(eng::Prefs::Path(), path);
  eng::Prefs::SetInt("level", 12);
  eng::Prefs::SetFloat("speed", 2.5f);
  eng::Prefs::SetString("queue", R"([{"id":1,"grade":1}])");
  // Set and deleted before the close, so the reopen shows that deletions reach the file as well as
  // values.
  eng::Prefs::SetInt("gone", 1);
  eng::Prefs::DeleteKey("gone");
  eng::Prefs::Close();

  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("level"), 12);
  EXPECT_EQ(GetFloat("speed"), 2.5f);
  EXPECT_EQ(GetString("queue"), R"([{"id":1,"grade":1}])");
  EXPECT_FALSE(eng::Prefs::HasKey("gone"));
  eng::Prefs::Close();
  EXPECT_EQ(IntegrityCheck(path), "ok");
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

// A child writes as fast as it can and reports every write that returned; it is killed
// without warning in the middle. Every reported write must be in the file.
TEST_F(PrefsTest, EveryReturnedWriteSurvivesSigkill) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // An SQLite connection must not be carried across fork, so the store is closed first and the
  // child opens its own.
  eng::Prefs::Close();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    eng::Prefs::Open(path);
    for (int32_t i = 0;; ++i) {
      eng::Prefs::SetInt("n" + std::to_string(i), i);
      // The length follows from the number, so the parent can work it out again: 57 gives 100 + 7
      // = 107 characters.
      eng::Prefs::SetString("s" + std::to_string(i), std::string(size_t(100 + i % 50), 'x'));
      // The number is sent only after both Set calls returned, so each report vouches for both
      // keys. So small a pipe write is not split, hence the kill cannot leave half a number. _exit
      // keeps the child from running the test program's exit handlers.
      if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
    }
  }
  // The parent gives up its own writing end; otherwise the draining loop after the kill would
  // never see the end of the pipe.
  close(fds[1]);
  std::set<int32_t> reported;
  int32_t i = 0;
  while (reported.size() < 150 && read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
  while (read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);  // reports sent before the kill
  close(fds[0]);
  ASSERT_GE(reported.size(), 150u);

  // Checked before the store opens the file, so the result describes what the killed process left
  // and not what Open may have made of it.
  EXPECT_EQ(IntegrityCheck(path), "ok");
  ASSERT_TRUE(eng::Prefs::Open(path));
  for (int32_t n : reported) {
    ASSERT_EQ(GetInt("n" + std::to_string(n), -1), n) << "write " << n << " was lost";
    ASSERT_EQ(GetString("s" + std::to_string(n)).size(), size_t(100 + n % 50));
  }
  eng::Prefs::Close();
}

TEST_F(PrefsTest, TransactionsNestCommitAtTheOutermostAndRollBack) {
  eng::Prefs::SetInt("gold", 500);
  {
    // Commit is not called here: the end of the scope commits, as the gold of 400 after the block
    // shows.
    eng::Prefs::Transaction outer;
    EXPECT_TRUE(eng::Prefs::Transaction::Active());
    eng::Prefs::SetInt("gold", 400);
    {
      eng::Prefs::Transaction inner;  // joins the outer change
      eng::Prefs::SetString("queue", "[1,1]");
    }
    EXPECT_TRUE(eng::Prefs::Transaction::Active()) << "an inner end must not commit the outer change";
    EXPECT_EQ(GetInt("gold"), 400) << "reads inside a change see its writes";
  }
  EXPECT_FALSE(eng::Prefs::Transaction::Active());
  EXPECT_EQ(GetInt("gold"), 400);
  EXPECT_EQ(GetString("queue"), "[1,1]");

  {
    eng::Prefs::Transaction tx;
    eng::Prefs::SetInt("gold", 300);
    {
      eng::Prefs::Transaction inner;
      eng::Prefs::SetString("queue", "[1,1,1]");
      inner.Rollback();  // drops the whole change, the outer part too
    }
    EXPECT_FALSE(eng::Prefs::Transaction::Active());
    eng::Prefs::SetInt("after", 1);  // durable on its own
  }
  EXPECT_EQ(GetInt("gold"), 400);
  EXPECT_EQ(GetString("queue"), "[1,1]");
  EXPECT_EQ(GetInt("after"), 1);

  // a change still open when the store closes is dropped, and its end does nothing afterwards
  {
    eng::Prefs::Transaction tx;
    eng::Prefs::SetInt("gold", 1);
    // Replaces the store while tx is still alive. The destructor of tx then runs against a store
    // it does not belong to and must neither commit nor roll back there, so "fresh" has to
    // survive.
    eng::Prefs::OpenInMemory();
    eng::Prefs::SetInt("fresh", 2);
  }
  EXPECT_EQ(GetInt("fresh"), 2);
  EXPECT_FALSE(eng::Prefs::Transaction::Active());
}

// A purchase burst in a child killed at a random moment: every change is whole afterwards.
TEST_F(PrefsTest, AChangeKilledMidwayKeepsAllOrNothing) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  for (int trial = 0; trial < 6; ++trial) {
    std::error_code ec;
    // The log and shared-memory files go with the database, so that no trial starts from an
    // earlier one's writes. The error_code form keeps a missing file from throwing.
    fs::remove(path, ec), fs::remove(path + "-wal", ec), fs::remove(path + "-shm", ec);
    eng::Prefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      eng::Prefs::Open(path);
      eng::Prefs::SetInt("gold", 1000000);
      char ready = 1;
      // Sent once the starting gold is written; the parent waits for it, so the kill cannot come
      // before there is a balance to check.
      if (write(fds[1], &ready, 1) != 1) _exit(3);
      for (int32_t n = 1;; ++n) {
        // Each pass of the loop ends this scope and so commits one purchase. Gold is written first
        // and bugs last, so a change cut in two would show as a mismatch.
        eng::Prefs::Transaction tx;
        eng::Prefs::SetInt("gold", eng::Prefs::GetInt("gold") - 100);
        for (int k = 0; k < 5; ++k) eng::Prefs::SetInt("pad" + std::to_string(k), n);
        eng::Prefs::SetInt("bugs", n);
      }
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    // The delay grows from 5 ms in the first trial to 40 ms in the sixth, so the kills land at
    // different points of the burst.
    usleep(useconds_t(5000 + trial * 7000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(eng::Prefs::Open(path));
    int32_t bugs = GetInt("bugs");
    EXPECT_GT(bugs, 0) << "trial " << trial << ": no purchase happened before the kill";
    // The balance must follow from the count: after 250 purchases it is 1000000 - 25000 = 975000.
    EXPECT_EQ(GetInt("gold"), 1000000 - 100 * bugs) << "trial " << trial << ": price and goods disagree";
    for (int k = 0; k < 5; ++k) EXPECT_EQ(GetInt("pad" + std::to_string(k)), bugs);
    eng::Prefs::Close();
  }
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndReplaced) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The length is given because the sixteenth byte is a zero, where a plain C string would end.
  // With this header the file starts like a database and the damage lies behind it.
  std::string header("SQLite format 3\0", 16);
  const Case cases[] = {
      {"garbage", std::string(5000, '\x5a') + "not a database"},
      {"damaged pages", header + std::string(8192, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case logged, so the count of one error below belongs to this case.
    eng::Log::ClearCapture();
    std::string dir = test::TempDir();
    std::string path = dir + "/prefs.sqlite";
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
    // the file before Open reads it.
    std::ofstream(path, std::ios::binary) << c.bytes;

    EXPECT_TRUE(eng::Prefs::Open(path));
    auto aside = AsideFiles(dir, "prefs.sqlite");
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, c.bytes) << "the damaged file is kept as it was";
    ASSERT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    std::string error = eng::Log::Lines(eng::LogLevel::Error)[0];
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(aside[0].string()), std::string::npos) << error;

    // the fresh store is a real file store at the same path
    eng::Prefs::SetInt("coins", 5);
    eng::Prefs::Close();
    ASSERT_TRUE(eng::Prefs::Open(path));
    EXPECT_EQ(GetInt("coins"), 5);
    eng::Prefs::Close();
  }
}

TEST_F(PrefsTest, UnusablePathFallsBackToMemory) {
  std::string dir = test::TempDir();
  fs::create_directories(dir + "/prefs.sqlite");  // a folder where the file should be
  EXPECT_FALSE(eng::Prefs::Open(dir + "/prefs.sqlite"));
  EXPECT_TRUE(eng::Log::Contains(dir + "/prefs.sqlite"));
  // An empty path tells that no file is behind the store; values set from here on live in memory
  // only.
  EXPECT_EQ(eng::Prefs::Path(), "");
  eng::Prefs::SetInt("still", 1);
  EXPECT_EQ(GetInt("still"), 1);
  EXPECT_TRUE(fs::is_directory(dir + "/prefs.sqlite"));
}

}  // namespace

namespace {

// Opens a second connection on the store file, as another process would.
sqlite3* OtherConnection(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  return db;
}

// A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
void Exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

int ErrorLines() { return eng::Log::Count(eng::LogLevel::Error); }

TEST_F(PrefsTest, AHealthyFileThatCannotBeOpenedIsLeftAloneAndItsProgressShown) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("普通过关", 7);
  eng::Prefs::Close();  // the last connection folds the log into the file
  // A folder under the log's name keeps SQLite from creating the log, although the database file
  // itself is sound.
  fs::create_directories(path + "-wal");  // something in the way of the log

  EXPECT_FALSE(eng::Prefs::Open(path));
  EXPECT_TRUE(fs::is_regular_file(path)) << "the player's file must not be moved aside";
  EXPECT_TRUE(AsideFiles(fs::path(path).parent_path().string(), "prefs.sqlite").empty());
  EXPECT_EQ(GetInt("普通过关"), 7) << "the run shows what the file holds";
  EXPECT_NE(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::None) << "the game can tell the player";
  eng::Prefs::SetInt("普通过关", 8);
  EXPECT_EQ(GetInt("普通过关"), 8);
  eng::Prefs::Close();
  fs::remove_all(path + "-wal");
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("普通过关"), 7) << "nothing was written into the file";
  eng::Prefs::Close();
}

TEST_F(PrefsTest, ALockedFileNeverMakesAWriteWaitAndGetsTheValuesOnceFree) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("gold", 1);
  sqlite3* other = OtherConnection(path);
  Exec(other, "BEGIN IMMEDIATE");  // another program holds the write lock
  eng::Prefs::SetInt("gold", 2);
  eng::Prefs::SetString("queue", "[1]");
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::Locked);
  {
    eng::Prefs::Transaction tx;  // progress made while the change cannot begin waits in memory whole
    eng::Prefs::SetInt("gold", 3);
    // False means the change is not in the file; its values are still kept, as the gold of 3 read
    // further down shows.
    EXPECT_FALSE(tx.Commit());
  }
  {
    eng::Prefs::Transaction purchase(eng::Prefs::Refused::Drop);  // a purchase is refused instead
    eng::Prefs::SetInt("gold", 0);
    EXPECT_EQ(GetInt("gold"), 0) << "reads inside a refused change still see its writes";
    EXPECT_FALSE(purchase.Commit());
  }
  // The held progress wins: neither the earlier 2 nor the refused purchase's 0 is left.
  EXPECT_EQ(GetInt("gold"), 3);
  EXPECT_EQ(GetString("queue"), "[1]");
  EXPECT_GE(eng::Prefs::PendingWrites(), 2u);
  EXPECT_EQ(ErrorLines(), 2) << "one line for the waiting writes, one for the dropped purchase";
  Exec(other, "ROLLBACK");
  // Poll is what retries the held writes here. The wait is bounded at 40 rounds of 50 ms, two
  // seconds, so a store that never recovers fails the test instead of hanging it.
  for (int i = 0; i < 40 && eng::Prefs::PendingWrites() > 0; ++i) {
    usleep(50000);
    eng::Prefs::Poll();
  }
  EXPECT_EQ(eng::Prefs::PendingWrites(), 0u);
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), eng::Prefs::Trouble::None);
  sqlite3_close(other);
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("gold"), 3);
  EXPECT_EQ(GetString("queue"), "[1]");
  eng::Prefs::Close();
}

TEST_F(PrefsTest, AStoreThatRefusesWritesSaysSoOnceAMinuteAtMost) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  sqlite3* other = OtherConnection(path);
  // The trigger is part of the database, so it goes on refusing inserts after this connection
  // closes. The writes then fail by an error and not by a lock.
  Exec(other, "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END");
  sqlite3_close(other);
  for (int i = 0; i < 200; ++i) {
    eng::Prefs::SetInt("n" + std::to_string(i), i);
    eng::Prefs::Poll();
  }
  EXPECT_EQ(ErrorLines(), 1);
  EXPECT_EQ(GetInt("n150"), 150) << "the run goes on with the values in memory";
  eng::Prefs::Close();
}

TEST_F(PrefsTest, AnIntegerWiderThan32BitsStopsAtTheLimit) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("新金币", 1);
  sqlite3* other = OtherConnection(path);  // another tool writes a wider number
  // 1099511627776 is 2 to the power of 40, far beyond 32 bits. A plain cut to the low 32 bits
  // would read as 0, not as the limit.
  Exec(other, "UPDATE prefs SET value = 1099511627776 WHERE key = '新金币'");
  Exec(other, "INSERT INTO prefs(key, kind, value) VALUES('debt', 0, -1099511627776)");
  sqlite3_close(other);
  EXPECT_EQ(GetInt("新金币"), INT32_MAX);
  EXPECT_EQ(GetInt("debt"), INT32_MIN);
  EXPECT_EQ(GetInt("新金币"), INT32_MAX);  // read again: not said again
  // One line for each of the two keys, although the first key was read twice.
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 2);
  EXPECT_TRUE(eng::Log::Contains("新金币"));
  eng::Prefs::Close();
}

TEST_F(PrefsTest, TheLogIsFoldedBackByTheBackgroundThread) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  // 40 frames of 500 changing writes each, far more than a game makes; the log restarts at a
  // write that finds it wholly folded back, so it stays short
  for (int i = 0; i < 20000; ++i) {
    // The keys repeat after 300, so the table stays at 300 rows, the number looked for in the file
    // below.
    eng::Prefs::SetInt("k" + std::to_string(i % 300), i);
    if (i % 500 == 499) usleep(20000);
  }
  for (int i = 0; i < 100 && eng::Prefs::CheckpointsDone() == 0; ++i) usleep(20000);
  EXPECT_GT(eng::Prefs::CheckpointsDone(), 0);
  // the database file itself (read without its log) holds the values: they were folded back
  // while the store stayed open, not only at its close. Read without locks, the file may be
  // caught in the middle of a later fold, so a read that finds it torn is made again.
  auto rowsInTheFile = [&] {
    // Stays -1 when opening, preparing or stepping fails, which differs from 300 and so leads to
    // another try.
    int rows = -1;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    // immutable=1 makes SQLite ignore the log and take no locks, so only rows already folded back
    // are counted. The URI flag is needed for that option to be read from the name.
    if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  };
  int rows = rowsInTheFile();
  for (int i = 0; i < 50 && rows != 300; ++i) {
    usleep(20000);
    rows = rowsInTheFile();
  }
  EXPECT_EQ(rows, 300);
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(path));
  // The last write has i = 19999, and 19999 % 300 is 199, so this key must hold the final value
  // after the reopen.
  EXPECT_EQ(GetInt("k199"), 19999);
  eng::Prefs::Close();
}

}  // namespace
