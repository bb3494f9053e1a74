/*
 * Takes the player from the start screen into a run and back, and builds the objects this needs.
 * The builders near the end create the elements and store them in the components' fields; Awake
 * relies on those fields when it wires the buttons. StartButton starts the timed SlideAway, which
 * ends in GoOn, where the active scene's name decides which mode's level begins, and UIreduction
 * later puts the screen back for another run. Balances and purchases are read from Prefs whenever
 * they are needed, while the skill panel counts its points in FightRegistry::Startskillpoint.
 */
#include "ui/endless/endless_ui.h"

#include <algorithm>

#include "core/registry.h"
#include "core/texts.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "fight/hero_controller.h"
#include "levels/fight_camera.h"
#include "levels/normal_game_level.h"
#include "progression/player_profile.h"
#include "ui/kit/flat_look.h"
#include "ui/kit/ui_style.h"

using namespace eng;

// ---------------------------------------------------------------------------------------------
// [SECTION] EndlessStartScreen
// ---------------------------------------------------------------------------------------------
void EndlessStartScreen::Awake() {
  // A second instance removes just its own component and leaves before wiring anything, so the
  // first one stays registered and no listener is added twice.
  if (_uIstat && _uIstat.get() != this) {
    Destroy(this);
    return;
  }
  _uIstat = this;
  activeScene = SceneManager::ActiveSceneName();
  // The exposed strings are independent of the C++ names: renaming a method leaves the name it is
  // exposed under unchanged.
  Expose("ShowCoinVitalityTxtvitality", [this] { ShowCoinVitalityTxtvitality(); });
  Expose("UIreduction", [this] { UIreduction(); });
  Expose("buttonAll", [this] { buttonAll(); });
  if (buttonStrat) buttonStrat->onClick.AddListener([this] { StartButton(); });
  const std::array<Ref<Button>, 4> tabs{Playerbutton1, Skillbutton2, HeroSbutton3, Moneybutton4};
  // The index is captured by value, so each tab keeps its own number. A reference to i would be
  // dangling by the time of a click.
  for (int i = 0; i < 4; ++i)
    if (tabs[size_t(i)]) tabs[size_t(i)]->onClick.AddListener([this, i] { Tab(i); });
  // Remembers where the button group stands before any slide has moved it. UIreduction returns to
  // this point, so the group must already be placed when Awake runs.
  if (allbutton) uiPosition = allbutton->anchoredPosition();
  // Stays 0 while the start screen is up; GoOn sets it to 1 once the slide has finished.
  FightRegistry::PlayerAllSpeed = 0;
}

void EndlessStartScreen::OnDestroy() {
  // Clears the shared reference only if it is this instance's. A duplicate destroyed from Awake
  // also comes through here and must not unregister the screen that is in use.
  if (_uIstat.get() == this) _uIstat.reset();
}

void EndlessStartScreen::Start() { ShowCoinVitalityTxtvitality(); }

// Copies the stored values into the texts once, with no watching for changes, so code that changes
// a balance has to call it again, as NewGift does after the gold gift. A missing text is skipped.
void EndlessStartScreen::ShowCoinVitalityTxtvitality() {
  if (coinTxt) coinTxt->text = PlayerProfile::ShortFormat(Prefs::GetInt("金币"));
  if (DiamondsTxt) DiamondsTxt->text = PlayerProfile::ShortFormat(Prefs::GetInt("钻石"));
  if (topKill) topKill->text = std::to_string(Prefs::GetInt("击杀"));
  if (vitalityTxt) vitalityTxt->text = std::to_string(Prefs::GetInt("体力"));
}

// Companions are priced in a fixed order, blue, green, purple, then red, and the first one whose
// stored flag is 0 gives the price. Owning purple but not green therefore still yields the green
// price.
int EndlessStartScreen::NextCompanionPrice() {
  if (Prefs::GetInt("蓝有") == 0) return FightRegistry::blue02bb;
  if (Prefs::GetInt("绿有") == 0) return FightRegistry::green05bb;
  if (Prefs::GetInt("紫有") == 0) return FightRegistry::purple03bb;
  if (Prefs::GetInt("红有") != 0) return kNothingLeft;
  return FightRegistry::red04bb;
}

// Walks the skills in price order: 1000, then 2000, then 3000 for as long as either of the next
// two is missing, then 6000 for the last. With the first two owned and just one of the 3000 pair,
// the answer is still 3000.
int EndlessStartScreen::NextSkillPrice() {
  if (Prefs::GetInt("冰冻") == 0) return 1000;
  if (Prefs::GetInt("风球") == 0) return 2000;
  if (Prefs::GetInt("射击") != 0 && Prefs::GetInt("冲锋") != 0) return Prefs::GetInt("黑洞") != 0 ? kNothingLeft : 6000;
  return 3000;
}

// Prices and coins are read again each frame, so a mark follows a purchase or a reward without
// being told. Having exactly the price is enough to light it, and kNothingLeft keeps it dark for
// any balance below that number.
void EndlessStartScreen::Update() {
  bbNeedCoin = NextCompanionPrice();
  skillNeedCoin = NextSkillPrice();
  const int coins = Prefs::GetInt("金币");
  if (heroMark) heroMark->SetActive(coins >= bbNeedCoin);
  if (skillMark) skillMark->SetActive(coins >= skillNeedCoin);
}

// Returns the tabs to their unchosen look and closes all four boards. Tab uses it as its first
// step, SlideAway repeats it on each step, and NewGift calls it after the companion gift.
void EndlessStartScreen::buttonAll() {
  // The sprites are held by pointer, so the current value of each member is used and no sprite is
  // copied into the table.
  const std::array<std::pair<Ref<Button>, Sprite*>, 4> tabs{
      {{Playerbutton1, &PlayerSpriteA}, {Skillbutton2, &SkillSpriteA}, {HeroSbutton3, &HeroSpriteA},
       {Moneybutton4, &MoneySpriteA}}};
  for (auto& [b, sprite] : tabs)
    if (b) {
      if (auto* img = b->GetComponent<Image>()) img->sprite = *sprite;
      ui::uistyle::SetButtonColor(b.get(), ui::hud::look::kBlue);
      b->transform().SetLocalScale(1);
    }
  for (const Ref<GameObject>& board : {playerUPbroad_Image, skillUPbroad_Image, heroUPbroad_Image, moneyUPbroad_Image})
    if (board) board->SetActive(false);
}

// Opens one board. An index outside 0 to 3 is refused before anything changes; otherwise
// everything is reset first, which is what keeps two boards from being open together.
void EndlessStartScreen::Tab(int index) {
  if (index < 0 || index > 3) return;
  buttonAll();
  // These three tables and the one in Awake share one order: player, skill, companions, money. A
  // change to one must be made in the others, or a tab would open another tab's board.
  const std::array<Ref<Button>, 4> tabs{Playerbutton1, Skillbutton2, HeroSbutton3, Moneybutton4};
  const std::array<Sprite*, 4> sprites{&PlayerSpriteB, &SkillSpriteB, &HeroSpriteB, &MoneySpriteB};
  const std::array<Ref<GameObject>, 4> boards{playerUPbroad_Image, skillUPbroad_Image, heroUPbroad_Image,
                                              moneyUPbroad_Image};
  if (Button* chosen = tabs[size_t(index)].get()) {
    // the chosen tab stands out: warm, rimmed in gold and a little larger
    if (auto* img = chosen->GetComponent<Image>()) img->sprite = *sprites[size_t(index)];
    ui::uistyle::SetButtonColor(chosen, ui::hud::look::kHeader);
    chosen->transform().SetLocalScale(1.08f);
  }
  if (boards[size_t(index)]) boards[size_t(index)]->SetActive(true);
  if (buttonSound) buttonSound();
}

// Prepares the fight while the screen is still sliding: the clock, the fight bar, the camera and
// the first companion are set up at once, but the level itself begins only in GoOn. Steps whose
// object is absent are skipped.
void EndlessStartScreen::StartButton() {
  // The flag is cleared again in GoOn. Without it, a second press during the slide would start a
  // second slide and create another companion.
  if (starting_) return;  // one start per press of the screen
  starting_ = true;
  StartCoroutine(SlideAway());
  Time::timeScale = 1;
  // the fight bar takes the top of the screen: the money row goes with the start screen
  ShowStats(false);
  if (fightUI) fightUI->SetActive(true);
  if (FightCamera* cam = FightCamera::_fightCamera.get()) cam->CanmerDA();
  // the first companion, in the leader's starting colour
  Transform* heroes = FightRegistry::AllHeroS_Object ? &FightRegistry::AllHeroS_Object->transform() : nullptr;
  // The companion is parented to the shared companion object if there is one, else it is created
  // without a parent. Its heroID is the start colour's number plus 10, so a playerStartID of 2
  // gives 12.
  if (GameObject* hero = Instantiate(heroTemplate, heroes)) {
    if (auto* hc = hero->GetComponent<CompanionController>()) {
      hc->SetHeadColor(PlayerProfile::playerStartID);
      hc->heroID = PlayerProfile::playerStartID + 10;
    }
  }
  if (GameObject* leader = FightRegistry::playercq.get()) leader->SendMessage("NowInvincible");
}

// Sets the fade in two places because the image's own colour does not reach its children: the
// colour alpha serves the plate, and the canvas group carries the title and line along.
void EndlessStartScreen::SetLogoAlpha(float a) {
  if (!logo) return;
  logo->color.a = a;
  // the logo's title and line fade with it
  if (auto* group = logo->GetComponent<CanvasGroup>()) group->alpha = a;
}

// Takes 16 steps of 0.05 s, about 0.8 s in all. The group sinks 16 × 10 = 160 units, and the
// logo's alpha falls by 16 × 0.06 = 0.96, from 1 to about 0.04, before GoOn hides the screen.
Routine EndlessStartScreen::SlideAway() {
  // The small 1e-4 margin absorbs float rounding in t, which could otherwise sit just under 0.8
  // and add a seventeenth step.
  for (float t = 0; t < 0.8f - 1e-4f; t += 0.05f) {
    co_await WaitForSeconds(0.05f);
    if (allbutton) allbutton->SetAnchoredPosition(allbutton->anchoredPosition() - Vec2{0, 10});
    // Repeated on each step so that a tab tapped during the slide is closed again at the next one.
    buttonAll();
    if (logo) SetLogoAlpha(std::max(0.f, logo->color.a - 0.06f));
  }
  GoOn();
}

// The end of the slide and the real start of play: presses are accepted again, the speed factor is
// released, and the level is started according to the scene. In a scene with neither name, the
// screen is hidden and no level starts.
void EndlessStartScreen::GoOn() {
  starting_ = false;
  FightRegistry::PlayerAllSpeed = 1;
  if (activeScene == "FightEndless") {
    // the bar starts empty at 1; the runner then shows the level it starts from (the stored
    // checkpoint), so a run from level 20 does not read 1
    if (levelText) levelText->text = "1";
    if (expBar) expBar->fillAmount = 0;
    if (startEndlessLevel) startEndlessLevel();
  } else if (activeScene == "FightNormal") {
    if (NormalGameLevel* level = NormalGameLevel::_NormalGameLevel.get()) level->NormalLevelStart();
  }
  // Hides the child that holds the screen, not the object carrying this component, so the
  // component itself stays active for the run.
  if (startScreen) startScreen->SetActive(false);
}

// Switches each text's parent, the pill built by Stat, so that the icon and caption go with the
// number. A text moved out of its pill would make this hide whatever its new parent is.
void EndlessStartScreen::ShowStats(bool on) {
  for (const Ref<Text>& t : {coinTxt, DiamondsTxt, topKill, vitalityTxt})
    if (t)
      if (Transform* pill = t->transform().parent()) pill->gameObject().SetActive(on);
}

// Undoes what the slide did. The group is set to its remembered position instead of being moved up
// by 160, so repeated runs cannot add up to a drift. The fight bar and the speed factor are not
// touched here.
void EndlessStartScreen::UIreduction() {
  ShowStats(true);
  if (startScreen) startScreen->SetActive(true);
  if (allbutton) allbutton->SetAnchoredPosition(uiPosition);
  if (logo) {
    logo->color = Color::White();
    // Needed after the colour reset as well, because the canvas group still holds the faded alpha
    // and would leave the title nearly invisible.
    SetLogoAlpha(1);
  }
  ShowCoinVitalityTxtvitality();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] SkillLevelUp
// ---------------------------------------------------------------------------------------------
std::string SkillLevelUp::PointsText(int points) { return core::text::Format("endless.skill_points", {std::to_string(points)}); }

// Registers the panel in Start, not Awake, so _LevelupForSkill is unset until the panel's first
// Start has run.
void SkillLevelUp::Start() {
  if (_LevelupForSkill && _LevelupForSkill.get() != this) {
    Destroy(this);
    return;
  }
  _LevelupForSkill = this;
  Expose("upUI", [this] { upUI(); });
  Expose("levelupUI", [this] { levelupUI(); });
  for (const Ref<Button>& b : {button1, button2, button3})
    if (b) b->onClick.AddListener([this] { upUI(); });
  skillpoint = FightRegistry::Startskillpoint;
  if (text_skillpoint) text_skillpoint->text = PointsText(skillpoint);
}

void SkillLevelUp::OnDestroy() {
  if (_LevelupForSkill.get() == this) _LevelupForSkill.reset();
}

void SkillLevelUp::upUI() {
  const int before = FightRegistry::Startskillpoint;
  if (text_skillpoint) text_skillpoint->text = PointsText(before);
  FightRegistry::Startskillpoint = before - 1;
  if (before <= 0) {
    if (text_skillpoint) text_skillpoint->text = PointsText(FightRegistry::Startskillpoint);
    StopCoroutine(slide_);
    slide_ = StartCoroutine(Slide(-1));
  }
}

// Stops the running slide before starting another. Two at once would both shift the panel,
// doubling each other's steps or cancelling them.
void SkillLevelUp::levelupUI() {
  StopCoroutine(slide_);
  slide_ = StartCoroutine(Slide(1));
}

// Moves the panel by kSlideStep per period, up for dir 1 and down for -1. With the present
// constants that is 20 steps of 9, so 180 units: from its built height of -560 the panel rises to
// -380.
Routine SkillLevelUp::Slide(float dir) {
  // Adding 0.5 rounds to the nearest whole step. A quotient that came out just under 20 would
  // otherwise be cut to 19 and leave the panel 9 units short.
  const int steps = int(kSlideSeconds / kSlidePeriod + 0.5f);
  for (int i = 0; i < steps; ++i) {
    co_await WaitForSeconds(kSlidePeriod);
    if (uilevelupskill) uilevelupskill->SetAnchoredPosition(uilevelupskill->anchoredPosition() + Vec2{0, dir * kSlideStep});
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] TextFly
// ---------------------------------------------------------------------------------------------
void TextFly::Start() { Destroy(&gameObject(), kLife); }
void TextFly::Update() {
  // Moves in the parent's space, so the text also follows a parent that moves.
  transform().SetLocalPosition(transform().localPosition() + Vec2{0, kRise * float(Time::unscaledDeltaTime)});
}

// ---------------------------------------------------------------------------------------------
// templates
// ---------------------------------------------------------------------------------------------
namespace ui::hud {
namespace {
// Builds one pill with icon, caption and value, and returns the value text. That text must remain
// a direct child of the pill, since ShowStats finds the pill through its parent.
Text* Stat(Transform* parent, const std::string& name, Vec2 pos, const std::string& caption, int icon) {
  Image* pill = Ui::CreateImage(name + "Pill", parent, pos, {236, 92}, look::kPill, look::Rounded(0.5f));
  pill->raycastTarget = false;
  Transform* p = &pill->transform();
  switch (icon) {
    case 0: look::CoinIcon("Icon", p, {-88, 0}, 76); break;
    case 1: look::DiamondIcon("Icon", p, {-88, 0}, 76); break;
    case 2: {
      Image* skull = Ui::CreateImage("Icon", p, {-88, 0}, {70, 70}, look::kHeart, Sprite::Star(8, 0.7f));
      skull->raycastTarget = false;
      break;
    }
    default: {
      Image* bolt = Ui::CreateImage("Icon", p, {-88, 0}, {62, 76}, look::kGreen,
                                    Sprite::FreePolygon({{0.1f, 0.5f}, {-0.4f, -0.05f}, {0.0f, -0.05f}, {-0.1f, -0.5f},
                                                         {0.4f, 0.08f}, {0.0f, 0.08f}}));
      bolt->raycastTarget = false;
    }
  }
  look::Label("Caption", p, {0, -70}, {236, 40}, caption, 30, look::kInk);
  Text* t = look::Label(name, p, {22, -2}, {150, 80}, "0", 44, Color::White(), TextAnchor::MiddleLeft);
  return t;
}
}  // namespace

// Builds the whole screen and hands each element to the component. Awake reads the buttons and the
// group's position, so those fields have to be filled by the time it runs; a button still null
// there gets no listener.
void BuildEndlessStart(GameObject& root) {
  StretchRoot(root);
  auto* ui = root.AddComponent<EndlessStartScreen>();
  RectTransform* screen = Ui::CreateElement("StartScreen", &root.transform(), {}, {1080, 1920});
  screen->Stretch();
  Transform* s = &screen->transform();

  // money, best kills and stamina along the top
  ui->coinTxt = Stat(s, "coinTxt", {-390, 850}, core::text::Get("endless.stat_gold"), 0);
  ui->DiamondsTxt = Stat(s, "DiamondsTxt", {-130, 850}, core::text::Get("endless.stat_diamonds"), 1);
  ui->topKill = Stat(s, "topKill", {130, 850}, core::text::Get("endless.stat_best_kills"), 2);
  ui->vitalityTxt = Stat(s, "vitalityTxt", {390, 850}, core::text::Get("endless.stat_stamina"), 3);

  // the logo: a title plate that fades as the run starts
  Image* logo = Ui::CreateImage("Logo", s, {0, 520}, {760, 250}, Color::White(),
                                look::Rounded(0.3f).WithColor(look::kHeader).WithOutline(0.025f, Color::Hex(0xB8501C)));
  logo->raycastTarget = false;
  // SetLogoAlpha looks for this group to fade the title and line. With raycasts off, the logo does
  // not catch taps.
  logo->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Text* title = look::Label("Title", &logo->transform(), {0, 20}, {720, 140}, core::text::Get("main.button_endless"), 110, Color::White());
  title->outlineWidth = 5;
  title->outlineColor = Color::Hex(0xB8501C);
  look::Label("Sub", &logo->transform(), {0, -80}, {720, 60}, core::text::Get("endless.sub"), 40, Color(1, 1, 1, 0.9f));
  ui->logo = logo;

  // boards above the tabs
  const std::string boardTitles[4] = {core::text::Get("endless.board_player_title"), core::text::Get("endless.board_skill_title"),
                                      core::text::Get("endless.board_hero_title"), core::text::Get("endless.board_money_title")};
  const std::string boardTexts[4] = {core::text::Get("endless.board_player_text"), core::text::Get("endless.board_skill_text"),
                                     core::text::Get("endless.board_hero_text"), core::text::Get("endless.board_money_text")};
  // Pointers to the component's own fields let one loop fill them. The order must match the tab
  // indices that Tab uses.
  std::array<Ref<GameObject>*, 4> boards{&ui->playerUPbroad_Image, &ui->skillUPbroad_Image, &ui->heroUPbroad_Image,
                                         &ui->moneyUPbroad_Image};
  const char* boardNames[4] = {"playerUPbroad_Image", "skillUPbroad_Image", "heroUPbroad_Image", "moneyUPbroad_Image"};
  for (int i = 0; i < 4; ++i) {
    Image* board = look::Panel(boardNames[i], s, {0, -200}, {940, 520});
    look::Title(&board->transform(), boardTitles[i], 420, 230);
    look::Label("Text", &board->transform(), {0, 0}, {860, 200}, boardTexts[i], 44);
    board->gameObject().SetActive(false);
    *boards[size_t(i)] = &board->gameObject();
  }

  // the button group: start and the four tabs
  RectTransform* group = Ui::CreateElement("allbutton", s, {0, -640}, {1080, 420});
  ui->allbutton = group;
  ui->buttonStrat = Ui::CreateButton("buttonStrat", &group->transform(), {0, 110}, {560, 170}, core::text::Get("main.start"), look::kGreen);
  const char* tabNames[4] = {"Playerbutton1", "Skillbutton2", "HeroSbutton3", "Moneybutton4"};
  const std::string tabLabels[4] = {core::text::Get("endless.tab_player"), core::text::Get("endless.tab_skill"),
                                    core::text::Get("endless.tab_hero"), core::text::Get("endless.tab_money")};
  std::array<Ref<Button>*, 4> tabs{&ui->Playerbutton1, &ui->Skillbutton2, &ui->HeroSbutton3, &ui->Moneybutton4};
  std::array<Sprite*, 4> spriteA{&ui->PlayerSpriteA, &ui->SkillSpriteA, &ui->HeroSpriteA, &ui->MoneySpriteA};
  std::array<Sprite*, 4> spriteB{&ui->PlayerSpriteB, &ui->SkillSpriteB, &ui->HeroSpriteB, &ui->MoneySpriteB};
  for (int i = 0; i < 4; ++i) {
    // The x positions come out as -390, -130, 130 and 390, the same columns as the pills at the
    // top.
    Button* b = Ui::CreateButton(tabNames[i], &group->transform(), {-390 + float(i) * 260, -100}, {230, 130},
                                 tabLabels[i], look::kBlue);
    *tabs[size_t(i)] = b;
    // A: a calm tab, B: the chosen tab (brighter, a gold rim)
    *spriteA[size_t(i)] = look::Rounded(0.28f);
    *spriteB[size_t(i)] = look::Rounded(0.28f).WithOutline(0.06f, look::kGold);
    if (auto* img = b->GetComponent<Image>()) img->sprite = *spriteA[size_t(i)];
  }
  // the affordability marks on the companion and skill tabs
  for (auto [tab, mark] : {std::pair{ui->HeroSbutton3, &ui->heroMark}, std::pair{ui->Skillbutton2, &ui->skillMark}}) {
    Image* dot = Ui::CreateImage("Mark", &tab->transform(), {96, 52}, {44, 44}, look::kHeart, Sprite::Circle());
    dot->raycastTarget = false;
    look::Label("Text", &dot->transform(), {0, 2}, {44, 44}, "!", 32, Color::White());
    dot->gameObject().SetActive(false);
    *mark = &dot->gameObject();
  }

  // the fight interface of the endless run: the experience bar
  RectTransform* fight = Ui::CreateElement("fightUI", &root.transform(), {0, 860}, {900, 80});
  Image* barBack = Ui::CreateImage("ExpBack", &fight->transform(), {40, 0}, {760, 44}, look::kPill, look::Rounded(0.5f));
  barBack->raycastTarget = false;
  // The fill is 12 units smaller than its backing each way, which leaves a 6-unit rim around it.
  Image* fill = Ui::CreateImage("ExpFill", &fight->transform(), {40, 0}, {748, 32}, look::kGold, look::Rounded(0.5f));
  fill->type = Image::Type::Filled;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  Image* badge = Ui::CreateImage("LevelBadge", &fight->transform(), {-380, 0}, {96, 96}, look::kHeader, Sprite::Circle());
  badge->raycastTarget = false;
  ui->levelText = look::Label("Level", &badge->transform(), {0, 2}, {96, 96}, "1", 48, Color::White());
  ui->expBar = fill;
  fight->gameObject().SetActive(false);
  ui->fightUI = &fight->gameObject();
  ui->startScreen = &screen->gameObject();
}

// Builds the panel at its lowered height, from which levelupUI slides it up. The 0 in the points
// text is a placeholder that Start replaces with the current count.
void BuildLevelupForSkill(GameObject& root) {
  StretchRoot(root);
  auto* panel = root.AddComponent<SkillLevelUp>();
  Image* board = look::Panel("uilevelupskill", &root.transform(), {0, -560}, {980, 460});
  panel->uilevelupskill = &board->rectTransform();
  Transform* b = &board->transform();
  panel->text_skillpoint = look::Label("text_skillpoint", b, {0, 150}, {800, 70}, SkillLevelUp::PointsText(0), 48);
  const char* names[3] = {"button1", "button2", "button3"};
  const std::string labels[3] = {core::text::Get("endless.skill_attack"), core::text::Get("endless.skill_speed"),
                                 core::text::Get("endless.skill_life")};
  const Color colours[3] = {look::kHeart, look::kBlue, look::kGreen};
  std::array<Ref<Button>*, 3> buttons{&panel->button1, &panel->button2, &panel->button3};
  for (int i = 0; i < 3; ++i)
    *buttons[size_t(i)] = Ui::CreateButton(names[i], b, {-300 + float(i) * 300, -40}, {260, 200}, labels[i], colours[i]);
}

// Sets the look only and leaves the text empty, so whoever creates one has to fill in the words.
void BuildTextFly(GameObject& root) {
  auto* rt = root.AddComponent<RectTransform>();
  rt->SetSizeDelta({400, 80});
  Text* t = root.AddComponent<Text>();
  t->fontSize = 48;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = look::kGold;
  t->outlineWidth = 3;
  t->outlineColor = Color::Hex(0x5D3A00);
  root.AddComponent<TextFly>();
}
// Ties each template name to its builder. This has to run before one of these templates is
// instantiated by name.
void RegisterEndlessHud() {
  eng::Templates::Register(ui::links::kEndlessStartTemplate, BuildEndlessStart);
  eng::Templates::Register(ui::links::kSkillLevelUpTemplate, BuildLevelupForSkill);
  eng::Templates::Register(ui::links::kTextFlyTemplate, BuildTextFly);
}

}  // namespace ui::hud
