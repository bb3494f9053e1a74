// The game server's HTTP service on libmicrohttpd. See service.h.
//
// Why this library: the service must hold on the open internet. A server that gives each
// connection a worker (as cpp-httplib's does) is taken down by a few dozen clients that send a
// header line every couple of seconds, and that library bounds neither a chunked body nor the
// number of header lines. libmicrohttpd runs every connection from one event loop, bounds the
// request head by a per-connection memory pool, limits connections in total and per address,
// hands the body over in pieces as it comes, and answers pipelined requests in order. What it
// lacks, a deadline for the whole request, this file adds: the loop runs in our thread, so
// between two turns it may look at every connection and shut down the overdue ones.
//
// [SECTION] connections and requests   [SECTION] answers   [SECTION] the handler
// [SECTION] the service
#include "service.h"

#include "static_files.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <strings.h>

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

// What a request is, once its head is whole.
enum class Route { kNone, kTime, kVersion, kPreflight, kFile };

// ---------------------------------------------------------------------------------------------
// [SECTION] connections and requests
// ---------------------------------------------------------------------------------------------
// One request: from its request line to its end (answered, cut off, or abandoned).
struct Exchange {
  bool active = false;      // between the request line and the request's end
  bool handled = false;     // the handler has seen its head
  std::string method = "-";  // unknown until the head is whole
  std::string target;       // as it came, query included
  size_t bodyBytes = 0;
  unsigned status = 0;      // a status written straight to the socket (408, or 413 mid-body)
  long long answerBytes = -1;  // the answer body's length when we made it; -1: the library's own
  Route route = Route::kNone;
  std::string origin;       // the request's Origin when it is one of the allowed ones
};

// One connection.
struct Peer {
  MHD_Connection* connection = nullptr;
  int fd = -1;
  std::string address;
  Clock::time_point start;  // the connection's start or its previous answer
  std::chrono::seconds allowance{0};  // more time for the answer being sent (a file's)
  bool expired = false;
  Exchange exchange;        // connections carry one request at a time, pipelined ones in turn
  std::list<Peer>::iterator self;
};

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buf;
}

// Text from the client is written as it came but with control characters, quotes and
// backslashes escaped, so a request cannot forge further log lines; long texts are cut.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string AddressText(const sockaddr* a) {
  char buf[INET6_ADDRSTRLEN] = "?";
  if (!a) return buf;
  if (a->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, buf, sizeof buf);
  else if (a->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, buf, sizeof buf);
  return buf;
}

const char* ReasonOf(unsigned status) {
  switch (status) {
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    default: return "Error";
  }
}

// Writes a whole error answer straight to the socket, for the two moments the library can no
// longer queue one: a chunked body found too long while it is being read, and a request past
// its deadline. Only called while the library is reading the request, so nothing of its own
// is being written then. Best effort: the connection is closed right after.
void WriteRawAnswer(int fd, unsigned status) {
  const std::string body = std::to_string(status) + "\n";
  const std::string text = "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) +
                           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
  (void)send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

struct Service::Impl {
  Limits limits;
  std::optional<std::string> versionList;
  Site site;
  StaticFiles files;
  LogLine log;
  std::list<Peer> peers;

  void AccessLine(const Peer& p, unsigned status) {
    const Exchange& e = p.exchange;
    log(UtcNow() + " " + p.address + " \"" + Printable(e.method) + " " + Printable(e.target) + "\" " +
        (status ? std::to_string(status) : std::string("-")) + " " +
        (e.answerBytes >= 0 ? std::to_string(e.answerBytes) : std::string("-")));
  }

  // Shuts down every connection past its deadline. A request that has come in part and got no
  // answer is told 408 first.
  void ExpireOverdue() {
    const auto now = Clock::now();
    for (Peer& p : peers) {
      if (p.expired || now - p.start < std::chrono::seconds(limits.requestSeconds) + p.allowance) continue;
      p.expired = true;
      if (p.exchange.active && !MHD_get_connection_info(p.connection, MHD_CONNECTION_INFO_HTTP_STATUS)) {
        WriteRawAnswer(p.fd, 408);
        p.exchange.status = 408;
        p.exchange.answerBytes = 4;
      }
      shutdown(p.fd, SHUT_RDWR);  // the library sees the end on its next turn and closes it
    }
  }

  // ------------------------------------------------------------------------------------------
  // [SECTION] answers
  // ------------------------------------------------------------------------------------------
  using Extra = std::vector<std::pair<const char*, std::string>>;
  static MHD_Result Answer(MHD_Connection* c, Exchange& e, unsigned status, const std::string& body,
                           const char* type, const Extra& extra = {}) {
    MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()),
                                                      MHD_RESPMEM_MUST_COPY);
    if (!r) return MHD_NO;
    if (type) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, type);
    for (const auto& [name, value] : extra) MHD_add_response_header(r, name, value.c_str());
    const MHD_Result queued = MHD_queue_response(c, status, r);
    MHD_destroy_response(r);
    if (queued == MHD_YES) e.answerBytes = (long long)body.size();
    return queued;
  }
  static MHD_Result Refuse(MHD_Connection* c, Exchange& e, unsigned status, const Extra& extra = {}) {
    return Answer(c, e, status, std::to_string(status) + "\n", "text/plain", extra);
  }

  // The CORS headers of an API answer: only where origins are allowed at all.
  Extra CorsHeaders(const Exchange& e) const {
    Extra out;
    if (site.allowedOrigins.empty()) return out;
    out.emplace_back(MHD_HTTP_HEADER_VARY, "Origin");
    if (!e.origin.empty()) out.emplace_back(MHD_HTTP_HEADER_ACCESS_CONTROL_ALLOW_ORIGIN, e.origin);
    return out;
  }

  // A preflight: allowed only from an allowed origin, for the method of the path it names.
  MHD_Result AnswerPreflight(MHD_Connection* c, Exchange& e, const std::string& url) {
    const char* asked = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Access-Control-Request-Method");
    const char* method = url == kTimePath ? "POST" : "GET";
    if (e.origin.empty() || !asked || std::strcmp(asked, method) != 0)
      return Refuse(c, e, 403, {{MHD_HTTP_HEADER_VARY, "Origin"}});
    Extra extra = CorsHeaders(e);
    extra.emplace_back(MHD_HTTP_HEADER_ACCESS_CONTROL_ALLOW_METHODS, method);
    extra.emplace_back("Access-Control-Allow-Headers", "Content-Type, Token");
    extra.emplace_back("Access-Control-Max-Age", std::to_string(kPreflightMaxAgeSeconds));
    return Answer(c, e, 204, "", nullptr, extra);
  }

  // Whether an If-None-Match header names this ETag (or is "*").
  static bool Unchanged(MHD_Connection* c, const std::string& etag) {
    const char* list = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_IF_NONE_MATCH);
    if (!list) return false;
    const std::string_view l(list);
    if (l.find_first_not_of(" \t") != std::string_view::npos && l.find_first_not_of(" \t*") == std::string_view::npos)
      return true;
    return l.find(etag) != std::string_view::npos;  // weak comparison: a "W/" before it is fine
  }

  // A file of the page folder.
  MHD_Result AnswerFile(MHD_Connection* c, Exchange& e) {
    StaticFiles::File f;
    switch (files.Find(e.target, f)) {
      case StaticFiles::Found::kBadRequest: return Refuse(c, e, 400);
      case StaticFiles::Found::kNotFound: return Refuse(c, e, 404);
      case StaticFiles::Found::kFile: break;
    }
    const Extra common = {{MHD_HTTP_HEADER_CACHE_CONTROL, "no-cache"}, {MHD_HTTP_HEADER_ETAG, f.etag},
                          {"X-Content-Type-Options", "nosniff"}};
    if (Unchanged(c, f.etag)) {
      close(f.fd);
      return Answer(c, e, 304, "", nullptr, common);
    }
    MHD_Response* r = MHD_create_response_from_fd64(f.size, f.fd);  // takes the descriptor
    if (!r) {
      close(f.fd);
      return MHD_NO;
    }
    MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, f.type);
    for (const auto& [name, value] : common) MHD_add_response_header(r, name, value.c_str());
    const MHD_Result queued = MHD_queue_response(c, 200, r);
    MHD_destroy_response(r);
    if (queued == MHD_YES) {
      e.answerBytes = (long long)f.size;
      if (Peer* p = PeerOf(c)) p->allowance = std::chrono::seconds(f.size / kMinSendBytesPerSecond + 1);
    }
    return queued;
  }

  // ------------------------------------------------------------------------------------------
  // [SECTION] the handler
  // ------------------------------------------------------------------------------------------
  struct HeadCount {
    unsigned headers = 0, lengths = 0, codings = 0;
    const char* length = nullptr;
    const char* coding = nullptr;
  };
  static MHD_Result CountHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    auto& h = *static_cast<HeadCount*>(cls);
    ++h.headers;
    if (key && strcasecmp(key, MHD_HTTP_HEADER_CONTENT_LENGTH) == 0) ++h.lengths, h.length = value;
    if (key && strcasecmp(key, MHD_HTTP_HEADER_TRANSFER_ENCODING) == 0) ++h.codings, h.coding = value;
    return MHD_YES;
  }

  // The request's head is whole: refuse what will not be served before any body is read.
  // Returns true when an answer was queued.
  bool Screen(MHD_Connection* c, Exchange& e, const std::string& url, MHD_Result& result) {
    HeadCount h;
    MHD_get_connection_values(c, MHD_HEADER_KIND, &CountHeader, &h);
    auto refuse = [&](unsigned status) {
      result = Refuse(c, e, status);
      return true;
    };
    if (h.headers > kMaxHeaders) return refuse(431);
    if (h.lengths > 1 || h.codings > 1 || (h.lengths && h.codings)) return refuse(400);
    if (h.codings && strcasecmp(h.coding ? h.coding : "", "chunked") != 0) return refuse(400);
    if (h.lengths) {
      // the library has checked it holds digits only
      const unsigned long long n = std::strtoull(h.length ? h.length : "0", nullptr, 10);
      if (n > kMaxBody) return refuse(413);
    }
    const bool timePath = url == kTimePath, versionPath = url == kVersionPath && versionList;
    const bool read = e.method == "GET" || e.method == "HEAD";
    if (const char* origin = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Origin")) {
      const auto& allowed = site.allowedOrigins;
      if (std::find(allowed.begin(), allowed.end(), origin) != allowed.end()) e.origin = origin;
    }
    if (e.method == "OPTIONS" && (timePath || versionPath) &&
        MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Access-Control-Request-Method"))
      e.route = Route::kPreflight;
    else if (e.method == "POST" && timePath)
      e.route = Route::kTime;
    else if (read && versionPath)
      e.route = Route::kVersion;
    else if (read && !site.webFolder.empty())
      e.route = Route::kFile;
    else if (!site.webFolder.empty() && !timePath && !versionPath) {
      result = Refuse(c, e, 405, {{MHD_HTTP_HEADER_ALLOW, "GET, HEAD"}});
      return true;
    } else {
      return refuse(404);
    }
    return false;
  }

  MHD_Result Handle(MHD_Connection* c, const char* url, const char* method, const char* data, size_t* size,
                    void** requestContext) {
    auto* e = static_cast<Exchange*>(*requestContext);
    if (!e) return MHD_NO;  // set when the request line came; never missing
    if (!e->handled) {
      e->handled = true;
      e->method = method ? method : "-";
      MHD_Result result = MHD_YES;
      if (Screen(c, *e, url ? url : "", result)) return result;
      return MHD_YES;  // read the body (bounded) before answering
    }
    if (*size) {
      e->bodyBytes += *size;
      if (e->bodyBytes > kMaxBody) {  // a chunked body too long: refuse it before reading more
        const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
        if (fd) WriteRawAnswer(fd->connect_fd, 413);
        e->status = 413;
        e->answerBytes = 4;
        return MHD_NO;  // the library closes the connection
      }
      (void)data;
      *size = 0;
      return MHD_YES;
    }
    switch (e->route) {
      case Route::kTime: {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count();
        return Answer(c, *e, 200, "{\"code\":1,\"data\":{\"time\":" + std::to_string(now) + "}}",
                      "application/json", CorsHeaders(*e));
      }
      case Route::kVersion: return Answer(c, *e, 200, *versionList, "text/plain; charset=utf-8", CorsHeaders(*e));
      case Route::kPreflight: return AnswerPreflight(c, *e, url ? url : "");
      case Route::kFile: return AnswerFile(c, *e);
      case Route::kNone: break;
    }
    return Refuse(c, *e, 404);
  }

  // ------------------------------------------------------------------------------------------
  // library callbacks
  // ------------------------------------------------------------------------------------------
  static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                              const char* data, size_t* size, void** requestContext) {
    return static_cast<Impl*>(cls)->Handle(c, url, method, data, size, requestContext);
  }

  static Peer* PeerOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Peer*>(info->socket_context) : nullptr;
  }

  // The request line has come: a request begins (its context is the connection's exchange).
  static void* OnRequestLine(void*, const char* uri, MHD_Connection* c) {
    Peer* p = PeerOf(c);
    if (!p) return nullptr;
    p->exchange = Exchange{};
    p->exchange.active = true;
    p->exchange.target = uri ? uri : "";
    return &p->exchange;
  }

  static void OnRequestEnd(void* cls, MHD_Connection* c, void** requestContext, MHD_RequestTerminationCode) {
    auto& self = *static_cast<Impl*>(cls);
    Peer* p = PeerOf(c);
    if (!p || *requestContext != &p->exchange) return;
    unsigned status = p->exchange.status;
    if (!status) {
      const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_HTTP_STATUS);
      if (info) status = info->http_status;
    }
    self.AccessLine(*p, status);
    p->exchange.active = false;
    p->start = Clock::now();  // the next request's time starts now
    p->allowance = std::chrono::seconds(0);
    *requestContext = nullptr;
  }

  static void OnConnection(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
    auto& self = *static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      Peer& p = self.peers.emplace_back();
      p.self = std::prev(self.peers.end());
      p.connection = c;
      p.start = Clock::now();
      if (const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD))
        p.fd = fd->connect_fd;
      if (const MHD_ConnectionInfo* a = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
        p.address = AddressText(a->client_addr);
      *socketContext = &p;
    } else if (*socketContext) {
      auto* p = static_cast<Peer*>(*socketContext);
      self.peers.erase(p->self);
      *socketContext = nullptr;
    }
  }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] the service
// ---------------------------------------------------------------------------------------------
std::optional<std::string> NormalOrigin(std::string_view text) {
  std::string t(text);
  for (char& ch : t) ch = char(std::tolower((unsigned char)ch));
  std::string scheme, defaultPort;
  if (t.rfind("http://", 0) == 0) scheme = "http", defaultPort = "80";
  else if (t.rfind("https://", 0) == 0) scheme = "https", defaultPort = "443";
  else return std::nullopt;
  const std::string rest = t.substr(scheme.size() + 3);
  size_t hostEnd = 0;
  if (!rest.empty() && rest[0] == '[') {  // [IPv6]
    hostEnd = rest.find(']');
    if (hostEnd == std::string::npos || hostEnd < 2 || rest.find_first_not_of("0123456789abcdef:.", 1) != hostEnd)
      return std::nullopt;
    ++hostEnd;
  } else {
    hostEnd = std::min(rest.find(':'), rest.size());
    if (hostEnd == 0 || rest.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") < hostEnd ||
        rest[0] == '.' || rest[0] == '-')
      return std::nullopt;
  }
  const std::string host = rest.substr(0, hostEnd), after = rest.substr(hostEnd);
  std::string port;
  if (!after.empty()) {
    port = after.substr(1);
    if (after[0] != ':' || port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    const long n = std::stol(port);
    if (n < 1 || n > 65535) return std::nullopt;
    port = std::to_string(n);
    if (port == defaultPort) port.clear();
  }
  return scheme + "://" + host + (port.empty() ? "" : ":" + port);
}

Service::Service(int listenFd, Limits limits, std::optional<std::string> versionList, Site site, LogLine log)
    : impl_(std::make_unique<Impl>()) {
  impl_->limits = limits;
  impl_->versionList = std::move(versionList);
  impl_->log = std::move(log);
  if (!site.webFolder.empty() && !impl_->files.Open(site.webFolder, error_)) {
    close(listenFd);
    return;
  }
  impl_->site = std::move(site);
  daemon_ = MHD_start_daemon(
      MHD_USE_EPOLL, 0, nullptr, nullptr, &Impl::OnRequest, impl_.get(),
      MHD_OPTION_LISTEN_SOCKET, listenFd,
      MHD_OPTION_CONNECTION_LIMIT, limits.maxConnections,
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits.maxPerAddress,
      MHD_OPTION_CONNECTION_TIMEOUT, kIdleTimeoutSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, kHeaderMemory,
      MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnRequestLine, impl_.get(),
      MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnRequestEnd, impl_.get(),
      MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, impl_.get(),
      MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1,
      MHD_OPTION_END);
  if (!daemon_) {
    error_ = "the HTTP service could not start";
    close(listenFd);
  }
}

Service::~Service() {
  if (daemon_) MHD_stop_daemon(daemon_);
}

void Service::Run(const std::function<bool()>& stopRequested) {
  if (!daemon_) return;
  while (!stopRequested()) {
    if (MHD_run_wait(daemon_, 50) != MHD_YES) usleep(10 * 1000);  // a failed turn: no busy loop
    impl_->ExpireOverdue();
  }
  // closes every connection, the slow ones included, and the listening socket
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

}  // namespace server
