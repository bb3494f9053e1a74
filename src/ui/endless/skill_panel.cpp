/*
 * Shows the skill table as a folding list and sells sub-skill levels from it. BuildRows turns the
 * table and the player's levels into rows; SkillListController owns them in rows_ and gives the
 * table view cells that hold plain pointers into those rows. A purchase moves the level pointers
 * inside the row and redraws the cell, so the new level survives when the cell is recycled. A
 * header tap flips isFold in the row and reports the new height, whereupon the controller folds
 * the other rows, tells the table and scrolls.
 */
#include "ui/endless/skill_panel.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/table_view.h"
#include "engine/time.h"
#include "framework/notice.h"
#include "engine/ui.h"
#include "core/run_options.h"
#include "fight/buff_controller.h"
#include "progression/skill_info_manager.h"
#include "progression/player_profile.h"
#include "ui/endless/endless_ui.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/price_tag.h"
#include "ui/kit/ui_style.h"
#include "ui/kit/design_texts.h"

using namespace ui::uistyle;

namespace {
int KindOfIcon(const std::string& icon) {
  if (icon == "skill_shot") return 1;
  if (icon == "skill_fire") return 2;
  if (icon == "skill_blackhole") return 3;
  if (icon == "skill_ice") return 4;
  if (icon == "skill_tornado") return 5;
  if (icon == "skill_charge") return 6;
  return 0;
}
}  // namespace

namespace {
void ShowLine(const eng::Ref<eng::Text>& t, const std::string& text, float designedSize) { SetLine(t.get(), text, designedSize); }
// BuildCell creates the labels with these sizes and the UpdateView methods pass them again, so
// both must use the same constants.
constexpr float kCellNameSize = 50, kCellTipsSize = 30, kItemNameSize = 38, kItemDescSize = 28;
}  // namespace

eng::Sprite SkillSprite(const std::string& icon) { return fight::buffs::Glyph(KindOfIcon(icon)); }
eng::Color SkillColor(const std::string& icon) { return BuffIcon::KindColor(KindOfIcon(icon)); }

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillIcon, SkillItem
// ---------------------------------------------------------------------------------------------
void SkillIcon::UpdateView(const SkillItemData& d) {
  if (!d.currentSkillData) return;
  if (icon) icon->sprite = SkillSprite(d.currentSkillData->icon);
  if (badge) badge->color = SkillColor(d.currentSkillData->icon);
  if (lvText) lvText->text = d.nextSkillData ? "Lv" + std::to_string(d.currentSkillData->lv) : "Max";
}

void SkillItem::Awake() {
  if (upgradeButton) upgradeButton->onClick.AddListener([this] { OnClickUpgrade(); });
  if (noMoney) noMoney->SetActive(false);
}

void SkillItem::UpdateView() {
  if (!data || !data->currentSkillData) return;
  const SkillData& cur = *data->currentSkillData;
  ShowLine(nameText, ui::designtext::SkillName(cur.id, cur.name), kItemNameSize);
  ShowLine(descText, ui::designtext::SkillAbout(cur.id, cur.miaoshu), kItemDescSize);
  if (numberText) numberText->text = cur.number;
  // The price of going up stands in the current level's entry: from level 2 to 3 it is the gold of
  // level 2. The next entry only tells whether there is something to buy.
  if (priceText) priceText->text = data->nextSkillData ? PlayerProfile::ShortFormat(cur.gold) : core::text::Get("endless.board_top");
  if (currency) {
    const bool jewel = cur.goldtype == 2;  // "jewel", else "gold"
    currency->sprite = jewel ? ui::hud::look::Diamond() : ui::hud::look::Coin();
    currency->color = jewel ? ui::hud::look::kDiamond : ui::hud::look::kGold;
    currency->gameObject().SetActive(data->nextSkillData != nullptr);
  }
  if (upgradeButton) {
    upgradeButton->SetInteractable(data->nextSkillData != nullptr);
    // dimmed with its price in red while the purse does not reach it (a tap says so and pays nothing)
    const auto purse = cur.goldtype == 2 ? ui::price::Purse::EndlessDiamonds : ui::price::Purse::EndlessGold;
    // Only currency types 1 and 2 have a purse to compare with; at the top level or with another
    // type the tag gets nullopt.
    const bool priced = data->nextSkillData && (cur.goldtype == 1 || cur.goldtype == 2);
    PriceTag::Attach(upgradeButton->gameObject(), priceText.get(), purse)
        ->SetPrice(priced ? std::optional<int64_t>(cur.gold) : std::nullopt);
  }
}

void SkillItem::OnClickUpgrade() {
  if (!data || !data->currentSkillData || !data->nextSkillData) return;
  const SkillData& cur = *data->currentSkillData;
  // Only Done goes on below the switch; the other results leave the row's pointers as they were,
  // so the old level stays on show.
  switch (SkillInfoManager::BuyNextLevel(cur)) {
    case SkillInfoManager::Upgrade::NotEnough: ShowNoMoney(core::text::Get(cur.goldtype == 2 ? "notice.no_diamonds" : "notice.no_gold")); return;
    case SkillInfoManager::Upgrade::NotSaved: BannerTips::ShowNotSaved(); return;
    case SkillInfoManager::Upgrade::Done: break;
    default: return;
  }
  if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->ShowCoinVitalityTxtvitality();
  // The order matters, because the second lookup reads the level from the new current entry: after
  // buying level 3, current is 3 and next is looked up as 4. cur still refers to the old entry,
  // since only the pointer moved, and supplies the unchanged mainId and subId.
  data->currentSkillData = data->nextSkillData;
  data->nextSkillData = SkillInfoManager::GetSkillData(cur.mainId, cur.subId, data->currentSkillData->lv + 1);
  if (UpgradeAction) UpgradeAction();
}

void SkillItem::ShowNoMoney(const std::string& text) {
  // A running notice is stopped first, or its routine would wake during the new one and hide it
  // too early.
  StopCoroutine(notice_);
  notice_ = StartCoroutine(NoMoney(text));
}

// The text is taken by value because a coroutine can outlive the caller's string. The wait uses
// real time, so it also ends while game time stands still.
eng::Routine SkillItem::NoMoney(std::string text) {
  if (noMoneyText) noMoneyText->text = text;
  if (noMoney) noMoney->SetActive(true);
  co_await eng::WaitForSecondsRealtime(framework::notice::kMinSeconds);
  if (noMoney) noMoney->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillCell
// ---------------------------------------------------------------------------------------------
void SkillCell::Awake() {
  if (header) header->onClick.AddListener([this] { OnHeader(); });
  // A purchase redraws the whole cell, not just the item, because the level mark belongs to the
  // SkillIcon beside it.
  for (int i = 0; i < 3; ++i)
    if (items[size_t(i)]) items[size_t(i)]->UpgradeAction = [this] { UpdateView(); };
}

// The flag is flipped before the callback because OnCellHeightChanged draws and scrolls by it. row
// is read at the tap, so a recycled cell reports the row it shows now.
void SkillCell::OnHeader() {
  if (!data) return;
  data->isFold = !data->isFold;
  if (heightChanged) heightChanged(row, data->isFold ? kFolded : kUnfolded);
}

// The arrow points down as built, and a negative y scale turns it up for an open row. Taking the
// absolute value keeps repeated calls from flipping it back.
void SkillCell::UpdateArrow() {
  if (!arrow || !data) return;
  const eng::Vec2 s = arrow->transform().localScale();
  arrow->transform().SetLocalScale({s.x, data->isFold ? std::fabs(s.y) : -std::fabs(s.y)});
}

void SkillCell::UpdateView() {
  if (!data || !data->mainSkillData) return;
  const SkillData& m = *data->mainSkillData;
  const std::string name = ui::designtext::SkillName(m.id, m.name);
  ShowLine(nameText, name, kCellNameSize);
  if (nameText2) nameText2->text = name;
  ShowLine(tipsText, ui::designtext::SkillAbout(m.id, m.miaoshu), kCellTipsSize);
  if (icon) icon->sprite = SkillSprite(m.icon);
  if (badge) badge->color = SkillColor(m.icon);
  UpdateArrow();
  if (body) body->SetActive(!data->isFold);
  for (int i = 0; i < 3; ++i) UpdateSkillItem(i);
}

// The item gets the address of the entry inside the row, not a copy, so OnClickUpgrade writes the
// new level straight into the list's data.
void SkillCell::UpdateSkillItem(int index) {
  if (!data || index < 0 || index > 2) return;
  SkillItemData& d = data->skillItemDatas[size_t(index)];
  if (SkillIcon* ic = icons[size_t(index)].get()) ic->UpdateView(d);
  if (SkillItem* it = items[size_t(index)].get()) {
    it->data = &d;
    it->UpdateView();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] list
// ---------------------------------------------------------------------------------------------
void SkillListController::Awake() {
  if (!table) table = GetComponent<eng::TableView>();
  if (!table) return;
  table->numberOfRows = [this] { return NumberOfRows(); };
  table->heightForRow = [this](int r) { return HeightForRow(r); };
  table->cellForRow = [this](int r) { return CellForRow(r); };
}

// Cells point into rows_, so replacing it must be followed by a reload that binds them anew. With
// custom_ empty the new rows have the folded height, so they should arrive with isFold true, as
// BuildRows leaves them.
void SkillListController::SetData(std::vector<SkillCellData> rows) {
  rows_ = std::move(rows);
  custom_.clear();
  if (table) table->ReloadData();
}

float SkillListController::HeightForRow(int row) const {
  auto it = custom_.find(row);
  return it == custom_.end() ? SkillCell::kFolded : it->second;
}

// Reuses a free cell or builds one, marked with the template's name so that later calls can find
// it. The height callback is set only at creation, since the cell passes its current row along.
// Row and data are bound on both paths before UpdateView draws from them.
eng::TableViewCell* SkillListController::CellForRow(int row) {
  if (row < 0 || row >= NumberOfRows() || !table) return nullptr;
  eng::TableViewCell* cell = table->DequeueReusableCell(cellTemplate);
  if (!cell) {
    eng::GameObject* g = eng::Instantiate(cellTemplate, &transform());
    if (!g) return nullptr;
    cell = g->GetComponent<eng::TableViewCell>();
    if (!cell) return nullptr;
    cell->reuseIdentifier = cellTemplate;
    if (auto* sc = g->GetComponent<SkillCell>())
      sc->heightChanged = [this](int r, float h) { OnCellHeightChanged(r, h); };
  }
  if (auto* sc = cell->GetComponent<SkillCell>()) {
    sc->row = row;
    sc->data = &rows_[size_t(row)];
    sc->UpdateView();
  }
  return cell;
}

void SkillListController::Refresh(int row) {
  if (!table) return;
  if (eng::TableViewCell* c = table->CellForRowIfVisible(row))
    if (auto* sc = c->GetComponent<SkillCell>()) sc->UpdateView();
}

// Keeps at most one row open. With row 0 open, custom_ is {0: 620}; opening row 2 marks row 0
// folded, leaves {2: 620} and redraws both. The caller must already have set isFold for its own
// row, because only the others are changed here.
void SkillListController::OnCellHeightChanged(int row, float height) {
  if (row < 0 || row >= NumberOfRows()) return;
  if (HeightForRow(row) == height) return;
  std::vector<int> affected{row};
  for (auto& [r, h] : custom_)
    if (r != row) {
      rows_[size_t(r)].isFold = true;
      affected.push_back(r);
    }
  custom_.clear();
  custom_[row] = height;
  for (int r : affected) Refresh(r);
  if (table) table->NotifyHeightsChanged();
  if (!rows_[size_t(row)].isFold) {
    // A scroll stopped halfway never reaches the line that clears scrolling_, so the flag is reset
    // by hand.
    StopCoroutine(scroll_);
    scrolling_ = false;
    ScrollTo(row);
  }
}

void SkillListController::ScrollTo(int row) { scroll_ = StartCoroutine(ScrollRoutine(row)); }

void SkillListController::AnimateToScrollY(float y, float time) {
  StopCoroutine(scroll_);
  scroll_ = StartCoroutine(Animate(y, time));
}

eng::Routine SkillListController::ScrollRoutine(int row) {
  while (table && table->HasPendingRefresh()) co_await eng::NextFrame();
  // The position is read only when no refresh is pending, so that it reflects the new heights; the
  // table may have gone during the wait.
  if (!table) co_return;
  co_await Animate(table->PositionOfRow(row) + 10, 0.15f);
}

// Moves evenly to y on unscaled time: from 0 to 300 in 0.15 s it stands at 150 after 0.075 s. The
// cap at 1 keeps a long frame from overshooting, and a time of 0 skips the loop and sets y at
// once.
eng::Routine SkillListController::Animate(float y, float time) {
  if (!table) co_return;
  scrolling_ = true;
  const float from = table->ScrollY();
  for (float t = 0; t < time;) {
    co_await eng::NextFrame();
    t += eng::Time::unscaledDeltaTime;
    if (!table) co_return;
    table->SetScrollY(from + (y - from) * std::min(1.f, t / time));
  }
  table->SetScrollY(y);
  scrolling_ = false;
}

// Sub-skills count from 1 in the table and from 0 in the array. At level 4, current is the entry
// of level 4 and next that of level 5; a null next means the top level to the rest of the panel.
std::vector<SkillCellData> SkillPanelController::BuildRows() {
  std::vector<SkillCellData> rows;
  for (const SkillData* m : SkillInfoManager::GetAllMainSkillData()) {
    SkillCellData cell;
    cell.mainSkillData = m;
    for (int sub = 1; sub <= 3; ++sub) {
      const std::string id = SkillInfoManager::SubSkillId(m->mainId, sub);
      const int lv = SkillInfoManager::GetSkillLv(id);
      SkillItemData& item = cell.skillItemDatas[size_t(sub - 1)];
      item.currentSkillData = SkillInfoManager::GetSkillData(m->mainId, sub, lv);
      item.nextSkillData = SkillInfoManager::GetSkillData(m->mainId, sub, lv + 1);
    }
    rows.push_back(cell);
  }
  return rows;
}

void SkillPanelController::Start() {
  if (!list) return;
  list->SetData(BuildRows());
  // the look "skill_panel_open" (a row number from 1) opens that row at once (to look at it)
  const int open = core::game::ShowInt("skill_panel_open");
  // A value of 1 opens row 0; 0 or a number past the end opens none. isFold is cleared before the
  // height change, as in OnHeader.
  if (open >= 1 && open <= list->NumberOfRows()) {
    list->rows()[size_t(open - 1)].isFold = false;
    list->OnCellHeightChanged(open - 1, SkillCell::kUnfolded);
  }
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace ui::skillpanel {
namespace {
eng::RectTransform* Top(eng::RectTransform* rt, eng::Vec2 pos) {
  Anchor(rt, {0.5f, 1}, pos);
  return rt;
}

void BuildCell(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->SetSizeDelta({0, SkillCell::kFolded});
  root.AddComponent<eng::TableViewCell>();
  auto* cell = root.AddComponent<SkillCell>();
  eng::Transform* t = &root.transform();
  // the header: the main skill
  eng::Button* header = eng::Ui::CreateButton("header", t, {}, {900, 144}, "", eng::Color::Hex(0xFFF1D6));
  Top(header->GetComponent<eng::RectTransform>(), {0, -8});
  header->GetComponent<eng::Image>()->sprite = ui::hud::look::Rounded(0.25f).WithOutline(0.02f, ui::hud::look::kPanelEdge);
  cell->header = header;
  eng::Transform* h = &header->transform();
  cell->badge = eng::Ui::CreateImage("badge", h, {-370, 0}, {112, 112}, eng::Color::White(), ui::hud::look::Rounded(0.3f));
  cell->icon = eng::Ui::CreateImage("icon", &cell->badge->transform(), {}, {72, 72}, eng::Color::White());
  cell->nameText = Label(h, "name", {-40, 26}, {500, 64}, "", kCellNameSize, kInk, eng::TextAnchor::MiddleLeft);
  cell->tipsText = Label(h, "tips", {10, -30}, {600, 50}, "", kCellTipsSize, kGrey, eng::TextAnchor::MiddleLeft);
  cell->nameText2 = Label(h, "name2", {0, 0}, {10, 10}, "", 2, eng::Color(0, 0, 0, 0));
  cell->arrow = eng::Ui::CreateImage("arrow", h, {380, 0}, {56, 40}, kInk,
                                     eng::Sprite::FreePolygon({{-0.5f, 0.3f}, {0.5f, 0.3f}, {0, -0.4f}}));
  // The header's child pictures and labels stop catching touches, so a tap on them reaches the
  // button. The loop must stay after the last header child is created, or that child is left out.
  for (eng::Graphic* g : header->gameObject().GetComponentsInChildren<eng::Graphic>())
    if (&g->gameObject() != &header->gameObject()) g->raycastTarget = false;
  // the body: three sub-skills
  eng::RectTransform* body = Top(eng::Ui::CreateElement("body", t, {}, {900, 450}), {0, -160});
  // The body starts 160 down, where the folded cell ends, and is 450 high: 160 + 450 = 610, just
  // inside kUnfolded. Its three rows take 2 * 146 + 136 = 428 of that. Changing these sizes means
  // checking SkillCell's two heights.
  cell->body = &body->gameObject();
  for (int i = 0; i < 3; ++i) {
    eng::Image* row = eng::Ui::CreateImage("item" + std::to_string(i + 1), &body->transform(), {}, {880, 136},
                                           eng::Color::Hex(0xFDF7EC), ui::hud::look::Rounded(0.2f));
    Top(&row->rectTransform(), {0, -float(i) * 146});
    eng::Transform* r = &row->transform();
    auto* si = row->gameObject().AddComponent<SkillIcon>();
    si->badge = eng::Ui::CreateImage("badge", r, {-370, 8}, {92, 92}, eng::Color::White(), ui::hud::look::Rounded(0.3f));
    si->icon = eng::Ui::CreateImage("icon", &si->badge->transform(), {}, {58, 58}, eng::Color::White());
    si->lvText = Label(r, "lv", {-370, -52}, {120, 36}, "Lv1", 28, kInk);
    cell->icons[size_t(i)] = si;
    auto* it = row->gameObject().AddComponent<SkillItem>();
    it->nameText = Label(r, "name", {-150, 30}, {260, 50}, "", kItemNameSize, kInk, eng::TextAnchor::MiddleLeft);
    it->numberText = Label(r, "number", {90, 30}, {200, 50}, "", 38, kOrange, eng::TextAnchor::MiddleLeft);
    it->descText = Label(r, "desc", {-40, -30}, {480, 44}, "", kItemDescSize, kGrey, eng::TextAnchor::MiddleLeft);
    eng::Button* up = Btn(r, "upgrade", {330, 0}, {200, 104}, "", kGreen, 36);
    it->upgradeButton = up;
    it->currency = eng::Ui::CreateImage("currency", &up->transform(), {-58, 2}, {44, 44}, eng::Color::White());
    it->priceText = Label(&up->transform(), "price", {20, 2}, {120, 60}, "", 36, eng::Color::White());
    eng::Image* notice = eng::Ui::CreateImage("noMoney", r, {0, 0}, {420, 90}, kInk, ui::hud::look::Rounded(0.4f));
    notice->raycastTarget = false;
    it->noMoneyText = Label(&notice->transform(), "Text", {}, {400, 80}, "", 40, eng::Color::White());
    it->noMoney = &notice->gameObject();
    cell->items[size_t(i)] = it;
  }
}

void BuildPanel(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  eng::ScrollRect* view = eng::Ui::CreateScrollView("list", &root.transform(), {}, {940, 700}, 0);
  view->GetComponent<eng::RectTransform>()->Stretch(20);
  view->GetComponent<eng::Image>()->color = eng::Color(1, 1, 1, 0);
  // The controller looks for the table on its own object in Awake, so the TableView is added
  // first.
  view->gameObject().AddComponent<eng::TableView>();
  auto* list = view->gameObject().AddComponent<SkillListController>();
  root.AddComponent<SkillPanelController>()->list = list;
}
}  // namespace

// Has to run before the list asks for a cell, because CellForRow instantiates BuildCell's template
// by this name.
void RegisterTemplates() {
  eng::Templates::Register(kSkillCellTemplate, BuildCell);
  eng::Templates::Register(kSkillPanelTemplate, BuildPanel);
}
}  // namespace ui::skillpanel
