// The HUD's templates: the banner, the currency bars, the hearts, the small notices, the star
// and jewel effects, the advert overlay, and the "HudGallery" look scene.
#pragma once

namespace ui::hud {

// Registers every HUD template under its resource path. Called once at start-up.
void RegisterHudTemplates();

}  // namespace ui::hud
