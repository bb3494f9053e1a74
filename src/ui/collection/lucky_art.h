// The collection screens' pictures, by the names the design tables and screens use under
// "textures/lucky/": grade badges ("1" to "3"), card frames by rarity tier ("framekp_01" to
// "framekp_04"), merged-grade marks ("baorht_01", "baorht_02"), the kinds' icons and merged-form
// pictures (the role table's `icon` and `ronghe`) and the level pictures ("LV_<n>").
//
// A PNG under data/textures/lucky/ of that name is used when it exists; otherwise the picture is
// drawn in the game's flat style (a bug picture is a round backdrop with the kind's bug drawn
// over it by a BugPicture on the same object).
#pragma once
#include <string>

#include "engine/ui.h"

namespace ui::luckyart {

inline constexpr const char* kFolder = "textures/lucky/";

// The sprite for a picture name (without the folder).
eng::Sprite Get(const std::string& name);
// The size an Image showing it takes at "native size" (reference pixels).
eng::Vec2 NativeSize(const std::string& name);
// Shows a picture on an image: its sprite, and for a kind's icon or merged-form picture the bug
// drawn over it (a BugPicture added to the image's object when needed). nativeSize: size the
// image to the picture.
void SetImage(eng::Image* image, const std::string& name, bool nativeSize = false);
// Colours of the rarity tiers 1 to 4 (the card frames).
eng::Color TierColor(int tier);
// Colour of a grade badge, 1 to 3.
eng::Color GradeColor(int grade);

}  // namespace ui::luckyart

// A kind's bug drawn over an image (the flat stand-in for an icon or merged-form picture).
// Drawn only while the image on the same object is enabled.
class BugPicture : public eng::Component, public eng::UiDrawable {
 public:
  int kind = 0;   // 0: nothing
  int grade = 1;  // the look's grade (wings, rims, crown)
  void DrawUi(eng::UiDrawContext& ctx) override;
};
