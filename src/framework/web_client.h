// WebClient: the game's one HTTP client for the game server's API. It posts a record as JSON
// and hands the answer's text (or a failure) to callbacks, on the main thread; the frame never
// waits for the network (the engine's web client works on a worker).
//
//   WebClient::Instance()->PostRequest("/userapp/v1.Time/checkTime", nlohmann::ordered_json::object(),
//                                     [](const std::string& text) { ... }, [] { /* failed */ }, true);
//
// Rules:
// - The server's address `HOST()` is the setting "server_url" (scheme and host, e.g.
//   "http://127.0.0.1:18620"; a trailing slash is dropped). An address that is not http(s)
//   logs an error and the request fails at once (errorAction).
// - Every post carries "Content-Type: application/json" and "Token: <Token>" (empty unless set);
//   the token is never logged.
// - A request fails (errorAction, and an error line) when no answer comes within kTimeoutSeconds
//   or the answer is longer than kMaxAnswerBytes. An HTTP error status (404, 500) is an answer:
//   the callback gets its text and decides.
// - A callback that throws is logged as an error; nothing else is affected.
// - Requests are paced per address (server and API path), so a server that is down or slow is not hammered:
//   * one request of a kind in flight: a post to the same path with the same body while one is
//     out is not sent again, it takes that request's answer (each caller's callbacks run);
//   * after a failure (no answer, or a status of 500 or more) the next post to that path is
//     sent only after a pause that doubles with each failure in a row (kFirstPauseSeconds up
//     to kMaxPauseSeconds, real time); a post within the pause is not sent and fails at the
//     next frame (errorAction) with an info line; an answer ends the pause.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routine.h"
#include "framework/singleton.h"

namespace eng::Web {
struct Response;
}

namespace framework {
using DelegateHttpRequest = std::function<void(const std::string& text)>;
}

class WebClient : public framework::SingletonComponent<WebClient> {
 public:
  static constexpr const char* kServerUrlSetting = "server_url";
  static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:18620";
  static constexpr float kTimeoutSeconds = 4;
  static constexpr size_t kMaxAnswerBytes = 64 * 1024;
  static constexpr double kFirstPauseSeconds = 1;
  static constexpr double kMaxPauseSeconds = 30;

  // The address used when the setting is absent: in the browser the page's own origin (the game
  // server serving the page answers there), else kDefaultServerUrl. Tests that name no server
  // clear it: then every request fails at once (errorAction) with an info line, not an error.
  static std::string DefaultServerUrl();
  static inline std::string defaultHost = DefaultServerUrl();
  // The game server's base address now (the setting, else defaultHost).
  static std::string HOST();

  const std::string& Token() const { return _token; }
  void SetToken(std::string token) { _token = std::move(token); }

  // Posts Obj as JSON to HOST() + api. NeedAnimation is accepted and not used.
  void PostRequest(const std::string& api, const nlohmann::ordered_json& Obj, framework::DelegateHttpRequest Callback,
                   std::function<void()> errorAction, bool NeedAnimation);

  // Requests asked for and not yet answered (joined and paused ones included).
  int pending() const { return pending_; }
  // Failures in a row of posts to `api`, and the real seconds until the next one is sent (0:
  // at once).
  int FailuresInARow(const std::string& api) const;
  double RetryIn(const std::string& api) const;

 private:
  struct Waiter {
    framework::DelegateHttpRequest callback;
    std::function<void()> errorAction;
  };
  // The pacing of one address (server and path): the requests out (by body) with everyone
  // waiting on each.
  struct Kind {
    std::map<std::string, std::vector<Waiter>> out;
    int failures = 0;
    double retryAt = 0;
    // Offline play is normal: a kind's first failure is an error line, the ones after it are
    // debug lines until a request of the kind succeeds again
    bool failureLogged = false;
  };
  eng::Routine Post(std::string url, std::string body);
  eng::Routine FailNextFrame(std::function<void()> errorAction);
  std::string _token;
  int pending_ = 0;
  std::map<std::string, Kind> kinds_;  // by URL
};
