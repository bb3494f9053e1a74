// The flat look every screen shares: the palette, rounded panels, titles, close buttons, coin
// and diamond icons, and the layout a template root keeps.
//
// Template roots are placed at their parent's origin by Instantiate; a root that has a layout
// of its own (a bar at the top of the screen, a full-screen panel) carries a KeepLayout that
// applies it when the copy wakes.
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "framework/overlay_order.h"

namespace ui::hud {

// Drawing order of the HUD's own overlay canvases (above every screen of the game).
// Full-screen panels with a dimmed backdrop (update, gift, group info) draw at this order, over
// every screen's own parts whatever they were opened under.
constexpr int kPanelSortingOrder = framework::overlay::kPanelSortingOrder;
constexpr int kVfxSortingOrder = framework::overlay::kVfxSortingOrder;
constexpr int kAdvertSortingOrder = framework::overlay::kAdvertSortingOrder;
constexpr int kBannerSortingOrder = framework::overlay::kBannerSortingOrder;

// The rectangle a template root takes once it is created under its parent.
class KeepLayout : public eng::Component {
 public:
  eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  eng::Vec2 anchoredPosition{};
  eng::Vec2 sizeDelta{100, 100};
  void Awake() override;
  void Apply();
};
// Adds a RectTransform (if missing) and a KeepLayout with these values to a template root.
eng::RectTransform* LayoutRoot(eng::GameObject& root, eng::Vec2 anchorMin, eng::Vec2 anchorMax, eng::Vec2 pivot,
                               eng::Vec2 anchoredPosition, eng::Vec2 sizeDelta);
// A root filling its parent.
eng::RectTransform* StretchRoot(eng::GameObject& root);

namespace look {
// palette
constexpr eng::Color kInk = eng::Color::Hex(0x263238);
constexpr eng::Color kPanel = eng::Color::Hex(0xFFF8E7);
constexpr eng::Color kPanelEdge = eng::Color::Hex(0xE0C99A);
constexpr eng::Color kHeader = eng::Color::Hex(0xFF8A3D);
constexpr eng::Color kGold = eng::Color::Hex(0xFFC83D);
constexpr eng::Color kGoldDark = eng::Color::Hex(0xD9921A);
constexpr eng::Color kDiamond = eng::Color::Hex(0x4FD8F5);
constexpr eng::Color kDiamondDark = eng::Color::Hex(0x1E8FC9);
constexpr eng::Color kHeart = eng::Color::Hex(0xFF4F6D);
constexpr eng::Color kGreen = eng::Color::Hex(0x4CC26A);
constexpr eng::Color kBlue = eng::Color::Hex(0x42A5F5);
constexpr eng::Color kGrey = eng::Color::Hex(0x90A4AE);
constexpr eng::Color kPill = eng::Color(0.09f, 0.12f, 0.18f, 0.72f);
constexpr eng::Color kDim = eng::Color(0.03f, 0.05f, 0.10f, 0.62f);

eng::Sprite Rounded(float radius = 0.3f);
eng::Sprite Heart();
eng::Sprite Coin();     // a gold coin with a rim and a mark
eng::Sprite Diamond();  // a cut gem, flat facets
eng::Sprite Star();

// A coin or a gem icon built from layered shapes (an object with child images).
eng::RectTransform* CoinIcon(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float size);
eng::RectTransform* DiamondIcon(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float size);
// A rounded panel with a soft shadow and an edge.
eng::Image* Panel(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                  eng::Color fill = kPanel, float radius = 0.08f);
// A panel header ribbon with a title.
eng::Text* Title(eng::Transform* panel, const std::string& text, float width, float y);
// A round close button with a cross.
eng::Button* CloseButton(const std::string& name, eng::Transform* parent, eng::Vec2 pos, float size = 96);
eng::Text* Label(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                 const std::string& text, float fontSize, eng::Color color = kInk,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
}  // namespace look

}  // namespace ui::hud
