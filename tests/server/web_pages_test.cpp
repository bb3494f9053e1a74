// The game server serving the web page (--web) and answering pages of other origins (CORS), as a
// real process on loopback. Requests that must reach the server byte for byte (escapes, "..")
// go through a raw connection: an HTTP client library may tidy a path before sending it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_server.h"
#include "support/headless.h"
#include "support/raw_connection.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RawConnection;

// The same text is written to the file outside the page folder and to the hidden file inside it,
// so one search of an answer's body detects a leak of either.
const std::string kSecret = "the secret outside the page folder";

// Opening a stream does not create folders, so the parents are made first. An existing file is
// replaced, which is how a test changes a page while the server runs.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A page folder like the web build's, with a secret beside it and traps inside it.
struct PageFolder {
  // Members are initialised in the order they are declared, so root has to stand before page,
  // which is built from it.
  fs::path root = fs::path(test::TempDir());
  fs::path page = root / "web";
  PageFolder() {
    Write(root / "secret.txt", kSecret);
    Write(page / "index.html", "<!doctype html><title>page</title>");
    Write(page / "swarmtail.js", "var Module = {};");
    // The length is given because the text begins with a zero byte; built from the pointer alone
    // the string would be empty.
    Write(page / "swarmtail.wasm", std::string("\0asm\1\0\0\0", 8));
    Write(page / "swarmtail.data", std::string(1000, '\x7f'));
    Write(page / "style.CSS", "body{}");
    Write(page / "notes.unknown", "?");
    Write(page / "sub" / "a.txt", "a");
    Write(page / "sub" / "index.html", "sub index");
    Write(page / ".hidden", kSecret);
    // These calls throw when the link already exists, so the folder must not hold an earlier set
    // of them.
    fs::create_directory_symlink(root, page / "out");            // a link to the folder above
    fs::create_symlink(root / "secret.txt", page / "secret.txt");  // a link to a file outside
    fs::create_symlink(page / "sub" / "a.txt", page / "inner.txt");  // even one that stays inside
    // No one writes to this pipe, so a server that opened it in the ordinary way to read would
    // block and stop answering everyone else.
    mkfifo((page / "pipe").c_str(), 0600);
  }
  std::string dir() const { return page.string(); }
};

// The status stays 0 when no complete head was received, which fails every comparison with an
// expected status. The head includes the status line and the line end of its last header.
struct Answer {
  int status = 0;
  std::string head, body;
  // a header's value ("" when absent), its name compared without case
  std::string Header(const std::string& name) const {
    // Starts at the end of the status line and takes the text between one line end and the next.
    // The last header is found only because Raw keeps its line end in head; without it the search
    // for the end fails and the loop breaks off.
    for (size_t at = head.find("\r\n"); at != std::string::npos;) {
      const size_t start = at + 2, end = head.find("\r\n", start);
      if (end == std::string::npos) break;
      const std::string line = head.substr(start, end - start);
      const size_t colon = line.find(':');
      // The colon has to stand right after the name, so for "ETag" it must be at position 4 and a
      // longer name with the same start does not match. A line without a colon gives npos, which
      // equals no name's length. The first match wins.
      if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
        const size_t value = line.find_first_not_of(' ', colon + 1);
        return value == std::string::npos ? "" : line.substr(value);
      }
      at = end;
    }
    return "";
  }
  // A header that is present but empty counts as absent here.
  bool Has(const std::string& name) const { return !Header(name).empty(); }
};

// One request sent as it is written, answered and closed.
Answer Raw(int port, const std::string& request) {
  RawConnection c(port);
  Answer a;
  // Each failure on the way, be it in sending, an answer that is not HTTP/1.1 or a head that is
  // cut off, returns the answer with status 0. The request has to ask for "Connection: close", or
  // reading to the end would wait for its time limit.
  if (!c.Send(request)) return a;
  const std::string text = c.ReadToEnd(5s);
  const size_t split = text.find("\r\n\r\n");
  if (text.rfind("HTTP/1.1 ", 0) != 0 || split == std::string::npos) return a;
  a.status = std::atoi(text.c_str() + 9);
  // Two of the four characters at the split are kept: the line end of the last header, which
  // Header needs. The body starts after all four and is left as received, so a chunked answer
  // would not be decoded.
  a.head = text.substr(0, split + 2);
  a.body = text.substr(split + 4);
  return a;
}

// The target goes into the request line untouched, which is what lets a test send "..", "%00" or a
// broken escape. Extra headers must each end with "\r\n", because the one added here closes the
// head.
Answer Get(int port, const std::string& target, const std::string& headers = "") {
  return Raw(port, "GET " + target + " HTTP/1.1\r\nHost: game\r\nConnection: close\r\n" + headers + "\r\n");
}

TEST(WebPages, ServesThePageFilesWithTheirTypesAndRevalidation) {
  PageFolder f;
  test::GameServer server({"--web", f.dir()});
  ASSERT_TRUE(server.running()) << server.StandardError();
  // Besides the plain files, the rows hold these rules: a query does not take part in finding the
  // file, a path ending in "/" gives that folder's index.html, repeated slashes count as one,
  // "%61" is read as "a", the ending decides the type without regard to case, and an unknown
  // ending is sent as plain bytes.
  struct Case {
    const char* target;
    const char* type;
    std::string body;
  } cases[] = {
      {"/", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
      {"/index.html?arg=--seed&arg=9", "text/html; charset=utf-8", "<!doctype html><title>page</title>"},
      {"/swarmtail.js", "text/javascript; charset=utf-8", "var Module = {};"},
      {"/swarmtail.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)},
      {"/swarmtail.data", "application/octet-stream", std::string(1000, '\x7f')},
      {"/style.CSS", "text/css; charset=utf-8", "body{}"},
      {"/notes.unknown", "application/octet-stream", "?"},
      {"/sub/a.txt", "text/plain; charset=utf-8", "a"},
      {"/sub/", "text/html; charset=utf-8", "sub index"},
      {"//sub//a.txt", "text/plain; charset=utf-8", "a"},
      {"/sub/%61.txt", "text/plain; charset=utf-8", "a"},
  };
  for (const Case& c : cases) {
    const Answer a = Get(server.port(), c.target);
    EXPECT_EQ(a.status, 200) << c.target;
    EXPECT_EQ(a.Header("Content-Type"), c.type) << c.target;
    EXPECT_EQ(a.body, c.body) << c.target;
    EXPECT_EQ(a.Header("Content-Length"), std::to_string(c.body.size())) << c.target;
    EXPECT_EQ(a.Header("X-Content-Type-Options"), "nosniff") << c.target;
    // the names stay the same from build to build: asked again every load, answered 304 while unchanged
    EXPECT_EQ(a.Header("Cache-Control"), "no-cache") << c.target;
    const std::string etag = a.Header("ETag");
    ASSERT_FALSE(etag.empty()) << c.target;
    // Sending the tag back has to give 304 with an empty body and the same tag, so the browser
    // keeps its copy. The request after it, with a tag that matches nothing, must get the whole
    // file again.
    const Answer again = Get(server.port(), c.target, "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(again.status, 304) << c.target;
    EXPECT_EQ(again.body, "") << c.target;
    EXPECT_EQ(again.Header("ETag"), etag) << c.target;
    EXPECT_EQ(Get(server.port(), c.target, "If-None-Match: \"other\"\r\n").status, 200) << c.target;
  }
  // a changed file has a new tag
  const std::string before = Get(server.port(), "/swarmtail.js").Header("ETag");
  // The new text is 29 bytes instead of 16. The old tag is sent along, so a server that still held
  // the former tag would answer 304 and leave the browser with the old script.
  Write(f.page / "swarmtail.js", "var Module = {rebuilt: true};");
  const Answer changed = Get(server.port(), "/swarmtail.js", "If-None-Match: " + before + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "var Module = {rebuilt: true};");
  // HEAD: the same head, no body
  const Answer head = Raw(server.port(), "HEAD /swarmtail.wasm HTTP/1.1\r\nHost: game\r\nConnection: close\r\n\r\n");
  // Content-Length still names the 8 bytes that a GET would bring, although none follow.
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("Content-Type"), "application/wasm");
  EXPECT_EQ(head.Header("Content-Length"), "8");
  EXPECT_EQ(head.body, "");
}

TEST(WebPages, ServesNothingOutsideTheFolderNorAnythingButItsFiles) {
  PageFolder f;
  test::GameServer server({"--web", f.dir()});
  ASSERT_TRUE(server.running()) << server.StandardError();
  // The escapes show that a path must be judged after decoding: %2e is ".", %2F is "/" and %5c is
  // a backslash. Dot segments are refused, not resolved, since "/./index.html" would otherwise
  // name a file that exists. A well-formed path that is not served gives 404; an escape that is
  // cut short or not hex gives 400.
  struct Case {
    const char* target;
    int status;
  } cases[] = {
      {"/../secret.txt", 404},
      {"/sub/../../secret.txt", 404},
      {"/%2e%2e/secret.txt", 404},
      {"/%2E%2E%2Fsecret.txt", 404},
      {"/sub/%2e%2e/%2e%2e/secret.txt", 404},
      {"/..%5csecret.txt", 404},
      {"/sub%5c..%5c..%5csecret.txt", 404},
      {"/./index.html", 404},
      {"/.hidden", 404},
      {"/out/secret.txt", 404},   // through a folder link
      {"/secret.txt", 404},       // a file link out
      {"/inner.txt", 404},        // links are not followed at all
      {"/index.html%00.png", 404},
      {"/sub%00/a.txt", 404},
      {"/a%0d%0aSet-Cookie:x", 404},
      {"/sub", 404},              // a folder without "/"
      {"/pipe", 404},             // not a regular file (and it does not hold the loop)
      {"/missing.js", 404},
      {"/sub/missing/", 404},
      {"/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r", 404},
      {"/%zz", 400},
      {"/index.html%4", 400},
      {"/%", 400},
  };
  for (const Case& c : cases) {
    const Answer a = Get(server.port(), c.target);
    EXPECT_EQ(a.status, c.status) << c.target;
    // The status alone would not show a leak, so the body of each refusal is searched for the
    // secret as well.
    EXPECT_EQ(a.body.find(kSecret), std::string::npos) << c.target;
  }
  // the loop was never held: a normal file still comes at once
  EXPECT_EQ(Get(server.port(), "/sub/a.txt").body, "a");
}

TEST(WebPages, TheApiKeepsItsPathsAndOtherMethodsAreRefused) {
  PageFolder f;
  // The two files share a name but not their text, so the answer tells which of them was served.
  Write(f.page / "PlimVersion.txt", "from the page folder");
  const std::string list = test::TempDir() + "/PlimVersion.txt";
  Write(list, "1.0.0,0\n");
  test::GameServer server({"--web", f.dir(), "--version-file", list});
  ASSERT_TRUE(server.running()) << server.StandardError();
  const Answer time = Raw(server.port(), "POST /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n"
                                         "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
  EXPECT_EQ(time.status, 200);
  EXPECT_NE(time.body.find("\"code\":1"), std::string::npos) << time.body;
  EXPECT_EQ(Get(server.port(), "/PlimVersion.txt").body, "1.0.0,0\n");  // the list, not the folder's file
  // A GET on the time path stays 404 with a page folder too; the 405 below is for paths of the
  // page.
  EXPECT_EQ(Get(server.port(), "/userapp/v1.Time/checkTime").status, 404);
  // The file exists and could be fetched with GET, so the refusal is about the method. A 405 has
  // to name the allowed methods, which the Allow header does.
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS"}) {
    const Answer a = Raw(server.port(), std::string(method) + " /index.html HTTP/1.1\r\nHost: game\r\n"
                                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(a.status, 405) << method;
    EXPECT_EQ(a.Header("Allow"), "GET, HEAD") << method;
  }
}

// A file's answer may take longer than the request deadline to send: a slow reader gets all of it.
TEST(WebPages, ALargeFileOutlastsTheRequestDeadline) {
  PageFolder f;
  // 24u << 20 is 25165824 bytes. A file that fitted into the buffers would be handed over at once,
  // and the deadline would have nothing to cut.
  const size_t size = 24u << 20;  // more than the loopback's socket buffers hold
  Write(f.page / "big.data", std::string(size, 'b'));
  test::GameServer server({"--web", f.dir(), "--request-timeout", "1"});
  ASSERT_TRUE(server.running()) << server.StandardError();
  RawConnection c(server.port());
  ASSERT_TRUE(c.Send("GET /big.data HTTP/1.1\r\nHost: game\r\nConnection: close\r\n\r\n"));
  // Nothing is read for two and a half times the deadline of one second, so the server is left in
  // the middle of sending. If the deadline covered the answer too, the text would come out short.
  std::this_thread::sleep_for(2500ms);  // past the deadline, within the idle time-out
  const std::string text = c.ReadToEnd(20s);
  const size_t split = text.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos);
  // What remains after the head and its blank line (4 characters) is the body. Its length is
  // compared, not its content, and the split is asserted first because the sum means nothing with
  // npos.
  EXPECT_EQ(text.size() - split - 4, size);
}

// Since Header returns "" for an absent header, one comparison covers both the origins that must
// be named and those that must not.
struct CorsCase {
  const char* name;
  std::string request;
  int status;
  std::string allowOrigin;  // "" : none
};

TEST(WebPages, AnswersOtherOriginsOnlyWhenNamed) {
  test::GameServer server({"--allow-origin", "http://127.0.0.1:8620", "--allow-origin", "HTTP://Localhost:80"});
  ASSERT_TRUE(server.running()) << server.StandardError();
  const std::string page = "http://127.0.0.1:8620";
  auto preflight = [](const std::string& origin, const std::string& method, const std::string& path) {
    return "OPTIONS " + path + " HTTP/1.1\r\nHost: game\r\nOrigin: " + origin +
           "\r\nAccess-Control-Request-Method: " + method +
           "\r\nAccess-Control-Request-Headers: content-type,token\r\nConnection: close\r\n\r\n";
  };
  // An empty origin leaves the whole header line out, as in a request that comes from no web page.
  auto post = [](const std::string& origin) {
    return "POST /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n" +
           (origin.empty() ? "" : "Origin: " + origin + "\r\n") + "Content-Length: 2\r\nConnection: close\r\n\r\n{}";
  };
  // An origin must match in scheme, host and port together. The look-alike begins with the full
  // text of an allowed origin, so comparing only the start would let it through. A preflight that
  // is not allowed gets 403, but a plain POST from elsewhere is still answered with 200, without
  // the header that would let the browser show the answer to that page.
  const std::vector<CorsCase> cases = {
      {"a preflight from the page", preflight(page, "POST", "/userapp/v1.Time/checkTime"), 204, page},
      {"a preflight from the named host with its default port", preflight("http://localhost", "POST", "/userapp/v1.Time/checkTime"), 204, "http://localhost"},
      {"a preflight from elsewhere", preflight("http://evil.example", "POST", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight from another port", preflight("http://127.0.0.1:8621", "POST", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight from a look-alike", preflight("http://127.0.0.1:8620.evil.example", "POST", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight from https of the page", preflight("https://127.0.0.1:8620", "POST", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight from a file page", preflight("null", "POST", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight for a method the path does not take", preflight(page, "DELETE", "/userapp/v1.Time/checkTime"), 403, ""},
      {"a preflight of a path that is not the API", preflight(page, "GET", "/index.html"), 404, ""},
      {"the time from the page", post(page), 200, page},
      {"the time from elsewhere (the browser keeps the answer from that page)", post("http://evil.example"), 200, ""},
      {"the time without an origin", post(""), 200, ""},
  };
  for (const CorsCase& c : cases) {
    const Answer a = Raw(server.port(), c.request);
    EXPECT_EQ(a.status, c.status) << c.name;
    EXPECT_EQ(a.Header("Access-Control-Allow-Origin"), c.allowOrigin) << c.name;
    EXPECT_FALSE(a.Has("Access-Control-Allow-Credentials")) << c.name;
    // The answer depends on who asks, so caches have to be told, even when the origin was refused
    // or absent; otherwise one origin's answer could be reused for another. The 404 is left out of
    // this check: its path is not part of the API.
    if (c.status != 404) {
      EXPECT_EQ(a.Header("Vary"), "Origin") << c.name;
    }
    // The lists of methods and headers and the time the browser may remember them belong to a
    // granted preflight, so they are looked for on the 204 alone.
    if (c.status == 204) {
      EXPECT_EQ(a.Header("Access-Control-Allow-Methods"), "POST") << c.name;
      EXPECT_EQ(a.Header("Access-Control-Allow-Headers"), "Content-Type, Token") << c.name;
      EXPECT_TRUE(a.Has("Access-Control-Max-Age")) << c.name;
    }
  }
}

TEST(WebPages, NoOriginIsAllowedUnlessNamed) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  // The same origin that is accepted above when named is refused here, so the permission comes
  // from the option and not from the address being loopback.
  const Answer pre = Raw(server.port(), "OPTIONS /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n"
                                        "Origin: http://127.0.0.1:8620\r\nAccess-Control-Request-Method: POST\r\n"
                                        "Connection: close\r\n\r\n");
  EXPECT_EQ(pre.status, 403);
  EXPECT_FALSE(pre.Has("Access-Control-Allow-Origin"));
  const Answer time = Raw(server.port(), "POST /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n"
                                         "Origin: http://127.0.0.1:8620\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
  EXPECT_EQ(time.status, 200);
  EXPECT_FALSE(time.Has("Access-Control-Allow-Origin"));
  // With no origin named the answer is the same for everyone, so it must not be marked as varying.
  EXPECT_FALSE(time.Has("Vary"));
}

TEST(WebPages, BadPageOptionsEndWithStatusTwo) {
  PageFolder f;
  // An origin is a scheme, a host and perhaps a port, with nothing after it, so even a single "/"
  // at the end is refused. Ports run from 1 to 65535, which puts 0 and 65536 just outside. "*" and
  // "null" are not accepted as names, so neither every page nor pages without a real origin can be
  // allowed this way.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--web", "/no/such/folder"}, "page folder"},
      {{"--web", (f.page / "index.html").string()}, "is not a folder"},
      {{"--web"}, "--web needs a folder"},
      {{"--allow-origin", "*"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "null"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://127.0.0.1:8620/"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://127.0.0.1:8620/index.html"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "ftp://127.0.0.1"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://user@127.0.0.1"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://127.0.0.1:0"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://127.0.0.1:65536"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://127.0.0.1:"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://"}, "--allow-origin needs an origin"},
      {{"--allow-origin", "http://[::1"}, "--allow-origin needs an origin"},
  };
  for (const Case& c : cases) {
    std::string out;
    // The server has to exit by itself with status 2. The message is checked too, because the
    // status is the same for each bad option and would not show which rule refused it.
    EXPECT_EQ(test::RunServerToEnd(c.args, out), 2) << c.args.back();
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
}

}  // namespace
