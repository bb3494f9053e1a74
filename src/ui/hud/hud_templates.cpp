/*
 * Connects the HUD's template paths with the functions that build them, and sets up a gallery
 * scene that shows the pieces together. Registration has to run before anything instantiates one
 * of these paths. The gallery builder lays out the scene and passes its choice to a GalleryDriver,
 * whose Start opens the chosen panel or advert and whose Update sends stars and jewels to the
 * currency bars.
 */
#include "ui/hud/hud_templates.h"

#include <cmath>
#include <vector>
#include "core/texts.h"
#include "engine/render.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "core/run_options.h"
#include "core/template_paths.h"
#include "fight/player_hp.h"
#include "framework/ad_mediation_service.h"
#include "framework/notice.h"
#include "framework/vfx_util.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/currency_bars.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/hud/boss_watch.h"
#include "ui/hud/fight_progress.h"
#include "ui/hud/hp_bar.h"
#include "ui/kit/no_coin.h"
#include "ui/kit/screen_links.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace ui::hud {

namespace {
// Plays the gallery's moving parts: the banner, stars and jewels flying to the bar, an advert.
class GalleryDriver : public Component {
 public:
  // Both fields are filled in by BuildHudGallery after the component has been added, so they are
  // read from Start on and would still hold their defaults in an Awake.
  std::string page;
  bool flyers = false;
  void Start() override {
    if (flyers) BannerTips::Show(core::text::Get("notice.not_open"));
    if (page == "advert") AdMediationService::Instance()->ShowRewardedVideo([] { BannerTips::Show(core::text::Get("notice.reward_arrived")); });
    // "update" and "forced" open the same template; the "MustUpate" message sent below is what
    // sets the forced one apart.
    const std::pair<const char*, const char*> panels[] = {{"update", core::templates::kUpdatePanelTemplate}, {"forced", core::templates::kUpdatePanelTemplate},
        {"gift", core::templates::kUpdateGiftTemplate}, {"qq", ui::links::kGroupInfoTemplate}, {"endless", ui::links::kEndlessStartTemplate},
        {"skill", ui::links::kSkillLevelUpTemplate}};
    Transform* main = Find("Canvas-UIMain") ? &Find("Canvas-UIMain")->transform() : nullptr;
    for (auto [name, path] : panels)
      if (page == name)
        if (GameObject* g = Instantiate(path, main))
          if (page == "forced") g->BroadcastMessage("MustUpate");
    if (page == "endless" || page == "skill")
      if (GameObject* g = Instantiate(ui::links::kTextFlyTemplate, main)) {
        g->GetComponent<Text>()->text = core::text::Format("hud.gold_plus", {"120"});
        g->transform().SetLocalPosition({0, 100});
      }
  }
  void Update() override {
    if (!flyers) return;
    // Unscaled time keeps the effects coming when the game's time scale is zero.
    next_ -= Time::unscaledDeltaTime;
    if (next_ > 0) return;
    next_ = 0.25f;
    ++count_;
    // Odd counts send a star and even ones a jewel, so at one launch per 0.25 s each kind flies
    // about every half second.
    if (count_ % 2)
      VFXUtil::PlayStar("Canvas-UIMain/PayoutPoint", "Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image", 1, 900);
    else
      VFXUtil::PlayJewel("Canvas-UIMain/PayoutPoint", "Canvas-UIMain/Gold&Diamonds(Clone)/Diamonds-Image/Image", 1, 900);
  }

 private:
  float next_ = 0;
  int count_ = 0;
};

// The scene "HudGallery": the HUD's pieces on one screen, for looking at them. The look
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

  const std::string page = core::game::Show("hud_gallery");
  auto* driver = CreateGameObject("GalleryDriver")->AddComponent<GalleryDriver>();
  driver->page = page;
  // Here flyers is still false, so a single panel opens without the banner, the stars or the
  // jewels. A page name that matches no panel also ends here and leaves just the background.
  if (!page.empty() && page != "advert") return;  // a panel on its own

  // The hearts bar needs a PlayerHP to read, since HeartsBar::Update01 returns early without one.
  // At 3 hit points it lights the first three hearts.
  GameObject* leader = CreateGameObject("Player");
  leader->AddComponent<PlayerHP>()->myNowMeHP = 3;

  Instantiate(GoldDiamondShowUI::kTemplate, &main->transform());
  Instantiate(HeartsBar::kTemplate, &main->transform());
  if (GameObject* g = Instantiate(GoldBar::kTemplate, &main->transform()))
    g->GetComponent<RectTransform>()->SetAnchoredPosition({-220, 420});
  if (GameObject* g = Instantiate(GemBar::kTemplate, &main->transform()))
    g->GetComponent<RectTransform>()->SetAnchoredPosition({220, 420});
  // An element without an image that marks where the stars and jewels start. GalleryDriver::Update
  // finds it by the path "Canvas-UIMain/PayoutPoint", so both names must stay in step with that
  // string.
  RectTransform* from = Ui::CreateElement("PayoutPoint", &main->transform(), {0, -300}, {10, 10});
  (void)from;
  Instantiate(NoCoin::kTemplate, &main->transform());
  if (NoCoin::_noCoin) NoCoin::_noCoin->ShowMeNoMoney();
  driver->flyers = true;
}
}  // namespace

// The keys are the same constants that callers pass to Instantiate, so a changed path stays
// matched on both sides. BuildEndlessFightHud calls BuildBossWatch directly, so registering
// another builder for BossWatch::kTemplate would not change the endless fight's HUD.
void RegisterHudTemplates() {
  // the layers below the screens show their notices on the banner
  framework::notice::SetShower([](const std::string& text) { BannerTips::Show(text); });
  Templates::Register(BannerTips::kTemplate, BuildBannerTips);
  Templates::Register(GoldDiamondShowUI::kTemplate, BuildGoldDiamonds);
  Templates::Register(HeartsBar::kTemplate, BuildHPImage);
  Templates::Register(FightProgress::kTemplate, BuildFightProgress);
  Templates::Register(BossWatch::kTemplate, BuildBossWatch);
  Templates::Register(kEndlessFightHudTemplate, BuildEndlessFightHud);
  Templates::Register(GoldBar::kTemplate, BuildGoldBar);
  Templates::Register(GemBar::kTemplate, BuildGemBar);
  Templates::Register(NoCoin::kTemplate, BuildNoCoin);
  Templates::Register(VFXUtil::kStarTemplate, framework::hud::BuildStarEffect);
  Templates::Register(VFXUtil::kJewelTemplate, framework::hud::BuildJewelEffect);
  Templates::Register(AdMediationService::kOverlayTemplate, framework::ads::BuildAdvertOverlay);
  SceneManager::Register("HudGallery", BuildHudGallery);
}

}  // namespace ui::hud
