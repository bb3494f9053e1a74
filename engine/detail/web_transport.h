// The part of a web request that touches the network: one exchange on the calling worker
// thread, held to the bounds engine/web.cpp sets. One implementation per platform
// (web_curl.cpp on desktops); web.cpp keeps what every platform shares: checking the request,
// the bounds and the deadline, the limit on requests in flight and delivery at frame start.
#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include "engine/web_types.h"

namespace eng::Web::transport {

struct Exchange {
  std::string method;  // "GET" or "POST"
  std::string url;     // an http(s) URL already checked: no spaces or control characters
  Headers headers;     // already checked; a POST's "Content-Type" is among them
  std::string body;    // POST: the raw upload
  std::chrono::milliseconds deadline{10000};  // the whole exchange, connecting included
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  size_t maxHeaderBytes = kMaxHeaderBytes;    // the answer's header block, redirects included
  size_t maxHeaderLines = kMaxHeaderLines;
};

// Set-up on the main thread before the first exchange (idempotent).
void Init();
// Whether https URLs can be used.
bool Https();
// Runs one exchange to its end within its bounds: an answer (status, headers, body) or a
// network error with its text. Never throws.
Response Perform(const Exchange& exchange);

}  // namespace eng::Web::transport
