// Plain files: a replacement that a kill or a failed write never leaves half done, and moves
// that never overwrite.
#include "engine/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/log.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Each test works in the directory its SetUp asks for, and TearDown removes that directory with
// everything a test left in it.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    // The failed-write test counts errors exactly, so messages captured earlier must be gone.
    eng::Log::ClearCapture();
    dir = test::TempDir();
  }
  void TearDown() override {
    std::error_code ec;
    // Passing an error code keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

TEST_F(Files, AKilledWriterLeavesTheOldTextOrTheNewWhole) {
  const std::string path = dir + "/Datas/Lv1.txt";
  // two large texts, so a kill lands inside a write most of the time
  const std::string a(3 << 20, 'a'), b(3 << 20, 'b');
  ASSERT_TRUE(eng::Files::WriteAtomic(path, a));
  // The delay grows from 5 ms in round 0 to 54 ms in round 7, so the kills fall at different
  // points of the write loop.
  for (int round = 0; round < 8; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test program;
      // only the signal ends it. It starts with b, so its first write already changes the text.
      for (int i = 0;; ++i) eng::Files::WriteAtomic(path, i % 2 ? a : b);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting here makes sure the writer is gone before the file is read, and leaves no zombie
    // behind.
    waitpid(child, &status, 0);
    const auto text = eng::Files::ReadAll(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == a || *text == b) << "round " << round << ": " << text->size() << " bytes";
  }
}

TEST_F(Files, AFailedWriteKeepsTheOldFileAndSaysSo) {
  const std::string path = dir + "/Lv2.txt";
  ASSERT_TRUE(eng::Files::WriteAtomic(path, "old"));
  fs::create_directories(path + ".tmp/blocked");  // the temporary file cannot be made
  // A directory already stands where the temporary file would go, and it has an entry in it, so a
  // plain remove could not clear it either.
  EXPECT_FALSE(eng::Files::WriteAtomic(path, "new"));
  EXPECT_EQ(eng::Files::ReadAll(path), "old");
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
  EXPECT_TRUE(eng::Log::Contains(path));
}

TEST_F(Files, MovesNeverOverwrite) {
  const std::string from = dir + "/old/Lv3.txt", to = dir + "/new/Lv3.txt";
  ASSERT_TRUE(eng::Files::WriteAtomic(from, "three"));
  EXPECT_EQ(eng::Files::MoveNoReplace(from, to), eng::Files::MoveResult::Moved);
  EXPECT_FALSE(eng::Files::Exists(from));
  EXPECT_EQ(eng::Files::ReadAll(to), "three");

  ASSERT_TRUE(eng::Files::WriteAtomic(from, "another three"));
  // The source was written again, so both paths exist. The refused move has to leave both texts as
  // they were.
  EXPECT_EQ(eng::Files::MoveNoReplace(from, to), eng::Files::MoveResult::DestinationExists);
  EXPECT_EQ(eng::Files::ReadAll(from), "another three");
  EXPECT_EQ(eng::Files::ReadAll(to), "three");
  EXPECT_EQ(eng::Files::MoveNoReplace(dir + "/old/Lv9.txt", dir + "/new/Lv9.txt"), eng::Files::MoveResult::SourceMissing);
}

}  // namespace
