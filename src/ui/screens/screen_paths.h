// Template paths of the panels the main screen opens over itself, named by the main screen and
// registered by each panel's own code.
#pragma once

namespace ui::settlement {
inline constexpr const char* kSettlementTemplate = "Prefab/ui/Settlement-image";
}  // namespace ui::settlement

namespace ui::pausepanel {
inline constexpr const char* kPausePanelTemplate = "Prefab/ui/Pause_Panel";
}  // namespace ui::pausepanel
