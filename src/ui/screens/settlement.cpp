#include "ui/screens/settlement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "framework/vfx_util.h"
#include "levels/normal_game_level.h"
#include "progression/money_controller.h"
#include "progression/normal_level_store.h"
#include "ui/collection/lucky_art.h"
#include "ui/collection/reward_panels.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/kit/flat_look.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

using namespace ui::uistyle;

namespace {
int Reward(int level) {
  auto row = FightTables::GetLevelcheckpoint(level);
  return row ? row->jiangli : 0;
}
constexpr int kMaxWalk = 100000;  // a table without a later reward stops the walk
}  // namespace

SettlementProgress ComputeProgress(int level) {
  SettlementProgress p;
  for (int l = level; l < level + kMaxWalk; ++l) {
    if (!FightTables::GetLevelcheckpoint(l)) break;
    if (Reward(l) != 0) {
      p.R = l;
      break;
    }
  }
  for (int l = level - 1; l >= 2; --l)
    if (Reward(l) != 0) {
      p.P = l;
      break;
    }
  if (p.R > p.P) {
    p.start = float(level - 1 - p.P) / float(p.R - p.P);
    p.end = float(level - p.P) / float(p.R - p.P);
  } else {
    // no reward ahead in the table: the bar simply shows full
    p.start = p.end = 1;
  }
  return p;
}

void SettlementPanel::ShowPercent(float v) {
  shownValue = v;
  if (percentageText) percentageText->text = std::to_string(int(v * 100 + 1e-4f)) + "%";
}

void SettlementPanel::Start() {
  // the level's gold and diamonds were paid with the pass (UiMainNormal::PassLevel): shown here
  nowlevel = NormalGameLevel::Level() - 1;
  levelstate = FightTables::GetLevelcheckpoint(nowlevel);
  const int g = levelstate ? levelstate->gold : 0;
  const int d = levelstate ? levelstate->diamond : 0;
  if (d != 0) {
    if (gold) gold->text = std::to_string(g);
    if (diamond) diamond->text = std::to_string(d);
  } else {
    if (goldGOB && midpos) goldGOB->transform().SetPosition(midpos->transform().position());
    if (gold) gold->text = std::to_string(g);
    if (diamondGOB) diamondGOB->SetActive(false);
  }
  const SettlementProgress p = ComputeProgress(nowlevel);
  const int target = p.R ? Reward(p.R) : 0;
  const auto rows = FightTables::GetLevelRewardRows(target);
  if (!rows.empty()) {
    const LevelRewardRow& row = rows.front();
    if (giftNameText) giftNameText->text = ui::designtext::RewardAbout(row.id, row.heroID, row.miaoshu);
    if (row.id < 2000) {
      if (ShowImage) {
        ShowImage->gameObject().SetActive(true);
        // the kind's picture (its bug drawn over a soft backdrop when no picture file exists)
        const RoleUnlockData* role = SnakeInfoManager::Instance().GetRoleUnlockData(row.heroID);
        if (role) ui::luckyart::SetImage(ShowImage.get(), role->icon, true);
        ShowImage->color = eng::Color::White();
        ShowImage->transform().SetLocalScale(1.6f);
      }
    } else if (row.id == 2001 || row.id == 4001) {
      if (box) box->SetActive(true);
    }
  } else if (giftNameText) {
    giftNameText->text = core::text::Get("settle.more_rewards_soon");
  }
  if (giftJinduTiao) giftJinduTiao->transform().SetLocalScale({p.start, 1});
  // the button shows only once the bar has filled and it works: no press is ever lost on it
  if (passLevel) {
    passLevel->SetInteractable(false);
    passLevel->gameObject().SetActive(false);
  }
  StartCoroutine(Progress(p.start, p.end));
}

eng::Routine SettlementPanel::Progress(float start, float end) {
  const float step = (end - start) / 50;
  float value = start;
  ShowPercent(start);
  co_await eng::WaitForSeconds(1.5f);
  // 55 steps of 0.01 s on the clock, so the bar fills as fast at 30 frames a second as at 144
  eng::StepClock clock(0.01f);
  for (int i = 0; i < 55;) {
    for (int n = co_await clock.Next(); n > 0 && i < 55; --n, ++i) value = std::min(value + step, end);
    if (giftJinduTiao) giftJinduTiao->transform().SetLocalScale({value, 1});
    ShowPercent(value);
  }
  // a test play from the editor was paid nothing, so it opens no reward
  const int j = levelstate && !progression::testplay::Active() ? levelstate->jiangli : 0;
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  eng::Transform* parent = m ? &m->transform() : nullptr;
  if (j >= 1 && j <= 1999) {
    if (eng::GameObject* r = eng::Instantiate(kRewardBugTemplate, parent)) r->SendMessage("Init", j);
  } else if (j == 2001 || j == 4001) {
    co_await OpenBox(j);
  }
  if (passLevel) {
    passLevel->onClick.AddListener([this] { OnPassLevel(); });
    passLevel->SetInteractable(true);
    SetButtonColor(passLevel.get(), kGreen);
    passLevel->gameObject().SetActive(true);
  }
  passBound = true;
}

eng::Routine SettlementPanel::OpenBox(int j) {
  if (box)
    if (auto* sk = box->GetComponent<eng::SkeletonAnimation>()) sk->SetAnimation(0, "open", false);
  co_await eng::WaitForSeconds(0.2f);
  UiMainNormal* m = UiMainNormal::_uiMain.get();
  if (eng::GameObject* r = eng::Instantiate(kRewardMoreTemplate, m ? &m->transform() : nullptr))
    r->SendMessage("Init", j);
}

void SettlementPanel::OnPassLevel() {
  if (imEnd) return;
  const bool diamonds = levelstate && levelstate->diamond != 0;
  const std::string from = "Canvas-UIMain/Settlement-image(Clone)/jiedian2_money/";
  // the stars fly over the interface in reference pixels: the shared speed, not world units
  VFXUtil::PlayStar(from + "Gold_Image_txt", "Canvas-UIMain/Gold&Diamonds(Clone)/Gold-Image/Image", 1,
                    VFXUtil::MOVE_SPEED, nullptr);
  if (diamonds)
    VFXUtil::PlayJewel(from + "Diamonds_Image_txt", "Canvas-UIMain/Gold&Diamonds(Clone)/Diamonds-Image/Image", 1,
                       VFXUtil::MOVE_SPEED, nullptr);
  imEnd = true;
  if (anim) anim->SetTrigger("EndButton");
  if (passLevel) passLevel->gameObject().SetActive(false);
  StartCoroutine(Closing(diamonds));
}

eng::Routine SettlementPanel::Closing(bool diamonds) {
  // the panel fades out; the frame it is gone the main screen shows the new level (its strip,
  // start panel, button bar and companions), while the stars land and the balances roll
  co_await eng::WaitForSeconds(kFadeOut);
  if (UiMainNormal* m = UiMainNormal::_uiMain.get()) {
    if (m->UISettlement.get() == &gameObject()) m->UISettlement.reset();
    m->StartNextLevel();
  }
  if (auto* shade = GetComponent<eng::Image>()) shade->raycastTarget = false;  // touches reach the main screen
  for (eng::Transform* child : transform().children()) child->gameObject().SetActive(false);
  co_await eng::WaitForSeconds(0.5f - kFadeOut);
  if (GoldDiamondShowUI* bar = GoldDiamondShowUI::_me.get()) {
    bar->GunGold();
    if (diamonds) bar->GunDiam();
  }
  co_await eng::WaitForSeconds(1.f);
  eng::Destroy(&gameObject());
}

// ---------------------------------------------------------------------------------------------
// template
// ---------------------------------------------------------------------------------------------
namespace {
void BuildSettlement(eng::GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = kShade;
  auto* s = root.AddComponent<SettlementPanel>();
  auto* anim = root.AddComponent<eng::Animator>();
  anim->unscaledTime = true;
  s->anim = anim;
  eng::Transform* t = &root.transform();
  // The card sits below the level strip (drawn over the settlement) with room round every
  // piece: the title ribbon straddles its top edge, the stars hang under the ribbon, the
  // payout, the next reward and its bar follow, and the button keeps a margin above the
  // card's foot. Card-local heights run from +560 (top) to -560 (foot).
  constexpr float kCardY = -230;
  auto* card = Card(t, "Card", {0, kCardY}, {880, 1120}, kCream, 0.08f);
  eng::Transform* c = &card->transform();
  auto* ribbon = Card(c, "Ribbon", {0, 560}, {720, 140}, kGreen, 0.4f);
  Label(&ribbon->transform(), "Title", {0, 0}, {680, 130}, core::text::Get("settle.title"), 76, eng::Color::White());
  for (int i = 0; i < 3; ++i)
    eng::Ui::CreateImage("Star" + std::to_string(i), c, {-165.f + 165 * i, i == 1 ? 380.f : 360.f},
                         {i == 1 ? 160.f : 120.f, i == 1 ? 160.f : 120.f}, kGold,
                         eng::Sprite::Star(5, 0.5f).WithOutline(0.05f, eng::Color::Hex(0xE0A000)));
  // the payout: the groups are the places the stars and jewels fly from; the icons are the
  // currency bar's own coin and jewel
  auto* money = eng::Ui::CreateElement("jiedian2_money", t, {0, kCardY + 200}, {760, 150});
  auto* goldG = eng::Ui::CreateElement("Gold_Image_txt", &money->transform(), {-190, 0}, {340, 130});
  ui::hud::look::CoinIcon("Icon", &goldG->transform(), {-90, 0}, 110);
  s->gold = Label(&goldG->transform(), "gold", {70, 0}, {220, 110}, "0", 64, kInk, eng::TextAnchor::MiddleLeft);
  auto* diaG = eng::Ui::CreateElement("Diamonds_Image_txt", &money->transform(), {190, 0}, {340, 130});
  ui::hud::look::DiamondIcon("Icon", &diaG->transform(), {-90, 0}, 110);
  s->diamond = Label(&diaG->transform(), "diamond", {70, 0}, {220, 110}, "0", 64, kInk, eng::TextAnchor::MiddleLeft);
  s->goldGOB = &goldG->gameObject();
  s->diamondGOB = &diaG->gameObject();
  s->midpos = &eng::Ui::CreateElement("midpos", &money->transform(), {0, 0}, {10, 10})->gameObject();
  Card(c, "Divider", {0, 100}, {700, 6}, eng::Color::Hex(0xE8DCC4), 0.5f);
  // towards the next reward
  Label(c, "Towards", {0, 45}, {760, 60}, core::text::Get("settle.next_reward"), 40, kGrey);
  s->giftNameText = Label(c, "giftNameText", {0, -15}, {760, 70}, "", 50, kInk);
  // the reward ahead: the bug it gives (shown at 1.6 times its picture's size inside a holder
  // that fits it between the name and the bar) or the box it opens
  auto* showHolder = eng::Ui::CreateElement("ShowHolder", c, {0, -156}, {100, 100});
  showHolder->transform().SetLocalScale(0.58f);
  auto* pic = eng::Ui::CreateImage("ShowImage", &showHolder->transform(), {0, 0}, {100, 100}, eng::Color::White());
  pic->raycastTarget = false;
  pic->gameObject().SetActive(false);
  s->ShowImage = pic;
  eng::GameObject* boxObj = ui::rewardpanels::MakeRewardBox(c, "Box", {0, -142}, 0.6f);
  boxObj->SetActive(false);
  s->box = boxObj;
  if (eng::Transform* lid = boxObj->transform().Find("Lid")) s->boxLid = &lid->gameObject();
  // the bar: its fill grows from the left edge; the percentage in ink reads on the fill and
  // on the empty track alike
  Card(c, "BarBack", {0, -290}, {700, 60}, eng::Color::Hex(0xDDD3C0), 0.5f);
  auto* holder = eng::Ui::CreateElement("giftJinduTiao", c, {-350, -290}, {700, 60});
  holder->SetPivot({0, 0.5f});
  holder->SetAnchoredPosition({-350, -290});
  auto* fill = Card(&holder->transform(), "Fill", {0, 0}, {700, 60}, kOrange, 0.5f);  // fills the holder
  (void)fill;
  s->giftJinduTiao = &holder->gameObject();
  s->percentageText = Label(c, "percentageText", {0, -290}, {300, 60}, "0%", 40, kInk);
  s->percentageText->outlineWidth = 3;
  s->percentageText->outlineColor = eng::Color(1, 1, 1, 0.7f);
  s->passLevel = Btn(c, "passLevel", {0, -440}, {560, 150}, core::text::Get("settle.take_and_go"), kGreen, 60);
  // once the button is pressed the card leaves with the payout flying off, so no empty card
  // stands while the balances roll
  eng::Ref<eng::GameObject> cardRef = &card->gameObject();
  eng::Ref<eng::GameObject> moneyRef = &money->gameObject();
  eng::Ref<eng::GameObject> rootRef = &root;
  auto leaving = std::make_shared<float>(-1.f);
  anim->AddLook([=](eng::Animator& a, float dt) {
    if (a.ConsumeTrigger("EndButton")) *leaving = 0;
    if (*leaving < 0) return;
    *leaving = std::min(1.f, *leaving + dt / SettlementPanel::kFadeOut);
    const float k = *leaving;
    for (eng::GameObject* g : {cardRef.get(), moneyRef.get()})
      if (g) g->transform().SetLocalScale(std::max(0.01f, 1 - 0.15f * k));
    if (eng::GameObject* r = rootRef.get())
      if (auto* group = r->GetComponent<eng::CanvasGroup>()) group->alpha = 1 - k;
  });
  root.AddComponent<eng::CanvasGroup>();
}
}  // namespace

void ui::settlement::RegisterTemplates() { eng::Templates::Register(kSettlementTemplate, BuildSettlement); }
