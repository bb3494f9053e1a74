// Plain files: a replacement that a kill or a failed write never leaves half done, and moves
// that never overwrite.
#include "engine/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/log.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Gives the tests a folder to work in and removes it with all it holds afterwards. The log capture
// is emptied first, so counts of errors start from nothing.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetEcho(false);
    eng::Log::ClearCapture();
    dir = test::TempDir();
  }
  void TearDown() override {
    // With an error code passed in, remove_all reports a failure there instead of throwing out of
    // the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

TEST_F(Files, AKilledWriterLeavesTheOldTextOrTheNewWhole) {
  const std::string path = dir + "/Datas/Lv1.txt";
  // two large texts, so a kill lands inside a write most of the time
  const std::string a(3 << 20, 'a'), b(3 << 20, 'b');
  // The file has to be whole before the first kill: a child may die before it finishes a single
  // write, and the read below must still find a text.
  ASSERT_TRUE(eng::Files::WriteAtomic(path, a));
  for (int round = 0; round < 8; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no exit, so the child never runs on into the rest of the test; the kill ends
      // it. It starts with b, which differs from the a already there.
      for (int i = 0;; ++i) eng::Files::WriteAtomic(path, i % 2 ? a : b);
    }
    // The wait grows from 5 to 54 ms over the eight rounds, so the kills land at different points
    // of the writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone means that nothing can replace the file while it is read
    // below.
    waitpid(child, &status, 0);
    const auto text = eng::Files::ReadAll(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(*text == a || *text == b) << "round " << round << ": " << text->size() << " bytes";
  }
}

// The entries of a folder whose names start with `prefix`.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  // A directory iterator gives its entries in no fixed order; sorting lets callers compare with a
  // written list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Files, AFailedWriteKeepsWhatWasThereAndSaysSo) {
  struct Case {
    const char* what;
    std::string path;
    std::string kept;  // the file that was there and stays
  };
  // First, plain is a regular file, so nothing can be created below it. Second, writing the kept
  // file turns Lv2.txt into a folder with something in it, which a file cannot replace.
  const std::vector<Case> cases = {
      {"the folder is a file", dir + "/plain/Lv2.txt", dir + "/plain"},
      {"the target is a folder", dir + "/Lv2.txt", dir + "/Lv2.txt/inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The cases share one folder, so each starts from an empty one.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    ASSERT_TRUE(eng::Files::WriteAtomic(c.kept, "old"));
    // Cleared after the preparing write, so the single error counted below belongs to the write
    // that must fail.
    eng::Log::ClearCapture();
    EXPECT_FALSE(eng::Files::WriteAtomic(c.path, "new"));
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_TRUE(eng::Log::Contains(c.path));
    EXPECT_EQ(eng::Files::ReadAll(c.kept), "old");
    EXPECT_TRUE(Named(dir, "Lv2.txt.tmp").empty()) << "no temporary file is left";
  }
}

TEST_F(Files, TheTemporaryFileNeverFollowsALinkAndStraysAreRemoved) {
  const std::string path = dir + "/Datas/Lv3.txt", victim = dir + "/victim";
  ASSERT_TRUE(eng::Files::WriteAtomic(victim, "precious"));
  // a process that has ended, for a stray of a writer no longer running
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child remains a zombie and its process id still counts as in
  // use, so its strays would seem to have a living writer.
  waitpid(gone, nullptr, 0);
  fs::create_directories(dir + "/Datas");
  fs::create_symlink(victim, path + ".tmp");  // the old fixed name, pointing elsewhere
  fs::create_symlink(victim, path + ".tmp." + std::to_string(gone) + ".0");
  ASSERT_TRUE(eng::Files::WriteAtomic(path + ".tmp." + std::to_string(gone) + ".1", "half"));
  ASSERT_TRUE(eng::Files::WriteAtomic(path + ".tmp.1.0", "a running writer's"));  // process 1 runs
  fs::create_directories(path + ".tmp.folder");

  ASSERT_TRUE(eng::Files::WriteAtomic(path, "new"));
  EXPECT_EQ(eng::Files::ReadAll(path), "new");
  EXPECT_EQ(eng::Files::ReadAll(victim), "precious") << "a link's target is never written";
  // The two links and the half-written file of the ended process are gone; the file bearing a
  // running process's id and the folder stay.
  EXPECT_EQ(Named(dir + "/Datas", "Lv3.txt.tmp"), (std::vector<std::string>{"Lv3.txt.tmp.1.0", "Lv3.txt.tmp.folder"}));
  ASSERT_TRUE(eng::Files::WriteAtomic(path, "newer"));
  EXPECT_EQ(eng::Files::ReadAll(path), "newer");
}

TEST_F(Files, ReadsOnlyRegularFilesOfBoundedSize) {
  const std::string fifo = dir + "/fifo", big = dir + "/big", ten = dir + "/ten", link = dir + "/link";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // no writer: a blocking read would wait for ever
  // Eleven and ten bytes lie on either side of the limit of 10 passed below, so an error of one in
  // the comparison would show.
  ASSERT_TRUE(eng::Files::WriteAtomic(big, std::string(11, 'b')));
  ASSERT_TRUE(eng::Files::WriteAtomic(ten, std::string(10, 't')));
  fs::create_symlink(ten, link);
  struct Case {
    const char* what;
    std::string path;
    std::optional<std::string> expect;
    int errors;
  };
  // A missing file gives no text, like the refused ones, but logs no error: absence is an ordinary
  // answer.
  const std::vector<Case> cases = {
      {"a FIFO", fifo, std::nullopt, 1},
      {"an endless device", "/dev/zero", std::nullopt, 1},
      {"a folder", dir, std::nullopt, 1},
      {"over the limit", big, std::nullopt, 1},
      {"at the limit", ten, std::string(10, 't'), 0},
      {"a link to a regular file", link, std::string(10, 't'), 0},
      {"missing", dir + "/none", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Log::ClearCapture();
    EXPECT_EQ(eng::Files::ReadAll(c.path, 10), c.expect);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), c.errors);
    if (c.errors) {
      EXPECT_TRUE(eng::Log::Contains(c.path));
    }
  }
  EXPECT_EQ(eng::Files::ReadAll(big), std::string(11, 'b'));  // the usual limit is far larger
}

TEST_F(Files, MovesNeverOverwrite) {
  const std::string from = dir + "/old/Lv3.txt", to = dir + "/new/Lv3.txt";
  ASSERT_TRUE(eng::Files::WriteAtomic(from, "three"));
  EXPECT_EQ(eng::Files::MoveNoReplace(from, to), eng::Files::MoveResult::Moved);
  EXPECT_FALSE(eng::Files::Exists(from));
  EXPECT_EQ(eng::Files::ReadAll(to), "three");

  // The first move took the source away, so it is made again, with other words so that an
  // overwrite would show in the destination.
  ASSERT_TRUE(eng::Files::WriteAtomic(from, "another three"));
  EXPECT_EQ(eng::Files::MoveNoReplace(from, to), eng::Files::MoveResult::DestinationExists);
  EXPECT_EQ(eng::Files::ReadAll(from), "another three");
  EXPECT_EQ(eng::Files::ReadAll(to), "three");
  EXPECT_EQ(eng::Files::MoveNoReplace(dir + "/old/Lv9.txt", dir + "/new/Lv9.txt"), eng::Files::MoveResult::SourceMissing);
}

}  // namespace
