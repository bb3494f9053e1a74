// What a web request and the network exchange behind it share: header lists, the bounds every
// answer is held to, and the answer itself (see web.h for requests and their guarantees).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace Web {

using Headers = std::vector<std::pair<std::string, std::string>>;

// An answer's header block (status lines and header lines, those of redirects included).
inline constexpr size_t kMaxHeaderBytes = 64 * 1024;
inline constexpr size_t kMaxHeaderLines = 100;
// An answer body's bound when a request names none.
inline constexpr size_t kDefaultMaxBodyBytes = 1024 * 1024;
inline constexpr float kDefaultTimeoutSeconds = 10;
inline constexpr float kMaxTimeoutSeconds = 120;
// Requests in flight at once; one more fails (delivered at the next frame start like any answer).
inline constexpr int kMaxInFlight = 16;

struct Response {
  bool done = false;          // the request has ended and this answer was delivered
  bool networkError = false;  // no HTTP answer came
  int status = 0;             // HTTP status when an answer came
  std::string body;
  std::string error;          // the failure's text; "" when an answer came
  Headers headers;            // the answer's headers
  std::string url;
};

}  // namespace Web
}  // namespace eng
