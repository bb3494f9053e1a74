// The settings store when the file refuses it: a full disk (through a file layer that fails
// writes on demand), a lock held by another program, a file made immutable, a second process,
// and a storm of writes with the background checkpoints running.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/storage.h"
#include "support/faulty_disk.h"
#include "support/headless.h"

namespace {
namespace fs = std::filesystem;
using eng::Prefs::GetInt;
using eng::Prefs::GetString;
using eng::Prefs::Trouble;

class PrefsTroubleTest : public test::Headless {
 protected:
  void TearDown() override {
    eng::Prefs::SetDroppedChangeHook(nullptr);
    eng::Prefs::OpenInMemory();
    test::Headless::TearDown();
  }
};

// ---------------------------------------------------------------------------------------------
// The first write of a run
// ---------------------------------------------------------------------------------------------
// The write that starts the store's log afresh syncs the log's new header to the disk
// (milliseconds): opening does it, so the first value a run writes (in a frame) waits for no
// disk, on a new file and on one a run left, and is in the file when Set returns.
TEST_F(PrefsTroubleTest, TheFirstValueARunWritesWaitsForNoSync) {
  test::FaultyDisk disk;
  const std::string path = test::TempDir() + "/prefs.sqlite";
  for (const char* run : {"a new file", "the file a run left"}) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(eng::Prefs::Open(path));
    test::FaultyDisk::syncs = 0;
    eng::Prefs::SetInt("gold", 120);
    EXPECT_EQ(test::FaultyDisk::syncs.load(), 0);
    EXPECT_EQ(eng::Prefs::PendingWrites(), 0u) << "written, not held";
    eng::Prefs::Close();
    ASSERT_TRUE(eng::Prefs::Open(path));
    EXPECT_EQ(GetInt("gold"), 120);
    eng::Prefs::SetInt("gold", 0);
    eng::Prefs::Close();
  }
}

// ---------------------------------------------------------------------------------------------
// A full disk
// ---------------------------------------------------------------------------------------------
TEST_F(PrefsTroubleTest, AChangeTheFullDiskRefusesIsDroppedWholeAndTheHeldWritesWaitOn) {
  test::FaultyDisk disk;
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  int dropped = 0;
  eng::Prefs::SetDroppedChangeHook([&] { ++dropped; });
  eng::Prefs::SetInt("gold", 1000);
  eng::Prefs::SetString("cards", "[]");

  test::FaultyDisk::full = true;
  {
    eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);  // a draw: its price and its cards
    eng::Prefs::SetInt("gold", 900);
    eng::Prefs::SetString("cards", "[1,2,3]");
    EXPECT_FALSE(tx.Commit()) << "the commit cannot reach the disk";
  }
  EXPECT_EQ(dropped, 1) << "the game hears of the dropped change";
  EXPECT_EQ(GetInt("gold"), 1000) << "price and goods go back together";
  EXPECT_EQ(GetString("cards"), "[]");
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::DiskFull);
  EXPECT_EQ(eng::Prefs::PendingWrites(), 0u) << "nothing of the dropped change waits to be written later";

  eng::Prefs::SetInt("level", 5);  // progress made on the full disk waits in memory
  EXPECT_EQ(eng::Prefs::PendingWrites(), 1u);
  EXPECT_EQ(GetInt("level"), 5);
  {
    eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);  // still full: refused, the waiting progress waits on
    eng::Prefs::SetInt("gold", 900);
    EXPECT_FALSE(tx.Commit());
  }
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(GetInt("level"), 5);
  EXPECT_EQ(eng::Prefs::PendingWrites(), 1u);
  {
    eng::Prefs::Transaction pass;  // progress (a level passed and its gold) waits in memory whole
    eng::Prefs::SetInt("level", 6);
    eng::Prefs::SetInt("gold", 1050);
    EXPECT_FALSE(pass.Commit());
  }
  EXPECT_EQ(dropped, 2) << "held progress is not dropped";
  EXPECT_EQ(GetInt("level"), 6);
  EXPECT_EQ(GetInt("gold"), 1050);
  EXPECT_EQ(eng::Prefs::PendingWrites(), 2u);

  test::FaultyDisk::full = false;  // the disk frees again
  {
    eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
    eng::Prefs::SetInt("gold", GetInt("gold") - 100);
    eng::Prefs::SetString("cards", "[4,5,6]");
    EXPECT_TRUE(tx.Commit());
  }
  EXPECT_EQ(eng::Prefs::PendingWrites(), 0u) << "the waiting progress went with the change";
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::None);
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("gold"), 950);
  EXPECT_EQ(GetString("cards"), "[4,5,6]");
  EXPECT_EQ(GetInt("level"), 6);
  eng::Prefs::Close();
}

// A burst of purchases while the disk fills and frees at random: the game keeps its own copy of
// the goods beside the store (as the collection does) and reloads it when a change is dropped.
// Price and goods agree after every purchase and in the file afterwards.
TEST_F(PrefsTroubleTest, ADiskFillingAndFreeingDuringAPurchaseBurstNeverSplitsPriceFromGoods) {
  test::FaultyDisk disk;
  std::mt19937 rng(11);
  for (int trial = 0; trial < 20; ++trial) {
    std::string path = test::TempDir() + "/prefs.sqlite";
    ASSERT_TRUE(eng::Prefs::Open(path));
    eng::Prefs::SetInt("gold", 100000);
    eng::Prefs::SetInt("cards", 0);
    int cardsInMemory = 0;  // the game's own copy
    eng::Prefs::SetDroppedChangeHook([&] { cardsInMemory = GetInt("cards"); });
    int refused = 0;
    for (int n = 0; n < 60; ++n) {
      test::FaultyDisk::full = rng() % 3 == 0;
      eng::Prefs::Transaction tx(eng::Prefs::Refused::Drop);
      eng::Prefs::SetInt("gold", GetInt("gold") - 100);
      ++cardsInMemory;
      eng::Prefs::SetInt("cards", cardsInMemory);
      if (!tx.Commit()) ++refused;
      ASSERT_EQ(GetInt("gold"), 100000 - 100 * cardsInMemory) << "trial " << trial << " purchase " << n;
      ASSERT_EQ(GetInt("cards"), cardsInMemory);
    }
    test::FaultyDisk::full = false;
    EXPECT_GT(refused, 0);
    eng::Prefs::Close();
    ASSERT_TRUE(eng::Prefs::Open(path));
    EXPECT_EQ(GetInt("gold"), 100000 - 100 * GetInt("cards")) << "trial " << trial;
    EXPECT_EQ(GetInt("cards"), cardsInMemory);
    eng::Prefs::Close();
  }
}

// ---------------------------------------------------------------------------------------------
// A file that cannot be written for the run, and the last try at exit
// ---------------------------------------------------------------------------------------------
bool SetImmutable(const std::string& path, bool on) {
  std::string cmd = std::string("chattr ") + (on ? "+i" : "-i") + " '" + path + "' 2>/dev/null";
  return std::system(cmd.c_str()) == 0;
}

TEST_F(PrefsTroubleTest, AnImmutableFileIsToldAtOnceTriedAgainAndWrittenWhenFree) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("level", 5);
  eng::Prefs::Close();
  if (!SetImmutable(path, true)) GTEST_SKIP() << "chattr +i is not available here";
  struct Undo {
    std::string p;
    ~Undo() { SetImmutable(p, false); }
  } undo{path};

  EXPECT_FALSE(eng::Prefs::Open(path)) << "a file SQLite could only read is not a usable store";
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::ReadOnly);
  EXPECT_EQ(GetInt("level"), 5) << "the run shows the file's progress";
  eng::Prefs::SetInt("level", 6);
  EXPECT_EQ(GetInt("level"), 6);
  eng::Prefs::Poll();
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::ReadOnly);

  ASSERT_TRUE(SetImmutable(path, false));
  for (int i = 0; i < 60 && eng::Prefs::CurrentTrouble() != Trouble::None; ++i) {
    usleep(50000);
    eng::Prefs::Poll();
  }
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::None) << "the file is tried again during the run";
  EXPECT_EQ(eng::Prefs::Path(), path);
  eng::Prefs::SetInt("gold", 7);
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("level"), 6);
  EXPECT_EQ(GetInt("gold"), 7);
  eng::Prefs::Close();
}

TEST_F(PrefsTroubleTest, WhatWaitsInMemoryIsTriedOnceMoreAtCloseAndItsLossIsSaid) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("level", 5);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::Prefs::SetInt("level", 12);  // another program holds the lock all run long
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::Locked);
  eng::Log::ClearCapture();
  eng::Prefs::Close();  // still held at exit: the loss is said
  EXPECT_TRUE(eng::Log::Contains("could not be saved")) << "the lost progress must be logged";

  ASSERT_TRUE(eng::Prefs::Open(path));
  eng::Prefs::SetInt("level", 13);
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::Locked);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);  // freed just before exit
  eng::Prefs::Close();  // the last try writes it, before any retry of the run came due
  sqlite3_close(other);
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("level"), 13);
  eng::Prefs::Close();
}

// ---------------------------------------------------------------------------------------------
// One process per store
// ---------------------------------------------------------------------------------------------
// A child process that opens the store and keeps it until its pipe closes.
struct Holder {
  pid_t pid = -1;
  int release = -1;
  Holder(const std::string& path, eng::Prefs::Access access) {
    int ready[2], hold[2];
    if (pipe(ready) != 0 || pipe(hold) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      close(hold[1]);
      eng::Prefs::Open(path, access);
      char c = 1;
      if (write(ready[1], &c, 1) != 1) _exit(3);
      while (read(hold[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    release = hold[1];
    char c = 0;
    if (read(ready[0], &c, 1) != 1) pid = -1;
    close(ready[0]);
  }
  ~Holder() {
    if (release >= 0) close(release);
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
};

TEST_F(PrefsTroubleTest, ASecondProcessIsRefusedAndToldWhoHoldsTheStoreUnlessBothOnlyRead) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  eng::Prefs::Close();
  {
    Holder writer(path, eng::Prefs::Access::Write);
    ASSERT_GT(writer.pid, 0);
    EXPECT_FALSE(eng::Prefs::Open(path));
    EXPECT_EQ(eng::Prefs::InUseBy(), long(writer.pid)) << "the refused process names the holder";
    EXPECT_FALSE(eng::Prefs::Open(path, eng::Prefs::Access::ReadOnly)) << "a reader waits for no writer either";
    EXPECT_EQ(eng::Prefs::InUseBy(), long(writer.pid));
    eng::Prefs::Close();
  }
  ASSERT_TRUE(eng::Prefs::Open(path)) << "the store is free once its process has ended";
  EXPECT_EQ(eng::Prefs::InUseBy(), -1);
  eng::Prefs::SetInt("level", 3);
  eng::Prefs::Close();
  {
    Holder reader(path, eng::Prefs::Access::ReadOnly);
    ASSERT_GT(reader.pid, 0);
    ASSERT_TRUE(eng::Prefs::Open(path, eng::Prefs::Access::ReadOnly)) << "two readers share the store";
    EXPECT_EQ(GetInt("level"), 3);
    eng::Prefs::SetInt("level", 4);  // a reader's writes stay in its memory
    EXPECT_EQ(GetInt("level"), 4);
    EXPECT_FALSE(eng::Prefs::Open(path)) << "a writer waits for the readers";
    eng::Prefs::Close();
  }
  {
    Holder killed(path, eng::Prefs::Access::Write);
    ASSERT_GT(killed.pid, 0);
    kill(killed.pid, SIGKILL);  // a lock left by a killed process keeps nobody out
    waitpid(killed.pid, nullptr, 0);
    killed.pid = -1;
    ASSERT_TRUE(eng::Prefs::Open(path));
    EXPECT_EQ(GetInt("level"), 3);
    eng::Prefs::Close();
  }
}

// ---------------------------------------------------------------------------------------------
// A storm of writes
// ---------------------------------------------------------------------------------------------
// Writes without any pause keep the log from ever being wholly folded back; the checkpoints in
// the background must never make a write fail or wait in memory however long the storm lasts
// (a checkpoint that held writers off used to, after about 16,800 such writes).
TEST_F(PrefsTroubleTest, AStormOfWritesIsDurableWriteByWrite) {
  std::string path = test::TempDir() + "/prefs.sqlite";
  ASSERT_TRUE(eng::Prefs::Open(path));
  const std::string queue(600, 'q');
  int held = 0;
  for (int i = 0; i < 20000; ++i) {
    if (i % 10 == 9) eng::Prefs::SetString("BUG_DATA_LIST", queue + std::to_string(i));
    else eng::Prefs::SetInt("gold", i);
    if (eng::Prefs::PendingWrites() > 0) ++held;
  }
  EXPECT_EQ(held, 0) << "writes were kept in memory, not durable when they returned";
  EXPECT_GT(eng::Prefs::CheckpointsDone(), 0);
  EXPECT_EQ(eng::Prefs::CurrentTrouble(), Trouble::None);
  eng::Prefs::Close();
  ASSERT_TRUE(eng::Prefs::Open(path));
  EXPECT_EQ(GetInt("gold"), 19998);
  EXPECT_EQ(GetString("BUG_DATA_LIST"), queue + "19999");
  eng::Prefs::Close();
}

}  // namespace
