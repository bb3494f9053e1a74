/*
 * Posts JSON to the game server and gives the answer's text, or a failure, to whoever asked. For a
 * usable address, PostRequest does one of three things: joins an identical request already out,
 * refuses through FailNextFrame during a pause, or starts a Post coroutine. They share kinds_,
 * kept by full URL, which holds the waiters and the failure count. Post updates it once the answer
 * is in, before any callback runs.
 */
#include "framework/web_client.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/log.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/web.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Runs one caller's continuation; what it throws is logged and goes no further.
void RunGuarded(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Http请求处理异常：") + e.what());
  } catch (...) {
    eng::Log::Error("Http请求处理异常");
  }
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}
}  // namespace

int WebClient::FailuresInARow(const std::string& api) const {
  auto it = kinds_.find(HOST() + api);
  return it == kinds_.end() ? 0 : it->second.failures;
}

double WebClient::RetryIn(const std::string& api) const {
  auto it = kinds_.find(HOST() + api);
  if (it == kinds_.end() || it->second.failures == 0) return 0;
  // The pause may have run out with no new post since, which would give a negative time.
  return std::max(0.0, it->second.retryAt - eng::Time::realtimeSinceStartup);
}

std::string WebClient::DefaultServerUrl() {
  const std::string page = eng::Web::PageOrigin();
  return page.empty() ? kDefaultServerUrl : page;
}

// Read afresh for each request, so a changed setting takes effect at the next post, and the new
// address starts with its own pacing.
std::string WebClient::HOST() {
  std::string url = eng::Prefs::GetString(kServerUrlSetting);
  if (url.empty()) url = defaultHost;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void WebClient::PostRequest(const std::string& api, const nlohmann::ordered_json& Obj,
                           framework::DelegateHttpRequest Callback, std::function<void()> errorAction, bool) {
  const std::string body = Obj.dump();
  const std::string host = HOST();
  const std::string url = host + api;
  eng::Log::Debug("== HTTP REQUEST ==");
  eng::Log::Debug("URL:" + url);
  eng::Log::Debug("data:" + body + "\n");
  if (host.empty()) {
    eng::Log::Info("no game server is set (\"server_url\"): the request is not sent");
    // With no usable address errorAction runs before PostRequest returns, and pending_ is not
    // touched.
    if (errorAction) errorAction();
    return;
  }
  if (host.rfind("http://", 0) != 0 && host.rfind("https://", 0) != 0) {
    eng::Log::Error("the setting \"server_url\" is not an http(s) address: " + host.substr(0, 200));
    if (errorAction) errorAction();
    return;
  }
  Kind& kind = kinds_[url];
  // Tested before the pause, so a caller can still join a request that is out while its address is
  // pausing. The body must match exactly as text.
  if (auto out = kind.out.find(body); out != kind.out.end()) {
    eng::Log::Debug("a request to " + url + " with this body is out already: this one takes its answer");
    out->second.push_back({std::move(Callback), std::move(errorAction)});
    ++pending_;
    return;
  }
  if (kind.failures > 0 && eng::Time::realtimeSinceStartup < kind.retryAt) {
    eng::Log::Debug("the last " + std::to_string(kind.failures) + " requests to " + url +
                   " failed: this one is not sent (the next goes in " +
                   Seconds(kind.retryAt - eng::Time::realtimeSinceStartup) + " s)");
    ++pending_;
    StartCoroutine(FailNextFrame(std::move(errorAction)));
    return;
  }
  // The waiter is entered before the coroutine starts, since Post finds its callers by this body.
  kind.out[body].push_back({std::move(Callback), std::move(errorAction)});
  ++pending_;
  StartCoroutine(Post(url, body));
}

eng::Routine WebClient::FailNextFrame(std::function<void()> errorAction) {
  co_await eng::NextFrame();
  // Counted down first, so errorAction sees pending() without this request.
  --pending_;
  if (errorAction) RunGuarded(errorAction);
}

// url and body are taken by value: the coroutine goes on after PostRequest has returned and its
// locals are gone.
eng::Routine WebClient::Post(std::string url, std::string body) {
  eng::Web::Request req;
  req.method = "POST";
  req.url = url;
  req.body = body;
  req.headers = {{"Content-Type", "application/json"}, {"Token", _token}};
  req.timeoutSeconds = kTimeoutSeconds;
  req.maxBodyBytes = kMaxAnswerBytes;
  std::shared_ptr<const eng::Web::Response> www = eng::Web::Send(std::move(req));
  // the predicate holds a plain pointer: `www` keeps the answer alive for the whole routine
  const eng::Web::Response* answer = www.get();
  co_await eng::WaitUntil([answer] { return answer->done; });
  const std::string& text = www->body;
  eng::Log::Debug("== HTTP RESPONSE ==");
  eng::Log::Debug(std::string("isDone:") + TrueFalse(www->done));
  eng::Log::Debug(std::string("error:") + TrueFalse(www->networkError) + " " + www->error);
  eng::Log::Debug("www.downloadHandler.text.length==>" + std::to_string(text.size()));
  eng::Log::Debug("www.downloadHandler.text:" + text + "\n");

  // everyone who asked for this request, and the pacing of its address
  Kind& kind = kinds_[url];
  std::vector<Waiter> waiters;
  if (auto out = kind.out.find(body); out != kind.out.end()) {
    // The waiters are moved out and the entry erased before the callbacks run, so a callback that
    // posts the same body starts a new request instead of joining a finished one.
    waiters = std::move(out->second);
    kind.out.erase(out);
  }
  pending_ -= int(waiters.size());
  const bool failed = !www->done || www->networkError || www->status >= 500;
  if (failed) {
    ++kind.failures;
    // Failures 1 to 5 pause for 1, 2, 4, 8 and 16 s; the sixth would give 32 and is cut to 30. The
    // inner limit of 16 keeps the shift within the integer's width.
    const double pause = std::min(kMaxPauseSeconds, kFirstPauseSeconds * double(1u << std::min(kind.failures - 1, 16)));
    kind.retryAt = eng::Time::realtimeSinceStartup + pause;
  } else {
    // retryAt can stay as it is, because it is read only while failures is above zero.
    kind.failures = 0;
  }

  // a kind's first failure is the error line; the same failing again says so only in debug
  // lines, until a success
  const bool loud = !kind.failureLogged;
  // A status of 500 or more lengthens the pause but clears this flag, since its text still goes to
  // the callbacks; a lost connection after it is an error line again.
  if (!www->done || www->networkError) kind.failureLogged = true;
  else kind.failureLogged = false;
  const eng::LogLevel failureLevel = loud ? eng::LogLevel::Error : eng::LogLevel::Debug;
  if (!www->done) {
    eng::Log::Write(failureLevel, std::string("Http请求失败，失败信息：Req.isDone =") + TrueFalse(www->done));
    for (auto& w : waiters)
      if (w.errorAction) RunGuarded(w.errorAction);
  } else if (www->networkError) {
    eng::Log::Write(failureLevel, "Http请求失败，失败信息：Req.error = " + www->error);
    for (auto& w : waiters)
      if (w.errorAction) RunGuarded(w.errorAction);
  } else {
    eng::Log::Debug("recieve==>" + text);
    // Each waiter is guarded separately, so one that throws does not keep the answer from the
    // others.
    for (auto& w : waiters)
      if (w.callback) RunGuarded([&] { w.callback(text); });
  }
}
