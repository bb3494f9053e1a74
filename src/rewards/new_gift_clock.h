// The timed gifts' clock and store: the stage, the minutes left of each gift (stored every
// second while the gift panel runs), the payouts and the small daily streak record. The panel
// (`NewGift`) shows what this keeps.
//
// Guarantees:
// - The minutes only go down, by one step (0.016667 minutes, in single precision) at a time,
//   and are stored at once, so a restart resumes from the last stored second.
// - Each gift pays once: its stage moves on in the same store transaction as its goods; the
//   gold stops at the 32-bit limit.
#pragma once
#include <ctime>
#include <string>

namespace rewards::giftclock {

inline constexpr const char* kStage = "测试礼物";       // 0 gold counting, 1 gold ready, 2 companion counting,
                                                        // 3 companion ready, 4 both taken
inline constexpr const char* kGoldMinutes = "十分钟";
inline constexpr const char* kHeroMinutes = "24小时";
inline constexpr const char* kStreak = "signNum";
inline constexpr const char* kStreakDate = "signData";
inline constexpr float kStep = 0.016667f;  // one second, in minutes
inline constexpr int kGoldGift = 3000;

// Writes the defaults where absent: 10 minutes, 1440 minutes, stage 0.
void WriteDefaults();
int Stage();
// Takes one step off the minutes under `key` and stores them (0 once they run out); the minutes left.
float Step(const char* key);
// Takes offline minutes off a countdown (nothing when there are none).
void TakeOffline(const char* key, double minutes);
// "23:59:30" for 23 hours 59.5 minutes (hours:minutes:seconds, minutes not padded).
std::string HeroTimeText(float minutes);
// The gold gift's text: the minutes as clock text ("3:30").
std::string GoldTimeText(float minutes);
// Stage 1 -> 2 with "金币" += 3000; false (and nothing paid) at any other stage.
bool TakeGold();
// Stage 3 -> 4 with "红有" = 1; false at any other stage.
bool TakeHero();
// The streak's start-of-panel housekeeping for `today`: a streak above 6 entries, or one whose
// last entry is more than a day away, starts again (unless the last entry was today).
void StreakHousekeeping(std::time_t today);
// Records an entry for today; the new count.
int AddStreakEntry(std::time_t today);

}  // namespace rewards::giftclock
