/*
 * Keeps one arena extent for the process, replaced whole by SetCurrent.
 */
#include "core/arena.h"

namespace core::arena {
namespace {
Extent g_current;
}  // namespace

Extent Current() { return g_current; }
void SetCurrent(Extent e) { g_current = e; }

}  // namespace core::arena
