// The drawing order of the overlay canvases above every screen of the game.
#pragma once

namespace framework::overlay {

inline constexpr int kPanelSortingOrder = 20000;   // full-screen panels opened over any screen
inline constexpr int kVfxSortingOrder = 30000;     // flying stars and jewels (VFXUtil)
inline constexpr int kAdvertSortingOrder = 31000;  // the advert card
inline constexpr int kBannerSortingOrder = 32000;  // the banner notice

}  // namespace framework::overlay
