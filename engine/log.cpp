/*
 * Turns each message into a single line and sends it to up to three places: stderr, an optional
 * file and an in-memory list. The level helpers all go through Write, and the queries read the
 * list back, so they see the cleaned text without its level prefix. The echo switches affect
 * stderr alone: a debug line that is not echoed still reaches the file and the list.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace eng {
namespace {
// Built on first use, so logging from another file's static initialiser finds a live list.
std::vector<LogLine>& Capture() {
  static std::vector<LogLine> lines;
  return lines;
}
bool g_echo = true;
bool EchoDebugFromEnvironment() {
  const char* v = std::getenv("SWARMTAIL_LOG");
  return v && std::strcmp(v, "debug") == 0;
}
// The environment is read once at startup; SetEchoDebug overrides it afterwards.
bool g_echoDebug = EchoDebugFromEnvironment();
// One line: trailing line breaks and spaces go, inner line breaks become " / ".
std::string OneLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops the \r of a \r\n pair, so "a\r\nb" becomes "a / b" with one separator, not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') out += " / ";
    else out += text[i];
  }
  return out;
}
struct FileCloser {
  void operator()(FILE* f) const { if (f) std::fclose(f); }
};
std::unique_ptr<FILE, FileCloser> g_file;
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view raw) {
  auto& cap = Capture();
  // The capture is bounded so an endless run cannot grow it without limit; errors are always kept.
  if (cap.size() > 20000 && level != LogLevel::Error) cap.erase(cap.begin(), cap.begin() + 5000);
  std::string text = OneLine(raw);
  if (g_echo && (level != LogLevel::Debug || g_echoDebug))
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  if (g_file) {
    std::fprintf(g_file.get(), "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    // Flushed per line so that what was logged before a crash is already out of the process.
    std::fflush(g_file.get());
  }
  // Must come last: the move empties text, which both outputs above still read.
  cap.push_back({level, std::move(text)});
}
void Debug(std::string_view t) { Write(LogLevel::Debug, t); }
void Info(std::string_view t) { Write(LogLevel::Info, t); }
void Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Error(std::string_view t) { Write(LogLevel::Error, t); }
// This is the live list, so a later Write or ClearCapture can invalidate references into it; Lines
// returns copies.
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
void SetEchoDebug(bool e) { g_echoDebug = e; }
bool SetFile(const std::string& path) {
  // Mode "w" empties an existing file. If opening fails, the previous file is still closed and
  // file output stops.
  g_file.reset(std::fopen(path.c_str(), "w"));
  return g_file != nullptr;
}
}  // namespace Log
}  // namespace eng
