// The game in a real X window (a private Xvfb server), driven by xdotool as a player's mouse
// and keyboard would: a plain click starts the fight, the desktop's quit keys end the run as
// "quit", and a connection killed from outside still leaves the report and a clean exit.
// Skipped when Xvfb or xdotool is not installed (scripts/install installs both).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/headless.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool OnPath(const char* tool) {
  std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A child process with its output in files; waited for with a deadline.
struct Child {
  pid_t pid = -1;
  std::string out, err;
  int status = -1;
  bool Wait(std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int st = 0;
      if (waitpid(pid, &st, WNOHANG) == pid) {
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  void Kill() {
    if (pid > 0 && status < 0) {
      kill(pid, SIGKILL);
      Wait(5s);
    }
  }
};

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      // -noreset: the server stays up between the game's runs (by default it resets when its last
      // client goes, and a game connecting during that reset is refused)
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1000x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // the server writes its display number once it accepts clients
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  static void TearDownTestSuite() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    server_ = -1;
    display_.clear();
  }
  void SetUp() override {
    if (display_.empty()) GTEST_SKIP() << "needs Xvfb and xdotool";
    dir_ = test::TempDir();
  }
  void TearDown() override { game_.Kill(); }

  // Starts the game in a window of the private server.
  void StartGame(std::vector<std::string> args) {
    args.insert(args.begin(), {"--prefs", dir_ + "/prefs.sqlite", "--report", Report(), "--seed", "1"});
    game_.out = dir_ + "/out";
    game_.err = dir_ + "/err";
    game_.pid = fork();
    if (game_.pid == 0) {
      int out = open(game_.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open(game_.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // the desktop's own libraries keep a few allocations to the end; they are not ours
      setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
      std::vector<char*> argv;
      std::string bin = SWARMTAIL_BINARY;
      argv.push_back(bin.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
  }
  std::string Report() const { return dir_ + "/report.json"; }
  // xdotool against the private server; its standard output.
  std::string Xdo(const std::string& args) {
    std::string cmd = "DISPLAY=" + display_ + " xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    return out;
  }
  // The game's window id, once it is mapped (empty after the deadline).
  std::string WaitForWindow() {
    for (int i = 0; i < 400; ++i) {
      std::string id = Xdo("search --onlyvisible --name '^Swarmtail$'");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      if (waitpid(game_.pid, nullptr, WNOHANG) == game_.pid) return "";
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }
  Json ReadReport() {
    std::string text = ReadFile(Report());
    return text.empty() ? Json() : Json::parse(text, nullptr, false);
  }

  static inline pid_t server_ = -1;
  static inline std::string display_;
  std::string dir_;
  Child game_;
};

// The start button sits at (270, 715) of the 540 x 960 window. A click is a press and release
// with no pause between them; the opening image covers the screen for the first second.
TEST_F(Window, APlainClickOnTheStartButtonStartsTheFight) {
  StartGame({"--seconds", "6"});
  std::string w = WaitForWindow();
  ASSERT_FALSE(w.empty()) << ReadFile(game_.err);
  std::this_thread::sleep_for(2500ms);
  Xdo("mousemove --window " + w + " 270 715 click 1");
  ASSERT_TRUE(game_.Wait(40s));
  EXPECT_EQ(game_.status, 0) << ReadFile(game_.err);
  Json r = ReadReport();
  EXPECT_EQ(r["screen"], "fight") << r.dump();
  EXPECT_EQ(r["in_level"], true);
}

TEST_F(Window, TheQuitKeysEndTheRunAsQuit) {
  for (const char* keys : {"ctrl+q", "alt+F4"}) {
    SCOPED_TRACE(keys);
    StartGame({"--seconds", "30"});
    std::string w = WaitForWindow();
    ASSERT_FALSE(w.empty()) << ReadFile(game_.err);
    std::this_thread::sleep_for(500ms);
    Xdo("mousemove --window " + w + " 270 480 key " + keys);
    ASSERT_TRUE(game_.Wait(20s));
    EXPECT_EQ(game_.status, 0) << ReadFile(game_.err);
    Json r = ReadReport();
    EXPECT_EQ(r["ended_by"], "quit") << r.dump();
    game_ = Child{};
  }
}

// The window taken away from outside: its X connection killed (as a session that ends does),
// or the window itself destroyed. One clear error line, the report written, the store closed,
// exit status 3, no heap abort.
TEST_F(Window, LosingTheDisplayWritesTheReportAndExitsThree) {
  struct Case {
    const char* how;
    const char* line;
  };
  const Case cases[] = {{"windowkill", "The connection to the display was lost"},
                        {"windowclose", "The game's window was destroyed or refused by the display"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    StartGame({"--seconds", "30"});
    std::string w = WaitForWindow();
    ASSERT_FALSE(w.empty()) << ReadFile(game_.err);
    std::this_thread::sleep_for(1000ms);
    Xdo(std::string(c.how) + " " + w);
    ASSERT_TRUE(game_.Wait(20s));
    const std::string err = ReadFile(game_.err);
    EXPECT_EQ(game_.status, 3) << err;
    EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
    EXPECT_NE(err.find(c.line), std::string::npos) << err;
    Json r = ReadReport();
    ASSERT_TRUE(r.is_object()) << "the report is written";
    EXPECT_EQ(r["ended_by"], "display_lost");
    // one error for the display (a run without a game server also logs its failed requests)
    int displayErrors = 0;
    for (const auto& line : r["log_errors"]) displayErrors += line.get<std::string>().find(c.line) != std::string::npos;
    EXPECT_EQ(displayErrors, 1) << r.dump();
    // the store was closed properly: no journal left with changes in it
    EXPECT_TRUE(ReadFile(dir_ + "/prefs.sqlite-wal").empty());
    game_ = Child{};
    dir_ = test::TempDir();
  }
}

}  // namespace
