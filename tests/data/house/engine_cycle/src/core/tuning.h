// Fixture: the game side, clean (the check needs a game file to start from).
#pragma once
inline constexpr int kTuning = 1;
