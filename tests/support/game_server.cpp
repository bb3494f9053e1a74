/*
 * Runs the server binary as a child process, either in the background for a test or to its end.
 * The background form reads the child's standard output through a pipe until the listening line
 * reveals the port, while standard error goes to a file that can be read at any time. Both forms
 * start the child through Spawn and reap it through WaitExit, which bounds the wait.
 */
#include "support/game_server.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/headless.h"

namespace test {
namespace {

// posix_spawn rather than fork: the test process runs threads (web workers, sanitizers).
pid_t Spawn(const std::string& binary, const std::vector<std::string>& args, int outFd, int errFd) {
  // argv holds pointers into binary and args, which must outlive the spawn call; the list starts
  // with the program's name and ends with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The copies made by dup2 lose the close-on-exec flag, so the child keeps descriptors 1 and 2
  // while the originals close by themselves.
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Polls every 5 ms. The result is the exit status, or -1 if a signal ended the child or the limit
// ran out.
int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // SIGKILL cannot be caught, so the blocking wait after it returns and leaves no zombie.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

// A failure throws nothing: it leaves pid_ or port_ unset, and running() then says false.
GameServer::GameServer(std::vector<std::string> args, std::string binary) {
  errPath_ = TempDir() + "/server-stderr.txt";
  int errFd = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int pipeFd[2];
  if (errFd < 0 || pipe2(pipeFd, O_CLOEXEC) != 0) return;
  args.push_back("--port");
  args.push_back("0");
  pid_ = Spawn(binary, args, pipeFd[1], errFd);
  // The parent must close its copy of the write end, or a child that dies early would never show
  // as end of file in the read loop.
  close(pipeFd[1]);
  close(errFd);
  if (pid_ <= 0) {
    close(pipeFd[0]);
    return;
  }
  // the listening line: "swarmtail-server listening on http://HOST:PORT"
  std::string line;
  // The line may arrive in pieces, so they are gathered until a newline, end of file or 10 s. Each
  // poll waits at most 50 ms, which keeps the time limit in force.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       std::chrono::steady_clock::now() < end && line.find('\n') == std::string::npos;) {
    pollfd p{pipeFd[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[256];
    ssize_t n = read(pipeFd[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, size_t(n));
  }
  close(pipeFd[0]);
  const size_t colon = line.rfind(':');
  if (line.find("listening on") != std::string::npos && colon != std::string::npos)
    port_ = std::atoi(line.c_str() + colon + 1);
}

GameServer::~GameServer() { Stop(); }

std::string GameServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

int GameServer::Stop() {
  // A second call returns -1 without sending a signal, so the destructor may follow an explicit
  // Stop().
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = WaitExit(pid_, std::chrono::seconds(10));
  pid_ = -1;
  return status;
}

std::string GameServer::StandardError() const {
  std::ifstream in(errPath_);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both output streams share one descriptor and thus one file position, so they land in the file in
// the order written. If the file or the process cannot be started, the result is -1 and out stays
// as it was.
int RunServerToEnd(const std::vector<std::string>& args, std::string& out, const std::string& binary) {
  const std::string path = TempDir() + "/server-run.txt";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  pid_t pid = Spawn(binary, args, fd, fd);
  close(fd);
  if (pid <= 0) return -1;
  int status = WaitExit(pid, std::chrono::seconds(10));
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return status;
}

}  // namespace test
