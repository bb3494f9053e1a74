#include "rewards/daily_sign_info_manager.h"

#include <algorithm>
#include <climits>

#include "collection/snake_info_manager.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"
#include "framework/stored_json.h"
#include "framework/vfx_util.h"
#include "progression/money_controller.h"
#include "rewards/hang_up_info_manager.h"
#include "rewards/server_time_manager.h"

namespace {
// Adds in 64 bits, so a balance near INT32_MAX stops there instead of wrapping to a negative.
int32_t AddClamped(int32_t a, int64_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, 0, INT32_MAX)); }
}  // namespace

void DailySignInfoManager::LazyInit() {
  _dailySignDatas = ExcelData::ReadCSV<DailySignData>(kTable);
  const std::string flush = eng::Prefs::GetString(kFlushKey);
  ServerTimeManager& clock = ServerTimeManager::Instance();
  if (!flush.empty()) {
    flushTimeStamp = eng::Prefs::GetInt64(kFlushKey, 0);
    if (flushTimeStamp < 0 || flushTimeStamp > HangUpInfoManager::kLastTime) {
      eng::Log::Error(std::string("\"") + kFlushKey + "\" holds no date: " + flush.substr(0, 40) + "; no cycle has started");
      flushTimeStamp = 0;
    }
  } else if (clock.InitServerFlag()) {
    flushTimeStamp = clock.CurrentStamp();
    eng::Prefs::SetInt64(kFlushKey, flushTimeStamp);
  } else {
    flushTimeStamp = 0;  // no cycle until the clock has a server's time (nothing stored before)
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
  ReadOtherWeeks();
  _dailySignItemDatas.clear();
  for (size_t i = 0; i < _dailySignDatas.size(); ++i)
    _dailySignItemDatas.push_back({int32_t(i + 1), _dailySignDatas[i], takeStates[i] == 1});
}

void DailySignInfoManager::ReadOtherWeeks() {
  otherWeeks.clear();
  const auto list = ReadStoredJson(kOtherWeeksKey, StoredShape::Array);
  if (!list) return;
  for (const eng::Json& entry : *list) {
    const auto start = entry.is_object() ? entry.find("start") : entry.end();
    const auto states = entry.is_object() ? entry.find("states") : entry.end();
    const bool startOk = start != entry.end() && start->is_number_integer() &&
                         !(start->is_number_unsigned() && start->get<uint64_t>() > uint64_t(INT64_MAX)) && start->get<int64_t>() > 0;
    if (!startOk || states == entry.end() || !states->is_array()) {
      LogDroppedStoredEntry(kOtherWeeksKey, entry, "not a start above 0 with a list of states");
      continue;
    }
    if (otherWeeks.size() >= kOtherWeeks) {
      LogDroppedStoredEntry(kOtherWeeksKey, entry, "more weeks than are kept");
      continue;
    }
    Cycle c{start->get<int64_t>(), std::vector<int32_t>(_dailySignDatas.size(), 0)};
    for (size_t i = 0; i < states->size() && i < c.states.size(); ++i)
      c.states[i] = (*states)[i].is_number_integer() && (*states)[i].get<int64_t>() == 1 ? 1 : 0;
    otherWeeks.push_back(std::move(c));
  }
}

// The pointer refers into _dailySignDatas and dangles once LazyInit reloads the table.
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
  // fixed only on a server's date: before the first reply the clock reads 1970
  if (ServerTimeManager::Instance().InitServerFlag()) eng::Prefs::SetInt(kFirstDayKey, f);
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

// Weeks begin on the player's first day; before it is fixed, on the weekday of the cycle's start.
int32_t DailySignInfoManager::WeekFirstDay() const {
  const int32_t first = eng::Prefs::GetInt(kFirstDayKey, -1);
  if (first >= 0 && first <= 6) return first;
  return (DateTimeExtend::UnixTimeStamp2DateTime(flushTimeStamp).tm_wday + 6) % 7;
}

int64_t DailySignInfoManager::WeekOf(int64_t stamp, int32_t first) const {
  return WeekStart(DayNumber(DateTimeExtend::UnixTimeStamp2DateTime(stamp)), first);
}

// The cycle is this week's while today falls in the week that held the cycle's start.
bool DailySignInfoManager::IsSameWeek() const {
  const int32_t first = WeekFirstDay();
  return flushTimeStamp > 0 && WeekOf(ServerTimeManager::Instance().CurrentStamp(), first) == WeekOf(flushTimeStamp, first);
}

void DailySignInfoManager::StoreStates() const {
  eng::Prefs::SetString(kStatesKey, nlohmann::json(takeStates).dump());
}

void DailySignInfoManager::StoreCycle() const {
  eng::Prefs::Transaction tx;  // the start, its states and the weeks left behind land together
  eng::Prefs::SetInt64(kFlushKey, flushTimeStamp);
  StoreStates();
  nlohmann::json weeks = nlohmann::json::array();
  for (const Cycle& c : otherWeeks) weeks.push_back({{"start", c.start}, {"states", c.states}});
  eng::Prefs::SetString(kOtherWeeksKey, weeks.dump());
}

void DailySignInfoManager::ShowStates() {
  for (size_t i = 0; i < _dailySignItemDatas.size() && i < takeStates.size(); ++i)
    _dailySignItemDatas[i].take_flag = takeStates[i] == 1;
}

// Keeps a cycle left behind, one per week, the latest kOtherWeeks weeks (a week far behind that
// is dropped finds the takes of the cycle then in use if the clock goes back to it).
void DailySignInfoManager::Remember(const Cycle& cycle) {
  if (cycle.start <= 0) return;  // no cycle had started
  const int32_t first = WeekFirstDay();
  const int64_t week = WeekOf(cycle.start, first);
  std::erase_if(otherWeeks, [&](const Cycle& c) { return WeekOf(c.start, first) == week; });
  otherWeeks.push_back(cycle);
  while (otherWeeks.size() > kOtherWeeks) {
    auto earliest = std::min_element(otherWeeks.begin(), otherWeeks.end(), [&](const Cycle& a, const Cycle& b) {
      return WeekOf(a.start, first) < WeekOf(b.start, first);
    });
    otherWeeks.erase(earliest);
  }
}

void DailySignInfoManager::ResetData() {
  Remember({flushTimeStamp, takeStates});
  flushTimeStamp = ServerTimeManager::Instance().CurrentStamp();
  std::fill(takeStates.begin(), takeStates.end(), 0);
  ShowStates();
  StoreCycle();
}

bool DailySignInfoManager::FollowClock() {
  ServerTimeManager& clock = ServerTimeManager::Instance();
  if (!clock.InitServerFlag()) return false;
  const int64_t now = clock.CurrentStamp();
  const int32_t first = WeekFirstDay();
  const int64_t week = WeekOf(now, first);
  if (flushTimeStamp > 0 && week == WeekOf(flushTimeStamp, first)) {
    if (now < flushTimeStamp) {  // earlier in the same week: the start comes back, the days stay
      flushTimeStamp = now;
      eng::Prefs::SetInt64(kFlushKey, flushTimeStamp);
    }
    return false;
  }
  // a week seen before: its taken days come back with it
  const auto seen = std::find_if(otherWeeks.begin(), otherWeeks.end(), [&](const Cycle& c) { return WeekOf(c.start, first) == week; });
  if (seen != otherWeeks.end()) {
    const Cycle back = *seen;
    otherWeeks.erase(seen);
    // the two weeks share their taken days from now on: a day taken in either pays no more in
    // either, so jumping between them pays no day twice
    for (size_t i = 0; i < takeStates.size(); ++i)
      if (i < back.states.size() && back.states[i] == 1) takeStates[i] = 1;
    Remember({flushTimeStamp, takeStates});
    flushTimeStamp = std::min(back.start, now);
    ShowStates();
    StoreCycle();
    eng::Log::Info("daily sign-in: the clock is back in the week of " + std::to_string(back.start) + "; its taken days come back");
    return true;
  }
  if (flushTimeStamp <= 0 || week > WeekOf(flushTimeStamp, first)) {  // moved forward past the cycle's week
    ResetData();
    return true;
  }
  // earlier than the cycle's start, in a week not seen: the start is brought back to the clock
  // and keeps its taken days (no new cycle on a time that went back)
  eng::Log::Warning("daily sign-in: the server's time " + std::to_string(now) + " lies before the cycle's start " +
                    std::to_string(flushTimeStamp) + "; the start is brought back to it");
  Remember({flushTimeStamp, takeStates});
  flushTimeStamp = now;
  StoreCycle();
  return true;
}

int32_t DailySignInfoManager::Today() {
  const int w = ServerTimeManager::Instance().CurrentDateTime().tm_wday;
  // The +6 makes w Monday-based and keeps the sum from going negative. With day 1 on Wednesday
  // (2), Wednesday gives (3-2+6)%7+1 = 1 and Tuesday gives (2-2+6)%7+1 = 7.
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
  FollowClock();
  if (action) action(IsTodayFinish());
}

bool DailySignInfoManager::PayReward(int32_t day, int32_t mul) {
  const DailySignData* row = GetDailySignData(day);
  if (!row) return false;
  if (IsTaken(day)) {
    eng::Log::Warning("daily sign-in: day " + std::to_string(day) + " is already taken");
    return false;
  }
  // The product is formed in 64 bits before clamping; a negative multiplier pays 0.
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
