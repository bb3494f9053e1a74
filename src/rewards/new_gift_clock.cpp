/*
 * Keeps the gifts' progress entirely in eng::Prefs, with no variables of its own, so each change
 * reads a key, works out the new value and writes it back. Step and TakeOffline lower the minutes
 * without touching the stage. TakeGold and TakeHero move the stage 1 to 2 and 3 to 4, while the
 * moves 0 to 1 and 2 to 3 are left to the caller. The streak uses its own two keys.
 */
#include "rewards/new_gift_clock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/storage.h"
#include "progression/player_profile.h"

namespace rewards::giftclock {

void WriteDefaults() {
  if (!eng::Prefs::HasKey(kGoldMinutes)) eng::Prefs::SetFloat(kGoldMinutes, 10);
  if (!eng::Prefs::HasKey(kHeroMinutes)) eng::Prefs::SetFloat(kHeroMinutes, 1440);
  if (!eng::Prefs::HasKey(kStage)) eng::Prefs::SetInt(kStage, 0);
}

// A stored stage outside the range is pulled to the nearest end: 7 reads as 4, -1 as 0.
int Stage() { return std::clamp(eng::Prefs::GetInt(kStage), 0, 4); }

float Step(const char* key) {
  float m = eng::Prefs::GetFloat(key) - kStep;
  if (!(m > 0)) m = 0;  // also a stored value that is not a number
  eng::Prefs::SetFloat(key, m);
  return m;
}

// An absence longer than the countdown stores 0: 10 minutes left and 25 away gives max(0, -15).
void TakeOffline(const char* key, double minutes) {
  if (minutes <= 0) return;
  eng::Prefs::SetFloat(key, std::max(0.f, float(eng::Prefs::GetFloat(key) - minutes)));
}

// Seconds are cut from their printed text, not rounded: 65.125 minutes leaves 7.5 seconds and
// gives "1:5:07".
std::string HeroTimeText(float minutes) {
  const float whole = std::floor(std::max(0.f, minutes));
  const int m = int(whole);
  const float s = (minutes - whole) * 60;
  std::ostringstream sv;
  sv << s;
  const std::string st = sv.str();
  const std::string sec = s < 10 ? "0" + st.substr(0, 1) : st.substr(0, 2);
  return std::to_string(m / 60) + ":" + std::to_string(m % 60) + ":" + sec;
}

std::string GoldTimeText(float minutes) {
  std::ostringstream t;
  t << std::max(0.f, minutes);
  return PlayerProfile::ChangeStrToTime(t.str());
}

bool TakeGold() {
  eng::Prefs::Transaction tx;
  if (Stage() != 1) return false;
  // Added in 64 bits so the sum cannot wrap before the clamp: 2147483000 + 3000 is stored as
  // 2147483647.
  const int64_t gold = int64_t(eng::Prefs::GetInt("金币")) + kGoldGift;
  eng::Prefs::SetInt("金币", int32_t(std::clamp<int64_t>(gold, 0, INT32_MAX)));
  eng::Prefs::SetInt(kStage, 2);
  return true;
}

bool TakeHero() {
  eng::Prefs::Transaction tx;
  if (Stage() != 3) return false;
  eng::Prefs::SetInt(kStage, 4);
  eng::Prefs::SetInt("红有", 1);
  return true;
}

namespace {
std::time_t StoredDate() {
  std::time_t when = 0;  // absent or unreadable: the earliest date
  if (!PlayerProfile::ParseDateTime(eng::Prefs::GetString(kStreakDate), when)) when = 0;
  return when;
}
// Compares local calendar dates, so 23:59 and 00:01 are different days though two minutes apart.
bool SameDay(std::time_t a, std::time_t b) {
  std::tm ta{}, tb{};
  localtime_r(&a, &ta);
  localtime_r(&b, &tb);
  return ta.tm_year == tb.tm_year && ta.tm_mon == tb.tm_mon && ta.tm_mday == tb.tm_mday;
}
}  // namespace

void StreakHousekeeping(std::time_t today) {
  const std::time_t last = StoredDate();
  if (SameDay(today, last)) return;
  // The absolute difference counts a clock set back like one set forward. 47 hours floors to 1 and
  // keeps the streak, 48 hours floors to 2 and clears it.
  const double days = std::fabs(std::difftime(today, last)) / 86400.0;
  if (eng::Prefs::GetInt(kStreak) > 6 || std::floor(days) > 1) {
    eng::Prefs::DeleteKey(kStreak);
    eng::Prefs::DeleteKey(kStreakDate);
  }
}

int AddStreakEntry(std::time_t today) {
  const int n = eng::Prefs::GetInt(kStreak) + 1;
  // Count and date change together, since the housekeeping judges the count by that date.
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt(kStreak, n);
  eng::Prefs::SetString(kStreakDate, PlayerProfile::FormatDateTime(today));
  return n;
}

}  // namespace rewards::giftclock
