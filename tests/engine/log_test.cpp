// The log: every line one line, debug lines kept and filed but quiet on standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "support/headless.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // The file is read while the log still has it open, so the comparison below holds only if each
  // line has reached the file by the time its log call returns.
  s << in.rdbuf();
  return s.str();
}

TEST(Log, EveryTextIsOneLineInTheCaptureAndTheFile) {
  const std::string file = test::TempDir() + "/run.log";
  ASSERT_TRUE(eng::Log::SetFile(file));
  eng::Log::SetEcho(false);
  eng::Log::ClearCapture();
  struct Case {
    const char* text;
    const char* line;
  };
  // Breaks at the end of a text are dropped and inner ones become " / ", whether written \n or
  // \r\n: "a\r\nb\nc" ends up as "a / b / c".
  const Case cases[] = {
      {"could not connect\n", "could not connect"},
      {"data:{}\n", "data:{}"},
      {"HTTP 404\nnot here\r\n", "HTTP 404 / not here"},
      {"a\r\nb\nc", "a / b / c"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) eng::Log::Error(c.text);
  eng::Log::Debug("recieve==>{}");
  const auto& captured = eng::Log::Captured();
  // The extra entry is the debug line, logged last, which is why back() finds it.
  ASSERT_EQ(captured.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(captured[i].text, cases[i].line);
  EXPECT_EQ(captured.back().level, eng::LogLevel::Debug);
  EXPECT_EQ(ReadAll(file),
            "[error] could not connect\n[error] data:{}\n[error] HTTP 404 / not here\n[error] a / b / c\n"
            "[error] plain\n[debug] recieve==>{}\n");
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 5);
  eng::Log::SetFile("");  // closes the file
  eng::Log::SetEcho(true);
  eng::Log::ClearCapture();
}

}  // namespace
