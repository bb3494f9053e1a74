// The built game binary run as a user or a tool would: options, exit status, the report.
#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/headless.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Outcome {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one. Binary mode keeps a PNG's bytes as they are.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A started game whose output goes to files.
struct Started {
  pid_t pid = -1;
  std::string outPath, errPath;
};

// Starts the game with args (no shell), standard output and error going to files, dummy video
// and audio. `inChild`, when given, runs in the child just before the game is started (to drop
// rights or change the environment); the child exits 126 when it returns false.
Started StartGame(const std::vector<std::string>& args, const std::function<bool()>& inChild = {}) {
  std::string dir = test::TempDir();
  Started s{-1, dir + "/out", dir + "/err"};
  s.pid = fork();
  if (s.pid == 0) {
    int out = open(s.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(s.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::string bin = SWARMTAIL_BINARY;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (inChild && !inChild()) _exit(126);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  return s;
}

// Blocks with no deadline, so a started game needs arguments or a signal that end it. The output
// files are read after waitpid, once the child has written all it will.
Outcome Wait(const Started& s) {
  Outcome r;
  int status = 0;
  waitpid(s.pid, &status, 0);
  // The exit code has a meaning for a normal exit alone, so death by a signal is mapped as a shell
  // does it: SIGTERM (15) gives 143.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = ReadFile(s.outPath);
  r.err = ReadFile(s.errPath);
  return r;
}

// Game runs to the end and returns the outcome; Start hands back the running process for a test
// that must act on it, and that test then calls Wait itself.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::TempDir();
    prefs_ = dir_ + "/prefs.sqlite";
  }
  // Every run gets its own store so it never touches the user's.
  Outcome Game(std::vector<std::string> args) { return Wait(Start(std::move(args))); }
  Started Start(std::vector<std::string> args) {
    // The default store goes first, so a test that passes its own --prefs has it later on the
    // command line and relies on the later one taking effect.
    args.insert(args.begin(), {"--prefs", prefs_});
    return StartGame(args);
  }
  std::string dir_, prefs_;
};

TEST_F(CommandLine, HeadlessFramesPrintTheReport) {
  Outcome r = Game({"--headless", "--frames", "10", "--report", "-", "--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"frames\": 10"), std::string::npos) << r.out;
  Json report = Json::parse(r.out);
  std::vector<std::string> keys;
  for (auto it = report.begin(); it != report.end(); ++it) keys.push_back(it.key());
  ASSERT_GE(keys.size(), 5u);
  EXPECT_EQ(keys[0], "scene");
  EXPECT_EQ(report["scene"], "FightNormal");
  EXPECT_EQ(report["frames"], 10);
  // Ten steps of 1/60 s make 0.1667 s; the tolerance leaves room for rounding to four decimals.
  EXPECT_NEAR(report["sim_seconds"].get<double>(), 10.0 / 60.0, 1e-4);
  EXPECT_EQ(report["time_scale"], 1.0);
  EXPECT_EQ(report["seed"], 7);
  EXPECT_TRUE(report["log_errors"].is_array());
  EXPECT_EQ(report["ended_by"], "frames");
}

TEST_F(CommandLine, SecondsRunWholeFramesAndTheReportGoesToAFile) {
  std::string file = dir_ + "/report.json";
  Outcome r = Game({"--headless", "--seconds", "0.5", "--report", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  Json report = Json::parse(ReadFile(file));
  // 0.5 s at 60 frames a second is 30 frames.
  EXPECT_EQ(report["frames"], 30);
  EXPECT_EQ(report["ended_by"], "seconds");
}

TEST_F(CommandLine, TheSameSeedGivesTheSameRun) {
  // a bot plays for 75 s: monsters turn and rush at random, the leader dodges them, shots hit
  // or miss, levels end; each run starts from a fresh store, so one run's saved progress cannot
  // change the next
  auto run = [&](const std::string& name, const std::string& seed) {
    Outcome r = Game({"--prefs", dir_ + "/" + name + ".sqlite", "--headless", "--seconds", "75", "--autoplay",
                      "--seed", seed, "--report", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    Json report = Json::parse(r.out);
    EXPECT_EQ(report["seed"], std::stoull(seed));
    // Left in, the seed would make the last comparison pass even if two different seeds played out
    // alike.
    report.erase("seed");
    // the game server's answers (here: failures to reach it) arrive on their own clock, so the
    // order of their error lines among the others is not part of a seeded run; what was logged is
    auto& errors = report["log_errors"];
    std::vector<std::string> lines = errors.get<std::vector<std::string>>();
    std::sort(lines.begin(), lines.end());
    errors = lines;
    return report;
  };
  const Json a = run("a", "99"), b = run("b", "99"), other = run("c", "100");
  // Runs in which nothing was hit could be equal whatever the seed did, so a kill is required to
  // give the comparisons weight.
  EXPECT_GT(a["kills"].get<int>(), 0) << "the random draws reached the fight";
  EXPECT_EQ(a, b) << "the same seed";
  EXPECT_NE(a, other) << "another seed gives another run";
}

TEST_F(CommandLine, SetValuesAreWrittenToTheStore) {
  // The key ends at the first = and the type at the colon after it, so "name=str:a=b:c" stores
  // a=b:c under name. One --set takes several pairs, and the joined form --set=... works too.
  Outcome r = Game({"--set", "gold=int:-5", "name=str:a=b:c", "--set", "volume=float:0.25", "--set=empty=str:",
                "--headless", "--frames", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  sqlite3* db = nullptr;
  // Opening read-only fails on a missing file instead of creating an empty one.
  ASSERT_EQ(sqlite3_open_v2(prefs_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &s, nullptr), SQLITE_OK);
  std::vector<std::pair<std::string, std::string>> rows;
  while (sqlite3_step(s) == SQLITE_ROW)
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  auto value = [&](const std::string& key) {
    for (auto& [k, v] : rows)
      if (k == key) return v;
    // A marker of its own keeps a missing key apart from one stored with an empty value, which the
    // check of "empty" depends on.
    return std::string("<absent>");
  };
  EXPECT_EQ(value("gold"), "-5");
  EXPECT_EQ(value("name"), "a=b:c");
  EXPECT_EQ(value("volume"), "0.25");
  EXPECT_EQ(value("empty"), "");
}

// Looks belong to the run: they reach the game, the store never sees them, --help lists them.
TEST_F(CommandLine, LooksAreRunOptionsThatTheStoreNeverKeeps) {
  Outcome r = Game({"--scene", "FightEndless", "--show", "endless_tab=skill", "--show=skill_panel_open=2",
                    "--show", "endless_look", "--show", "hints=always", "--headless", "--frames", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(prefs_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &s, nullptr), SQLITE_OK);
  std::vector<std::string> keys;
  while (sqlite3_step(s) == SQLITE_ROW) keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_FALSE(keys.empty()) << "the run stores its progress";
  const char* looks[] = {"lucky_showcase", "hud_gallery",  "endless_look",   "endless_tab",
                         "skill_panel_open", "bug_gallery_kind", "autoplay_map", "autoplay_pause", "autoplay_gameover", "hints"};
  Outcome help = Game({"--help"});
  for (const char* look : looks) {
    EXPECT_EQ(std::count(keys.begin(), keys.end(), look), 0) << look;
    EXPECT_NE(help.out.find(std::string(look)), std::string::npos) << look << " is missing from --help";
  }
}

TEST_F(CommandLine, BadArgumentsExitTwoWithOneLineNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {{"--no-such-option"}, "--no-such-option"},
      {{"stray"}, "stray"},
      {{"--set"}, "--set"},
      {{"--set", "gold"}, "gold"},
      {{"--set", "gold=5"}, "type"},
      {{"--set", "gold=bool:1"}, "bool"},
      {{"--set", "gold=int:ten"}, "ten"},
      {{"--set", "gold=int:2147483648"}, "2147483648"},
      {{"--set", "gold=float:fast"}, "fast"},
      {{"--set", "=int:1"}, "key"},
      {{"--data", "/no/such/folder"}, "/no/such/folder"},
      {{"--data"}, "--data"},
      {{"--seed", "x"}, "--seed"},
      {{"--headless"}, "--headless"},
      {{"--headless", "--frames", "-1"}, "--frames"},
      {{"--headless", "--frames", "2", "--seconds", "1"}, "--seconds"},
      {{"--screenshot", "shot.png"}, "--at"},
      {{"--at", "1"}, "--screenshot"},
      {{"--scene", "NoSuchScene", "--headless", "--frames", "1"}, "NoSuchScene"},
      {{"--report", "/no/such/folder/r.json", "--headless", "--frames", "1"}, "/no/such/folder/r.json"},
      {{"--prefs", dir_, "--headless", "--frames", "1"}, "is a folder"},
      {{"--prefs", dir_ + "/missing/p.sqlite", "--headless", "--frames", "1"}, "/missing"},
      {{"--show"}, "--show"},
      {{"--show", "no_such_look"}, "no_such_look"},
      {{"--show", "endless_tab"}, "needs a value"},
      {{"--show", "endless_tab="}, "empty"},
      {{"--show", "endless_tab=shop"}, "shop"},
      {{"--show", "skill_panel_open=0"}, "skill_panel_open=0"},
      {{"--show", "autoplay_pause=-1"}, "autoplay_pause=-1"},
      {{"--show", "autoplay_map=3x"}, "3x"},
      {{"--show", "autoplay_gameover=later"}, "later"},
      {{"--set", "lucky_showcase=str:cards"}, "--show lucky_showcase"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    Outcome r = Game(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ + "/missing")) << "a store's folder is never made for it";
}

// The first fight's hint shows on a fresh store (the bot steers without a drag, so it stays due
// and shows in the next run too); a store that saw it, or the look "off", shows none.
TEST_F(CommandLine, TheReportCountsTheFirstTimeHintsOfTheRun) {
  struct Case {
    std::vector<std::string> extra;
    int shown;
  };
  const Case cases[] = {{{}, 1}, {{}, 1}, {{"--show", "hints=off"}, 0}, {{"--set", "hint_steer=int:1"}, 0}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--seconds", "5", "--autoplay", "--seed", "3", "--report", "-"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(c.extra.empty() ? "plain" : c.extra[1]);
    Outcome r = Game(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json report = Json::parse(r.out);
    EXPECT_EQ(report["screen"], "fight");
    EXPECT_EQ(report["hints_shown"], c.shown);
  }
}

TEST_F(CommandLine, TheReportsKeysComeInTheOrderTheReadmeLists) {
  Outcome r = Game({"--headless", "--frames", "2", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> reported;
  const Json report = Json::parse(r.out);
  for (const auto& [key, value] : report.items()) reported.push_back(key);
  // the README's table: the rows "| `key` | ..." of its section "Run report"
  const std::string readme = ReadFile((fs::path(SWARMTAIL_SOURCE_DATA).parent_path() / "README.md").string());
  // If this is the last section, `to` is npos and the length below exceeds what is left, so substr
  // takes the rest of the text.
  const size_t from = readme.find("## Run report"), to = readme.find("\n## ", from + 1);
  ASSERT_NE(from, std::string::npos);
  std::istringstream section(readme.substr(from, to - from));
  std::vector<std::string> listed;
  // The row mark is three characters long, so a key starts at 3 and runs to the next backtick: in
  // "| `frames` |" that is at 9, which gives 6 characters.
  for (std::string line; std::getline(section, line);)
    if (line.starts_with("| `")) listed.push_back(line.substr(3, line.find('`', 3) - 3));
  EXPECT_EQ(reported, listed);
}

TEST_F(CommandLine, ErrorLinesReachTheReportAndTheLogFile) {
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // the game starts. An unreadable store is logged but does not fail the run.
  std::ofstream(prefs_, std::ios::binary) << std::string(4096, 'z');  // a corrupt store
  std::string log = dir_ + "/run.log";
  Outcome r = Game({"--headless", "--frames", "2", "--report", "-", "--log", log});
  ASSERT_EQ(r.status, 0) << r.err;
  Json report = Json::parse(r.out);
  // the store's error comes first (a run without a game server may log its failed requests after it)
  ASSERT_GE(report["log_errors"].size(), 1u);
  EXPECT_NE(report["log_errors"][0].get<std::string>().find(prefs_), std::string::npos);
  EXPECT_NE(ReadFile(log).find(prefs_), std::string::npos);
}

TEST_F(CommandLine, AScreenshotIsTakenAtItsTimeOrTheRunFails) {
  std::string shot = dir_ + "/shot.png";
  // 12 frames last 0.2 s, so the moment 0.1 s falls inside the run.
  Outcome r = Game({"--headless", "--frames", "12", "--screenshot", shot, "--at", "0.1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");

  std::string late = dir_ + "/late.png";
  // 3 frames last 0.05 s, so the run ends before 5 s. That exits 1, apart from the 2 of bad
  // arguments, and the report is still printed.
  r = Game({"--headless", "--frames", "3", "--screenshot", late, "--at", "5", "--report", "-"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(late));
  EXPECT_NE(Json::parse(r.out)["log_errors"].dump().find(late), std::string::npos);
}

TEST_F(CommandLine, ARunStoppedBySignalStillWritesItsReport) {
  Started game = Start({"--headless", "--seconds", "100000", "--report", "-"});
  // wait until the run is under way (its store exists), then ask it to stop
  for (int i = 0; i < 2000 && !fs::exists(prefs_); ++i) usleep(5000);
  usleep(200000);
  kill(game.pid, SIGTERM);
  Outcome r = Wait(game);
  // 0 rather than 143 shows that the game caught SIGTERM and ended in its own way.
  ASSERT_EQ(r.status, 0) << r.err;
  Json report = Json::parse(r.out);
  EXPECT_EQ(report["ended_by"], "interrupted");
}

// Two game processes on one store would each overwrite the other's progress: the second is
// refused with one line naming the first, and the store is free again once the first has gone.
TEST_F(CommandLine, ASecondGameOnTheSameStoreIsRefusedAndNamesTheFirst) {
  Started first = Start({"--headless", "--realtime", "--seconds", "30"});
  std::string pid;
  for (int i = 0; i < 200 && pid.empty(); ++i) {  // the first has taken the store once its lock names it
    usleep(25000);
    pid = ReadFile(prefs_ + ".lock");
    if (!pid.empty() && pid.back() == '\n') pid.pop_back();
  }
  ASSERT_EQ(pid, std::to_string(first.pid));
  Outcome second = Game({"--headless", "--frames", "1", "--report", "-"});
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("is in use by another game process (pid " + pid + ")"), std::string::npos) << second.err;
  EXPECT_EQ(second.out, "") << "the refused run plays nothing";
  kill(first.pid, SIGKILL);  // however the first ends, the store is free afterwards
  Wait(first);
  Outcome third = Game({"--headless", "--frames", "1"});
  EXPECT_EQ(third.status, 0) << third.err;
}

// A store another program keeps locked all run: the run plays on, its report says why nothing
// was saved and how much waits, and the loss at exit is said.
TEST_F(CommandLine, ARunOnALockedStoreSaysWhyProgressIsNotSaved) {
  ASSERT_EQ(Game({"--headless", "--frames", "2"}).status, 0);  // the store exists
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open_v2(prefs_.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Outcome r = Game({"--headless", "--frames", "30", "--set", "普通过关=int:4", "--report", "-"});
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_EQ(r.status, 0) << r.err;
  Json report = Json::parse(r.out);
  EXPECT_EQ(report["level"], 4) << "the run plays on with what it could not save";
  EXPECT_EQ(report["store"]["trouble"], "locked by another program");
  EXPECT_GT(report["store"]["waiting"].get<int>(), 0);
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
}

TEST_F(CommandLine, ADataFolderCanBeNamed) {
  std::string data = dir_ + "/data";
  // An empty folder will do, but it must exist: a missing one is a bad argument and exits 2.
  fs::create_directories(data);
  Outcome r = Game({"--data", data, "--headless", "--frames", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

namespace {
// Every file under dir with its bytes, to compare a folder before and after a run.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
  return files;
}
}  // namespace

TEST_F(CommandLine, ARefusedRunCreatesAndChangesNoFile) {
  ASSERT_EQ(Game({"--headless", "--frames", "2", "--set", "普通过关=int:7", "新金币=int:1234"}).status, 0);
  const auto before = Snapshot(dir_);
  ASSERT_TRUE(before.count(prefs_));
  const std::string report = dir_ + "/r.json", log = dir_ + "/run.log", shot = dir_ + "/s.png";
  const std::vector<std::vector<std::string>> refused = {
      {"--scene", "Typo", "--headless", "--frames", "1", "--set", "普通过关=int:1", "新金币=int:0", "--report", report,
       "--log", log},
      {"--data", dir_ + "/no-data", "--headless", "--frames", "1", "--set", "新金币=int:0", "--report", report},
      {"--headless", "--frames", "1", "--set", "新金币=int:0", "--report", dir_ + "/missing/r.json", "--log", log},
      {"--headless", "--frames", "1", "--set", "新金币=int:0", "--log", dir_ + "/missing/run.log", "--report", report},
      {"--headless", "--frames", "1", "--set", "新金币=int:0", "--screenshot", dir_ + "/missing/s.png", "--at", "0",
       "--report", report},
      {"--headless", "--frames", "1", "--set", "新金币=int:0", "--report", dir_, "--screenshot", shot, "--at", "0"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    Outcome r = Game(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(Snapshot(dir_), before) << "the store's bytes, and no new file";
  }
}

TEST_F(CommandLine, AnUnreadableDataFolderExitsTwoWithOneLine) {
  const std::string data = dir_ + "/data";
  fs::create_directories(data + "/CSV");
  fs::permissions(data, fs::perms::none);
  // root reads any folder: the game then runs as an ordinary user, on a store that user may write
  const std::string room = dir_ + "/room";
  fs::create_directories(room);
  fs::permissions(dir_, fs::perms::all);
  fs::permissions(room, fs::perms::all);
  Outcome r = Wait(StartGame({"--data", data, "--prefs", room + "/p.sqlite", "--headless", "--frames", "1"},
                             [] { return getuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); }));
  fs::permissions(data, fs::perms::owner_all);
  if (r.status == 127) GTEST_SKIP() << "the game binary is out of that user's reach";
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(fs::exists(room + "/p.sqlite")) << "a refused run opens no store";
}

TEST_F(CommandLine, WithoutADisplayAWindowRunSaysSoAndExitsTwo) {
  Outcome r = Wait(StartGame({"--prefs", prefs_, "--frames", "30"}, [] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    return true;
  }));
  EXPECT_EQ(r.status, 2);
  const std::string& text = r.err;
  EXPECT_NE(text.find("--headless"), std::string::npos) << text;
  // one line of the game's own (a display library probed on the way may add its own)
  size_t ours = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) ours += line.starts_with("swarmtail:") ? 1 : 0;
  EXPECT_EQ(ours, 1u) << text;
  EXPECT_FALSE(fs::exists(prefs_));
}

TEST_F(CommandLine, VersionHelpAndTheReportsShapes) {
  Outcome r = Game({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("swarmtail ") + SWARMTAIL_VERSION + "\n");
  r = Game({"--help"});
  const size_t data = r.out.find("--data DIR");
  ASSERT_NE(data, std::string::npos);
  EXPECT_LT(r.out.find("installed", data), r.out.find("source tree", data)) << "the installed data is looked for first";

  // a fresh seed stays below 2^53 (a JavaScript reader reads it exactly) and replays the run
  r = Game({"--headless", "--frames", "30", "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const uint64_t seed = Json::parse(r.out)["seed"].get<uint64_t>();
  EXPECT_LT(seed, uint64_t(1) << 53);
  Outcome again = Game({"--headless", "--frames", "30", "--report", "-", "--seed", std::to_string(seed)});
  EXPECT_EQ(Json::parse(again.out)["seed"].get<uint64_t>(), seed);

  // the leader is all five keys or null, in every scene
  for (const char* scene : {"FightNormal", "HudGallery", "PhysicsGallery", "MonsterGallery", "UiGallery", "BugGallery"}) {
    SCOPED_TRACE(scene);
    Outcome s = Game({"--scene", scene, "--headless", "--frames", "5", "--report", "-"});
    ASSERT_EQ(s.status, 0) << s.err;
    const Json leader = Json::parse(s.out)["leader"];
    if (leader.is_null()) continue;
    std::vector<std::string> keys;
    for (const auto& [k, v] : leader.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"x", "y", "heading", "hp", "dead"}));
  }
}

// Playing without a game server is normal: each request kind's failure is one clean error line,
// the same failure again stays out of the errors until a success, and standard error holds no
// blank lines and no request dumps.
TEST_F(CommandLine, OfflinePlayLogsEachFailingKindOnceInCleanLines) {
  // a loopback port nothing listens on
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  close(probe);

  Outcome r = Game({"--headless", "--seconds", "90", "--autoplay", "--seed", "5", "--set",
                    "server_url=str:" + url, "--report", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const Json report = Json::parse(r.out);
  int requestErrors = 0;
  for (const auto& line : report["log_errors"]) {
    const std::string text = line.get<std::string>();
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    requestErrors += text.find("Http请求失败") != std::string::npos;
  }
  // the server clock is the one kind the game keeps asking for while offline
  EXPECT_LE(requestErrors, 1) << report["log_errors"].dump();
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_FALSE(line.empty()) << "a blank line on standard error";
    EXPECT_EQ(line.find("recieve==>"), std::string::npos) << line;
    EXPECT_EQ(line.find("isDone:"), std::string::npos) << line;
    EXPECT_EQ(line.find("== HTTP"), std::string::npos) << line;
  }
}
