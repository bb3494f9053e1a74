// The log: info, warning and error lines written to standard error (and a file when asked)
// and kept in a capture that tests and the run report read. Lines are exact texts: the
// game's messages are part of its behaviour.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Everything logged since start-up or the last ClearCapture.
const std::vector<LogLine>& Captured();
void ClearCapture();
bool Contains(std::string_view text);              // any captured line containing text
int Count(LogLevel level);                          // captured lines of a level
std::vector<std::string> Lines(LogLevel level);     // captured texts of a level

// Output controls: standard error can be silenced (tests), a file can receive a copy.
void SetEcho(bool toStderr);
bool SetFile(const std::string& path);
}  // namespace Log

}  // namespace eng
