/*
 * Sends each log line to as many as three places: an in-memory capture, standard error and an
 * optional file. Info, Warning and Error all go through Write, which fills the capture first. The
 * query functions scan that same capture, so the echo and file settings do not change what they
 * find.
 */
#include "engine/log.h"

#include <cstdio>
#include <memory>

namespace eng {
namespace {
// Built on the first call, so a line logged while other globals are still being initialised finds
// the list ready.
std::vector<LogLine>& Capture() {
  static std::vector<LogLine> lines;
  return lines;
}
bool g_echo = true;
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};
std::unique_ptr<FILE, FileCloser> g_file;
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view text) {
  auto& cap = Capture();
  // The capture is bounded so an endless run cannot grow it without limit; errors are always kept.
  if (cap.size() > 20000 && level != LogLevel::Error) cap.erase(cap.begin(), cap.begin() + 5000);
  cap.push_back({level, std::string(text)});
  if (g_echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  if (g_file) {
    std::fprintf(g_file.get(), "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    // Flushed after each line so that lines already written survive a crash.
    std::fflush(g_file.get());
  }
}
void Info(std::string_view t) { Write(LogLevel::Info, t); }
void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Error(std::string_view t) { Write(LogLevel::Error, t); }
const std::vector<LogLine>& Captured() { return Capture(); }
void ClearCapture() { Capture().clear(); }
bool Contains(std::string_view text) {
  for (auto& l : Capture())
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
int Count(LogLevel level) {
  int n = 0;
  for (auto& l : Capture()) n += l.level == level;
  return n;
}
std::vector<std::string> Lines(LogLevel level) {
  std::vector<std::string> out;
  for (auto& l : Capture())
    if (l.level == level) out.push_back(l.text);
  return out;
}
void SetEcho(bool e) { g_echo = e; }
// Mode "w" empties an existing file. When opening fails g_file becomes null: the earlier file is
// closed and copying stops.
bool SetFile(const std::string& path) {
  g_file.reset(std::fopen(path.c_str(), "w"));
  return g_file != nullptr;
}
}  // namespace Log
}  // namespace eng
