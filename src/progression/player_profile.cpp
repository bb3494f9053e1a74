#include "progression/player_profile.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/web.h"
#include "core/fight_tables.h"
#include "core/template_paths.h"
#include "framework/ad_mediation_service.h"
#include "framework/stored_value.h"

// [SECTION] start-up   [SECTION] formats   [SECTION] stamina   [SECTION] version check

namespace {
bool g_startedThisRun = false;

constexpr const char* kStamina = "体力";
constexpr const char* kCountdown = "退出时倒计时";
constexpr const char* kLastTime = "lastTime";
constexpr const char* kVersion = "版本号";

void DefaultInt(const char* key, int32_t value) {
  if (!eng::Prefs::HasKey(key)) eng::Prefs::SetInt(key, value);
}
eng::Transform* TransformOf(const eng::Ref<eng::GameObject>& g) { return g ? &g->transform() : nullptr; }

// The stored countdown to the next stamina point, in minutes within one refill period: a
// negative, huge or non-number value would refill at once or overflow later sums.
double StoredCountdown() {
  const float v = eng::Prefs::GetFloat(kCountdown);
  const float period = float(PlayerProfile::getVitalityTime);
  if (std::isfinite(v) && v >= 0 && v <= period) return v;
  const float sane = std::isfinite(v) && v > period ? period : 0.f;
  eng::Log::Error(std::string("stored value \"") + kCountdown + "\" holds " + std::to_string(v) + ", outside 0 to " +
                  std::to_string(period) + "; read as " + std::to_string(sane));
  eng::Prefs::SetFloat(kCountdown, sane);
  return sane;
}
}  // namespace

const std::string& PlayerProfile::AppVersion() {
  static const std::string version = "1.0.0";
  return version;
}

void PlayerProfile::ForgetStartUp() { g_startedThisRun = false; }

// ---------------------------------------------------------------------------------------------
// [SECTION] start-up
// ---------------------------------------------------------------------------------------------
void PlayerProfile::Awake() {
  if (!g_startedThisRun) {
    g_startedThisRun = true;
    StartUp();
  }
  TimeOnline();
  StartCoroutine(ONlineTime());
  StartCoroutine(GetRequest(AppVersion()));
}

void PlayerProfile::StartUp() {
  // The server clock starts synchronising (ServerTimeManager.InitServerTime without a callback).
  // Asking the ad service whether a video is ready creates it, so the advert provider starts early.
  if (initServerTime) initServerTime();
  AdMediationService::Instance()->IsRewardedVideoReady();
  eng::Input::multiTouchEnabled = false;  // one finger steers

  if (!eng::Prefs::HasKey("游戏次数")) {
    eng::Prefs::SetInt("游戏次数", 0);
    eng::Prefs::SetInt(kStamina, maxVitality);
    eng::Prefs::SetInt("单局复活", 0);
    eng::Prefs::SetInt("最大复活", 0);
    const std::string now = FormatDateTime(Now());
    eng::Prefs::SetString("次留时间", now);
    eng::Log::Info(now);
  }
  eng::Prefs::SetInt("游戏次数", framework::stored::SaturatedAdd(eng::Prefs::GetInt("游戏次数"), 1));

  DefaultInt("无尽等级", 1);
  DefaultInt("普通过关", 1);
  DefaultInt("新金币", 0);
  DefaultInt("新钻石", 0);

  if (eng::Prefs::GetInt(kStamina) < 0) eng::Prefs::SetInt(kStamina, 0);
  if (eng::Prefs::GetInt(kStamina) < maxVitality)
    waitTimeToVitality = StoredCountdown();
  else
    eng::Prefs::SetInt(kStamina, maxVitality);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] formats
// ---------------------------------------------------------------------------------------------
std::string PlayerProfile::ShortFormat(int64_t num) {
  const char* unit = nullptr;
  int64_t divisor = 1;
  if (num >= t) unit = "T", divisor = t;
  else if (num >= b) unit = "B", divisor = b;
  else if (num >= m) unit = "M", divisor = m;
  else if (num >= k) unit = "K", divisor = k;
  if (!unit) return std::to_string(num);
  const int64_t tenths = num / (divisor / 10);  // rounded down to one decimal place
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + unit;
}

std::string PlayerProfile::ChangeStrToTime(const std::string& decimaTime) {
  const size_t dot = decimaTime.find('.');
  if (dot == std::string::npos) return decimaTime + ":00";
  const std::string minutes = decimaTime.substr(0, dot);
  const std::string fraction = decimaTime.substr(dot + 1);
  std::string seconds = "00";
  if (fraction.find_first_not_of(" \t") != std::string::npos) {
    const std::string real = "0." + fraction;
    double f = 0;
    auto [end, ec] = std::from_chars(real.data(), real.data() + real.size(), f);
    if (ec == std::errc() && end == real.data() + real.size()) {
      // the seconds are the 3rd and 4th characters of "0.xy..." + "00" (0.3 -> "30", 0.03 -> "03")
      const double s = f * 60 / 100;
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, s, std::chars_format::fixed);
      std::string text(buf, r.ptr);
      text += "00";
      while (text.size() < 4) text += '0';  // "0" + "00" for a zero fraction
      seconds = text.substr(2, 2);
    }
  }
  return minutes + ":" + seconds;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stamina
// ---------------------------------------------------------------------------------------------
std::string PlayerProfile::FormatDateTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char buf[80];  // room for six ints at their widest, so no field is ever cut
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

bool PlayerProfile::ParseDateTime(const std::string& text, std::time_t& when) {
  std::tm local{};
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &local.tm_year, &local.tm_mon, &local.tm_mday,
                  &local.tm_hour, &local.tm_min, &local.tm_sec, &tail) != 6)
    return false;
  // a date with a field out of range (month 13, 25 o'clock) is no date: mktime would roll it over
  if (local.tm_year < 1970 || local.tm_year > 9999 || local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 ||
      local.tm_mday > 31 || local.tm_hour < 0 || local.tm_hour > 23 || local.tm_min < 0 || local.tm_min > 59 ||
      local.tm_sec < 0 || local.tm_sec > 60)
    return false;
  const int day = local.tm_mday, month = local.tm_mon - 1;
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;
  when = std::mktime(&local);
  return when != std::time_t(-1) && local.tm_mday == day && local.tm_mon == month;  // 31 February is no date
}

double PlayerProfile::TimeOnline() {
  double minutes = 0;
  const std::string last = eng::Prefs::GetString(kLastTime);
  if (!last.empty()) {
    std::time_t then = 0;
    if (ParseDateTime(last, then))
      minutes = std::max(0.0, std::difftime(Now(), then) / 60.0);  // a clock set back regains nothing
    else
      eng::Log::Error("\"lastTime\" holds no date-time: " + last);
  }
  const int stamina = eng::Prefs::GetInt(kStamina);
  if (stamina >= maxVitality) return minutes;
  const double need = StoredCountdown() + getVitalityTime * (maxVitality - stamina - 1);
  if (minutes >= need) {
    eng::Prefs::SetInt(kStamina, maxVitality);
    waitTimeToVitality = 0;
  } else if (minutes > getVitalityTime) {
    const int gained = framework::stored::SaturatedFromDouble(minutes / getVitalityTime);
    eng::Prefs::SetInt(kStamina, std::min(maxVitality, framework::stored::SaturatedAdd(stamina, gained)));
    waitTimeToVitality = std::fmod(minutes, double(getVitalityTime));
  } else {
    waitTimeToVitality = minutes;
  }
  return minutes;
}

eng::Routine PlayerProfile::ONlineTime() {
  for (;;) {
    co_await eng::WaitForSecondsRealtime(1);
    eng::Prefs::SetString(kLastTime, FormatDateTime(Now()));
    eng::Prefs::SetFloat(kCountdown, float(waitTimeToVitality));
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] version check
// ---------------------------------------------------------------------------------------------
void PlayerProfile::IsUpdateUser() {
  if (eng::Prefs::HasKey(kVersion) && eng::Prefs::GetString(kVersion) != AppVersion())
    eng::Instantiate(core::templates::kUpdateGiftTemplate, TransformOf(fiveButtonParent));
  eng::Prefs::SetString(kVersion, AppVersion());
}

eng::Routine PlayerProfile::GetRequest(std::string version) {
  IsUpdateUser();
  if (url.empty()) co_return;
  auto answer = eng::Web::Get(url);
  // the predicate holds a plain pointer, `answer` keeps the response alive: a shared_ptr copied
  // into the awaited predicate was released twice by the compiler's coroutine lowering
  const eng::Web::Response* r = answer.get();
  co_await eng::WaitUntil([r] { return r->done; });
  OnVersionAnswer(*answer, version);
}

void PlayerProfile::OnVersionAnswer(const eng::Web::Response& answer, const std::string& version) {
  if (answer.networkError || answer.status < 200 || answer.status >= 300) {
    eng::Log::Info("网络连接失败");
    // a server without a version list is no fault of the player's: one warning; a network
    // failure is the run's one error line for the version check
    if (!answer.networkError && answer.status == 404)
      eng::Log::Warning("the game server has no version list (HTTP 404): the version check is skipped");
    else
      eng::Log::Error((answer.networkError ? answer.error : "HTTP " + std::to_string(answer.status)) + "\n" +
                      answer.body.substr(0, 200));
    return;
  }
  eng::Log::Info("网络连接正常");
  // Only complete lines count: the text after the last line feed is not read.
  const size_t lastFeed = answer.body.rfind('\n');
  FightTables::ReadVersionDictionary.clear();  // this answer is the whole list
  FightTables::ReadVersion(lastFeed == std::string::npos ? std::string_view() :
                              std::string_view(answer.body).substr(0, lastFeed + 1));
  const auto entry = FightTables::GetVersion(version);
  if (!entry) return;
  switch (entry->type) {
    case 0: break;  // current
    case 1: eng::Instantiate(core::templates::kUpdatePanelTemplate, TransformOf(screenManager)); break;
    case 2:
      if (eng::GameObject* panel = eng::Instantiate(core::templates::kUpdatePanelTemplate, TransformOf(fiveButtonParent)))
        panel->BroadcastMessage("MustUpate");
      break;
    default: eng::Log::Error("当前版本不在数据库中!!"); break;
  }
}
