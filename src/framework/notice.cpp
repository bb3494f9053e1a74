/*
 * Sends a notice to the installed function, or to the log while none is set; passing an empty
 * function to SetShower returns to logging.
 */
#include "framework/notice.h"

#include <utility>

#include "engine/log.h"

namespace framework::notice {
namespace {
std::function<void(const std::string&)>& Shower() {
  static std::function<void(const std::string&)> shower;
  return shower;
}
}  // namespace

void Show(const std::string& text) {
  if (Shower())
    Shower()(text);
  else
    eng::Log::Info("notice: " + text);
}

void SetShower(std::function<void(const std::string&)> shower) { Shower() = std::move(shower); }

}  // namespace framework::notice
