// Faults the player must hear of: a design table the game cannot play without, read as empty.
// Each is logged as an error at once and kept as one line the main screen shows.
#pragma once
#include <string>
#include <vector>

namespace core::faults {

// Logs `logLine` as an error and keeps `playerLine` (once, however often it is reported) for
// the screen.
void Report(const std::string& logLine, const std::string& playerLine);
// The lines not yet shown, oldest first; taking them empties the list.
std::vector<std::string> TakePlayerLines();
// Forgets every line, shown or waiting, so each is shown again when next reported (tests only).
void Forget();

}  // namespace core::faults
