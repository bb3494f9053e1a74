// The player profile (`PlayerProfile`, one component of the fight scene): the start-up defaults
// of the stored keys, stamina, the short number format, minutes as clock text, and the
// version check with its update gift.
//
// When things run: the start-up step runs once per app start, when the first profile is
// created (Awake). Every profile then runs the stamina catch-up against "lastTime" and starts
// the online clock (which stores "lastTime" and "退出时倒计时" every second of real time), and
// starts the version check with the app's version. The check always runs the update-gift
// step; it asks the version server only when `url` is set (empty here; the game sets it to its
// game server's "/PlimVersion.txt" at start-up, tests leave it empty).
//
// Keys written here: "游戏次数", "体力", "单局复活", "最大复活", "次留时间", "无尽等级", "普通过关",
// "新金币", "新钻石", "退出时倒计时", "lastTime", "版本号". Date-times are stored as local time
// text "yyyy/MM/dd HH:mm:ss".
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

namespace eng::Web {
struct Response;
}

class PlayerProfile : public eng::Component {
 public:
  int maxVitality = 5;                              // stamina ceiling
  static inline float getVitalityTime = 10;         // minutes per stamina point
  static inline int deadTimeToTesurrection = 6;     // seconds of the endless revive countdown
  static inline double offineTime = 0;              // read by the timed gifts; nothing assigns it
  static inline int playerStartID = 1;              // head colour of the endless start companion
  static inline double waitTimeToVitality = 0;      // minutes accumulated towards the next point
  // The version file on the version server, "http://host:port/PlimVersion.txt"; empty: no
  // version server is configured and the check stops after the update-gift step.
  static inline std::string url;
  // The start-up's first step: synchronise the server clock (the timed rewards plug it in).
  static inline std::function<void()> initServerTime;
  // The game's pages in three app stores (the update panel opens one; the last two are the same).
  static inline std::string storeUrl1 = "https://store.example.com/app/swarmtail";
  static inline std::string storeUrl2 = "https://apps.example.com/details?id=com.swarmtail.game";
  static inline std::string storeUrl3 = storeUrl2;
  static inline int Channel = 3;                    // which store page the update panel opens
  static constexpr int64_t t = 1'000'000'000'000;
  static constexpr int64_t b = 1'000'000'000;
  static constexpr int64_t m = 1'000'000;
  static constexpr int64_t k = 1'000;

  // The app's version text, compared with "版本号" and looked up in the version list.
  static const std::string& AppVersion();
  // Where the update panels go: the main screen sets the five-button bar's parent and its own
  // object; unset, the panels are created at the scene root.
  static inline eng::Ref<eng::GameObject> fiveButtonParent;
  static inline eng::Ref<eng::GameObject> screenManager;

  void Awake() override;

  // The start-up defaults (what Awake runs on the first profile of an app start).
  void StartUp();
  // 1500 -> "1.5K", 2000 -> "2K", 3250000000 -> "3.2B", 999 -> "999" (truncated, never rounded up).
  static std::string ShortFormat(int64_t num);
  // Decimal minutes as clock text: "3.5" -> "3:30", "7" -> "7:00", "12." -> "12:00".
  static std::string ChangeStrToTime(const std::string& decimaTime);
  // Stamina regained while away; returns the minutes since "lastTime" (0 when unset).
  double TimeOnline();
  // Every second: "lastTime" := now, "退出时倒计时" := waitTimeToVitality.
  eng::Routine ONlineTime();
  // The version check (update gift, then the version list when `url` is set).
  eng::Routine GetRequest(std::string version);
  // A changed app version since the last check opens the update gift; stores the version.
  void IsUpdateUser();
  // What the version check does with the server's answer (the request's continuation).
  void OnVersionAnswer(const eng::Web::Response& answer, const std::string& version);

  // The clock (seconds since the epoch); tests replace it.
  static inline std::function<std::time_t()> Now = [] { return std::time(nullptr); };
  static std::string FormatDateTime(std::time_t when);
  static bool ParseDateTime(const std::string& text, std::time_t& when);
  // Lets the next profile run the start-up step again (tests).
  static void ForgetStartUp();
};
