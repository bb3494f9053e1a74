// DailySignInfoManager: the seven-day sign-in. Each calendar day has a reward (gold, diamonds or
// bugs, table "CSV/qirqiandao_lv", one row per day); today's day can be taken once, plainly or
// three times over, and days missed earlier in the cycle can still be taken later in it. A cycle
// is the week (from the player's own first day) that holds its start. "Today" is the server
// clock's (ServerTimeManager), never the phone's.
//
// The server's time may lie (the server's address is a setting a player can change), so the
// cycle follows the clock with care (FollowClock, after the clock is synchronised):
// - a new cycle starts only when the clock has moved forward past the cycle's week, never on a
//   time earlier than the cycle's start;
// - a start in the clock's future is brought back to the clock's time and keeps its taken days,
//   so a server that was ahead (a lie) leaves no cycle that would block honest days;
// - the weeks left behind are remembered with their taken days (the latest kOtherWeeks weeks);
//   a clock that jumps to a week it has seen finds its days taken as it left them, and as taken
//   in the week it jumped from (the two share their days from then on): a week's days only ever
//   become taken, so flipping between two times pays no day of any week twice;
// - nothing is stored before the first server reply.
//
// Stored: "DAILY_SIGN_FIRST_DAY_OF_WEEK" (int, weekday of day 1, 0 = Monday … 6 = Sunday, fixed the
// first time it is needed with the clock synchronised), "DAILY_SIGN_FLUSH_TIME_STAMP" (decimal
// text, the cycle's start; absent or not above 0: no cycle yet), "DAILY_SIGN_TAKE_STATES" (JSON
// array, 1 = taken, one per day), "DAILY_SIGN_OTHER_WEEKS" (JSON array of {"start": stamp,
// "states": [...]}, the weeks left behind).
//
// Guarantees:
// - A payment is one change in the store: the reward (gold, diamonds, or the bugs in the queue
//   and bag) and the day's taken state are written together, or neither is.
// - A day already taken pays nothing again (a second press pays once).
// - Stored states that are not a JSON array of integers log an error and read as all open; a
//   damaged entry of the other weeks is dropped with an error.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/singleton.h"

struct DailySignData {
  int32_t id = 0;
  std::string name;
  int32_t type = 0;    // 1 gold, 2 diamonds, 3 bugs
  int32_t bugbao = 0;  // type 3: the bug kind
  int32_t num = 0;     // amount before the multiplier
  ENG_JSON_FIELDS(DailySignData, id, name, type, bugbao, num)
};

struct DailySignItemData {
  int32_t day = 0;  // 1-based
  DailySignData dailySignData;
  bool take_flag = false;
};

class DailySignInfoManager : public framework::Singleton<DailySignInfoManager> {
 public:
  static constexpr const char* kTable = "CSV/qirqiandao_lv";
  static constexpr const char* kFirstDayKey = "DAILY_SIGN_FIRST_DAY_OF_WEEK";
  static constexpr const char* kFlushKey = "DAILY_SIGN_FLUSH_TIME_STAMP";
  static constexpr const char* kStatesKey = "DAILY_SIGN_TAKE_STATES";
  static constexpr const char* kOtherWeeksKey = "DAILY_SIGN_OTHER_WEEKS";
  static constexpr size_t kOtherWeeks = 8;

  // A cycle: its start and its taken states.
  struct Cycle {
    int64_t start = 0;
    std::vector<int32_t> states;
  };

  void LazyInit() override;

  const std::vector<DailySignData>& GetDailySignDatas() const { return _dailySignDatas; }
  const std::vector<DailySignItemData>& GetDailySignItemDatas() const { return _dailySignItemDatas; }
  const DailySignData* GetDailySignData(int32_t day) const;
  int32_t FirstDayOfWeek();
  // True while the clock's date lies in the cycle's week.
  bool IsSameWeek() const;
  // Starts a new cycle at the clock's time (the one left behind is remembered).
  void ResetData();
  // Brings the cycle in line with the synchronised clock (see above); true when the cycle or
  // its taken days changed (the calendar draws again). Unsynchronised: does nothing.
  bool FollowClock();
  // Today's calendar day, 1 to 7.
  int32_t Today();
  bool IsTodayFinish();
  bool IsTaken(int32_t day) const;
  void IsTakeFinish(std::function<void(bool)> action);
  // Pays day `day` times mul and marks it taken; false (nothing paid) when the day is outside
  // the table or already taken.
  bool PayReward(int32_t day, int32_t mul);

  int64_t FlushTimeStamp() const { return flushTimeStamp; }
  const std::vector<int32_t>& TakeStates() const { return takeStates; }
  const std::vector<Cycle>& OtherWeeks() const { return otherWeeks; }
  // Days taken in the current cycle (the run report).
  int32_t TakenDays() const;

 private:
  friend class framework::Singleton<DailySignInfoManager>;
  DailySignInfoManager() = default;
  void StoreStates() const;
  void StoreCycle() const;
  void ReadOtherWeeks();
  void Remember(const Cycle& cycle);
  void ShowStates();
  int32_t WeekFirstDay() const;
  int64_t WeekOf(int64_t stamp, int32_t first) const;

  std::vector<DailySignData> _dailySignDatas;
  std::vector<DailySignItemData> _dailySignItemDatas;
  int64_t flushTimeStamp = 0;
  std::vector<int32_t> takeStates;
  std::vector<Cycle> otherWeeks;
};
