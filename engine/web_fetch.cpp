// Web requests in the browser, through emscripten's fetch (the page's own XMLHttpRequest): the
// web build's stand-in for engine/web.cpp, with the same guarantees (see web.h). The browser
// runs the request and calls back between frames; the answer waits in the inbox for the next
// frame start, so a callback never runs in the middle of a frame.
//
// In the browser a request reaches only the page's own origin or a server that allows it
// (CORS); a refused one ends as a network error like an unreachable server. The browser holds
// the answer's headers to its own bounds and applies the whole-request deadline (timeoutMSecs);
// the body's bound is checked when the answer is in (the browser has read it by then).
//
// [SECTION] state   [SECTION] one request   [SECTION] delivery   [SECTION] API
#include "engine/web.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "engine/log.h"
#include "engine/runtime.h"

namespace eng::Web {
namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] state
// ---------------------------------------------------------------------------------------------
struct Job {
  Request request;
  Callback callback;
  std::shared_ptr<Response> out;
  // what the browser's fetch reads while it runs
  std::vector<std::string> headerText;
  std::vector<const char*> headerPointers;
};

std::vector<std::shared_ptr<Job>> g_inFlight;
std::vector<std::pair<std::shared_ptr<Job>, Response>> g_ready;
bool g_hooked = false;

bool CleanText(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] one request
// ---------------------------------------------------------------------------------------------
std::shared_ptr<Job> Owner(emscripten_fetch_t* f) {
  auto* raw = static_cast<Job*>(f->userData);
  for (auto& job : g_inFlight)
    if (job.get() == raw) return job;
  return nullptr;
}

void Finish(const std::shared_ptr<Job>& job, Response r) {
  if (job) g_ready.emplace_back(job, std::move(r));
}

Headers ResponseHeaders(emscripten_fetch_t* f) {
  Headers out;
  size_t n = emscripten_fetch_get_response_headers_length(f);
  if (n == 0) return out;
  std::string text(n + 1, '\0');
  emscripten_fetch_get_response_headers(f, text.data(), text.size());
  text.resize(n);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 2;
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    out.emplace_back(line.substr(0, colon), value);
  }
  return out;
}

void OnDone(emscripten_fetch_t* f) {
  std::shared_ptr<Job> job = Owner(f);
  Response r;
  if (job) r.url = job->request.url;
  // status 0: no HTTP answer came (refused, unreachable, time-out, or the browser's CORS rules)
  if (f->status == 0) {
    r.networkError = true;
    r.error = "no answer: could not connect, no answer within the time-out, or the browser refused the request";
  } else if (size_t bound = job && job->request.maxBodyBytes > 0 ? job->request.maxBodyBytes : kDefaultMaxBodyBytes;
             size_t(f->numBytes) > bound) {
    r.networkError = true;
    r.error = "the answer is longer than " + std::to_string(bound) + " bytes";
  } else {
    r.status = f->status;
    r.body.assign(f->data, size_t(f->numBytes));
    r.headers = ResponseHeaders(f);
  }
  emscripten_fetch_close(f);
  Finish(job, std::move(r));
}

// A request that cannot start fails at the next frame start, like one the network refused.
void Refuse(const std::shared_ptr<Job>& job, std::string why) {
  Response r;
  r.url = job->request.url;
  r.networkError = true;
  r.error = std::move(why);
  Finish(job, std::move(r));
}

// The whole request's deadline: a bad or missing time-out is the default, a huge one is cut.
unsigned DeadlineMs(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  seconds = std::min(seconds, kMaxTimeoutSeconds);
  return unsigned(std::max(1L, std::lround(seconds * 1000.f)));
}

void Start(const std::shared_ptr<Job>& job) {
  const Request& req = job->request;
  if (int(g_inFlight.size()) > kMaxInFlight)
    return Refuse(job, "too many requests in flight (" + std::to_string(kMaxInFlight) + ")");
  if (req.method != "GET" && req.method != "POST") return Refuse(job, "unsupported method \"" + req.method + "\"");
  std::string lower = req.url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
    return Refuse(job, req.url.find("://") == std::string::npos ? "not a URL: no scheme" : "unsupported URL scheme");
  if (!CleanText(req.url) || req.url.find(' ') != std::string::npos)
    return Refuse(job, "the URL holds spaces or control characters");
  std::string contentType = req.contentType;
  for (const auto& [name, value] : req.headers) {
    if (name.empty() || !CleanText(name) || !CleanText(value) || name.find(':') != std::string::npos)
      return Refuse(job, "header \"" + name + "\" holds characters a header cannot carry");
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      if (contentType.empty()) contentType = value;
      continue;
    }
    job->headerText.push_back(name);
    job->headerText.push_back(value);
  }
  if (!CleanText(contentType)) return Refuse(job, "the content type holds characters a header cannot carry");
  if (req.method == "POST") {
    job->headerText.push_back("Content-Type");
    job->headerText.push_back(contentType.empty() ? "application/octet-stream" : contentType);
  }
  for (const std::string& s : job->headerText) job->headerPointers.push_back(s.c_str());
  job->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, req.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = job->headerPointers.data();
  if (req.method == "POST") {
    attr.requestData = req.body.data();
    attr.requestDataSize = req.body.size();
  }
  attr.timeoutMSecs = DeadlineMs(req.timeoutSeconds);
  attr.userData = job.get();
  attr.onsuccess = OnDone;
  attr.onerror = OnDone;
  if (!emscripten_fetch(&attr, req.url.c_str())) Refuse(job, "the browser refused to start the request");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] delivery
// ---------------------------------------------------------------------------------------------
void Deliver() {
  std::vector<std::pair<std::shared_ptr<Job>, Response>> ready;
  ready.swap(g_ready);
  for (auto& [job, response] : ready) {
    *job->out = std::move(response);
    job->out->done = true;
    std::erase(g_inFlight, job);
    if (!job->callback) continue;
    Callback cb = std::move(job->callback);
    std::string where = job->out->url.substr(0, job->out->url.find('?'));
    try {
      cb(*job->out);
    } catch (const std::exception& e) {
      Log::Error("web: handling the answer of " + where + " failed: " + e.what());
    } catch (...) {
      Log::Error("web: handling the answer of " + where + " failed");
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
  Start(job);
  return job->out;
}

int InFlight() { return int(g_inFlight.size()); }
int ReadyForDelivery() { return int(g_ready.size()); }

void CancelAll() {
  for (auto& job : g_inFlight) job->callback = nullptr;
}

// the browser speaks https itself
bool HttpsSupported() { return true; }

std::string PageOrigin() {
  // (no regular expressions or backslashes in EM_ASM: its text loses them) the page says its
  // origin, the check of its form is here
  char text[512] = "";
  const int ok = EM_ASM_INT({
    var o = (typeof location !== "undefined" && location.origin) ? String(location.origin) : "";
    if (lengthBytesUTF8(o) >= $1) return 0;
    stringToUTF8(o, $0, $1);
    return 1;
  }, text, int(sizeof text));
  const std::string origin = ok ? text : "";
  const size_t host = origin.rfind("https://", 0) == 0 ? 8 : origin.rfind("http://", 0) == 0 ? 7 : 0;
  if (!host || origin.size() == host || origin.find_first_of("/?#@ ", host) != std::string::npos || !CleanText(origin))
    return "";
  return origin;
}

}  // namespace eng::Web
