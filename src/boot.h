// The game's entry points for the app: registration of scenes and templates, run options and
// the game's share of the run report.
#pragma once
#include <nlohmann/json.hpp>

#include "core/run_options.h"  // core::game::RunOptions, SetRunOptions, Options

namespace game {

// Registers every scene builder and template of the game. Called once at start-up.
void RegisterAll();
// Adds the game's keys to the run report (the app writes scene, frames and the like itself).
void FillReport(nlohmann::ordered_json& report);
// The run is over by the game's own decision (an autoplay run that finished its task).
bool RunFinished();
// Coins the leader picked up in the fight now running (a normal level being played or an
// endless game going on); 0 outside a fight.
int RunCoins();
// First-time hints shown in this run (the first fight's, the lucky-draw screen's).
int HintsShown();
// The game server's clock as the game sees it: {"server": the address asked, "synced": whether
// a time reply has come, "time": the server's time now (seconds since 1970 UTC), null before}.
nlohmann::ordered_json ServerClock();

}  // namespace game
