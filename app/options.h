// The game's command line:
//
//   swarmtail [--data DIR] [--prefs FILE] [--scene NAME] [--dev] [--seed N]
//             [--set KEY=int:V|float:V|str:V ...] [--show LOOK[=VALUE] ...]
//             [--headless (--seconds S | --frames N) [--realtime]] [--autoplay]
//             [--report FILE|-] [--screenshot FILE.png --at SECONDS] [--log FILE]
//   swarmtail --help | --version
//
// A bad argument gives one line naming the problem; the caller exits with status 2.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct Setting {
  std::string key;
  std::variant<int32_t, float, std::string> value;
};

struct Options {
  std::string data;        // "" = the default data folder
  std::string prefs;       // "" = the per-user store file
  std::string scene = "FightNormal";
  bool dev = false;
  std::optional<uint64_t> seed;
  std::vector<Setting> settings;
  bool headless = false;
  bool realtime = false;   // headless frames keep pace with the real clock
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  bool autoplay = false;
  std::map<std::string, std::string> show;  // --show LOOK=VALUE, checked
  std::string report;      // "" = none, "-" = standard output
  std::string screenshot;
  std::optional<double> at;
  std::string log;
  bool help = false;
  bool version = false;    // --version: print the version and exit
};

// Parses argv[1..]. On a bad argument returns false and sets error to the one-line problem.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
// Parses one KEY=int:V|float:V|str:V (exposed for --set's error texts).
bool ParseSetting(const std::string& text, Setting& out, std::string& error);
const char* Usage();

}  // namespace app
