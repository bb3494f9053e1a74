// The game server under attack, as a real process on loopback: bodies and heads past their
// bounds, ambiguous framing, slow clients, too many connections, a stop signal mid-attack, a
// port already taken, version files that are not files, range and pipelined requests.
// Clients come from many loopback addresses (127.0.x.y) so one test can be many peers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/game_server.h"
#include "support/headless.h"
#include "support/raw_connection.h"

namespace {
using namespace std::chrono_literals;
using test::RawConnection;

// This head and the next stop after the Host line, without the blank line that ends a head. A test
// can therefore append headers and must close the head itself with "\r\n"; sent as it stands, the
// request stays unfinished, which the slow-client tests rely on.
const std::string kTimeHead = "POST /userapp/v1.Time/checkTime HTTP/1.1\r\nHost: game\r\n";
const std::string kVersionGet = "GET /PlimVersion.txt HTTP/1.1\r\nHost: game\r\n";
const std::string kList = "1.0.0,0\n0.9.0,1\n";

// Nine is the length of "HTTP/1.1 ", so for "HTTP/1.1 413 ..." the conversion starts at the 4 and
// stops at the blank. Anything else, an empty answer included, gives 0, which equals none of the
// expected statuses.
int StatusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

// Reserves the final size first, so long inputs are built without regrowing: "a: b\r\n" 5000 times
// is 6 * 5000 = 30000 bytes. A count of 0 gives an empty string.
std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// One piece of a chunked body: the size in hex, the data, and a line end after each. Chunk(4096)
// starts with "1000\r\n". No closing chunk is added, so a body made of these stays open until the
// caller sends "0\r\n\r\n".
std::string Chunk(size_t n) {
  char size[16];
  std::snprintf(size, sizeof size, "%zx", n);
  return std::string(size) + "\r\n" + std::string(n, 'x') + "\r\n";
}

// The file name is fixed, so a second call in the same folder replaces the first text. The stream
// is closed before the path is returned, so a server started with it finds the whole file.
std::string VersionFile(const std::string& text) {
  const std::string path = test::TempDir() + "/PlimVersion.txt";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A file that cannot be opened gives an empty string, so the searches made in a missing log fail
// instead of throwing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One normal request from its own address: the answer's status (0 when none came in time).
int NormalRequest(int port, const std::string& from = "127.0.0.1") {
  RawConnection c(port, from);
  // "Connection: close" asks the server to close after its answer, so the read below can end there
  // and need not use up its three seconds.
  if (!c.Send(kTimeHead + "Content-Length: 2\r\nConnection: close\r\n\r\n{}")) return 0;
  return StatusOf(c.ReadToEnd(3s));
}

TEST(ServerAttack, RefusesBodiesHoweverTheyAreFramedAndAmbiguousFraming) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  // Some cases must be settled by the head alone: the first sends no body at all and still expects
  // 413. The chunked one announces no total, so its 3 * 4096 = 12288 bytes have to be counted as
  // they arrive. Two lengths are refused even when they agree. The last two rows are the
  // counterpart: the same kinds of framing within the bound are served.
  struct Case {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"a length past the bound, asking to continue",
       kTimeHead + "Content-Length: 5000\r\nExpect: 100-continue\r\n\r\n", 413},
      {"a length past the bound, body sent", kTimeHead + "Content-Length: 8000\r\n\r\n" + std::string(8000, 'x'), 413},
      {"a chunked body past the bound", kTimeHead + "Transfer-Encoding: chunked\r\n\r\n" + Repeat(Chunk(4096), 3), 413},
      {"a length and chunked", kTimeHead + "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 400},
      {"two equal lengths", kTimeHead + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 400},
      {"two lengths that differ", kTimeHead + "Content-Length: 2\r\nContent-Length: 40\r\n\r\n{}", 400},
      {"two transfer codings", kTimeHead + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"a coding other than chunked", kTimeHead + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400},
      {"a chunked body within the bound", kTimeHead + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 200},
      {"a length within the bound, asking to continue", kTimeHead + "Content-Length: 2\r\nExpect: 100-continue\r\n\r\n{}", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection conn(server.port());
    ASSERT_TRUE(conn.connected());
    conn.Send(c.request);  // the server may close before all of a refused body is sent
    // These requests do not ask for the connection to be closed, so the read is bounded by a count
    // of answers and a time limit instead of by the end of the stream.
    const std::string answer = conn.ReadAnswers(1, 3s);
    const bool continued = answer.rfind("HTTP/1.1 100", 0) == 0;
    // "100 Continue" is an interim answer with a head of its own, and the real one follows its
    // blank line. For "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK..." the text is cut 4
    // characters past the start of that blank line, leaving the 200. An answer without the interim
    // part is taken whole.
    EXPECT_EQ(StatusOf(continued ? answer.substr(answer.find("\r\n\r\n") + 4) : answer), c.status) << answer;
    if (c.status != 200) EXPECT_FALSE(continued) << "no \"100 Continue\" for a body that will be refused";
  }
  // One ordinary request after all the cases shows that none of the refusals left the server
  // unable to serve.
  EXPECT_EQ(NormalRequest(server.port()), 200);
}

TEST(ServerAttack, GivesUpAnEndlessChunkedBodyOrHeadLongBeforeItEnds) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  // 300u << 20 is 314572800 bytes and 32u << 20 is 33554432. What is measured is how much our side
  // could hand over, not how much the server read, hence the wide margin between a prompt refusal
  // and the limit.
  constexpr size_t kAttack = 300u << 20, kGivenUpBefore = 32u << 20;  // kernel buffers take some
  struct Case {
    const char* name;
    std::string head, piece;
  } cases[] = {
      {"a 300 MB chunked body", kTimeHead + "Transfer-Encoding: chunked\r\n\r\n", Chunk(64 * 1024)},
      {"300 MB of header lines", kVersionGet, Repeat("X-Line: 1\r\n", 6000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection conn(server.port());
    ASSERT_TRUE(conn.Send(c.head));
    // The sum grows until a send fails, because the connection was closed or nothing moved for two
    // seconds, or until the full amount is out. A piece is about 64 KB (65545 bytes for the chunk:
    // 7 of size line, 65536 of data, 2 of line end), so a server that never gave up would take
    // some 4800 rounds.
    size_t sent = 0;
    while (sent < kAttack && conn.Send(c.piece, 2s)) sent += c.piece.size();
    EXPECT_LT(sent, kGivenUpBefore);
  }
  EXPECT_EQ(NormalRequest(server.port()), 200);
}

TEST(ServerAttack, BoundsTheRequestHeadInSizeAndCount) {
  test::GameServer server({"--version-file", VersionFile(kList)});
  ASSERT_TRUE(server.running());
  // Size and count are separate bounds. Seventy lines are only 420 bytes, so their 431 has to come
  // from the count, while the single 20 KB header can only break the size. Forty lines pass, which
  // puts the count limit between the two. A request line that is too long gets 414 instead of 431.
  struct Case {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"5000 short header lines", kVersionGet + Repeat("a: b\r\n", 5000) + "\r\n", 431},
      {"70 header lines", kVersionGet + Repeat("a: b\r\n", 70) + "\r\n", 431},
      {"one header of 20 KB", kVersionGet + "X-Big: " + std::string(20000, 'a') + "\r\n\r\n", 431},
      {"a path of 20 KB", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: game\r\n\r\n", 414},
      {"40 header lines", kVersionGet + Repeat("a: b\r\n", 40) + "\r\n", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection conn(server.port());
    // The result is ignored because the server may answer and close before a refused head is fully
    // sent.
    conn.Send(c.request);
    EXPECT_EQ(StatusOf(conn.ReadAnswers(1, 3s)), c.status);
  }
}

TEST(ServerAttack, AnswersNormalClientsWhileTwoHundredSlowOnesHangAndCutsThemAtTheirDeadline) {
  test::GameServer server({"--version-file", VersionFile(kList), "--request-timeout", "2"});
  ASSERT_TRUE(server.running());
  std::vector<RawConnection> slow;
  for (int i = 0; i < 200; ++i) {
    slow.emplace_back(server.port(), "127.0.1." + std::to_string(1 + i / 10));
    ASSERT_TRUE(slow.back().Send(kVersionGet)) << i;  // a head that never ends
  }
  // normal clients are answered at once, from their own addresses and from a slow one's
  for (const char* from : {"127.0.0.1", "127.0.0.2", "127.0.1.3"}) EXPECT_EQ(NormalRequest(server.port(), from), 200) << from;

  // one of them keeps sending a header line now and then: the deadline holds for the whole
  // request, not for each read
  const auto start = std::chrono::steady_clock::now();
  bool dripping = true;
  // Six seconds is three times the deadline given to this server. A send may still succeed just
  // after the server has closed and fail on a later round, so the loop goes on until one fails and
  // does not look for an exact moment.
  while (dripping && std::chrono::steady_clock::now() - start < 6s) {
    dripping = slow[0].Send("X-Drip: 1\r\n", 1s);
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_FALSE(dripping) << "a client sending a line every 200 ms was still connected after 6 s";
  int timedOut = 0;
  for (auto& c : slow) timedOut += StatusOf(c.ReadToEnd(4s)) == 408;
  // One short of 200 because the dripping client went on writing after the server closed. Such a
  // write can bring a reset, and a reset may discard a 408 that was not read yet.
  EXPECT_GE(timedOut, 199) << "each slow request is told 408 and closed";
  EXPECT_EQ(NormalRequest(server.port()), 200);
}

TEST(ServerAttack, LimitsConnectionsPerAddressAndInAll) {
  test::GameServer server({"--max-per-address", "4", "--max-connections", "8"});
  ASSERT_TRUE(server.running());
  std::vector<RawConnection> held;
  // These connections send nothing: an open connection counts against the limits before any
  // request is made on it.
  for (int i = 0; i < 4; ++i) held.emplace_back(server.port(), "127.0.2.1");
  RawConnection fifth(server.port(), "127.0.2.1");
  EXPECT_TRUE(fifth.ClosedWithin(2s)) << "a fifth connection from one address is closed at once";
  EXPECT_EQ(NormalRequest(server.port(), "127.0.2.2"), 200) << "another address is served";

  for (int i = 0; i < 4; ++i) held.emplace_back(server.port(), "127.0.2." + std::to_string(3 + i));
  // The two limits act differently: past the limit per address a connection is closed, past the
  // total it waits. The system completes the connection and holds the request before the server
  // accepts it, so sending works although no answer comes.
  RawConnection waiting(server.port(), "127.0.2.9");
  ASSERT_TRUE(waiting.Send(kTimeHead + "Content-Length: 2\r\nConnection: close\r\n\r\n{}"));
  EXPECT_EQ(waiting.ReadAnswers(1, 500ms), "") << "with eight open no ninth is taken";
  // Closing one of the eight frees a place, and the request already sent is answered without being
  // sent again.
  held.front().Close();
  EXPECT_EQ(StatusOf(waiting.ReadToEnd(3s)), 200) << "taken once one of them closes";
}

TEST(ServerAttack, StopsWithinTwoSecondsOfSigtermWhateverTheClientsDo) {
  test::GameServer server({"--version-file", VersionFile(kList)});
  ASSERT_TRUE(server.running());
  // Three kinds of client are open when the signal comes: 100 heads without an end, an upload that
  // stopped halfway, and one whose unread answers can fill the socket buffers and leave the server
  // unable to send.
  std::vector<RawConnection> attackers;
  for (int i = 0; i < 100; ++i) {
    attackers.emplace_back(server.port(), "127.0.4." + std::to_string(1 + i / 10));
    attackers.back().Send(kVersionGet);
  }
  attackers.emplace_back(server.port(), "127.0.4.20");
  attackers.back().Send(kTimeHead + "Transfer-Encoding: chunked\r\n\r\n" + Chunk(100));  // an upload that stalls
  attackers.emplace_back(server.port(), "127.0.4.21");
  attackers.back().Send(Repeat(kVersionGet + "\r\n", 2000));  // pipelined answers it never reads
  // Shows that the server is still answering with all 102 of these connections open, so the time
  // measured below is that of stopping and not of a server that was already stuck.
  ASSERT_EQ(NormalRequest(server.port()), 200);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_NE(server.StandardError().find(" stopped"), std::string::npos);
}

TEST(ServerAttack, APortInUseIsRefusedWithOneLineNotShared) {
  test::GameServer first;
  ASSERT_TRUE(first.running());
  std::string out;
  EXPECT_EQ(test::RunServerToEnd({"--port", std::to_string(first.port())}, out), 2);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("already in use"), std::string::npos) << out;
  // If both processes could listen on the port, the system might spread new connections between
  // them. Each request opens its own connection, so the count of lines below would then come out
  // short.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(NormalRequest(first.port()), 200);
  EXPECT_EQ(first.Stop(), 0);
  const std::string lines = first.StandardError();
  // One line for listening, five for the requests and one for stopping: 1 + 5 + 1 = 7. Without
  // --log the access lines are expected on standard error, and the server is stopped first so that
  // its last line is included.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 7)
      << "the first server took every request (listening, five access lines, stopped):\n" << lines;
}

TEST(ServerAttack, AVersionFileIsCheckedForItsKindAndSizeBeforeItIsRead) {
  const std::string dir = test::TempDir();
  const std::string fifo = dir + "/version-fifo";
  // mkfifo fails when the name exists, so a pipe left by an earlier run is removed first; having
  // none to remove is no error here.
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = dir + "/version-huge";
  // Creates an empty file. The braces matter: with parentheses the line would declare a variable
  // named sparse instead of opening the path.
  std::ofstream{sparse};
  ASSERT_EQ(truncate(sparse.c_str(), 100 << 20), 0);  // 100 MB without using the disk
  const std::string justOver = dir + "/version-over";
  std::ofstream(justOver) << std::string(64 * 1024 + 1, 'v');
  // The kinds matter because of what reading them would do: opening a pipe without a writer
  // blocks, and /dev/zero has no end. A server that read first and checked later would hang here
  // instead of exiting with status 2. The 65537-byte file is one past the bound.
  struct Case {
    std::string path, why;
  } cases[] = {
      {dir, "is a folder"},
      {"/dev/zero", "is not a regular file"},
      {fifo, "is not a regular file"},
      {sparse, "is larger than 65536 bytes"},
      {justOver, "is larger than 65536 bytes"},
      {dir + "/no-such-version-file", "cannot read the version file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out;
    // Port 0 lets the system choose a free port, so a port in use cannot be the cause of the
    // status 2.
    EXPECT_EQ(test::RunServerToEnd({"--version-file", c.path, "--port", "0"}, out), 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.rfind("swarmtail-server: ", 0), 0u) << out;
    EXPECT_NE(out.find(c.why), std::string::npos) << out;
  }
  // exactly at the bound it serves
  const std::string full(64 * 1024, 'v');
  test::GameServer server({"--version-file", VersionFile(full)});
  ASSERT_TRUE(server.running());
  RawConnection conn(server.port());
  conn.Send(kVersionGet + "\r\n");
  const std::string answer = conn.ReadAnswers(1, 3s);
  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), full);
}

TEST(ServerAttack, IgnoresRangesAndAnswersPipelinedRequestsInOrder) {
  test::GameServer server({"--version-file", VersionFile(kList)});
  ASSERT_TRUE(server.running());
  // A thousand one-byte ranges: the first is 0-0, and i = 17 adds ",1-1". The list is 16 bytes
  // long, so i % 16 keeps each range inside it and none can be dropped as out of bounds. Honouring
  // them would give a 206 in many parts; a 200 with the plain list is expected.
  std::string ranges = "Range: bytes=0-0";
  for (int i = 1; i < 1000; ++i) ranges += "," + std::to_string(i % 16) + "-" + std::to_string(i % 16);
  RawConnection conn(server.port());
  conn.Send(kVersionGet + ranges + "\r\n\r\n");
  const std::string answer = conn.ReadAnswers(1, 3s);
  EXPECT_EQ(StatusOf(answer), 200);
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), kList) << "the whole list, once";

  RawConnection pipelined(server.port());
  // Three requests in one send: the time, then the list twice. Only the last asks for the
  // connection to be closed, so reading to the end collects all three answers.
  pipelined.Send(kTimeHead + "Content-Length: 2\r\n\r\n{}" + kVersionGet + "\r\n" + kVersionGet + "Connection: close\r\n\r\n");
  const std::string three = pipelined.ReadToEnd(3s);
  size_t answers = 0;
  for (size_t at = three.find("HTTP/1.1 200 OK"); at != std::string::npos; at = three.find("HTTP/1.1 200 OK", at + 1)) ++answers;
  EXPECT_EQ(answers, 3u) << three;
  // The time was asked for first, so its answer has to stand before the first copy of the list.
  // Without a time in the text the search gives npos, and the comparison fails too.
  EXPECT_LT(three.find("\"time\""), three.find(kList)) << "answered in order";
}

TEST(ServerAttack, EveryRefusalHasAnAccessLineNamingItsPeer) {
  const std::string logPath = test::TempDir() + "/attack-access.log";
  // A log left by an earlier run could satisfy the searches below, so it is removed before the
  // server opens it.
  std::remove(logPath.c_str());
  test::GameServer server({"--log", logPath, "--request-timeout", "1"});
  ASSERT_TRUE(server.running());
  // Reads until the server closes or three seconds pass, so each refusal has run its course before
  // the next request and before the stop. The deadline of one second lies well within that, so the
  // unfinished head gets its 408 here.
  auto send = [&](const std::string& from, const std::string& request) {
    RawConnection c(server.port(), from);
    c.Send(request);
    c.ReadToEnd(3s);
  };
  send("127.0.3.7", kTimeHead + "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}");
  send("127.0.3.8", kTimeHead + "Transfer-Encoding: chunked\r\n\r\n" + Repeat(Chunk(4096), 3));
  send("127.0.3.9", kVersionGet + Repeat("a: b\r\n", 5000) + "\r\n");
  send("127.0.3.10", kVersionGet);  // never finished: cut at its deadline
  EXPECT_EQ(server.Stop(), 0);
  const std::string log = ReadFile(logPath);
  // Each request has its own peer address, so address, request and status are matched together as
  // one entry. The two heads that were never completed are logged with "-" for the method, but
  // with the path from their request line.
  EXPECT_NE(log.find(" 127.0.3.7 \"POST /userapp/v1.Time/checkTime\" 400 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.3.8 \"POST /userapp/v1.Time/checkTime\" 413 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.3.9 \"- /PlimVersion.txt\" 431 "), std::string::npos) << log;
  EXPECT_NE(log.find(" 127.0.3.10 \"- /PlimVersion.txt\" 408 "), std::string::npos) << log;
}

}  // namespace
