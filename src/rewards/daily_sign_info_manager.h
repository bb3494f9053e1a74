// DailySignInfoManager: the seven-day sign-in. Each calendar day has a reward (gold, diamonds or
// bugs, table "CSV/qirqiandao_lv", one row per day); today's day can be taken once, plainly or
// three times over, and days missed earlier in the cycle can still be taken later in it. A new
// cycle starts when the date reaches seven days of the year past the cycle's start, or a new
// year. "Today" is the server clock's (ServerTimeManager), never the phone's.
//
// Stored: "DAILY_SIGN_FIRST_DAY_OF_WEEK" (int, weekday of day 1, 0 = Monday … 6 = Sunday, fixed the
// first time it is needed), "DAILY_SIGN_FLUSH_TIME_STAMP" (decimal text, the cycle's start),
// "DAILY_SIGN_TAKE_STATES" (JSON array, 1 = taken, one per day).
//
// Guarantees:
// - A payment is one change in the store: the reward (gold, diamonds, or the bugs in the queue
//   and bag) and the day's taken state are written together, or neither is.
// - A day already taken pays nothing again (a second press pays once).
// - Stored states that are not a JSON array of integers log an error and read as all open.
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

  void LazyInit() override;

  const std::vector<DailySignData>& GetDailySignDatas() const { return _dailySignDatas; }
  const std::vector<DailySignItemData>& GetDailySignItemDatas() const { return _dailySignItemDatas; }
  const DailySignData* GetDailySignData(int32_t day) const;
  int32_t FirstDayOfWeek();
  bool IsSameWeek() const;
  void ResetData();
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
  // Days taken in the current cycle (the run report).
  int32_t TakenDays() const;

 private:
  friend class framework::Singleton<DailySignInfoManager>;
  DailySignInfoManager() = default;
  void StoreStates() const;

  std::vector<DailySignData> _dailySignDatas;
  std::vector<DailySignItemData> _dailySignItemDatas;
  int64_t flushTimeStamp = 0;
  std::vector<int32_t> takeStates;
};
