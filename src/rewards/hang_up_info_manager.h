// HangUpInfoManager: idle income. Gold accumulates while the player is away and is collected
// from the jackpot on the start panel: `gold` per full `time` seconds, counting at most
// `maxtime` seconds (table "CSV/Hang_up", row 1).
//
// Rules:
// - Gold is paid only on a game server reply: the elapsed time of a payout is the server's
//   time minus the server time at which the accumulation started. The phone's clock only
//   drives the jackpot's display between payouts; a phone clock set back shows 0.
// - A reply older than the stored start pays nothing and brings the start back to it (a server
//   that was ahead, e.g. a lie, leaves no start in the future that would block honest replies).
//   What was paid stays paid: the starts left behind so are kept (the latest kStartsLeftBehind),
//   and a reply past one counts from the latest of them, so a server flipping between a lie and
//   the truth is paid the lie once and the truth's time once.
//   All differences saturate; the payout is clamped to the 32-bit range (never negative).
// - A collection is one change in the store: the gold paid and the restarted accumulation are
//   written together, or neither is. While a collection's request is in flight a second
//   TakeGold does nothing, so one press pays once.
// - Stored: "HANG_UP_TIME_OF_SERVER" and "HANG_UP_TIME_OF_LOCAL", the decimal text of the start
//   times (seconds since 1970 UTC); absent or empty reads as 0 (not started).
//   "HANG_UP_STARTS_LEFT_BEHIND": JSON array of the starts a reply before them left behind.
//
// GetServerTime is also the server clock's request (ServerTimeManager).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/msg_dispatcher.h"
#include "framework/singleton.h"

struct HangUpData {
  int32_t id = 0;
  std::string name;
  int32_t time = 0;     // one payout interval, seconds (above 0)
  int32_t gold = 0;     // gold per full interval
  int32_t maxtime = 0;  // elapsed seconds beyond this count no more
  ENG_JSON_FIELDS(HangUpData, id, name, time, gold, maxtime)
};

class HangUpInfoManager : public framework::Singleton<HangUpInfoManager>, public framework::MessageSender {
 public:
  static constexpr const char* kTable = "CSV/Hang_up";
  static constexpr const char* kServerKey = "HANG_UP_TIME_OF_SERVER";
  static constexpr const char* kLocalKey = "HANG_UP_TIME_OF_LOCAL";
  static constexpr const char* kLeftBehindKey = "HANG_UP_STARTS_LEFT_BEHIND";
  static constexpr size_t kStartsLeftBehind = 8;
  static constexpr const char* kTimePath = "/userapp/v1.Time/checkTime";
  static constexpr const char* kCollectFailed = "notice.collect_failed";  // a key of the text table
  static constexpr const char* kSecondsLeft = "notice.seconds_left";  // a key of the text table

  void LazyInit() override;

  // The last second a time reply may name (9999-12-31 23:59:59 UTC): later ones are no date.
  static constexpr int64_t kLastTime = 253'402'300'799;

  // Asks the game server for its time: action gets it when the reply's "code" is 1 and its
  // "data"."time" an integer above 0 and at most kLastTime; errorAction runs when the request fails. A reply of any
  // other form is logged and nothing is called (but `unanswered`, when given).
  static void GetServerTime(std::function<void(int64_t)> action, std::function<void()> errorAction,
                            std::function<void()> unanswered = nullptr);
  // The time out of a reply's text, when it is a good one (logs why not otherwise).
  static std::optional<int64_t> ParseTimeReply(const std::string& text);

  bool IsShowHangUp() const { return _hangUpStartServerTime > 0; }
  void InitServerTime(std::function<void()> action);
  static int64_t NowTimeOfLocal();
  // The phone's seconds since the start (saturating; below 0 when the phone's clock was set back).
  int64_t GetDiffTime() const;
  const HangUpData* GetHangUpData() const { return GetHangUpData(_hangUpLevel); }
  const HangUpData* GetHangUpData(int32_t grade) const;
  int32_t CalGold(int64_t diffTime) const;
  void UpdateData();
  int32_t JackpotGoodNum() const { return _jackpotGoodNum; }
  float JackpotProgress() const { return _jackpotProgress; }
  void TakeGold(std::function<void(int32_t)> successAction);
  // The reply step of TakeGold with the server's time `now`: the gold to pay, handed to `pay`
  // within the store change that restarts the accumulation, or 0 with the banner of the seconds
  // left. Exposed so tests and the fuzz harness feed replies without a server.
  int32_t CollectAt(int64_t now, const std::function<void(int32_t)>& pay = nullptr);
  bool TakeInFlight() const { return takeInFlight_; }
  int32_t GoldNum() const;
  void SetGoldNum(int32_t value);

  int64_t StartServerTime() const { return _hangUpStartServerTime; }
  int64_t StartLocalTime() const { return _hangUpStartLocalTime; }
  const std::vector<int64_t>& StartsLeftBehind() const { return _startsLeftBehind; }
  // Gold paid by idle income in this run (the run report).
  static inline int64_t paidThisRun = 0;

  // The phone's clock (seconds since 1970 UTC); tests replace it.
  static inline std::function<int64_t()> localClock;

  static std::string SecondsLeftText(int64_t seconds);

 private:
  friend class framework::Singleton<HangUpInfoManager>;
  HangUpInfoManager() = default;
  void Store() const;
  void LeaveBehind(int64_t start);

  std::vector<HangUpData> _hangUpDatas;
  int32_t _hangUpLevel = 1;
  int64_t _hangUpStartServerTime = 0;
  int64_t _hangUpStartLocalTime = 0;
  std::vector<int64_t> _startsLeftBehind;  // ascending
  int32_t _jackpotGoodNum = 0;
  float _jackpotProgress = 0;
  bool takeInFlight_ = false;
  bool startInFlight_ = false;
};
