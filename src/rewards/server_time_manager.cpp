/*
 * Turns one server reply into a running clock by storing the server's time next to the app's real
 * time at that moment, then adding the real time passed since.
 */
#include "rewards/server_time_manager.h"

#include <cmath>

#include "engine/time.h"
#include "framework/stored_value.h"
#include "framework/vfx_util.h"
#include "rewards/hang_up_info_manager.h"

void ServerTimeManager::LazyInit() { InitServerTime(nullptr); }

void ServerTimeManager::InitServerTime(std::function<void()> action) {
  if (initServerFlag) {
    if (action) action();
    return;
  }
  // With no error action, a failed request leaves the flag false, so a later call asks again.
  HangUpInfoManager::GetServerTime(
      [action = std::move(action)](int64_t time) {
        // Stored before the action runs, so the action already reads the synchronised time.
        ServerTimeManager::Instance().OnServerTime(time);
        if (action) action();
      },
      nullptr);
}

void ServerTimeManager::OnServerTime(int64_t time) {
  initServerFlag = true;
  stamp = time;
  realtimeSinceStartup = eng::Time::realtimeSinceStartup;
}

// Only whole seconds count: a stamp of 1000 taken at real time 5.0 reads 1002 at 7.9.
int64_t ServerTimeManager::CurrentStamp() const {
  // saturating: a stamp near the 64-bit limit stays there instead of wrapping to the past
  const int64_t elapsed = framework::stored::SaturatedSeconds(std::trunc(eng::Time::realtimeSinceStartup - realtimeSinceStartup));
  return framework::stored::SaturatedAdd64(stamp, elapsed);
}

std::tm ServerTimeManager::CurrentDateTime() const { return DateTimeExtend::UnixTimeStamp2DateTime(CurrentStamp()); }
