// The log: debug, info, warning and error lines written to standard error (and a file when
// asked) and kept in a capture that tests and the run report read. Lines are exact texts: the
// game's messages are part of its behaviour. Each is one line: line breaks inside a text become
// " / " and trailing ones go, so no text leaves a blank line or a half line behind.
// Debug lines (each request and answer of the web client, the steps of a flow) go to the
// capture and the log file, and to standard error only when SWARMTAIL_LOG=debug is set.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Debug(std::string_view text);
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
// Whether debug lines also reach standard error (default: SWARMTAIL_LOG=debug in the environment).
void SetEchoDebug(bool toStderr);
bool SetFile(const std::string& path);
}  // namespace Log

}  // namespace eng
