// Web requests on worker threads, answers delivered at frame start. See web.h.
//
// The one file that includes httplib.h.
//
// [SECTION] state   [SECTION] one request on its worker   [SECTION] delivery   [SECTION] API
#include "engine/web.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <strings.h>

#include <mutex>
#include <thread>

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

std::string Describe(httplib::Error e) {
  switch (e) {
    case httplib::Error::Connection: return "could not connect";
    case httplib::Error::ConnectionTimeout: return "timed out while connecting";
    case httplib::Error::Read: return "no answer within the time-out, or the connection broke while reading";
    case httplib::Error::Write: return "the connection broke while sending";
    case httplib::Error::ExceedRedirectCount: return "too many redirects";
    case httplib::Error::SSLConnection: return "the secure connection failed";
    case httplib::Error::SSLLoadingCerts: return "the system certificates could not be loaded";
    case httplib::Error::SSLServerVerification: return "the server's certificate was not accepted";
    default: return "request failed (" + httplib::to_string(e) + ")";
  }
}

// Runs on the worker and works only with the request and local values. Checks that need no network
// come first, and each failure is returned as a Response, with the asked URL kept in it.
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

  httplib::Headers headers;
  std::string contentType = req.contentType;
  for (const auto& [name, value] : req.headers) {
    // a line break in a header would let a value write further headers or a second request
    if (name.empty() || !CleanText(name) || !CleanText(value) || name.find(':') != std::string::npos)
      return fail("header \"" + name + "\" holds characters a header cannot carry");
    // Content-Type is held back from the header list because a POST adds it separately below and
    // would send it twice. A contentType set in the request wins over the header; a GET sends
    // neither.
    if (strcasecmp(name.c_str(), "Content-Type") == 0) {
      if (contentType.empty()) contentType = value;
      continue;
    }
    headers.emplace(name, value);
  }
  if (contentType.empty()) contentType = "application/octet-stream";

  httplib::Client client(url.schemeHostPort);
  if (!client.is_valid()) return fail("the URL's host could not be used");
  // NaN, infinity, zero and negative values fall back to 10 seconds.
  float t = std::isfinite(req.timeoutSeconds) && req.timeoutSeconds > 0 ? req.timeoutSeconds : 10.f;
  time_t sec = time_t(t);
  // The fraction becomes microseconds: 2.5 gives sec 2 and usec 500000.
  time_t usec = time_t((t - float(sec)) * 1e6f);
  client.set_connection_timeout(sec, usec);
  client.set_read_timeout(sec, usec);
  client.set_write_timeout(sec, usec);
  client.set_follow_location(true);

  // With a bound, the request is built by hand to attach the receiver; without one, the plain Get
  // and Post calls below collect the body.
  if (req.maxBodyBytes > 0) {
    // the body arrives through a receiver that stops reading once it passes the bound
    httplib::Request hreq;
    hreq.method = req.method;
    hreq.path = url.target;
    hreq.headers = headers;
    if (req.method == "POST") {
      hreq.headers.emplace("Content-Type", contentType);
      hreq.body = req.body;
    }
    bool tooLong = false;
    std::string body;
    hreq.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t) {
      // Tested before appending, so body never exceeds the bound. With a bound of 10 and 8 bytes
      // held, 2 more are accepted and 3 are refused. The expression sets tooLong and returns
      // false, which makes httplib stop.
      if (body.size() + n > req.maxBodyBytes) return !(tooLong = true);
      body.append(data, n);
      return true;
    };
    httplib::Response hres;
    httplib::Error error = httplib::Error::Success;
    if (!client.send(hreq, hres, error)) {
      // Checked first, since httplib's own error would only say that the transfer was cancelled.
      if (tooLong) return fail("the answer is longer than " + std::to_string(req.maxBodyBytes) + " bytes");
      return fail(Describe(error));
    }
    r.status = hres.status;
    r.body = std::move(body);
    for (const auto& [name, value] : hres.headers) r.headers.emplace_back(name, value);
    return r;
  }
  httplib::Result res = req.method == "GET" ? client.Get(url.target, headers)
                                            : client.Post(url.target, headers, req.body, contentType);
  // An empty result means no HTTP answer came; a 404 or 500 passes this test and is reported
  // through status.
  if (!res) return fail(Describe(res.error()));
  r.status = res->status;
  r.body = std::move(res->body);
  for (const auto& [name, value] : res->headers) r.headers.emplace_back(name, value);
  return r;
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
  // The first request registers Deliver; the flag keeps later ones from adding it again. It is
  // unguarded, so Send belongs on the main thread.
  if (!g_hooked) {
    AddHook(Hook::FrameStart, Deliver);
    g_hooked = true;
  }
  auto job = std::make_shared<Job>();
  job->request = std::move(request);
  job->callback = std::move(done);
  job->out = std::make_shared<Response>();
  // Lets the caller read the URL before delivery.
  job->out->url = job->request.url;
  g_inFlight.push_back(job);
  std::shared_ptr<Inbox> inbox = TheInbox();
  std::thread([inbox, job] {
    // Performed before taking the lock, so a slow server never holds up Deliver or other workers.
    Response r = Perform(job->request);
    std::lock_guard lock(inbox->mutex);
    inbox->ready.emplace_back(job, std::move(r));
  }).detach();
  return job->out;
}

// Leaves maxBodyBytes at 0, so the answer's size is unbounded; a bound needs Send with a filled
// Request.
std::shared_ptr<const Response> Get(std::string url, Headers headers, Callback done, float timeoutSeconds) {
  Request r;
  r.url = std::move(url);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(done));
}

// contentType stays empty here, so a Content-Type entry in headers decides the type.
std::shared_ptr<const Response> Post(std::string url, std::string body, Headers headers, Callback done,
                                     float timeoutSeconds) {
  Request r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(body);
  r.headers = std::move(headers);
  r.timeoutSeconds = timeoutSeconds;
  return Send(std::move(r), std::move(done));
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

// Fixed at compile time by httplib's own switch; Perform asks it before creating a client for an
// https URL.
bool HttpsSupported() {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  return true;
#else
  return false;
#endif
}

}  // namespace eng::Web
