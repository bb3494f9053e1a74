// ServerTimeManager: "now" for the timed rewards, synchronised once with the game server and
// then advanced by the app's own real time since start-up, so the phone's calendar clock never
// enters it.
//
//   ServerTimeManager::Instance().InitServerTime([] { ... CurrentDateTime() ... });
//
// Rules:
// - Unsynchronised (InitServerFlag false, stamp 0) until the first good time reply; then
//   synchronised for the rest of the run. Nothing is stored.
// - After a reply carrying s0 at real time r0, CurrentStamp at real time r is s0 + trunc(r - r0),
//   the sum saturating at the 64-bit limits.
// - A reply is trusted when it passed the reply's checks (HangUpInfoManager::ParseTimeReply); it
//   may still lie, so what is stored from it is guarded where it is stored (the idle income and
//   the sign-in bring a start in the future of a later reply back to it).
// - InitServerTime(action) before the first reply sends a request and runs action when (and
//   only if) its reply comes; after synchronisation it runs action at once and sends nothing.
//   A later reply re-synchronises.
// - Created on first use; its creation starts a synchronisation.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

#include "framework/singleton.h"

class ServerTimeManager : public framework::Singleton<ServerTimeManager> {
 public:
  void LazyInit() override;

  void InitServerTime(std::function<void()> action);
  bool InitServerFlag() const { return initServerFlag; }
  int64_t CurrentStamp() const;
  std::tm CurrentDateTime() const;

  // The reply step of InitServerTime (exposed so tests can feed replies without a server).
  void OnServerTime(int64_t time);

 private:
  friend class framework::Singleton<ServerTimeManager>;
  ServerTimeManager() = default;
  bool initServerFlag = false;
  int64_t stamp = 0;
  // real seconds since start-up at the last reply (double: a float loses whole seconds after
  // a few days of uptime)
  double realtimeSinceStartup = 0;
};
