// Web requests: asynchronous GET and POST over http and https.
//
// Guarantees:
// - A request runs on a worker thread; the frame never waits on the network.
// - Its answer (or failure) is delivered on the main thread at the start of a frame (the
//   FrameStart hook), never in the middle of one and never from the worker: the callback is
//   called there and the request's Response turns done there, in the order requests finished.
// - Every request ends within its deadline (Request::timeoutSeconds for the whole request,
//   however slowly a server sends): with an HTTP answer (any status, 404 and 500 included:
//   status and body are filled) or with a network error (no connection, time-out, bad URL, an
//   answer past its bounds) and its text.
// - A hostile server cannot exhaust memory: an answer's header block and body are bounded,
//   and so is the number of requests in flight.
// - A callback that throws is logged as an error; the other answers are still delivered.
// - Header values (tokens) are never logged.
//
// A routine can wait for a request: `co_await WaitUntil([r] { return r->done; });`.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/web_types.h"

namespace eng {
namespace Web {

struct Request {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // http://host[:port]/path?query or https://...
  Headers headers;
  std::string body;            // POST: the raw upload
  // POST: the body's type; when empty a "Content-Type" header gives it, else
  // "application/octet-stream".
  std::string contentType;
  // The whole request's deadline in seconds: finding the server, connecting, sending and the
  // whole answer. Past it the request fails with a network error saying so. Not a positive
  // number: kDefaultTimeoutSeconds; at most kMaxTimeoutSeconds.
  float timeoutSeconds = kDefaultTimeoutSeconds;
  // Bounds the answer's body: a longer one fails with a network error saying so (nothing of it
  // is kept). 0: kDefaultMaxBodyBytes.
  size_t maxBodyBytes = 0;
};

using Callback = std::function<void(const Response&)>;

// Starts a request. The returned response fills in (done = true) when it is delivered.
std::shared_ptr<const Response> Send(Request request, Callback done = {});
std::shared_ptr<const Response> Get(std::string url, Headers headers = {}, Callback done = {},
                                    float timeoutSeconds = 10);
std::shared_ptr<const Response> Post(std::string url, std::string body, Headers headers = {},
                                     Callback done = {}, float timeoutSeconds = 10);

// Requests started and not yet delivered.
int InFlight();
// Requests that have finished on their worker and wait for the next frame start.
int ReadyForDelivery();
// Drops every callback of requests in flight; their responses still fill in when they end.
// For scene or test teardown.
void CancelAll();
// Whether https URLs can be used in this build.
bool HttpsSupported();
// The origin of the page the game runs in ("http://127.0.0.1:8620", as the browser names it)
// when the page came over http or https; "" on the desktop and for a page opened from a file.
std::string PageOrigin();

}  // namespace Web
}  // namespace eng
