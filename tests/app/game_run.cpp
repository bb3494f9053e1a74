/*
 * Forks the game binary, waits for it without a deadline and parses the report file it leaves;
 * streams and environment are changed in the child, so the caller keeps its own.
 */
#include "game_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/headless.h"

namespace apptest {

nlohmann::ordered_json RunGameReport(std::vector<std::string> args, int* status) {
  const std::string report = test::TempDir() + "/report.json";
  args.insert(args.end(), {"--headless", "--report", report});
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string bin = SWARMTAIL_BINARY;
    std::vector<char*> argv{bin.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  if (status) *status = st;
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a missing or broken report gives a discarded value instead of a throw, so
  // callers check is_object() first.
  return nlohmann::ordered_json::parse(text.str(), nullptr, false);
}

}  // namespace apptest
