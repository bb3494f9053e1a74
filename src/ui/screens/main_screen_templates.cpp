// The main screen's templates: the opening image, the level strip, the start panel, the
// five-button bar and the test-result panel, and the scene part that makes the manager.
#include <cmath>

#include "engine/animation.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "levels/normal_game_level.h"
#include "ui/rewards/daily_sign_controller.h"
#include "ui/rewards/hang_up_controller.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/banner_tips.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

namespace {

// The level strip's look: pops in on "chuxian", flashes the current node on "PassLevel" and
// fades on "EndLevel".
void StripLook(eng::GameObject& root, eng::Ref<eng::GameObject> current) {
  auto* anim = root.AddComponent<eng::Animator>();
  anim->unscaledTime = true;
  struct State { float pop = 1, flash = 0, fade = 0; bool ending = false; };
  auto st = std::make_shared<State>();
  eng::Ref<eng::GameObject> self(&root);
  anim->AddLook([st, self, current](eng::Animator& a, float dt) {
    if (a.ConsumeTrigger("chuxian")) { st->pop = 0; st->ending = false; st->fade = 0; }
    if (a.ConsumeTrigger("Shown")) { st->pop = 1; st->ending = false; st->fade = 0; st->flash = 0; }
    if (a.ConsumeTrigger("PassLevel")) st->flash = 1;
    if (a.ConsumeTrigger("EndLevel")) st->ending = true;
    st->pop = std::min(1.f, st->pop + dt * 4);
    st->flash = std::max(0.f, st->flash - dt);
    if (st->ending) st->fade = std::min(1.f, st->fade + dt * 3);
    if (!self) return;
    // ease-out back
    float p = st->pop, s = 1 + 2.2f * std::pow(p - 1, 3) + 1.2f * std::pow(p - 1, 2);
    self->transform().SetLocalScale(std::max(0.01f, s));
    if (auto* g = self->GetComponent<eng::CanvasGroup>()) g->alpha = 1 - 0.6f * st->fade;
    if (current)
      if (auto* img = current->GetComponent<eng::Image>())
        img->color = eng::Color::Lerp(kOrange, kGreen, st->flash > 0 ? 1.f : 0.f);
  });
}

eng::Text* Big(eng::Text* t, float outline = 5) {
  t->outlineWidth = outline;
  t->outlineColor = eng::Color(0, 0, 0, 0.35f);
  return t;
}

void BuildStartImage(eng::GameObject& root) {
  FullScreen(root);
  root.AddComponent<StartLogo>();
  auto* bg = root.AddComponent<eng::Image>();
  bg->sprite = eng::Sprite::LinearGradient(eng::Color::Hex(0x2B2D6E), eng::Color::Hex(0x6A3FA0), 0);
  for (int i = 0; i < 7; ++i) {
    float x = -390.f + 130.f * i, y = 330.f + 40.f * std::sin(i * 1.3f);
    Card(&root.transform(), "dot" + std::to_string(i), {x, y}, {90 - i * 6.f, 90 - i * 6.f},
         eng::Color::Hex(i % 2 ? 0xFFD166 : 0x2EC4B6), 0.5f);
  }
  Big(Label(&root.transform(), "Title", {0, 120}, {1000, 220}, "SWARMTAIL", 150, eng::Color::White()), 8);
  Label(&root.transform(), "Subtitle", {0, -40}, {1000, 100}, core::text::Get("main.subtitle"), 58, kGold);
  Label(&root.transform(), "Loading", {0, -760}, {900, 80}, core::text::Get("main.loading"), 42, eng::Color(1, 1, 1, 0.8f));
}

void BuildLevelImage(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -240}, {980, 250});
  root.AddComponent<eng::CanvasGroup>();
  auto* strip = root.AddComponent<LevelStrip>();
  // the card holds the nodes and, under the current one, its caption: dark ink on a light
  // card reads the same on every ground
  eng::Transform* card = &Card(&root.transform(), "Back", {0, 0}, {980, 240}, eng::Color(1, 1, 1, 0.94f), 0.3f)
                              ->transform();
  eng::Transform* t = &eng::Ui::CreateElement("Nodes", &root.transform(), {0, 22}, {980, 190})->transform();
  // links between the nodes
  strip->gang2 = &Card(t, "gang2", {-220, 0}, {200, 18}, kGrey, 0.5f)->gameObject();
  strip->gang3 = &Card(t, "gang3", {-200, 0}, {70, 18}, eng::Color(0.56f, 0.64f, 0.68f, 0.4f), 0.5f)->gameObject();
  Card(t, "gangA", {0, 0}, {220, 18}, kGrey, 0.5f);
  Card(t, "gangB", {220, 0}, {220, 18}, kGrey, 0.5f);
  struct Node { const char* name; float x, d; eng::Color c; };
  const Node nodes[] = {{"image_1", -330, 110, kGreen}, {"Now", -110, 150, kOrange}, {"Next", 110, 110, kBlue},
                        {"Next2", 330, 110, kBlue}};
  eng::Ref<eng::Text>* texts[] = {&strip->Textmain_1, &strip->Textmain, &strip->Textmain1, &strip->Textmain2};
  eng::Ref<eng::GameObject>* bosses[] = {&strip->boss_1, &strip->boss, &strip->boss1, &strip->boss2};
  eng::Ref<eng::GameObject> current;
  for (int i = 0; i < 4; ++i) {
    eng::Image* n = Card(t, nodes[i].name, {nodes[i].x, 0}, {nodes[i].d, nodes[i].d}, nodes[i].c, 0.5f);
    if (i == 0) strip->image_1 = &n->gameObject();
    if (i == 1) current = &n->gameObject();
    *texts[i] = Big(Label(&n->transform(), "Text", {0, 0}, {nodes[i].d, nodes[i].d}, "1", i == 1 ? 72 : 52,
                          eng::Color::White()), 4);
    auto* mark = eng::Ui::CreateImage("boss", &n->transform(), {nodes[i].d * 0.38f, nodes[i].d * 0.38f}, {58, 58},
                                      kRed, eng::Sprite::Star(5, 0.5f));
    Label(&mark->transform(), "B", {0, 0}, {58, 58}, core::text::Get("main.boss_mark"), 28, eng::Color::White());
    *bosses[i] = &mark->gameObject();
  }
  Label(card, "Caption", {-110, -96}, {300, 44}, core::text::Get("main.current_level"), 32, kInk);
  StripLook(root, current);
  strip->Myanimator = root.GetComponent<eng::Animator>();
}

void BuildLogoImage(eng::GameObject& root) {
  FullScreen(root);
  // a see-through sheet over the field: a drag anywhere starts the game
  auto* sheet = root.AddComponent<eng::Image>();
  sheet->color = eng::Color(0, 0, 0, 0.001f);
  auto* logo = root.AddComponent<StartPanel>();
  struct Drag : eng::Component, eng::PointerHandler {
    eng::Ref<StartPanel> owner;
    void OnPointerDown(eng::PointerEventData&) override {}
    void OnBeginDrag(eng::PointerEventData&) override { if (owner) owner->OnDragged(); }
    void OnDrag(eng::PointerEventData&) override {}
    void OnEndDrag(eng::PointerEventData&) override {}
  };
  root.AddComponent<Drag>()->owner = logo;
  eng::Transform* t = &root.transform();
  // the game's name under the level strip, over the field
  Big(Label(t, "Title", {0, 370}, {700, 150}, "SWARMTAIL", 104, eng::Color::White()), 7);
  Label(t, "Subtitle", {0, 275}, {800, 64}, core::text::Get("main.subtitle"), 40, eng::Color::White())->outlineWidth = 3;
  t->Find("Subtitle")->gameObject().GetComponent<eng::Text>()->outlineColor = eng::Color(0, 0, 0, 0.35f);
  // the start sheet: an opaque card from the foot of the screen up to above the start button.
  // The companions' chain hangs straight down from the leader and dives under it, so no
  // companion is drawn through the hint or the button (the button bar lies on it).
  auto* startSheet = Card(t, "StartSheet", {0, -680}, {1080, 700}, kCream, 0.08f);
  startSheet->raycastTarget = false;
  Card(&startSheet->transform(), "Edge", {0, 346}, {1080, 8}, kOrange.WithAlpha(0.55f), 0.5f)->raycastTarget = false;
  // the hint under the button, on the sheet
  auto* hint = Card(t, "Hint", {0, -602}, {640, 72}, eng::Color(0, 0, 0, 0), 0.5f);
  hint->raycastTarget = false;
  Label(&hint->transform(), "Text", {0, 0}, {620, 72}, core::text::Get("main.start_hint"), 38, kInk.WithAlpha(0.75f));
  struct Bobber : eng::Component {
    void Start() override { rest_ = transform().localPosition(); }
    void Update() override {
      t_ += eng::Time::unscaledDeltaTime;
      transform().SetLocalPosition(rest_ + eng::Vec2{0, 5 * std::sin(t_ * 3)});
    }
    eng::Vec2 rest_;
    float t_ = 0;
  };
  hint->gameObject().AddComponent<Bobber>();
  eng::Button* start = Btn(t, "startButton", {0, -450}, {560, 170}, core::text::Get("main.start"), kOrange, 72);
  logo->startButton = start;
  eng::Button* ach = Btn(t, "achievementbutton", {-430, 160}, {160, 90}, core::text::Get("main.test_button"), kPurple, 40);
  logo->achievementbutton = ach;
  eng::Button* qq = Btn(t, "qqButton", {450, 160}, {130, 90}, core::text::Get("main.group_button"), kBlue, 40);
  logo->qqButton = qq;
  // the daily sign-in can be opened again at any time once the button bar is offered
  if (NormalGameLevel::Level() != 1) ui::rewardsui::BuildDailySignButton(t, {450, 40});
  // on the first level the button bar is not offered yet: the foot of the screen says what
  // passing it opens
  if (NormalGameLevel::Level() == 1) {
    auto* next = Card(t, "NextUnlock", {0, -730}, {860, 150}, eng::Color(1, 1, 1, 0.9f), 0.3f);
    eng::Transform* n = &next->transform();
    const std::string names[] = {core::text::Get("main.button_map"), core::text::Get("main.button_draw"),
                                 core::text::Get("main.button_settings")};
    const eng::Color colors[] = {kGreen, kOrange, kBlue};
    // the chips are drawn locked (faded, a padlock on each); a tap says when they open
    for (int i = 0; i < 3; ++i) {
      const eng::Color faded = eng::Color::Lerp(colors[i], kGrey, 0.55f).WithAlpha(0.75f);
      auto* chip = Card(n, std::string("chip") + std::to_string(i + 1), {-10.f + 150.f * i, 0}, {126, 96}, faded,
                        0.3f);
      Label(&chip->transform(), "Text", {0, 0}, {116, 50}, names[i], 36, eng::Color(1, 1, 1, 0.9f));
      auto* lock = eng::Ui::CreateImage("lock", &chip->transform(), {50, 36}, {40, 40}, kInk, eng::Sprite::Circle());
      lock->raycastTarget = false;
      auto* body = eng::Ui::CreateImage("body", &lock->transform(), {0, -3}, {20, 15}, eng::Color::White(),
                                        eng::Ui::RoundedSprite(0.2f));
      body->raycastTarget = false;
      auto* shackle = eng::Ui::CreateImage("shackle", &lock->transform(), {0, 6}, {14, 14}, eng::Color::White(),
                                           eng::Sprite::Ring(0.3f));
      shackle->raycastTarget = false;
      auto* tap = chip->gameObject().AddComponent<eng::Button>();
      tap->pressedScale = 0.96f;
      const std::string notice = core::text::Format("main.unlock_at_level2", {names[i]});
      tap->onClick.AddListener([notice] {
        AudioController::Button01();
        BannerTips::Show(notice);
      });
    }
    Label(n, "Text", {-270, 0}, {300, 120}, core::text::Get("main.unlock_after_first"), 38, kInk);
  }
  ui::rewardsui::BuildHangUp(t);  // the idle-income jackpot
}

void BuildFiveButtons(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 250});
  auto* bar = root.AddComponent<MainButtonBar>();
  eng::Transform* t = &root.transform();
  auto* base = eng::Ui::CreateImage("Base", t, {0, 0}, {0, 0}, eng::Color(1, 1, 1, 0.92f), eng::Ui::RoundedSprite(0.25f));
  base->rectTransform().Stretch();
  // the fourth opens the endless mode: a working button like the others (only the tasks are closed)
  const std::string labels[] = {core::text::Get("main.button_tasks"), core::text::Get("main.button_map"),
                                core::text::Get("main.button_draw"), core::text::Get("main.button_endless"),
                                core::text::Get("main.button_settings")};
  const eng::Color colors[] = {kGrey, kGreen, kOrange, kPurple, kBlue};
  eng::Ref<eng::Button>* bs[] = {&bar->b1, &bar->b2, &bar->b3, &bar->b4, &bar->b5};
  eng::Ref<eng::GameObject>* ps[] = {&bar->p1, &bar->p2, &bar->p3, &bar->p4, &bar->p5};
  // the highlight behind the chosen tab, parked off screen when idle; it only shows which tab
  // is open and takes no taps (the tab itself closes its screen)
  eng::Button* back = Btn(t, "backBotton", {0, -600}, {200, 216}, "", eng::Color::Hex(0xFFD166), 10);
  for (eng::Graphic* g : back->gameObject().GetComponentsInChildren<eng::Graphic>()) g->raycastTarget = false;
  bar->backBotton = back;
  for (int i = 0; i < 5; ++i) {
    float x = -432.f + 216.f * i;
    auto* p = eng::Ui::CreateElement("p" + std::to_string(i + 1), t, {x, 0}, {10, 10});
    *ps[i] = &p->gameObject();
    eng::Button* b = Btn(t, "b" + std::to_string(i + 1), {x, 8}, {168, 168}, labels[i], colors[i], 46);
    *bs[i] = b;
  }
  bar->outP = &eng::Ui::CreateElement("outP", t, {0, -600}, {10, 10})->gameObject();
  // the lucky draw's glow when a draw is affordable
  auto* glow = eng::Ui::CreateImage("luckyHighlight", &bar->b3->transform(), {60, 60}, {56, 56}, kRed,
                                    eng::Sprite::Circle());
  Label(&glow->transform(), "Text", {0, 0}, {56, 56}, "!", 40, eng::Color::White());
  bar->luckyHighlight = &glow->gameObject();
}

void BuildTestResultPanel(eng::GameObject& root) {
  auto* rt = root.AddComponent<eng::RectTransform>();
  rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {760, 420});
  auto* img = root.AddComponent<eng::Image>();
  img->sprite = eng::Ui::RoundedSprite(0.12f);
  img->color = eng::Color::White();
  root.AddComponent<eng::Button>();
  root.AddComponent<TestResultPanel>();
  Label(&root.transform(), "Title", {0, 100}, {700, 100}, core::text::Get("main.test_result_title"), 60, kInk);
  Label(&root.transform(), "Body", {0, -40}, {700, 160}, core::text::Format("main.test_result_body", {"0"}), 44, kGrey);
}

}  // namespace

namespace ui::mainscreen {

void RegisterTemplates() {
  eng::Templates::Register(kStartImageTemplate, BuildStartImage);
  eng::Templates::Register(kLevelImageTemplate, BuildLevelImage);
  eng::Templates::Register(kLogoImageTemplate, BuildLogoImage);
  eng::Templates::Register(kFiveButtonsTemplate, BuildFiveButtons);
  eng::Templates::Register(kTestResultTemplate, BuildTestResultPanel);
}

void BuildMainScreen() {
  eng::Canvas* c = eng::Ui::CreateCanvas("Canvas-UIMain", 10);
  eng::GameObject& g = c->gameObject();
  // the button bar's parent, drawn under the panels that open later
  auto* bar = eng::Ui::CreateElement("UI4button50C", &g.transform(), {0, 0}, {0, 0});
  bar->Stretch();
  g.AddComponent<UiMainNormal>()->UI4button50C = &bar->gameObject();
}

}  // namespace ui::mainscreen
