// The real game server (swarmtail-server) as a child process for one test: started on a free
// loopback port, stopped (SIGTERM, then waited for) when the object goes.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

class GameServer {
 public:
  // Starts `binary` with `args` plus "--port 0" and waits (bounded) for its listening line.
  explicit GameServer(std::vector<std::string> args = {}, std::string binary = DefaultBinary());
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string url() const;
  // Sends SIGTERM and waits; returns the exit status (or -1 when it had to be killed).
  int Stop();
  // Everything it wrote to standard error so far (after Stop: all of it).
  std::string StandardError() const;

  static std::string DefaultBinary() {
#ifdef SWARMTAIL_SERVER_BINARY
    return SWARMTAIL_SERVER_BINARY;
#else
    return "swarmtail-server";
#endif
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string errPath_;
};

// Runs the server binary to its end with args (no port added); returns its exit status and
// fills out with standard output and standard error.
int RunServerToEnd(const std::vector<std::string>& args, std::string& out,
                   const std::string& binary = GameServer::DefaultBinary());

}  // namespace test
