/*
 * Keeps one process-wide copy of the options; both flags read false until set.
 */
#include "core/run_options.h"

namespace core::game {
namespace {
RunOptions g_options;
}

void SetRunOptions(const RunOptions& o) { g_options = o; }
const RunOptions& Options() { return g_options; }

}  // namespace core::game
