#include "rewards/daily_sign_info_manager.h"

#include <algorithm>
#include <climits>

#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"
#include "framework/vfx_util.h"
#include "progression/money_controller.h"
#include "rewards/server_time_manager.h"

namespace {
int32_t AddClamped(int32_t a, int64_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, 0, INT32_MAX)); }
}  // namespace

void DailySignInfoManager::LazyInit() {
  _dailySignDatas = ExcelData::ReadCSV<DailySignData>(kTable);
  const std::string flush = eng::Prefs::GetString(kFlushKey);
  if (flush.empty()) {
    flushTimeStamp = ServerTimeManager::Instance().CurrentStamp();
    eng::Prefs::SetInt64(kFlushKey, flushTimeStamp);
  } else {
    flushTimeStamp = eng::Prefs::GetInt64(kFlushKey, 0);
  }
  takeStates.assign(_dailySignDatas.size(), 0);
  const std::string states = eng::Prefs::GetString(kStatesKey);
  if (!states.empty()) {
    const auto list = nlohmann::json::parse(states, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
      eng::Log::Error(std::string("\"") + kStatesKey + "\" is not a JSON array: " + states.substr(0, 200));
    } else {
      for (size_t i = 0; i < list.size() && i < takeStates.size(); ++i)
        takeStates[i] = list[i].is_number_integer() && list[i].get<int64_t>() == 1 ? 1 : 0;
    }
  }
  _dailySignItemDatas.clear();
  for (size_t i = 0; i < _dailySignDatas.size(); ++i)
    _dailySignItemDatas.push_back({int32_t(i + 1), _dailySignDatas[i], takeStates[i] == 1});
}

const DailySignData* DailySignInfoManager::GetDailySignData(int32_t day) const {
  if (day < 1 || size_t(day) > _dailySignDatas.size()) {
    eng::Log::Error("not found DailySignData with day==>" + std::to_string(day));
    return nullptr;
  }
  return &_dailySignDatas[size_t(day - 1)];
}

int32_t DailySignInfoManager::FirstDayOfWeek() {
  if (eng::Prefs::HasKey(kFirstDayKey)) {
    const int32_t f = eng::Prefs::GetInt(kFirstDayKey, -1);
    if (f >= 0 && f <= 6) return f;
    eng::Log::Error(std::string("\"") + kFirstDayKey + "\" holds no weekday; it is fixed again from today");
  }
  const int w = ServerTimeManager::Instance().CurrentDateTime().tm_wday;  // Sunday = 0
  const int32_t f = (w + 6) % 7;                                          // Monday = 0
  eng::Prefs::SetInt(kFirstDayKey, f);
  return f;
}

namespace {
// Days since 1 January 1970 of a calendar date (the proleptic Gregorian calendar), so weeks run
// across the turn of a year as on any other day.
int64_t DayNumber(const std::tm& t) {
  int64_t y = int64_t(t.tm_year) + 1900;
  const int64_t m = t.tm_mon + 1, d = t.tm_mday;
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
// The day number of the first day of the week that holds `day`, for weeks that begin on
// weekday `first` (Monday = 0). 1 January 1970 was a Thursday.
int64_t WeekStart(int64_t day, int32_t first) {
  const int64_t weekday = ((day + 3) % 7 + 7) % 7;
  return day - ((weekday - first) % 7 + 7) % 7;
}
}  // namespace

// The cycle is this week's while today falls in the week (of the player's own first day) that
// held the cycle's start. A clock that reads earlier than the start begins no new cycle.
bool DailySignInfoManager::IsSameWeek() const {
  const std::tm flush = DateTimeExtend::UnixTimeStamp2DateTime(flushTimeStamp);
  const std::tm now = ServerTimeManager::Instance().CurrentDateTime();
  int32_t first = eng::Prefs::GetInt(kFirstDayKey, -1);
  if (first < 0 || first > 6) first = (flush.tm_wday + 6) % 7;  // not fixed yet: the cycle's own first day
  return WeekStart(DayNumber(now), first) <= WeekStart(DayNumber(flush), first);
}

void DailySignInfoManager::StoreStates() const {
  eng::Prefs::SetString(kStatesKey, nlohmann::json(takeStates).dump());
}

void DailySignInfoManager::ResetData() {
  flushTimeStamp = ServerTimeManager::Instance().CurrentStamp();
  std::fill(takeStates.begin(), takeStates.end(), 0);
  for (auto& item : _dailySignItemDatas) item.take_flag = false;
  eng::Prefs::Transaction tx;
  eng::Prefs::SetInt64(kFlushKey, flushTimeStamp);
  StoreStates();
}

int32_t DailySignInfoManager::Today() {
  const int w = ServerTimeManager::Instance().CurrentDateTime().tm_wday;
  return ((w - FirstDayOfWeek() + 6) % 7) + 1;
}

bool DailySignInfoManager::IsTaken(int32_t day) const {
  return day >= 1 && size_t(day) <= takeStates.size() && takeStates[size_t(day - 1)] == 1;
}

bool DailySignInfoManager::IsTodayFinish() { return IsTaken(Today()); }

void DailySignInfoManager::IsTakeFinish(std::function<void(bool)> action) {
  ServerTimeManager& clock = ServerTimeManager::Instance();
  if (!clock.InitServerFlag()) {
    clock.InitServerTime([action = std::move(action)] { DailySignInfoManager::Instance().IsTakeFinish(action); });
    return;
  }
  if (!IsSameWeek()) ResetData();
  if (action) action(IsTodayFinish());
}

bool DailySignInfoManager::PayReward(int32_t day, int32_t mul) {
  const DailySignData* row = GetDailySignData(day);
  if (!row) return false;
  if (IsTaken(day)) {
    eng::Log::Warning("daily sign-in: day " + std::to_string(day) + " is already taken");
    return false;
  }
  const int64_t amount = std::clamp<int64_t>(int64_t(mul) * row->num, 0, INT32_MAX);
  eng::Prefs::Transaction tx;  // the reward and the taken state land together
  switch (row->type) {
    case 3: SnakeInfoManager::Instance().TakeRewardBug(row->bugbao, 1, int32_t(amount)); break;
    case 2: MoneyController::SetAllDiamonds(AddClamped(MoneyController::AllDiamonds(), amount)); break;
    case 1: MoneyController::SetAllGold(AddClamped(MoneyController::AllGold(), amount)); break;
    default: eng::Log::Error("DailySignData " + std::to_string(row->id) + ": unknown type " + std::to_string(row->type)); break;
  }
  takeStates[size_t(day - 1)] = 1;
  _dailySignItemDatas[size_t(day - 1)].take_flag = true;
  StoreStates();
  return true;
}

int32_t DailySignInfoManager::TakenDays() const {
  return int32_t(std::count(takeStates.begin(), takeStates.end(), 1));
}
