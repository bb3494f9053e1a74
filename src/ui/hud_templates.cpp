/*
 * Builds the HUD's look out of plain UI objects and links each resource path to the function that
 * builds its template. The layout helpers store a root's rectangle in a KeepLayout, so the same
 * values can be applied to the template at once and again when a component wakes. The look helpers
 * stack tinted images into icons, panels, ribbons and buttons, and turn raycasts off on the
 * decorative layers so that taps reach the object that should take them. RegisterHudTemplates has
 * to run before code instantiates these paths or loads the gallery scene. That scene builds its
 * objects first and leaves the moving parts to a driver component that reads the fields set on it.
 */
#include "ui/hud_templates.h"

#include <cmath>
#include <vector>

#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "core/template_paths.h"
#include "fight/player_hp.h"
#include "framework/ad_mediation_service.h"
#include "framework/notice.h"
#include "framework/vfx_util.h"
#include "ui/banner_tips.h"
#include "ui/currency_bars.h"
#include "ui/endless_ui.h"
#include "ui/gold_diamond_show_ui.h"
#include "ui/hp_bar.h"
#include "ui/no_coin.h"
#include "ui/update_panels.h"

using namespace eng;

namespace ui::hud {

void KeepLayout::Awake() { Apply(); }

// Does nothing on an object without a RectTransform, which is why LayoutRoot adds one before it
// calls this.
void KeepLayout::Apply() {
  if (auto* rt = GetComponent<RectTransform>()) rt->Set(anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
}

RectTransform* LayoutRoot(GameObject& root, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                          Vec2 sizeDelta) {
  auto* rt = root.GetComponent<RectTransform>();
  if (!rt) rt = root.AddComponent<RectTransform>();
  // The values go in after AddComponent returns, so an Awake run inside that call would see only
  // the default 100 by 100 rectangle. The explicit Apply below puts the real values on the
  // template itself.
  auto* keep = root.AddComponent<KeepLayout>();
  keep->anchorMin = anchorMin;
  keep->anchorMax = anchorMax;
  keep->pivot = pivot;
  keep->anchoredPosition = anchoredPosition;
  keep->sizeDelta = sizeDelta;
  keep->Apply();
  return rt;
}

// The anchors sit on the parent's opposite corners and sizeDelta is zero, so the root has no size
// of its own and follows the parent's.
RectTransform* StretchRoot(GameObject& root) { return LayoutRoot(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }

namespace look {

Sprite Rounded(float radius) { return Ui::RoundedSprite(radius); }

// The outline is worked out on the first call and kept in a static; later calls return the stored
// sprite.
Sprite Heart() {
  // the classic parametric heart, fitted into the unit box
  static const Sprite heart = [] {
    std::vector<Vec2> pts;
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
      // t stops one step short of a full turn, so the first point is not repeated at the end of
      // the outline.
      const float t = 2 * kPi * float(i) / n;
      // The cube keeps the sign of the sine, which gives the left and right halves. The exponent
      // must stay a whole number, as pow returns NaN for a negative base with a fractional one.
      const float x = 16 * std::pow(std::sin(t), 3.f);
      const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      // The curve spans x from -16 to 16 and y from -17 to about 11.9. Adding 2.5 centres it
      // vertically, and the divisors bring both axes to within about 0.47 of the origin, just
      // inside the unit box.
      pts.push_back({x / 34.f, (y + 2.5f) / 31.f});
    }
    return Sprite::FreePolygon(pts);
  }();
  return heart;
}

Sprite Coin() { return Sprite::Circle(); }

Sprite Diamond() {
  static const Sprite gem = Sprite::FreePolygon(
      {{-0.5f, 0.18f}, {-0.26f, 0.45f}, {0.26f, 0.45f}, {0.5f, 0.18f}, {0.f, -0.5f}});
  return gem;
}

Sprite Star() { return Sprite::Star(5, 0.48f); }

// Each layer is a child of the one before, so moving the returned rim moves the whole coin. At
// size 100 the face is 84 wide and raised by 3, which leaves a thicker dark rim below, and the
// mark is 42 wide.
RectTransform* CoinIcon(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Image* rim = Ui::CreateImage(name, parent, pos, {size, size}, kGoldDark, Coin());
  rim->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &rim->transform(), {0, size * 0.03f}, {size * 0.84f, size * 0.84f}, kGold, Coin());
  face->raycastTarget = false;
  Image* mark = Ui::CreateImage("Mark", &face->transform(), {}, {size * 0.42f, size * 0.42f},
                                Color::Hex(0xFFF1B8), Sprite::Star(4, 0.42f));
  mark->raycastTarget = false;
  return &rim->rectTransform();
}

// Nested like the coin, with the body returned as the handle. At size 100 the body is 100 by 86
// and the face 80 by 68, raised by 4; the shine's offset is measured from the face, not from the
// body.
RectTransform* DiamondIcon(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Image* body = Ui::CreateImage(name, parent, pos, {size, size * 0.86f}, kDiamondDark, Diamond());
  body->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &body->transform(), {0, size * 0.04f}, {size * 0.8f, size * 0.68f}, kDiamond,
                                Diamond());
  face->raycastTarget = false;
  Image* shine = Ui::CreateImage("Shine", &face->transform(), {-size * 0.12f, size * 0.14f}, {size * 0.2f, size * 0.12f},
                                 Color(1, 1, 1, 0.85f), Rounded(0.5f));
  shine->raycastTarget = false;
  return &body->rectTransform();
}

// Returns a fully transparent holder whose children are the visible layers, so recolouring the
// returned image does not recolour the panel. Content added to the holder afterwards comes later
// in child order than the face.
Image* Panel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color fill, float radius) {
  Image* shadow = Ui::CreateImage(name, parent, pos, size, Color(0, 0, 0, 0), {});
  Image* drop = Ui::CreateImage("Shadow", &shadow->transform(), {0, -14}, size, Color(0, 0, 0, 0.28f), Rounded(radius));
  drop->raycastTarget = false;
  Image* edge = Ui::CreateImage("Edge", &shadow->transform(), {}, size, kPanelEdge, Rounded(radius));
  edge->raycastTarget = false;
  // The face is smaller than the edge and raised by 5, so the rim is uneven: 7 at each side, 4 at
  // the top and 14 at the bottom.
  Image* face = Ui::CreateImage("Face", &shadow->transform(), {0, 5}, {size.x - 14, size.y - 18}, fill, Rounded(radius));
  face->raycastTarget = false;
  shadow->raycastTarget = true;  // the panel takes taps so they do not fall through
  return shadow;
}

// Lip and face have the same size, but the lip sits 9 lower and shows as a darker strip under the
// ribbon. The returned text can be changed later without touching the ribbon.
Text* Title(Transform* panel, const std::string& text, float width, float y) {
  RectTransform* ribbon = Ui::CreateElement("TitleRibbon", panel, {0, y}, {width, 118});
  Image* lip = Ui::CreateImage("Lip", &ribbon->transform(), {0, -6}, {width, 112}, Color::Hex(0xD9652A), Rounded(0.5f));
  lip->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &ribbon->transform(), {0, 3}, {width, 112}, kHeader, Rounded(0.5f));
  face->raycastTarget = false;
  Text* t = Label("Title", &ribbon->transform(), {0, 4}, {width - 40, 100}, text, 56, Color::White());
  t->outlineWidth = 3;
  t->outlineColor = Color::Hex(0xB8501C);
  return t;
}

Button* CloseButton(const std::string& name, Transform* parent, Vec2 pos, float size) {
  Button* b = Ui::CreateButton(name, parent, pos, {size, size}, "", Color::Hex(0xEF5350));
  // This has to come before the cross is added: the loop turns every image under the button into a
  // circle and would do the same to the two bars.
  for (Image* img : b->gameObject().GetComponentsInChildren<Image>()) img->sprite = Sprite::Circle();
  Transform* face = b->transform().Find("Face");
  // The cross hangs on the button's "Face" child when there is one, and on the button itself
  // otherwise.
  Transform* host = face ? face : &b->transform();
  for (float angle : {45.f, -45.f}) {
    Image* bar = Ui::CreateImage("Cross", host, {}, {size * 0.54f, size * 0.13f}, Color::White(), Rounded(0.5f));
    bar->raycastTarget = false;
    bar->transform().SetLocalRotation(angle);
  }
  return b;
}

Text* Label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
            Color color, TextAnchor align) {
  Text* t = Ui::CreateText(name, parent, pos, size, text, fontSize, color, align);
  return t;
}

}  // namespace look

namespace {
// Plays the gallery's moving parts: the banner, stars and jewels flying to the bar, an advert.
class GalleryDriver : public Component {
 public:
  // BuildHudGallery fills in both fields after adding the component, so Start must run later than
  // the builder to see them.
  std::string page;
  bool flyers = false;
  // Opens what the page name asks for. "update" and "forced" share one template and differ in the
  // MustUpate message broadcast to the new panel; an unknown name opens nothing.
  void Start() override {
    if (flyers) BannerTips::Show("Not yet open");
    if (page == "advert") AdMediationService::Instance()->ShowRewardedVideo([] { BannerTips::Show("奖励已到账"); });
    const std::pair<const char*, const char*> panels[] = {{"update", core::templates::kUpdatePanelTemplate}, {"forced", core::templates::kUpdatePanelTemplate},
        {"gift", core::templates::kUpdateGiftTemplate}, {"qq", Uiqq::kTemplate}, {"endless", UIstat::kTemplate},
        {"skill", LevelupForSkill::kTemplate}};
    Transform* main = Find("Canvas-UIMain") ? &Find("Canvas-UIMain")->transform() : nullptr;
    for (auto [name, path] : panels)
      if (page == name)
        if (GameObject* g = Instantiate(path, main))
          if (page == "forced") g->BroadcastMessage("MustUpate");
    if (page == "endless" || page == "skill")
      if (GameObject* g = Instantiate(TextFly::kTemplate, main)) {
        g->GetComponent<Text>()->text = "+120 金币";
        g->transform().SetLocalPosition({0, 100});
      }
  }
  // Launches one effect at the first update and then about four a second, a star on odd counts and
  // a jewel on even ones. The countdown is set back to 0.25 rather than added to, so a long frame
  // gives one launch and not a burst.
  void Update() override {
    if (!flyers) return;
    next_ -= Time::unscaledDeltaTime;
    if (next_ > 0) return;
    next_ = 0.25f;
    ++count_;
    if (count_ % 2)
      VFXUtil::PlayStar("Canvas-UIMain/PayoutPoint", "Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image", 1, 900);
    else
      VFXUtil::PlayJewel("Canvas-UIMain/PayoutPoint", "Canvas-UIMain/Gold&Diamonds(Clone)/Diamonds-Image/Image", 1, 900);
  }

 private:
  float next_ = 0;
  int count_ = 0;
};

// The scene "HudGallery": the HUD's pieces on one screen, for looking at them. The setting
// "hud_gallery" picks what else opens: "advert" (the advert card).
void BuildHudGallery() {
  GameObject* camObj = CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  Camera* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 9.6f;
  cam->backgroundColor = Color::Hex(0x2E3B55);

  Canvas* main = Ui::CreateCanvas("Canvas-UIMain");
  Image* bg = Ui::CreateImage("Background", &main->transform(), {}, {1080, 1920}, Color::White(),
                              Sprite::LinearGradient(Color::Hex(0x5B8DEF), Color::Hex(0xA8E6FF)));
  bg->rectTransform().Stretch();
  bg->raycastTarget = false;

  // An empty setting or "advert" gives the full screen of HUD pieces. Other values return below
  // with flyers still false, so the driver shows neither the banner nor the flying effects.
  const std::string page = Prefs::GetString("hud_gallery");
  auto* driver = CreateGameObject("GalleryDriver")->AddComponent<GalleryDriver>();
  driver->page = page;
  if (!page.empty() && page != "advert") return;  // a panel on its own

  // The heart bar takes its number from PlayerHP::_playerHP and leaves the hearts alone when that
  // is null. The value 3 lies within the 0 to 4 it accepts.
  GameObject* leader = CreateGameObject("Player");
  leader->AddComponent<PlayerHP>()->myNowMeHP = 3;

  Instantiate(GoldDiamondShowUI::kTemplate, &main->transform());
  Instantiate(UIHP_image::kTemplate, &main->transform());
  if (GameObject* g = Instantiate(GoldBar::kTemplate, &main->transform()))
    g->GetComponent<RectTransform>()->SetAnchoredPosition({-220, 420});
  if (GameObject* g = Instantiate(GemBar::kTemplate, &main->transform()))
    g->GetComponent<RectTransform>()->SetAnchoredPosition({220, 420});
  // An object with no image that marks where the stars and jewels start. GalleryDriver::Update
  // finds it by its path, so the name here and the one there must change together.
  RectTransform* from = Ui::CreateElement("PayoutPoint", &main->transform(), {0, -300}, {10, 10});
  (void)from;
  Instantiate(NoCoin::kTemplate, &main->transform());
  if (NoCoin::_noCoin) NoCoin::_noCoin->ShowMeNoMoney();
  driver->flyers = true;
}
}  // namespace

// A template is found by the path constant given here, so a new HUD piece needs its own line
// before it can be instantiated.
void RegisterHudTemplates() {
  // the layers below the screens show their notices on the banner
  framework::notice::SetShower([](const std::string& text) { BannerTips::Show(text); });
  Templates::Register(BannerTips::kTemplate, BuildBannerTips);
  Templates::Register(GoldDiamondShowUI::kTemplate, BuildGoldDiamonds);
  Templates::Register(UIHP_image::kTemplate, BuildHPImage);
  Templates::Register(GoldBar::kTemplate, BuildGoldBar);
  Templates::Register(GemBar::kTemplate, BuildGemBar);
  Templates::Register(NoCoin::kTemplate, BuildNoCoin);
  Templates::Register(VFXUtil::kStarTemplate, framework::hud::BuildStarEffect);
  Templates::Register(VFXUtil::kJewelTemplate, framework::hud::BuildJewelEffect);
  Templates::Register(core::templates::kUpdatePanelTemplate, BuildUpdatePanel);
  Templates::Register(core::templates::kUpdateGiftTemplate, BuildUpdateGift);
  Templates::Register(Uiqq::kTemplate, BuildGroupInfo);
  Templates::Register(UIstat::kTemplate, BuildEndlessStart);
  Templates::Register(LevelupForSkill::kTemplate, BuildLevelupForSkill);
  Templates::Register(TextFly::kTemplate, BuildTextFly);
  Templates::Register(AdMediationService::kOverlayTemplate, framework::ads::BuildAdvertOverlay);
  SceneManager::Register("HudGallery", BuildHudGallery);
}

}  // namespace ui::hud
