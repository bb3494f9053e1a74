/*
 * Pays gold for the time that has passed since a stored start. The start is kept twice: as the
 * server's time, from which CollectAt works out the payment, and as the device's time, from which
 * UpdateData works out the amount and progress between requests. InitServerTime sets both from the
 * first good reply, and TakeGold asks for the time anew before CollectAt pays. Replies come back
 * through callbacks that reach the object by Instance() and clear the in-flight flag of their
 * request.
 */
#include "rewards/hang_up_info_manager.h"

#include "core/texts.h"
#include "engine/json.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "engine/log.h"
#include "engine/storage.h"
#include "framework/excel_data.h"
#include "framework/stored_json.h"
#include "framework/stored_value.h"
#include "framework/web_client.h"
#include "progression/money_controller.h"
#include "rewards/reward_tips.h"

// [SECTION] server time request   [SECTION] table and state   [SECTION] gold

// ---------------------------------------------------------------------------------------------
// [SECTION] server time request
// ---------------------------------------------------------------------------------------------
std::optional<int64_t> HangUpInfoManager::ParseTimeReply(const std::string& text) {
  // a reply is outside input: parsed within the JSON bounds (depth, size) like every other
  const eng::JsonParse parsed = eng::ParseJson(text);
  const eng::Json& reply = parsed.value;
  const std::string shown = text.substr(0, 200);
  if (!parsed || !reply.is_object()) {
    eng::Log::Error("the server time reply is not a JSON object: " + shown);
    return std::nullopt;
  }
  const auto code = reply.find("code");
  // The integer test comes before the read because a conversion alone would cut 1.5 down to 1 and
  // accept it.
  if (code == reply.end() || !code->is_number_integer() || code->get<int64_t>() != 1) {
    eng::Log::Warning("the server time reply carries no code 1: " + shown);
    return std::nullopt;
  }
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_object()) {
    eng::Log::Error("the server time reply has no \"data\": " + shown);
    return std::nullopt;
  }
  const auto time = data->find("time");
  // A number above INT64_MAX is held as unsigned and would turn negative when read as int64_t, so
  // it is refused before that read.
  if (time == data->end() || !time->is_number_integer() || (time->is_number_unsigned() && time->get<uint64_t>() > uint64_t(INT64_MAX)) ||
      time->get<int64_t>() <= 0) {
    eng::Log::Error("the server time reply's \"time\" is not a positive integer: " + shown);
    return std::nullopt;
  }
  // DailySignInfoManager holds its stored cycle start to the same limit.
  if (time->get<int64_t>() > kLastTime) {
    eng::Log::Error("the server time reply's \"time\" lies past the year 9999: " + shown);
    return std::nullopt;
  }
  return time->get<int64_t>();
}

// A reply that parses goes to action, a reply that does not goes to unanswered, and errorAction is
// handed to the client for a failed request. A caller that raises a flag before asking must clear
// it in all three, or its later requests stay blocked.
void HangUpInfoManager::GetServerTime(std::function<void(int64_t)> action, std::function<void()> errorAction,
                                      std::function<void()> unanswered) {
  WebClient::Instance()->PostRequest(
      kTimePath, nlohmann::ordered_json::object(),
      [action = std::move(action), unanswered = std::move(unanswered)](const std::string& text) {
        if (auto time = ParseTimeReply(text)) {
          if (action) action(*time);
        } else if (unanswered) {
          unanswered();
        }
      },
      std::move(errorAction), true);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] table and state
// ---------------------------------------------------------------------------------------------
void HangUpInfoManager::LazyInit() {
  _hangUpDatas = ExcelData::ReadCSV<HangUpData>(kTable);
  _hangUpLevel = 1;
  _hangUpStartServerTime = std::max<int64_t>(0, eng::Prefs::GetInt64(kServerKey));
  _hangUpStartLocalTime = std::max<int64_t>(0, eng::Prefs::GetInt64(kLocalKey));
  // Without a server start the local one means nothing. Both at 0 is the state in which
  // InitServerTime may set a new start.
  if (_hangUpStartServerTime == 0) _hangUpStartLocalTime = 0;
  _startsLeftBehind.clear();
  if (const auto list = ReadStoredJson(kLeftBehindKey, StoredShape::Array)) {
    for (const eng::Json& e : *list) {
      if (!e.is_number_integer() || (e.is_number_unsigned() && e.get<uint64_t>() > uint64_t(INT64_MAX)) || e.get<int64_t>() <= 0) {
        LogDroppedStoredEntry(kLeftBehindKey, e, "not a time above 0");
        continue;
      }
      // Going through LeaveBehind sorts the stored list, drops duplicates and cuts it to its
      // limit, whatever order it was saved in.
      LeaveBehind(e.get<int64_t>());
    }
  }
}

// Rows are found by position, not by their id: grade 1 is the first row of the table.
const HangUpData* HangUpInfoManager::GetHangUpData(int32_t grade) const {
  if (grade < 1 || size_t(grade) > _hangUpDatas.size()) {
    eng::Log::Error("not found HangUpData with grade=" + std::to_string(grade));
    return nullptr;
  }
  return &_hangUpDatas[size_t(grade - 1)];
}

int64_t HangUpInfoManager::NowTimeOfLocal() {
  if (localClock) return localClock();
  return int64_t(std::time(nullptr));
}

// Negative when the device's clock has been set back behind the start; CalGold and UpdateData then
// give 0.
int64_t HangUpInfoManager::GetDiffTime() const {
  return framework::stored::SaturatedSub64(NowTimeOfLocal(), _hangUpStartLocalTime);
}

// Writes three separate keys, so callers open a transaction first to keep the two starts and the
// list in step.
void HangUpInfoManager::Store() const {
  eng::Prefs::SetInt64(kServerKey, _hangUpStartServerTime);
  eng::Prefs::SetInt64(kLocalKey, _hangUpStartLocalTime);
  eng::Prefs::SetString(kLeftBehindKey, nlohmann::json(_startsLeftBehind).dump());
}

void HangUpInfoManager::InitServerTime(std::function<void()> action) {
  if (startInFlight_) return;  // one start request at a time; the panel asks again when made again
  startInFlight_ = true;
  GetServerTime(
      [action = std::move(action)](int64_t time) {
        HangUpInfoManager& m = Instance();
        m.startInFlight_ = false;
        // A start that is already set stays, since replacing it would throw away the time
        // accumulated so far. The action still runs in that case, but not after a failed or
        // unreadable reply.
        if (m._hangUpStartServerTime <= 0) {
          m._hangUpStartServerTime = time;
          m._hangUpStartLocalTime = NowTimeOfLocal();
          eng::Prefs::Transaction tx;
          m.Store();
        }
        if (action) action();
      },
      [] { Instance().startInFlight_ = false; }, [] { Instance().startInFlight_ = false; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] gold
// ---------------------------------------------------------------------------------------------
int32_t HangUpInfoManager::CalGold(int64_t diffTime) const {
  const HangUpData* row = GetHangUpData();
  if (!row) return 0;
  if (row->time <= 0) {
    eng::Log::Error("HangUpData " + std::to_string(row->id) + ": time must be above 0");
    return 0;
  }
  // With time 60, maxtime 3600 and gold 5, a difference of 150 holds two full periods and gives
  // 10, while 4000 is cut to 3600 and gives 300.
  const int64_t d = std::min<int64_t>(diffTime, row->maxtime);
  // Also catches negative differences.
  if (d < row->time) return 0;
  const int64_t gold = int64_t(row->gold) * (d / row->time);
  return int32_t(std::clamp<int64_t>(gold, 0, INT32_MAX));
}

void HangUpInfoManager::UpdateData() {
  const HangUpData* row = GetHangUpData();
  if (!row || row->maxtime <= 0) {
    _jackpotGoodNum = 0;
    _jackpotProgress = 0;
    return;
  }
  // The amount grows in whole periods but the progress runs smoothly towards maxtime: 900 of 3600
  // shows 0.25.
  const int64_t d = std::min<int64_t>(GetDiffTime(), row->maxtime);
  _jackpotGoodNum = CalGold(d);
  _jackpotProgress = d <= 0 ? 0.f : float(double(d) / double(row->maxtime));
}

std::string HangUpInfoManager::SecondsLeftText(int64_t seconds) {
  return core::text::Format(kSecondsLeft, {std::to_string(seconds)});
}

void HangUpInfoManager::TakeGold(std::function<void(int32_t)> successAction) {
  if (takeInFlight_) return;  // the press before this one is still being answered
  if (!IsShowHangUp()) {
    InitServerTime(nullptr);  // nothing has accumulated yet: start instead of paying
    return;
  }
  takeInFlight_ = true;
  GetServerTime(
      [successAction = std::move(successAction)](int64_t now) {
        HangUpInfoManager& m = Instance();
        // Cleared before collecting, so the next press is accepted whether or not this one pays.
        m.takeInFlight_ = false;
        m.CollectAt(now, successAction);
      },
      [] {
        Instance().takeInFlight_ = false;
        rewards::ShowTip(core::text::Get(kCollectFailed));
      },
      // a reply of another form: the press is answered and nothing happens
      [] { Instance().takeInFlight_ = false; });
}

// Returns the gold paid, or 0 when there is no row, no start, a time before the start or less than
// one period. A payment restarts the count at now, so a part period is not carried over: 150
// seconds at 60 a period pays two and drops 30.
int32_t HangUpInfoManager::CollectAt(int64_t now, const std::function<void(int32_t)>& pay) {
  using framework::stored::SaturatedSub64;
  const HangUpData* row = GetHangUpData();
  if (!row || !IsShowHangUp()) return 0;
  if (now < _hangUpStartServerTime) {
    // the start lies in this reply's future (a server that was ahead, or is behind now): the
    // accumulation restarts here, paying nothing, so later replies pay again; the start left
    // behind is kept, so a reply past it counts from there (that time was paid)
    eng::Log::Warning("idle income: the server's time " + std::to_string(now) + " lies before the start " +
                      std::to_string(_hangUpStartServerTime) + "; the accumulation restarts there");
    // Must come before the start is overwritten, or the time already paid up to it could be
    // counted again.
    LeaveBehind(_hangUpStartServerTime);
    eng::Prefs::Transaction tx;
    _hangUpStartServerTime = now;
    _hangUpStartLocalTime = NowTimeOfLocal();
    Store();
    rewards::ShowTip(SecondsLeftText(row->time));
    return 0;
  }
  // a reply past a start left behind counts from the latest such start
  int64_t from = _hangUpStartServerTime;
  // With the start at 1000 and 5000 left behind, a reply of 6000 counts 1000 seconds, not 5000; a
  // reply of 3000 has not reached 5000 and counts 2000 from the start.
  for (int64_t s : _startsLeftBehind)
    if (s <= now) from = std::max(from, s);
  const int64_t d = SaturatedSub64(now, from);
  const int32_t g = d > 0 ? CalGold(d) : 0;
  if (g < 1) {
    // The tip gives the rest of the first period: 45 seconds into a period of 60 shows 15.
    rewards::ShowTip(SecondsLeftText(row->time - std::clamp<int64_t>(d, 0, row->time)));
    return 0;
  }
  eng::Prefs::Transaction tx;  // the restart and the gold land together
  _hangUpStartServerTime = now;
  _hangUpStartLocalTime = NowTimeOfLocal();
  // Starts still ahead of now stay, because time up to them has been paid and must not count
  // again.
  std::erase_if(_startsLeftBehind, [now](int64_t s) { return s <= now; });  // paid through
  Store();
  paidThisRun += g;
  // The callback has to store the gold before it returns, as the transaction ends with this
  // method.
  if (pay) pay(g);  // within the change: the gold lands with the restart
  return g;
}

void HangUpInfoManager::LeaveBehind(int64_t start) {
  // A start listed twice would take up a second place and push out an older one that still
  // matters.
  if (start <= 0 || std::find(_startsLeftBehind.begin(), _startsLeftBehind.end(), start) != _startsLeftBehind.end()) return;
  _startsLeftBehind.push_back(start);
  // Ascending order is what lets the cut below remove the earliest from the front.
  std::sort(_startsLeftBehind.begin(), _startsLeftBehind.end());
  if (_startsLeftBehind.size() > kStartsLeftBehind)  // the earliest go first
    _startsLeftBehind.erase(_startsLeftBehind.begin(), _startsLeftBehind.end() - kStartsLeftBehind);
}

int32_t HangUpInfoManager::GoldNum() const { return MoneyController::AllGold(); }

void HangUpInfoManager::SetGoldNum(int32_t value) {
  MoneyController::SetAllGold(value);
  // The balance is read back, so listeners get what MoneyController now holds rather than the
  // value asked for.
  DispatchMessage(framework::ECustomMessageType::UPDATE_GOLD, MoneyController::AllGold(), true);
}
