/*
 * Fills and runs two shops of the endless start screen, one for the leader's stats and one for
 * recruits. The row index ties the steps together: Build hands index i to the button's listener,
 * Press passes it to the progression rules, and Refresh fills rows[i] from the same stat or
 * recruit, so all three must keep one order. Levels and ownership are not kept here; Refresh reads
 * them again from the rules when the board is enabled and after a purchase attempt. The templates
 * have to be registered before they are instantiated by name.
 */
#include "ui/endless/endless_boards.h"

#include <cmath>
#include <string>

#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "fight/companion_look.h"
#include "framework/notice.h"
#include "progression/endless_boards.h"
#include "progression/player_profile.h"
#include "ui/collection/bug_figure.h"
#include "ui/endless/endless_ui.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/price_tag.h"
#include "ui/kit/ui_style.h"

namespace boards = progression::endlessboards;
using namespace ui::uistyle;

namespace {

// Rounds to the nearest whole number, so a share of 0.146 gives "15" where a plain cast to int
// would give 14. The percent sign is not added here.
std::string Percent(float share) { return std::to_string(int(std::lround(share * 100))); }

// The text keys of a recruit's colour (keys of the text table).
const char* RecruitName(const std::string& colour) {
  // "red" is not tested: it and any colour missing from the list fall through to the red text.
  // RecruitDoes falls back the same way, so a recruit's name and description stay a matching pair.
  if (colour == "blue") return "endless.recruit_blue";      // a key of the text table
  if (colour == "green") return "endless.recruit_green";    // a key of the text table
  if (colour == "purple") return "endless.recruit_purple";  // a key of the text table
  return "endless.recruit_red";                             // a key of the text table
}
const char* RecruitDoes(const std::string& colour) {
  if (colour == "blue") return "endless.recruit_blue_does";      // a key of the text table
  if (colour == "green") return "endless.recruit_green_does";    // a key of the text table
  if (colour == "purple") return "endless.recruit_purple_does";  // a key of the text table
  return "endless.recruit_red_does";                             // a key of the text table
}

// The texts fit their line in either language.
void FitTexts(BoardRow& r) {
  // The sizes and the width of 500 repeat what Row gives these labels, so a change there belongs
  // here too. The size is set again before each fit, so the fit starts from the same point
  // whatever text the label held before.
  const std::pair<eng::Text*, float> texts[] = {{r.nameText.get(), 40}, {r.effectText.get(), 29}, {r.stateText.get(), 27}};
  for (auto [t, size] : texts)
    if (t) {
      t->fontSize = size;
      FitLine(t, 500);
    }
}

// Call it after the row's texts are set, because the fitting works on the text the label holds at
// that moment. When the row is not buyable, the price is ignored: the label shows the done text,
// the coin is hidden and the button turns grey and stops taking presses.
void ShowPrice(BoardRow& r, bool buyable, int price, const std::string& done) {
  FitTexts(r);
  if (r.priceText) r.priceText->text = buyable ? PlayerProfile::ShortFormat(price) : done;
  if (r.coin) r.coin->gameObject().SetActive(buyable);
  if (r.buyButton) {
    r.buyButton->SetInteractable(buyable);
    SetButtonColor(r.buyButton.get(), buyable ? kGreen : kGrey);
    // dimmed with its price in red while the gold does not reach it
    PriceTag::Attach(r.buyButton->gameObject(), r.priceText.get(), ui::price::Purse::EndlessGold)
        ->SetPrice(buyable ? std::optional<int64_t>(price) : std::nullopt);
  }
}

}  // namespace

void EndlessBoard::Start() { Refresh(); }
// A tab that was hidden may have missed changes, so its rows are filled again whenever it is
// shown. Refresh overwrites what is there and does nothing while rows is empty, so extra calls do
// no harm.
void EndlessBoard::OnEnable() { Refresh(); }

void EndlessBoard::Refresh() {
  if (kind == Kind::Leader) {
    const boards::Stat stats[2] = {boards::Stat::Hp, boards::Stat::Speed};
    // The limit of two guards the stats array. Row 0 is hit points and row 1 is speed, the same
    // mapping Press uses.
    for (size_t i = 0; i < rows.size() && i < 2; ++i) {
      BoardRow* r = rows[i].get();
      if (!r) continue;
      const boards::Stat s = stats[i];
      const int lv = boards::Level(s), top = int(boards::Levels(s).size());
      // Null means the stat is at its top level. From here on, null picks the "top" texts, the
      // value in force now and a row that cannot be bought.
      const boards::LeaderLevelRow* next = boards::Next(s);
      if (r->nameText) r->nameText->text = core::text::Get(i == 0 ? "endless.board_hp" : "endless.board_speed");
      if (r->stateText) r->stateText->text = core::text::Format("endless.board_level", {std::to_string(lv), std::to_string(top)});
      if (r->effectText) {
        if (s == boards::Stat::Hp) {
          // The table value is the total of extra hearts at that level, not a step, and it is
          // added to the three base hearts: a next value of 2 shows 5. Adding 0.5 before the cast
          // rounds a float such as 1.9999 up to 2.
          const int hearts = 3 + (next ? int(next->value + 0.5f) : boards::ExtraHearts());
          r->effectText->text = core::text::Format(next ? "endless.board_next_hp" : "endless.board_top_hp", {std::to_string(hearts)});
        } else {
          // The factor includes the base speed, so 1 is taken off to match the share held in the
          // table: a factor of 1.2 shows as 20.
          const float share = next ? next->value : boards::SpeedFactor() - 1;
          r->effectText->text = core::text::Format(next ? "endless.board_next_speed" : "endless.board_top_speed", {Percent(share)});
        }
      }
      ShowPrice(*r, next != nullptr, next ? next->price : 0, core::text::Get("endless.board_top"));
    }
    return;
  }
  const auto& recruits = boards::Recruits();
  for (size_t i = 0; i < rows.size(); ++i) {
    BoardRow* r = rows[i].get();
    if (!r) continue;
    // Rows beyond the list are hidden, and a row hidden earlier comes back if the list reaches it.
    // The list is not copied, so index i means the same recruit here and in Press.
    r->gameObject().SetActive(i < recruits.size());
    if (i >= recruits.size()) continue;
    const boards::RecruitRow& row = recruits[i];
    const bool owned = boards::Owned(row);
    if (r->badge) {
      r->badge->color = fight::bugs::KindColor(row.kind).WithAlpha(0.35f);
      // The figure is made once and kept in the row; without this check each refresh would stack
      // another skeleton on the badge. If creation fails, the field stays empty and the next
      // refresh tries again.
      if (!r->figure)  // the companion itself, drawn as the collection draws it
        if (eng::SkeletonAnimation* f = ui::bugfigure::CreateSkeleton(&r->badge->transform(), "figure", {0, 0}, {96, 96})) {
          ui::bugfigure::PlayIdle(f, row.kind, 1);
          r->figure = &f->gameObject();
        }
    }
    if (r->nameText) r->nameText->text = core::text::Get(RecruitName(row.colour));
    if (r->effectText) r->effectText->text = core::text::Get(RecruitDoes(row.colour));
    if (r->stateText) r->stateText->text = owned ? core::text::Get("endless.recruit_owned") : "";
    ShowPrice(*r, !owned, row.price, core::text::Get("endless.recruit_owned_short"));
  }
}

// The price tag is asked first. If it refuses the tap, nothing is bought and the board is not
// refreshed. Otherwise the rules decide and their result picks the sound or message.
void EndlessBoard::Press(size_t row) {
  if (row < rows.size() && rows[row] && rows[row]->buyButton)
    if (PriceTag* tag = rows[row]->buyButton->GetComponent<PriceTag>(); tag && tag->RefuseTap()) return;
  boards::Buy result = boards::Buy::Unknown;
  if (kind == Kind::Leader) {
    // A leader row past the second leaves the result at Unknown, which falls to the silent default
    // case below.
    if (row < 2) result = boards::BuyNextLevel(row == 0 ? boards::Stat::Hp : boards::Stat::Speed);
  } else {
    result = boards::BuyRecruit(row);
  }
  switch (result) {
    case boards::Buy::Done:
      AudioController::Button02();
      break;
    case boards::Buy::NotEnough: framework::notice::Show(core::text::Get("notice.no_gold")); break;
    case boards::Buy::NotSaved: BannerTips::ShowNotSaved(); break;
    default: break;
  }
  // Runs after a failed purchase as well as a successful one, so the row shows what the rules hold
  // rather than what the press hoped for.
  Refresh();
  if (EndlessStartScreen* ui = EndlessStartScreen::_uIstat.get()) ui->ShowCoinVitalityTxtvitality();
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace ui::endlessboards {
namespace {

namespace look = ui::hud::look;

// The offsets count from the card's centre. The badge ends at -380 + 52 = -328, the texts run from
// -320 to 180, and the button starts at 330 - 105 = 225, so widening the texts by much would push
// them under the button.
BoardRow* Row(eng::Transform* parent, int i, float y, float height) {
  eng::Image* card = eng::Ui::CreateImage("row" + std::to_string(i + 1), parent, {0, y}, {920, height},
                                          eng::Color::Hex(0xFFF1D6), look::Rounded(0.2f).WithOutline(0.015f, look::kPanelEdge));
  card->raycastTarget = false;
  eng::Transform* c = &card->transform();
  auto* r = card->gameObject().AddComponent<BoardRow>();
  r->badge = eng::Ui::CreateImage("badge", c, {-380, 0}, {104, 104}, look::kHeart, look::Rounded(0.3f));
  r->badge->raycastTarget = false;
  r->nameText = Label(c, "name", {-70, 38}, {500, 56}, "", 40, kInk, eng::TextAnchor::MiddleLeft);
  r->effectText = Label(c, "effect", {-70, -6}, {500, 40}, "", 29, kInk, eng::TextAnchor::MiddleLeft);
  r->stateText = Label(c, "state", {-70, -44}, {500, 36}, "", 27, kGrey, eng::TextAnchor::MiddleLeft);
  eng::Button* buy = Btn(c, "buy", {330, 0}, {210, 100}, "", kGreen, 36);
  r->buyButton = buy;
  r->coin = eng::Ui::CreateImage("coin", &buy->transform(), {-62, 2}, {44, 44}, look::kGold, look::Coin());
  r->coin->raycastTarget = false;
  r->priceText = Label(&buy->transform(), "price", {18, 2}, {130, 60}, "", 36, eng::Color::White());
  r->priceText->raycastTarget = false;
  // Runs after all the children exist, so it also reaches the caption Btn made. Only the button's
  // own image keeps catching taps; a coin or label that caught them would lie in the way of the
  // button.
  for (eng::Graphic* g : card->gameObject().GetComponentsInChildren<eng::Graphic>())
    if (g != buy->GetComponent<eng::Image>()) g->raycastTarget = false;
  return r;
}

// Rows are placed from the top down. Two leader rows sit at 120 and -62; four recruit rows sit at
// 216, 56, -104 and -264. The lowest recruit row ends at -264 - 74 = -338, inside a board 740
// high, whose lower edge is at -370.
void Build(eng::GameObject& root, EndlessBoard::Kind kind) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Stretch();
  auto* board = root.AddComponent<EndlessBoard>();
  board->kind = kind;
  const int n = kind == EndlessBoard::Kind::Leader ? 2 : 4;
  const float height = kind == EndlessBoard::Kind::Leader ? 170 : 148;
  const float gap = 12, top = kind == EndlessBoard::Kind::Leader ? 120 : 216;
  for (int i = 0; i < n; ++i) {
    BoardRow* r = Row(&root.transform(), i, top - float(i) * (height + gap), height);
    // The listener holds a Ref and checks it on each press, so a press after the board is gone
    // does nothing.
    eng::Ref<EndlessBoard> self(board);
    r->buyButton->onClick.AddListener([self, i] {
      if (EndlessBoard* b = self.get()) b->Press(size_t(i));
    });
    board->rows.push_back(r);
  }
  // The leader's badges are dressed once here because Refresh leaves them alone for this kind.
  // Indexing rows 0 and 1 directly relies on the row count of two chosen above.
  if (kind == EndlessBoard::Kind::Leader) {
    // the two stats' badges: a heart and a boot of speed (a chevron)
    board->rows[0]->badge->color = look::kHeart;
    eng::Image* heart = eng::Ui::CreateImage("icon", &board->rows[0]->badge->transform(), {}, {70, 64},
                                             eng::Color::White(), look::Heart());
    heart->raycastTarget = false;
    board->rows[1]->badge->color = look::kBlue;
    eng::Image* arrow = eng::Ui::CreateImage(
        "icon", &board->rows[1]->badge->transform(), {}, {70, 70}, eng::Color::White(),
        eng::Sprite::FreePolygon({{-0.45f, 0.4f}, {0.05f, 0.4f}, {0.5f, 0}, {0.05f, -0.4f}, {-0.45f, -0.4f}, {0, 0}}));
    arrow->raycastTarget = false;
  }
}

}  // namespace

void RegisterTemplates() {
  eng::Templates::Register(kLeaderBoardTemplate, [](eng::GameObject& r) { Build(r, EndlessBoard::Kind::Leader); });
  eng::Templates::Register(kRecruitBoardTemplate, [](eng::GameObject& r) { Build(r, EndlessBoard::Kind::Recruits); });
}

}  // namespace ui::endlessboards
