/*
 * Builds the collection map, its cards and the detail panel as templates in code, and runs them
 * from the role table and the player's current level. The map's coroutine instantiates one card
 * per table row and hands the row over; a tap on an unlocked card instantiates the detail, which
 * starts a battle preview through MiniFightControl. RegisterTemplates has to run before a map is
 * instantiated, because the three pieces reach each other by template name. The detail also finds
 * its parent by the object name the map gives itself on waking. Whether a kind is open is never
 * stored here: it is worked out from the level wherever it is needed.
 */
#include "ui/collection/bug_map.h"

#include <string>

#include "collection/snake_info_manager.h"
#include "core/texts.h"
#include "engine/animation.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/back_key.h"
#include "ui/kit/banner_tips.h"
#include "ui/collection/bug_figure.h"
#include "ui/collection/lucky_art.h"
#include "ui/collection/mini_fight.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/screen_links.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

using namespace eng;

// [SECTION] map   [SECTION] card   [SECTION] detail   [SECTION] templates

namespace {
constexpr int kColumns = 3;
constexpr Vec2 kCardSize{300, 400};
// The two gaps are distances from one card's origin to the next, not the space between cards: with
// 300 by 400 cards they leave 30 between columns and 40 between rows.
constexpr float kCardGapX = 330, kCardGapY = 440, kContentTop = 30;
constexpr float kCardNameSize = 40;  // a card's name, smaller for a longer one
constexpr float kDetailSize = 40;    // the detail's description, smaller for a longer one
constexpr float kBarStrip = 250;  // the button bar's height at the bottom of the screen
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] map
// ---------------------------------------------------------------------------------------------
void BugMapController::Awake() {
  // BugCardItemController::OnCard looks the map up by this name to parent the detail panel, so the
  // two strings must stay the same.
  gameObject().name = "bugMap";
  eng::Ref<BugMapController> self(this);
  if (closeBtn) closeBtn->onClick.AddListener([self] { if (self) self->Close(); });
}

// When the button bar handles the closing, nothing further is done here. Without it the map plays
// the click itself, ends a running preview and destroys its own object.
void BugMapController::Close() {
  if (ui::links::BackToMainScreen()) return;  // the bar closes what it opened
  AudioController::Button01();
  MiniFightControl::CloseBattle();
  Destroy(&gameObject());
}

void BugMapController::Start() {
  if (countText) {
    const auto& roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
    const int lv = SnakeInfoManager::Instance().CurrentLv();
    int open = 0;
    // This is the same test as a card's locked(), turned round. At level 5, kinds with unlock
    // levels 1, 3, 5 and 8 count as 3 of 4.
    for (const auto& r : roles) open += r.unlock <= lv ? 1 : 0;
    countText->text = core::text::Format("map.unlocked_count", {std::to_string(open), std::to_string(roles.size())});
  }
  StartCoroutine(BuildCards());
}

Routine BugMapController::BuildCards() {
  // The list is copied because the loop below runs over many frames, and a reference could see the
  // table change in between.
  const std::vector<RoleUnlockData> roles = SnakeInfoManager::Instance().GetRoleUnlockDatas();
  // Rounds up so that a partly filled last row gets its height: 10 kinds give (10 + 2) / 3 = 4
  // rows, and a content height of 60 + 4 * 440 = 1820.
  const int rows = (int(roles.size()) + kColumns - 1) / kColumns;
  if (contentTf) contentTf->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, kContentTop * 2 + rows * kCardGapY);
  for (size_t i = 0; i < roles.size(); ++i) {
    co_await NextFrame();
    // The map can be closed during the wait, so the content is tested again after every frame
    // before anything is parented to it.
    if (!contentTf) co_return;
    GameObject* card = Instantiate(kBugCardItemTemplate, &contentTf->transform());
    if (!card) co_return;
    if (auto* rt = card->GetComponent<RectTransform>()) {
      // Cards hang from the top centre of the content. Columns 0, 1 and 2 land at x -330, 0 and
      // 330; index 7 is column 1, row 2, so it sits at x 0, y -30 - 880 = -910.
      const int col = int(i) % kColumns, row = int(i) / kColumns;
      rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {(col - (kColumns - 1) * 0.5f) * kCardGapX, -kContentTop - row * kCardGapY},
              kCardSize);
    }
    if (auto* c = card->GetComponent<BugCardItemController>()) c->SetData(roles[i]);
    ++made_;
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] card
// ---------------------------------------------------------------------------------------------
void BugCardItemController::Awake() {
  // The badge is a child of the figure, so it needs bugSkeleton to be set already. SetData skips
  // the grade when no badge was made.
  if (bugSkeleton && !bugGradeController) {
    bugGradeController = Bug::CreateBugGradeController(&bugSkeleton->transform());
    if (bugGradeController) bugGradeController->transform().SetLocalPosition({92, 100});
  }
  if (cardBtn) cardBtn->onClick.AddListener([this] { OnCard(); });
}

// Read from the current level on each call, so a tap follows the level of that moment, while the
// card's look stays as the last SetData left it.
bool BugCardItemController::locked() const {
  return SnakeInfoManager::Instance().CurrentLv() < roleUnlockData.unlock;
}

void BugCardItemController::SetData(const RoleUnlockData& data) {
  roleUnlockData = data;
  SnakeInfoManager& s = SnakeInfoManager::Instance();
  // The name has a fixed zero before the tier, so colour 3 gives "framekp_03" and only one-digit
  // tiers fit the scheme.
  if (bgImage) ui::luckyart::SetImage(bgImage.get(), "framekp_0" + std::to_string(data.colour));
  if (bugSkeleton) {
    ui::bugfigure::PlayIdle(bugSkeleton.get(), data.id, 1);
    if (bugGradeController) bugGradeController->SetGrade(1);
  }
  ui::uistyle::SetLine(nameText.get(), ui::designtext::BugName(data.id, data.name), kCardNameSize);
  const bool isLocked = locked();
  if (lockObj) lockObj->SetActive(isLocked);
  if (bugSkeleton) bugSkeleton->color = isLocked ? Color(1, 1, 1, 0.5f) : Color::White();
  bool next = false;
  if (isLocked) {
    // The previous kind is the one with the id one lower, so this relies on consecutive ids. At
    // level 5 with unlock levels 1, 4, 8 and 12, kind 3 shows its level because kind 2 is open,
    // and kind 4 does not because kind 3 is still locked. A missing previous row also means no
    // level plate.
    const RoleUnlockData* prev = data.id > 1 ? s.GetRoleUnlockData(data.id - 1) : nullptr;
    next = data.id == 1 || (prev && prev->unlock <= s.CurrentLv());
  }
  // Set in both cases, so calling SetData again on the same card hides a plate that no longer
  // applies.
  if (unlockObj) unlockObj->SetActive(next);
  if (next) {
    if (unlockImage) ui::luckyart::SetImage(unlockImage.get(), "LV_" + std::to_string(data.unlock));
    if (unlockText) unlockText->text = core::text::Format("notice.unlocks_at_level", {std::to_string(data.unlock)});
  }
}

void BugCardItemController::OnCard() {
  AudioController::Button01();
  if (locked()) {
    BannerTips::Show(core::text::Format("notice.unlocks_at_level", {std::to_string(roleUnlockData.unlock)}));
    return;
  }
  // As a child of the map the detail goes away with it. If no object of that name is found, the
  // detail is created without a parent.
  GameObject* map = Find("bugMap");
  GameObject* d = Instantiate(kBugDetailTemplate, map ? &map->transform() : nullptr);
  if (d)
    if (auto* c = d->GetComponent<BugDetailController>()) c->SetData(roleUnlockData.id);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] detail
// ---------------------------------------------------------------------------------------------
void BugDetailController::Awake() {
  if (bgBtn) bgBtn->onClick.AddListener([this] { Destroy(&gameObject()); });
}

// Only the two texts depend on the table row; the preview is started from the id alone, at grade
// 1, inside battleRect.
void BugDetailController::SetData(int bugId) {
  if (const RoleUnlockData* r = SnakeInfoManager::Instance().GetRoleUnlockData(bugId)) {
    if (nameText) nameText->text = ui::designtext::BugName(r->id, r->name);
    ui::uistyle::SetBlock(detailText.get(), ui::designtext::BugAbout(r->id, r->miaoshu), kDetailSize);
  }
  MiniFightControl::ShowBattleIn(bugId, 1, battleRect.get());
}

// The preview belongs to the panel: it ends whenever the panel goes (closed, or the map with it).
void BugDetailController::OnDisable() { MiniFightControl::CloseBattle(); }
void BugDetailController::OnDestroy() { MiniFightControl::CloseBattle(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] templates
// ---------------------------------------------------------------------------------------------
namespace {
using namespace ui::uistyle;
namespace look = ui::hud::look;

constexpr int kMapSortingOrder = 20;  // over the main screen, under the battle preview's canvas

void BuildMap(GameObject& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->Stretch();
  Canvas* canvas = root.AddComponent<Canvas>();
  canvas->sortingOrder = kMapSortingOrder;
  auto* map = root.AddComponent<BugMapController>();
  RectTransform* panel = Ui::CreateElement("Panel", &root.transform(), {}, {100, 100});
  // Stretched to the whole screen, then made 250 shorter and moved up by 125, so the top edge
  // stays at the screen's top and the bottom edge ends right above the button bar.
  panel->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, kBarStrip * 0.5f}, {0, -kBarStrip});
  Image* bg = Ui::CreateImage("Background", &panel->transform(), {}, {100, 100}, Color::White(),
                              Sprite::LinearGradient(Color::Hex(0xFFE7C2), Color::Hex(0xFFF8EC)));
  bg->rectTransform().Stretch();  // takes the taps meant for the screen beneath
  // The panel's height for a 1920 high layout, 1670. Positions below are measured from the panel's
  // centre, so its top is at 835 and the header covers 595 to 835.
  const float h = 1920 - kBarStrip;
  // header
  RectTransform* header = Ui::CreateElement("Header", &panel->transform(), {0, h * 0.5f - 120}, {1080, 240});
  Image* band = Ui::CreateImage("Band", &header->transform(), {0, 20}, {1080, 200}, look::kHeader);
  band->raycastTarget = false;
  Image* lip = Ui::CreateImage("Lip", &header->transform(), {0, -86}, {1080, 14}, Color::Hex(0xD9652A));
  lip->raycastTarget = false;
  Text* title = Label(&header->transform(), "Title", {0, 50}, {800, 100}, core::text::Get("map.title"), 72, Color::White());
  title->outlineWidth = 4;
  title->outlineColor = Color::Hex(0xB8501C);
  map->countText = Label(&header->transform(), "countText", {0, -30}, {800, 60}, "", 40, Color::Hex(0xFFF1DD));
  // the close sits top right, where the lucky screen and the panels have theirs
  map->closeBtn = look::CloseButton("closeBtn", &header->transform(), {460, 40}, 110);
  BackKey::Attach(root, map->closeBtn.get());
  // the cards
  const float viewH = h - 260;
  ScrollRect* scroll = Ui::CreateScrollView("Scroll", &panel->transform(), {0, -h * 0.5f + viewH * 0.5f + 10},
                                            {1060, viewH}, viewH);
  if (auto* img = scroll->GetComponent<Image>()) img->color = Color::Hex(0xF3DEBB, 0.55f);
  // BuildCards sizes this object and fills it; if it is not found, the map opens without cards.
  if (Transform* c = scroll->transform().Find("Content")) map->contentTf = c->gameObject().GetComponent<RectTransform>();
}

// A padlock drawn in flat shapes.
void Padlock(Transform* parent, Vec2 pos, float size) {
  RectTransform* lock = Ui::CreateElement("lockObj", parent, pos, {size, size});
  Image* veil = Ui::CreateImage("Veil", &lock->transform(), {0, 0}, {size * 1.5f, size * 1.5f}, Color(0.1f, 0.12f, 0.2f, 0.25f),
                                Sprite::Circle());
  veil->raycastTarget = false;
  Image* shackle = Ui::CreateImage("Shackle", &lock->transform(), {0, size * 0.22f}, {size * 0.62f, size * 0.7f},
                                   Color::Hex(0x8A96A3), Sprite::Ring(0.26f));
  shackle->raycastTarget = false;
  Image* body = Ui::CreateImage("Body", &lock->transform(), {0, -size * 0.16f}, {size * 0.86f, size * 0.62f},
                                Color::Hex(0x5E6B78), look::Rounded(0.22f));
  body->raycastTarget = false;
  Image* face = Ui::CreateImage("Face", &body->transform(), {0, size * 0.03f}, {size * 0.78f, size * 0.52f},
                                Color::Hex(0x7D8A97), look::Rounded(0.22f));
  face->raycastTarget = false;
  Image* hole = Ui::CreateImage("Hole", &face->transform(), {0, 0}, {size * 0.13f, size * 0.24f}, Color::Hex(0x2E3742),
                                look::Rounded(0.5f));
  hole->raycastTarget = false;
}

// The root image is both the rarity frame and the button's graphic. The face, glow, lock and plate
// are kept out of hit testing so that the card reacts as one surface.
void BuildCard(GameObject& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta(kCardSize);
  auto* bg = root.AddComponent<Image>();
  auto* btn = root.AddComponent<Button>();
  btn->targetGraphic = bg;
  auto* card = root.AddComponent<BugCardItemController>();
  card->bgImage = bg;
  card->cardBtn = btn;
  Transform* t = &root.transform();
  Image* face = Ui::CreateImage("Face", t, {0, 38}, {264, 290}, Color::Hex(0xFFFBF2), look::Rounded(0.1f));
  face->raycastTarget = false;
  Image* glow = Ui::CreateImage("Glow", t, {0, 38}, {230, 230}, Color(1, 0.9f, 0.6f, 0.55f), Sprite::Glow());
  glow->raycastTarget = false;
  card->bugSkeleton = ui::bugfigure::CreateSkeleton(t, "bugSkeleton", {0, 28}, {180, 180});
  card->nameText = Label(t, "nameText", {0, -152}, {290, 60}, "", kCardNameSize, Color::White());
  card->nameText->outlineWidth = 3;
  card->nameText->outlineColor = Color(0, 0, 0, 0.3f);
  Padlock(t, {0, 40}, 110);
  // Found by name without a check, so Padlock must have run before this and must keep naming its
  // root "lockObj".
  card->lockObj = &t->Find("lockObj")->gameObject();
  // One object serves two fields: its image shows the level picture, and switching the object off
  // hides the text along with it.
  Image* plate = Ui::CreateImage("unlockObj", t, {0, -70}, {200, 56}, Color::White());
  plate->raycastTarget = false;
  card->unlockImage = plate;
  card->unlockText = Label(&plate->transform(), "Text", {0, 0}, {200, 56}, "", 32, Color::White());
  card->unlockObj = &plate->gameObject();
}

void BuildDetail(GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<Image>();
  shade->color = Color(0.04f, 0.05f, 0.1f, 0.72f);
  auto* bg = root.AddComponent<Button>();
  // The button covers the whole screen, so the usual press effect is switched off; otherwise the
  // entire panel would shrink or change tint under a tap.
  bg->pressedScale = 1;
  bg->pressedColor = Color::White();
  auto* d = root.AddComponent<BugDetailController>();
  d->bgBtn = bg;
  BackKey::Attach(root, bg);  // Esc closes the detail as a tap anywhere does
  Image* frame = look::Panel("frame", &root.transform(), {0, 60}, {940, 1140});
  // The frame lets taps through to the full-screen button, which is what makes a tap on the panel
  // itself close it too.
  frame->raycastTarget = false;
  Transform* f = &frame->transform();
  RectTransform* title = Ui::CreateElement("title", f, {0, 560}, {640, 118});
  d->nameText = look::Title(&title->transform(), "", 640, 0);
  // the live battle shows in this rectangle, inside a dark screen with a rim
  Image* rim = Ui::CreateImage("BattleRim", f, {0, 170}, {820, 700}, look::kPanelEdge, look::Rounded(0.06f));
  rim->raycastTarget = false;
  Image* screen = Ui::CreateImage("BattleScreen", &rim->transform(), {0, 0}, {796, 676}, Color::Hex(0x2E3B55),
                                  look::Rounded(0.05f));
  screen->raycastTarget = false;
  // Nested inside the 820 by 700 rim and the 796 by 676 screen, so the battle area keeps a dark
  // margin of 8 at the sides and 13 above and below.
  d->battleRect = Ui::CreateElement("battleRect", &rim->transform(), {0, 0}, {780, 650});
  d->detailText = Label(f, "detailText", {0, -290}, {800, 190}, "", kDetailSize, look::kInk);
  d->detailText->lineSpacing = 1.15f;
  Text* hint = Label(f, "touchTips", {0, -470}, {800, 60}, core::text::Get("common.tap_to_close"), 38, Color::Hex(0x8A7A63));
  (void)hint;
}
}  // namespace

void ui::bugmap::RegisterTemplates() {
  Templates::Register(kBugMapTemplate, BuildMap);
  Templates::Register(kBugCardItemTemplate, BuildCard);
  Templates::Register(kBugDetailTemplate, BuildDetail);
}
