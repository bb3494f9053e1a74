// Web requests on worker threads, answers delivered at frame start. See web.h.
//
// What every platform shares lives here: checking a request, its bounds and deadline, the limit
// on requests in flight, delivery at frame start. The network itself is the platform's
// transport (detail/web_transport.h).
//
// [SECTION] state   [SECTION] one request on its worker   [SECTION] delivery   [SECTION] API
#include "engine/web.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <strings.h>

#include <mutex>
#include <thread>

#include "engine/detail/web_transport.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace eng::Web {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
struct Job {
  Request request;      // read by the worker only after start; never changed then
  Callback callback;    // main thread only
  std::shared_ptr<Response> out;  // main thread only
};

// Finished requests waiting for the next frame start. Shared with the workers, so it outlives
// any worker still running at exit.
struct Inbox {
  std::mutex mutex;
  // Each answer travels beside its job instead of being written into job->out, so a worker never
  // touches the Response the caller may be reading.
  std::vector<std::pair<std::shared_ptr<Job>, Response>> ready;
};

// Built on first use. Workers hold their own shared_ptr to it, so the mutex and list stay valid
// for a detached thread that ends after this static is destroyed.
std::shared_ptr<Inbox>& TheInbox() {
  static std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
  return inbox;
}

// A job stays here from Send until Deliver has filled its Response; no lock guards the list.
std::vector<std::shared_ptr<Job>> g_inFlight;  // main thread
bool g_hooked = false;

// ---------------------------------------------------------------------------------------------
// [SECTION] one request on its worker
// ---------------------------------------------------------------------------------------------
struct Url {
  std::string schemeHostPort;  // "http://host:port"
  std::string target;          // "/path?query"
  bool https = false;
  std::string error;
};

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would otherwise be
// negative and count as below 0x20.
bool CleanText(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
}

Url ParseUrl(const std::string& url) {
  Url u;
  auto sep = url.find("://");
  if (sep == std::string::npos) return u.error = "not a URL: no scheme", u;
  std::string scheme = url.substr(0, sep);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return u.error = "unsupported URL scheme \"" + scheme + "\"", u;
  // CleanText lets a space through, so it is looked for separately; in an HTTP request line a
  // space would end the target early.
  if (!CleanText(url) || url.find(' ') != std::string::npos) return u.error = "the URL holds spaces or control characters", u;
  u.https = scheme == "https";
  std::string rest = url.substr(sep + 3);
  auto hash = rest.find('#');
  // The fragment goes before the path is searched for, so in "a.test#/b" the slash is not taken
  // for a path and the target becomes "/".
  if (hash != std::string::npos) rest.resize(hash);
  auto pathStart = rest.find_first_of("/?");
  std::string host = rest.substr(0, pathStart);
  if (host.empty() || host.find('@') != std::string::npos) return u.error = "the URL has no usable host", u;
  u.schemeHostPort = scheme + "://" + host;
  u.target = pathStart == std::string::npos ? "/" : rest.substr(pathStart);
  if (u.target[0] == '?') u.target = "/" + u.target;
  return u;
}

// The whole request's deadline: a bad or missing time-out is the default, a huge one is cut.
std::chrono::milliseconds Deadline(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  seconds = std::min(seconds, kMaxTimeoutSeconds);
  return std::chrono::milliseconds(std::max(1L, std::lround(seconds * 1000.f)));
}

// Checks the request and runs it through the platform's transport within its bounds.
Response Perform(const Request& req) {
  Response r;
  r.url = req.url;
  auto fail = [&](std::string why) {
    r.networkError = true;
    r.error = std::move(why);
    return r;
  };
  if (req.method != "GET" && req.method != "POST") return fail("unsupported method \"" + req.method + "\"");
  Url url = ParseUrl(req.url);
  if (!url.error.empty()) return fail(url.error);
  if (url.https && !HttpsSupported()) return fail("https is not supported by this build");

  transport::Exchange e;
  e.method = req.method;
  e.url = req.url.substr(0, req.url.find('#'));
  std::string contentType = req.contentType;
  for (const auto& [name, value] : req.headers) {
    // a line break in a header would let a value write further headers or a second request
    if (name.empty() || !CleanText(name) || !CleanText(value) || name.find(':') != std::string::npos)
      return fail("header \"" + name + "\" holds characters a header cannot carry");
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      if (contentType.empty()) contentType = value;
      continue;
    }
    e.headers.emplace_back(name, value);
  }
  if (!CleanText(contentType)) return fail("the content type holds characters a header cannot carry");
  if (req.method == "POST") {
    e.headers.emplace_back("Content-Type", contentType.empty() ? "application/octet-stream" : contentType);
    e.body = req.body;
  }
  e.deadline = Deadline(req.timeoutSeconds);
  e.maxBodyBytes = req.maxBodyBytes > 0 ? req.maxBodyBytes : kDefaultMaxBodyBytes;
  Response answer = transport::Perform(e);
  answer.url = req.url;
  return answer;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] delivery
// ---------------------------------------------------------------------------------------------
void Deliver() {
  std::vector<std::pair<std::shared_ptr<Job>, Response>> ready;
  {
    auto& inbox = TheInbox();
    std::lock_guard lock(inbox->mutex);
    // Swapping keeps the lock short and frees it before callbacks run, so one may call
    // ReadyForDelivery without deadlock. Answers that arrive meanwhile wait for the next call.
    ready.swap(inbox->ready);
  }
  for (auto& [job, response] : ready) {
    *job->out = std::move(response);
    // Set after the assignment above, which overwrites done with the false that Perform left in
    // its Response.
    job->out->done = true;
    // Removed before the callback runs, so InFlight no longer counts this request there. Later
    // jobs of the batch are still listed, so a CancelAll from this callback silences them too.
    std::erase(g_inFlight, job);
    if (!job->callback) continue;
    Callback cb = std::move(job->callback);
    try {
      cb(*job->out);
    } catch (const std::exception& e) {
      // The query is cut from the logged URL, as it can carry keys or tokens; without a '?' the
      // whole URL is logged.
      Log::Error("web: handling the answer of " + job->out->url.substr(0, job->out->url.find('?')) +
                 " failed: " + e.what());
    } catch (...) {
      Log::Error("web: handling the answer of " + job->out->url.substr(0, job->out->url.find('?')) + " failed");
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] API
// ---------------------------------------------------------------------------------------------
std::shared_ptr<const Response> Send(Request request, Callback done) {
  if (!g_hooked) {
    AddHook(Hook::FrameStart, Deliver);
    g_hooked = true;
  }
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  job->callback = std::move(done);
  job->out = std::make_shared<Response>();
  job->out->url = job->request.url;
  g_inFlight.push_back(job);
  std::shared_ptr<Inbox> inbox = TheInbox();
  if (int(g_inFlight.size()) > kMaxInFlight) {
    // refused without a worker; the answer still comes at the next frame start, like any other
    Response r;
    r.url = job->request.url;
    r.networkError = true;
    r.error = "too many requests in flight (" + std::to_string(kMaxInFlight) + ")";
    std::lock_guard lock(inbox->mutex);
    inbox->ready.emplace_back(job, std::move(r));
    return job->out;
  }
  transport::Init();
  std::thread([inbox, job] {
    Response r = Perform(job->request);
    std::lock_guard lock(inbox->mutex);
    inbox->ready.emplace_back(job, std::move(r));
  }).detach();
  return job->out;
}

// Includes requests already finished on their worker but not yet delivered.
int InFlight() { return int(g_inFlight.size()); }

int ReadyForDelivery() {
  auto& inbox = TheInbox();
  std::lock_guard lock(inbox->mutex);
  return int(inbox->ready.size());
}

// Stops no worker and removes no job, so InFlight stays the same until the answers are delivered.
void CancelAll() {
  for (auto& job : g_inFlight) job->callback = nullptr;
}

bool HttpsSupported() { return transport::Https(); }

// a program on the desktop has no page
std::string PageOrigin() { return ""; }

}  // namespace eng::Web
