// Template paths that a lower layer names and a higher layer registers: the one constant of each,
// included by the registering code and by every place that instantiates the template.
//   fight/ names the game-over panel (ui/ registers it); monsters/ name the fight's ice block, fire
//   blast and heal effect (fight/ registers them); progression/ names the update panels (ui/).
#pragma once

namespace core::templates {
// the game-over panel (ui/screens/game_over.cpp); PlayerHP::gameOverPanel by default
inline constexpr const char* kGameOverTemplate = "Prefab/ui/GameOver-Image";
// the fight's effects (fight/weapon_templates.cpp) that a monster's status also spawns
inline constexpr const char* kFireAndIceTemplate = "Prefab/skill/fireAndIce";
inline constexpr const char* kAoeBulletTemplate = "Prefab/bullet/aoe_bullet";
inline constexpr const char* kAddHealTemplate = "Prefab/Monskills/AddHeal";
// the update panel and the update gift (ui/screens/update_panels.cpp), opened by PlayerProfile
inline constexpr const char* kUpdatePanelTemplate = "UIupdate/Ui_Upate_Panel";
inline constexpr const char* kUpdateGiftTemplate = "UIupdate/Ui_500z";
}  // namespace core::templates
