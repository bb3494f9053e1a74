// The desktop web transport on libcurl. See detail/web_transport.h.
//
// Why libcurl: a server can be hostile (the game server's address is a setting a player may
// point anywhere). libcurl bounds the whole exchange by one deadline (name lookup and connecting
// included), hands over headers and body as they come so both can be bounded here, and lets a
// transfer be given up from its own callbacks.
//
// Guarantees:
// - The exchange ends within its deadline however slowly the server sends.
// - Memory stays within the header and body bounds: past either the exchange fails at once
//   and nothing of the answer is kept.
// - No answer is decompressed, no proxy from the environment is used, only http and https are
//   spoken (redirects too, at most kMaxRedirects).
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "engine/detail/web_transport.h"

namespace eng::Web::transport {
namespace {

constexpr long kMaxRedirects = 5;

struct Gather {
  const Exchange* exchange = nullptr;
  Headers headers;
  size_t headerBytes = 0, headerLines = 0;
  bool headersTooLong = false;
  std::string body;
  bool bodyTooLong = false;
};

std::string Trim(std::string s) {
  auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), space));
  s.erase(std::find_if_not(s.rbegin(), s.rend(), space).base(), s.end());
  return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& g = *static_cast<Gather*>(user);
  const size_t n = size * count;
  g.headerBytes += n;
  if (++g.headerLines > g.exchange->maxHeaderLines || g.headerBytes > g.exchange->maxHeaderBytes) {
    g.headersTooLong = true;
    return 0;  // gives the transfer up
  }
  std::string line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    g.headers.clear();  // a new answer (after a redirect or a 100 Continue): its own headers
    return n;
  }
  const size_t colon = line.find(':');
  if (colon != std::string::npos) g.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& g = *static_cast<Gather*>(user);
  const size_t n = size * count;
  if (g.body.size() + n > g.exchange->maxBodyBytes) {
    g.bodyTooLong = true;
    return 0;
  }
  g.body.append(data, n);
  return n;
}

std::string Describe(CURLcode code, const Exchange& e) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "could not find the server's address";
    case CURLE_COULDNT_CONNECT: return "could not connect";
    case CURLE_OPERATION_TIMEDOUT:
    {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", double(e.deadline.count()) / 1000.0);
      return std::string("no whole answer within the time-out of ") + seconds + " s";
    }
    case CURLE_SEND_ERROR: return "the connection broke while sending";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return "the connection broke while reading";
    case CURLE_GOT_NOTHING: return "the server closed the connection without an answer";
    case CURLE_WEIRD_SERVER_REPLY: return "the server's answer is not HTTP";
    case CURLE_TOO_MANY_REDIRECTS: return "too many redirects";
    case CURLE_UNSUPPORTED_PROTOCOL: return "a redirect to an unsupported URL scheme";
    case CURLE_FILESIZE_EXCEEDED: return "the answer is longer than " + std::to_string(e.maxBodyBytes) + " bytes";
    case CURLE_OUT_OF_MEMORY:  // what libcurl says of a single header line past its own bound
      return "the answer could not be held (a header line too long, or no memory left)";
    case CURLE_SSL_CONNECT_ERROR: return "the secure connection failed";
    case CURLE_SSL_CACERT_BADFILE: return "the system certificates could not be loaded";
    case CURLE_PEER_FAILED_VERIFICATION: return "the server's certificate was not accepted";
    default: return std::string("request failed (") + curl_easy_strerror(code) + ")";
  }
}

}  // namespace

void Init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool Https() {
  Init();
  const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
  return v && (v->features & CURL_VERSION_SSL);
}

Response Perform(const Exchange& e) {
  Response r;
  r.url = e.url;
  auto fail = [&](std::string why) {
    r = Response{};
    r.url = e.url;
    r.networkError = true;
    r.error = std::move(why);
    return r;
  };
  CURL* curl = curl_easy_init();
  if (!curl) return fail("the web client could not start");
  Gather g;
  g.exchange = &e;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : e.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // a body is sent at once, never after waiting for a "100 Continue"
  headers = curl_slist_append(headers, "Expect:");

  const long deadlineMs = long(std::max<std::chrono::milliseconds::rep>(1, e.deadline.count()));
  curl_easy_setopt(curl, CURLOPT_URL, e.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, deadlineMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, deadlineMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(e.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "swarmtail");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &g);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &g);
  if (e.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(e.body.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, e.body.data());
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  if (g.headersTooLong)
    return fail("the answer's headers are longer than " + std::to_string(e.maxHeaderBytes) + " bytes or " +
                std::to_string(e.maxHeaderLines) + " lines");
  if (g.bodyTooLong) return fail("the answer is longer than " + std::to_string(e.maxBodyBytes) + " bytes");
  if (code != CURLE_OK) return fail(Describe(code, e));
  r.status = int(status);
  r.body = std::move(g.body);
  r.headers = std::move(g.headers);
  return r;
}

}  // namespace eng::Web::transport
