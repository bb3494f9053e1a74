// RunOptions: how this run was started (set once by the app, read by any layer).
#pragma once

namespace core::game {

struct RunOptions {
  bool autoplay = false;  // a bot plays (headless runs, demos)
  bool dev = false;       // development run: level files are read and written under the data folder
};

void SetRunOptions(const RunOptions& o);
const RunOptions& Options();

}  // namespace core::game
