/*
 * Builds three modal panels in code, the update notice, the update gift and the group info, and
 * gives each its behaviour. RegisterUpdatePanels ties a template path to each builder. A builder
 * lays out a dimmed backdrop and the widgets, then adds the component and hands it the widgets as
 * references. The component's Start wires the clicks from those references, so they have to be set
 * before it runs. Version and store data are read from FightTables and PlayerProfile, and the gift
 * is paid through MoneyController.
 */
#include "ui/screens/update_panels.h"

#include <charconv>
#include <vector>

#include "core/texts.h"
#include "engine/audio.h"
#include "engine/runtime.h"
#include "core/fight_tables.h"
#include "core/template_paths.h"
#include "progression/money_controller.h"
#include "progression/player_profile.h"
#include "ui/kit/back_key.h"
#include "ui/kit/gold_diamond_show_ui.h"
#include "ui/kit/flat_look.h"

using namespace eng;

namespace {
// "1.10.2" -> {1, 10, 2}; parts that are not numbers count as 0.
std::vector<long> VersionParts(const std::string& v) {
  std::vector<long> out;
  // The bound is <= so that empty text still yields one part, {0}. The last part sets `at` to size
  // + 1, which ends the loop.
  size_t at = 0;
  while (at <= v.size()) {
    size_t dot = v.find('.', at);
    if (dot == std::string::npos) dot = v.size();
    long n = 0;
    // A failed parse, including a number too large for long, leaves n at 0; leading digits still
    // count, so "3x" gives 3.
    std::from_chars(v.data() + at, v.data() + dot, n);
    out.push_back(n);
    at = dot + 1;
  }
  while (out.size() > 1 && out.back() == 0) out.pop_back();
  return out;
}

// A dimmed full-screen backdrop under a panel. The panel draws on a canvas of its own above
// every screen (whatever it was opened under: the start panel, the button bar's parent), so
// what is behind it, the button bar and the currency bar too, is dimmed and takes no taps.
void Backdrop(GameObject& root) {
  auto* own = root.AddComponent<Canvas>();
  own->overrideSorting = true;
  own->sortingOrder = ui::hud::kPanelSortingOrder;
  Image* dim = Ui::CreateImage("Mask", &root.transform(), {}, {1080, 1920}, ui::hud::look::kDim);
  dim->rectTransform().Stretch();
}
}  // namespace

// ---- update panel ---------------------------------------------------------------------------
std::string UpdatePanel::StorePage(int channel) {
  switch (channel) {
    case 1: return PlayerProfile::storeUrl1;
    case 2: return PlayerProfile::storeUrl2;
    case 3: return PlayerProfile::storeUrl3;
    default: return "";
  }
}

std::string UpdatePanel::NewestVersion() {
  // the list is keyed by version text; the newest is the highest number, part by part
  std::string best;
  // Vectors compare part by part, so {1, 10} beats {1, 9}, where plain text would put "1.9" first.
  // Between equal versions the one met first stays.
  for (const auto& [key, entry] : FightTables::ReadVersionDictionary)
    if (best.empty() || VersionParts(entry.version) > VersionParts(best)) best = entry.version;
  return best;
}

// The exposed key is plain text, spelled differently from the method, so a lookup has to use it
// exactly as written here.
void UpdatePanel::Awake() { Expose("MustUpate", [this] { MustUpdate(); }); }

void UpdatePanel::Start() {
  // The handler holds a Ref and tests it on click, so a panel that is already gone is not
  // destroyed again.
  Ref<GameObject> panel(&gameObject());
  if (no) no->onClick.AddListener([panel] {
    if (panel) Destroy(panel.get());
  });
  // Channel and address are read at the click, not when the panel opens. An empty page opens
  // nothing, and the panel stays up either way.
  if (yes) yes->onClick.AddListener([] {
    const std::string page = StorePage(PlayerProfile::Channel);
    if (!page.empty()) Application::OpenURL(page);
  });
  if (newVersion) newVersion->text = core::text::Format("update.newest", {"<color=yellow>" + NewestVersion() + "</color>"});
  if (nowVersion) nowVersion->text = core::text::Format("update.current", {"<color=yellow>" + PlayerProfile::AppVersion() + "</color>"});
}

// Hides "no" and moves "yes" from x = 200 to the middle, at the same height of -330.
void UpdatePanel::MustUpdate() {
  if (no) no->gameObject().SetActive(false);
  if (yes) yes->GetComponent<RectTransform>()->SetAnchoredPosition(midPos);
}

// ---- update gift ----------------------------------------------------------------------------
void UpdateGiftPanel::Start() {
  if (lin500) lin500->onClick.AddListener([this] { Take(); });
}

void UpdateGiftPanel::Take() {
  // The flag is set before the payment, so a repeated call on this panel pays nothing. It lives in
  // the component, so a newly built panel starts untaken.
  if (linle500) return;
  linle500 = true;
  MoneyController::AddDiamonds(kGift);
  if (GoldDiamondShowUI::_me) GoldDiamondShowUI::_me->GunDiam();
  Destroy(&gameObject());
}

// ---- group info -----------------------------------------------------------------------------
void GroupInfoPanel::Start() {
  Ref<GameObject> panel(&gameObject());
  if (closeButton) closeButton->onClick.AddListener([panel] {
    if (panel) Destroy(panel.get());
  });
}

// ---- templates ------------------------------------------------------------------------------
namespace ui::hud {
void BuildUpdatePanel(GameObject& root) {
  StretchRoot(root);
  Backdrop(root);
  Image* panel = look::Panel("Panel", &root.transform(), {0, 40}, {880, 940});
  Transform* p = &panel->transform();
  look::Title(p, core::text::Get("update.title"), 560, 430);
  // an arrow rising out of a disc: "update"
  Image* disc = Ui::CreateImage("Icon", p, {0, 190}, {220, 220}, look::kBlue, Sprite::Circle());
  disc->raycastTarget = false;
  // The shaft spans y from -70 to 26 and the head from 0 to 80, so they overlap and the arrow
  // shows no gap.
  Image* shaft = Ui::CreateImage("Shaft", &disc->transform(), {0, -22}, {44, 96}, Color::White(), look::Rounded(0.3f));
  shaft->raycastTarget = false;
  Image* head = Ui::CreateImage("Head", &disc->transform(), {0, 40}, {120, 80}, Color::White(), Sprite::Polygon(3));
  head->raycastTarget = false;
  // Both version labels start empty; UpdatePanel::Start fills them.
  Text* fresh = look::Label("newVersion", p, {0, 10}, {760, 70}, "", 46);
  Text* now = look::Label("nowVersion", p, {0, -60}, {760, 70}, "", 46);
  for (Text* t : {fresh, now}) {
    t->outlineWidth = 0;
  }
  look::Label("Note", p, {0, -150}, {760, 70}, core::text::Get("update.note"), 38, look::kGrey);
  // At 330 wide and centred on -200 and 200, the two buttons leave a gap of 70 between them.
  Button* later = Ui::CreateButton("no", p, {-200, -330}, {330, 130}, core::text::Get("update.later"), look::kGrey);
  Button* now_ = Ui::CreateButton("yes", p, {200, -330}, {330, 130}, core::text::Get("update.now"), look::kGreen);
  auto* ui = root.AddComponent<UpdatePanel>();
  ui->newVersion = fresh;
  ui->nowVersion = now;
  ui->yes = now_;
  ui->no = later;
  BackKey::Attach(root, later);  // Esc: 以后再说 (a forced update hides it: no way out)
}

void BuildUpdateGift(GameObject& root) {
  StretchRoot(root);
  Backdrop(root);
  Image* panel = look::Panel("Panel", &root.transform(), {0, 40}, {840, 900});
  Transform* p = &panel->transform();
  look::Title(p, core::text::Get("update.gift_title"), 520, 410);
  Image* rays = Ui::CreateImage("Rays", p, {0, 140}, {460, 460}, Color(1, 0.85f, 0.3f, 0.45f), Sprite::Glow());
  rays->raycastTarget = false;
  look::DiamondIcon("Diamond", p, {0, 150}, 230);
  Text* amount = look::Label("Amount", p, {0, -20}, {600, 90}, core::text::Get("update.gift_amount"), 64, look::kDiamondDark);
  amount->outlineWidth = 0;
  look::Label("Thanks", p, {0, -110}, {720, 70}, core::text::Get("update.thanks"), 40, look::kGrey);
  Button* take = Ui::CreateButton("lin500", p, {0, -290}, {420, 136}, core::text::Get("common.take"), look::kGreen);
  // No BackKey is attached here, unlike in the other two builders; taking the gift is what closes
  // this panel.
  auto* gift = root.AddComponent<UpdateGiftPanel>();
  gift->lin500 = take;
}

void BuildGroupInfo(GameObject& root) {
  StretchRoot(root);
  Backdrop(root);
  Image* panel = look::Panel("Panel", &root.transform(), {0, 40}, {860, 820});
  Transform* p = &panel->transform();
  look::Title(p, core::text::Get("group.title"), 560, 370);
  Image* bubble = Ui::CreateImage("Bubble", p, {0, 150}, {200, 150}, look::kGreen, look::Rounded(0.4f));
  bubble->raycastTarget = false;
  // Puts three dots at x = -50, 0 and 50 inside the 200-wide bubble.
  for (int i = -1; i <= 1; ++i) {
    Image* dot = Ui::CreateImage("Dot", &bubble->transform(), {float(i) * 50, 0}, {30, 30}, Color::White(), Sprite::Circle());
    dot->raycastTarget = false;
  }
  look::Label("Text", p, {0, -40}, {740, 200},
              core::text::Get("group.body"), 44)
      ->lineSpacing = 1.15f;
  Text* number = look::Label("Number", p, {0, -200}, {740, 70}, core::text::Get("group.number"), 40, look::kHeader);
  number->outlineWidth = 0;
  auto* qq = root.AddComponent<GroupInfoPanel>();
  qq->closeButton = look::CloseButton("Close", p, {390, 370}, 96);
  // The back key gets the same button as the tap, so closeButton must be assigned first.
  BackKey::Attach(root, qq->closeButton.get());
}
void RegisterUpdatePanels() {
  eng::Templates::Register(core::templates::kUpdatePanelTemplate, BuildUpdatePanel);
  eng::Templates::Register(core::templates::kUpdateGiftTemplate, BuildUpdateGift);
  eng::Templates::Register(ui::links::kGroupInfoTemplate, BuildGroupInfo);
}

}  // namespace ui::hud
