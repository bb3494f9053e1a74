// RunOptions: how this run was started (set once by the app, read by any layer).
//
// Looks (`--show NAME[=VALUE]`) are presentation and test hooks of one run: a board opened, a
// state stepped into, the bot told to stop somewhere to be looked at. They live here, never in
// the player's store.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace core::game {

struct RunOptions {
  bool autoplay = false;  // a bot plays (headless runs, demos)
  bool dev = false;       // development run: level files are read and written under the data folder
  std::map<std::string, std::string> show;  // the looks of this run, by name (checked values)
};

void SetRunOptions(const RunOptions& o);
const RunOptions& Options();

// One look --show knows: its name, what its value may be, and the value a bare name means
// ("" when the name needs a value).
struct Look {
  const char* name;
  const char* values;       // for --help: the values, or what kind of value
  const char* bareValue;
  const char* what;         // for --help: what it shows
};
const std::vector<Look>& Looks();
// Checks NAME and VALUE (VALUE "" for a bare name, which then takes the look's bare value).
// Returns "" when --show knows them, else the problem in one line.
std::string CheckLook(const std::string& name, std::string& value);
// The value this run shows for a look ("" when it was not asked for).
const std::string& Show(const std::string& name);
// A look's value as a whole number or a number of seconds (`fallback` when not asked for).
int ShowInt(const std::string& name, int fallback = 0);
float ShowFloat(const std::string& name, float fallback = 0);

}  // namespace core::game
