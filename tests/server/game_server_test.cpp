// The game server as a process: what it answers, what it refuses, how it starts and stops.
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/game_server.h"
#include "support/headless.h"

namespace {

// The three-second limits on connecting and reading turn a server that hangs into a result that
// tests as false, so a test fails at its ASSERT_TRUE(res) instead of waiting without end.
httplib::Client ClientOf(const test::GameServer& s) {
  httplib::Client c("127.0.0.1", s.port());
  c.set_connection_timeout(3, 0);
  c.set_read_timeout(3, 0);
  return c;
}

// The stream is a temporary, destroyed at the end of its statement, so the text is flushed and the
// file closed before the path is handed to a server. Binary mode keeps the bytes as given, which a
// byte-for-byte comparison of the answer needs.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = test::TempDir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(GameServer, AnswersTheTimeWithinASecondOfOurClock) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  auto client = ClientOf(server);
  // Read before the request and cut to whole seconds, so the reply may be one higher without being
  // wrong: sent at 99.9 this is 99, and an answer made at 100.1 says 100. A round trip of well
  // over a second would fail the check below.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  auto res = client.Post("/userapp/v1.Time/checkTime", "{}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  const auto reply = nlohmann::json::parse(res->body);
  EXPECT_EQ(reply["code"], 1);
  // Asserted before the value is converted: get<int64_t>() would throw on a string and silently
  // cut a fraction.
  ASSERT_TRUE(reply["data"]["time"].is_number_integer());
  EXPECT_NEAR(double(reply["data"]["time"].get<int64_t>()), double(before), 1.0);
}

TEST(GameServer, ServesTheVersionListItIsGiven) {
  const std::string list = "1.0.0,0\n0.9.0,1\n0.8.0,2\n";
  test::GameServer server({"--version-file", WriteFile("PlimVersion.txt", list)});
  ASSERT_TRUE(server.running());
  auto client = ClientOf(server);
  auto res = client.Get("/PlimVersion.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, list);
}

TEST(GameServer, EverythingElseIsNotFound) {
  test::GameServer server;  // no version file
  ASSERT_TRUE(server.running());
  auto client = ClientOf(server);
  // The path alone does not decide: the time path asked with GET and the version path asked with
  // POST are 404 as well, not 405. The path one letter short shows that a near match is no match.
  struct Case { const char* method; const char* path; } cases[] = {
      {"GET", "/PlimVersion.txt"},  // no version file given
      {"GET", "/userapp/v1.Time/checkTime"},
      {"POST", "/userapp/v1.Time/checkTim"},
      {"GET", "/"},
      {"GET", "/../../etc/passwd"},
      {"POST", "/PlimVersion.txt"},
  };
  for (const auto& c : cases) {
    auto res = std::string(c.method) == "GET" ? client.Get(c.path) : client.Post(c.path, "{}", "application/json");
    // Asserted first because a result without an answer holds no response, and reading its status
    // would be invalid.
    ASSERT_TRUE(res) << c.method << " " << c.path;
    EXPECT_EQ(res->status, 404) << c.method << " " << c.path;
  }
}

TEST(GameServer, RefusesLargeBodiesWithoutReadingThem) {
  // By default a write to a socket whose other end has closed raises SIGPIPE and ends the whole
  // test process. Ignored, the write fails with an error that the client returns as a false
  // result. The setting lasts for the rest of the process.
  std::signal(SIGPIPE, SIG_IGN);  // the server closes on the upload it refuses
  test::GameServer server;
  ASSERT_TRUE(server.running());
  auto client = ClientOf(server);
  // 4000 blanks are within the bound but are no JSON document, so the 200 also shows that the time
  // is given without a parsable body.
  auto small = client.Post("/userapp/v1.Time/checkTime", std::string(4000, ' '), "application/json");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->status, 200);
  auto big = client.Post("/userapp/v1.Time/checkTime", std::string(2 * 1024 * 1024, 'x'), "application/json");
  if (big) {  // or the connection is closed on us: refused either way
    EXPECT_EQ(big->status, 413);
  }
  // and it still serves afterwards
  auto again = ClientOf(server).Post("/userapp/v1.Time/checkTime", "{}", "application/json");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
}

TEST(GameServer, ServesLoopbackOnlyByDefault) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  // another address of this machine, when it has one, does not reach the server
  ifaddrs* list = nullptr;
  // The list is allocated by the call and belongs to the test until freeifaddrs; the address found
  // is copied into a string, so it outlives the list.
  ASSERT_EQ(getifaddrs(&list), 0);
  std::string other;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface may come without an address, so the pointer is tested before its family is
    // read. Other families are passed over because the cast below holds for AF_INET only.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    char buf[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, buf, sizeof buf);
    if (std::string(buf).rfind("127.", 0) != 0) other = buf;
  }
  freeifaddrs(list);
  if (!other.empty()) {
    httplib::Client c(other, server.port());
    c.set_connection_timeout(1, 0);
    c.set_read_timeout(1, 0);
    EXPECT_FALSE(c.Post("/userapp/v1.Time/checkTime", "{}", "application/json")) << other;
  }
  // Stopped before its output is searched, so the text is complete by then.
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_NE(server.StandardError().find("listening on 127.0.0.1:"), std::string::npos) << server.StandardError();
  // The skip comes last so that the start line and the exit status are still checked on a machine
  // where the outside connection could not be tried.
  if (other.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
}

TEST(GameServer, WritesOneAccessLinePerRequestAndStopsCleanlyOnSigterm) {
  const std::string logPath = test::TempDir() + "/access.log";
  test::GameServer server({"--log", logPath});
  ASSERT_TRUE(server.running());
  auto client = ClientOf(server);
  ASSERT_TRUE(client.Post("/userapp/v1.Time/checkTime", "{}", "application/json"));
  // The escape ends before the "h", which is no hex digit, so the path holds the single byte 1
  // followed by "here". The request is a 404 and gives the second access line.
  ASSERT_TRUE(client.Get("/nothing\x01here"));
  // The log is read after the process has ended; read earlier, it could lack the last access line
  // and could not hold "stopped".
  EXPECT_EQ(server.Stop(), 0);
  std::ifstream in(logPath);
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  EXPECT_NE(log.find("\"POST /userapp/v1.Time/checkTime\" 200"), std::string::npos) << log;
  EXPECT_NE(log.find("404"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x01'), std::string::npos) << "control characters are escaped";
  EXPECT_NE(log.find("stopped"), std::string::npos) << log;
}

TEST(GameServer, BadOptionsEndWithStatusTwo) {
  // The values fail in different ways: out of range (70000 is above the highest port, 65535),
  // absent, not a number, an unknown option, or a path that cannot be used, such as a folder given
  // as the log file.
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "70000"}, {"--port"}, {"--bogus"}, {"--version-file", "/no/such/file"}, {"--port", "-1"},
      {"--max-connections", "0"}, {"--max-per-address", "many"}, {"--request-timeout", "0"},
      {"--request-timeout", "3601"}, {"--log", "/"}};
  for (const auto& args : cases) {
    std::string out;
    EXPECT_EQ(test::RunServerToEnd(args, out), 2) << args[0];
    EXPECT_NE(out.find("swarmtail-server:"), std::string::npos) << out;
  }
}

}  // namespace
