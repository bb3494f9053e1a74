/*
 * Runs the pause menu, the settings switches and the stored steering. Each switch press writes its
 * key to eng::Prefs and then repaints from that key, so the stored value, not the button, is the
 * state. NormalPausePanel is built from a template, decides in Start whether it is a pause menu or
 * plain settings, and destroys itself on closing. EndlessPauseControl keeps its object and shows
 * or hides its menu and confirmation instead. Both act on the fight through eng::Time::timeScale
 * and the shared FightRegistry fields, which ApplyStoredSteering also fills after the scene
 * starts.
 */
#include "ui/screens/pause_panel.h"

#include "ui/kit/screen_links.h"

#include "levels/endless_runner.h"
#include "ui/screens/game_over.h"

#include "core/registry.h"
#include "core/texts.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fight/hero_system.h"
#include "fight/leader_movement.h"
#include "levels/normal_game_level.h"
#include "ui/kit/audio_controller.h"
#include "ui/kit/back_key.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/kit/ui_style.h"

using namespace ui::uistyle;

namespace {
// Turns a stored 1 into 0 and anything else into 1, so the key holds only 0 or 1 afterwards: 1
// gives 0, 0 gives 1, and a stray 5 gives 1.
int Flip(const char* key) {
  int v = eng::Prefs::GetInt(key) == 1 ? 0 : 1;
  eng::Prefs::SetInt(key, v);
  return v;
}
// A missing button is skipped, so a screen without some control still gets its other handlers.
// Listeners are added, not replaced: binding a button twice would run its handler twice, and a
// toggle would cancel itself.
void OnClick(const eng::Ref<eng::Button>& b, std::function<void()> fn) {
  if (b) b->onClick.AddListener(std::move(fn));
}
}  // namespace

// Without a leader in the registry, or without its LeaderMovement, nothing is set. The stored key
// still holds the choice, and the next ShowTilt or ApplyStoredSteering passes it on.
void ui::pausepanel::SetTilt(bool on) {
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* m = leader->GetComponent<LeaderMovement>()) m->zhongli = on;
}

// ---- shared settings ---------------------------------------------------------------------------
void PauseSettings::BindToggles(bool withVibration) {
  // Both stick buttons run the same toggle, so pressing the mode that is already lit also switches
  // to the other one.
  OnClick(joyMove1, [this] { ToggleJoyMode(); });
  OnClick(joyMove2, [this] { ToggleJoyMode(); });
  OnClick(musicBack, [this] { ToggleMusic(); });
  OnClick(musicAtts, [this] { ToggleSound(); });
  OnClick(zhongli, [this] { ToggleTilt(); });
  if (withVibration) OnClick(zhendong, [this] { ToggleVibration(); });
}

// Only paints: it neither reads nor writes the stored key, so callers pass the value they have
// just read. Button and image are handled separately, and a missing image is skipped.
void PauseSettings::ShowSwitch(const eng::Ref<eng::Button>& b, const eng::Ref<eng::Image>& img, bool on) {
  SetButtonColor(b.get(), on ? kGreen : kGrey);
  if (img) {
    img->color = eng::Color::White();
    // the knob sits right when on, left when off
    auto& rt = img->rectTransform();
    // In the normal template the track is 180 wide and the knob 76, so at 40 the knob's edge lies
    // at 40 + 38 = 78, leaving 12 before the track's end at 90.
    rt.SetAnchoredPosition({on ? 40.f : -40.f, 0});
  }
}

void PauseSettings::ShowAll() {
  ShowSwitch(musicBack, musicBackImage, eng::Prefs::GetInt("音乐") == 1);
  ShowSwitch(musicAtts, musicAttsImage, eng::Prefs::GetInt("音效") == 1);
  // This is how a flipped music key reaches the audio controller, so ToggleMusic has to come
  // through here: repainting its own switch alone would leave the controller uninformed.
  if (AudioController* a = AudioController::_myAUD.get()) a->BackMp3();
  ShowTilt();
  // Vibration counts as on for any value but 0, while the other keys must be exactly 1.
  ShowSwitch(zhendong, zhendongImage, eng::Prefs::GetInt("震动") != 0);
  ShowJoy();
}

// Painting the switch and setting the leader's flag go together here, so the two cannot show
// different values while a leader exists.
void PauseSettings::ShowTilt() {
  const bool on = eng::Prefs::GetInt("重力") == 1;
  ShowSwitch(zhongli, zhongliImage, on);
  ui::pausepanel::SetTilt(on);
}

void PauseSettings::ShowJoy() {
  joyMove = eng::Prefs::GetInt("遥感") == 1;
  eng::GameObject* a = joyMove1 ? &joyMove1->gameObject() : nullptr;
  eng::GameObject* b = joyMove2 ? &joyMove2->gameObject() : nullptr;
  // The two buttons trade places so that the chosen mode stands on pos1. With joyMove true
  // joyMove1 goes to pos1 and joyMove2 to pos2; with false it is the reverse. The markers
  // themselves stay put, so calling this again with the same key moves nothing.
  eng::GameObject* first = joyMove ? pos1.get() : pos2.get();
  eng::GameObject* second = joyMove ? pos2.get() : pos1.get();
  if (a && first) a->transform().SetPosition(first->transform().position());
  if (b && second) b->transform().SetPosition(second->transform().position());
  // the chosen mode is the one on pos1: lit
  SetButtonColor(joyMove1.get(), joyMove ? kOrange : kGrey);
  SetButtonColor(joyMove2.get(), joyMove ? kGrey : kOrange);
  // The control value is the inverse of the key: a stored 1 gives 0, anything else gives 1.
  // ApplyStoredSteering::Apply uses the same mapping, and the two must change together.
  FightRegistry::joyMoveControl = joyMove ? 0.f : 1.f;
}

void PauseSettings::ToggleMusic() {
  // The flip comes before ShowAll, which reads the keys again; the other way round the switch
  // would show the old value.
  Flip("音乐");
  ShowAll();
  AudioController::Button02();
}
void PauseSettings::ToggleSound() {
  Flip("音效");
  ShowAll();
  AudioController::Button02();
}
void PauseSettings::ToggleTilt() {
  AudioController::Button02();
  Flip("重力");
  ShowTilt();
}
void PauseSettings::ToggleVibration() {
  Flip("震动");
  ShowSwitch(zhendong, zhendongImage, eng::Prefs::GetInt("震动") != 0);
}
void PauseSettings::ToggleJoyMode() {
  AudioController::Button02();
  // Starts from the field that ShowJoy last loaded, not from the key, so ShowAll must have run
  // before the first press. ShowJoy then reads back the value stored on the next line.
  joyMove = !joyMove;
  eng::Prefs::SetInt("遥感", joyMove ? 1 : 0);
  ShowJoy();
  // choosing a stick mode always turns tilt steering off
  eng::Prefs::SetInt("重力", 0);
  // Repaints the tilt switch and clears the flag on the leader; writing the key alone would leave
  // tilt active in the running fight.
  ShowTilt();
}

// ---- the normal panel --------------------------------------------------------------------------
bool NormalPausePanel::FightRunning() {
  const NormalGameLevel* r = NormalGameLevel::_NormalGameLevel.get();
  // A missing level object counts as no fight, so the panel then behaves as the settings screen.
  return r && r->InTheLevel;
}

void NormalPausePanel::ShowJoystick(bool on) {
  if (UiMainNormal* m = UiMainNormal::_uiMain.get())
    if (m->UI_Joy) m->UI_Joy->SetActive(on);
}

void NormalPausePanel::Awake() {
  OnClick(backToGameButton, [this] { Resume(); });
  OnClick(backToGameButton2, [this] { Resume(); });
  OnClick(endGameButton, [this] { EndStep1(); });
  OnClick(yes_button, [this] { Confirm(); });
  OnClick(no_button, [this] { Dismiss(); });
  OnClick(languageButton, [this] { SwitchLanguage(); });
  BindToggles(true);
}

void NormalPausePanel::Start() {
  // The same template serves both uses. Outside a fight the end button goes and the resume button
  // is relabelled; in a fight the joystick is hidden until Resume shows it again.
  if (!FightRunning()) {
    // the settings of the main screen: there is no game to go back to, the button closes
    if (endGameButton) endGameButton->gameObject().SetActive(false);
    if (eng::Text* label = ButtonLabel(backToGameButton.get())) label->text = core::text::Get("pause.close");
  } else {
    ShowJoystick(false);
    // the fight's screens were built in one language: the switch waits for the main screen
    if (languageRow) languageRow->SetActive(false);
  }
  if (querenUI) querenUI->SetActive(false);
  ShowAll();
}

void NormalPausePanel::Resume() {
  AudioController::Button02();
  // Time is set to 1 whether the panel was a pause menu or settings; no earlier scale is
  // remembered.
  eng::Time::timeScale = 1;
  if (FightRunning()) ShowJoystick(true);
  eng::Destroy(&gameObject());
}
void NormalPausePanel::SwitchLanguage() {
  // The fight check backs up the hidden language row. The flag is not cleared again in this class:
  // the panel is expected to go with the scene being reloaded.
  if (FightRunning() || switching_) return;
  switching_ = true;  // a second press before the screens are rebuilt changes nothing more
  AudioController::Button02();
  // Only "en" leads to "zh"; any other current value leads to "en".
  core::text::SetLanguage(core::text::Language() == "en" ? "zh" : "en");
  // every screen of the scene is built again in the new language, from the stored progress
  eng::Time::timeScale = 1;
  eng::SceneManager::LoadSceneAsync(eng::SceneManager::ActiveSceneName());
}

// Only opens the confirmation over the menu; the level is left in Confirm.
void NormalPausePanel::EndStep1() {
  AudioController::Button02();
  if (querenUI) querenUI->SetActive(true);
}
void NormalPausePanel::Confirm() {
  AudioController::Button02();
  if (UiMainNormal* m = UiMainNormal::_uiMain.get()) m->OutLevel();
  eng::Destroy(&gameObject());
}
// 取消 on the confirmation goes back to the pause menu: the fight stays paused.
void NormalPausePanel::Dismiss() {
  AudioController::Button02();
  if (querenUI) querenUI->SetActive(false);
}

// ---- the endless control -----------------------------------------------------------------------
void EndlessPauseControl::Awake() {
  OnClick(myPauseButton, [this] { Pause(); });
  OnClick(backToGameButton, [this] { Resume(); });
  OnClick(backToGameButton2, [this] { Resume(); });
  OnClick(endGameButton, [this] { EndStep1(); });
  OnClick(yes_button, [this] { Confirm(); });
  OnClick(no_button, [this] { Dismiss(); });
  // No handler is bound to the vibration button here, though ShowAll still paints it if one is
  // assigned.
  BindToggles(false);
  ShowAll();
}
void EndlessPauseControl::Update() {
  const bool esc = eng::Input::GetKeyDown("escape"), p = eng::Input::GetKeyDown("p");
  if (!esc && !p) return;
  // A focused text field keeps its keys, otherwise typing a "p" into it would pause the game.
  if (eng::GameObject* sel = eng::EventSystem::currentSelectedGameObject())
    if (auto* field = sel->GetComponent<eng::InputField>(); field && field->isFocused()) return;
  // The confirmation is checked before the menu and always ends the call, so P does nothing over
  // it and one press cannot act on two layers.
  if (querenUI && querenUI->activeInHierarchy()) {
    if (esc) Dismiss();
    return;
  }
  if (PauseUI && PauseUI->activeInHierarchy()) {
    Resume();
    return;
  }
  // the key presses the pause button only where a finger could: shown and not under a panel
  eng::Button* b = myPauseButton.get();
  if (!b || !b->isActiveAndEnabled() || !b->IsInteractable()) return;
  auto* rt = b->GetComponent<eng::RectTransform>();
  // Casts at the centre of the button. The topmost hit may be a child such as its label, hence the
  // IsChildOf test; a hit on anything else means the button is covered.
  eng::GameObject* hit = rt ? eng::EventSystem::RaycastTop(rt->worldBounds().center()) : nullptr;
  if (hit && (hit == &b->gameObject() || hit->transform().IsChildOf(&b->transform()))) Pause();
}

void EndlessPauseControl::Pause() {
  AudioController::Button02();
  eng::Time::timeScale = 0;
  if (PauseUI) PauseUI->SetActive(true);
}
void EndlessPauseControl::Resume() {
  AudioController::Button02();
  eng::Time::timeScale = 1;
  if (PauseUI) PauseUI->SetActive(false);
}
// Swaps the menu for the confirmation and leaves the time scale alone, so the run stays paused
// until Confirm or a later Resume.
void EndlessPauseControl::EndStep1() {
  AudioController::Button02();
  if (PauseUI) PauseUI->SetActive(false);
  if (querenUI) querenUI->SetActive(true);
}
// 取消 on the confirmation goes back to the pause menu: the run stays paused.
void EndlessPauseControl::Dismiss() {
  AudioController::Button02();
  if (querenUI) querenUI->SetActive(false);
  if (PauseUI) PauseUI->SetActive(true);
}
void EndlessPauseControl::Confirm() {
  // ends the endless game without payout; the endless runner and its interface reset
  // themselves through the hooks of their own components when they exist
  AudioController::Button02();
  if (eng::GameObject* leader = FightRegistry::playercq.get())
    if (auto* mv = leader->GetComponent<LeaderMovement>()) mv->CancelCharge();
  FightRegistry::PlayerAllSpeed = 0;
  for (auto& h : FightRegistry::heroTranS)
    if (h) eng::Destroy(h.get());
  // Cleared after the loop so that the list keeps no entries for destroyed heroes.
  FightRegistry::heroTranS.clear();
  fight::herochain::SetLeaderTint(eng::Color(0, 0, 0, 0));
  FightRegistry::playerCoins = 0;
  // The best kill count must be stored before the counter is zeroed below. With a best of 120, a
  // run of 150 stores 150, and a run of 90 leaves 120.
  if (eng::Prefs::GetInt("击杀") < FightRegistry::playerkill) eng::Prefs::SetInt("击杀", FightRegistry::playerkill);
  FightRegistry::playerkill = 0;
  if (EndlessRunner* runner = EndlessRunner::_endlessRunner.get()) runner->StopRunner();
  if (GameOverPanel* over = GameOverPanel::_UIGameOver.get()) over->ResetForNewGame();
  UiMainNormal::DestroyAllCloneS();
  eng::Time::timeScale = 1;
  if (eng::GameObject* leader = FightRegistry::playercq.get()) leader->transform().SetPosition({0, 0});
  ui::links::EndlessBackToStart();
  // Both panels are hidden themselves, not just through their parent, so neither is still open
  // when this object is activated again.
  if (PauseUI) PauseUI->SetActive(false);
  if (querenUI) querenUI->SetActive(false);
  gameObject().SetActive(false);
}

// ---- steering at scene start -------------------------------------------------------------------
void ApplyStoredSteering::Start() {
  // Invoke finds the method by name, so the name is bound first.
  Expose("Apply", [this] { Apply(); });
  Invoke("Apply", 0.3f);
}
void ApplyStoredSteering::Apply() {
  // A missing key gets its default: tilt 0, stick 0, vibration 1. The HasKey checks keep a choice
  // the player has stored from being overwritten at each scene start.
  if (!eng::Prefs::HasKey("重力")) {
    eng::Prefs::SetInt("重力", 0);
    ui::pausepanel::SetTilt(false);
  } else {
    ui::pausepanel::SetTilt(eng::Prefs::GetInt("重力") == 1);
  }
  if (!eng::Prefs::HasKey("遥感")) eng::Prefs::SetInt("遥感", 0);
  FightRegistry::joyMoveControl = eng::Prefs::GetInt("遥感") == 1 ? 0.f : 1.f;
  if (!eng::Prefs::HasKey("震动")) eng::Prefs::SetInt("震动", 1);
}

// ---- the panel's template ----------------------------------------------------------------------
namespace {
// A switch row: a label on the left, a rounded track (the button) with its knob (the image).
void SwitchRow(eng::Transform* parent, const char* name, float y, const char* label, eng::Ref<eng::Button>& button,
               eng::Ref<eng::Image>& knob) {
  Label(parent, std::string(name) + "Label", {-170, y}, {420, 90}, core::text::Get(label), 50, kInk,
        eng::TextAnchor::MiddleLeft);
  // Green and the knob's position at 40 are only the starting look; ShowAll sets both from the
  // stored key through the references filled here.
  eng::Button* b = Btn(parent, name, {230, y}, {180, 90}, "", kGreen, 10);
  b->pressedScale = 0.97f;
  button = b;
  auto* k = eng::Ui::CreateImage(std::string(name) + "Image", &b->transform(), {40, 0}, {76, 76}, eng::Color::White(),
                                 eng::Sprite::Circle());
  // Lets a touch on the knob through to the track, which is the actual button.
  k->raycastTarget = false;
  knob = k;
}

void BuildPausePanel(eng::GameObject& root) {
  FullScreen(root);
  auto* shade = root.AddComponent<eng::Image>();
  shade->color = kShade;  // also blocks touches to what is behind
  auto* p = root.AddComponent<NormalPausePanel>();
  eng::Transform* t = &root.transform();
  auto* card = Card(t, "Card", {0, 40}, {860, 1400}, kCream, 0.08f);
  eng::Transform* c = &card->transform();
  auto* head = Card(c, "Head", {0, 630}, {860, 140}, kBlue, 0.3f);
  Label(&head->transform(), "Title", {0, 0}, {800, 120}, core::text::Get("pause.title"), 70, eng::Color::White());
  SwitchRow(c, "musicBack", 450, "pause.music", p->musicBack, p->musicBackImage);
  SwitchRow(c, "musicAtts", 330, "pause.sound", p->musicAtts, p->musicAttsImage);
  SwitchRow(c, "zhendong", 210, "pause.vibration", p->zhendong, p->zhendongImage);
  SwitchRow(c, "zhongli", 90, "pause.tilt", p->zhongli, p->zhongliImage);
  // the language: the button names the language shown; a press switches to the other one
  auto* langRow = eng::Ui::CreateElement("languageRow", c, {0, -30}, {860, 100});
  Label(&langRow->transform(), "languageLabel", {-170, 0}, {420, 90}, core::text::Get("pause.language"), 50, kInk,
        eng::TextAnchor::MiddleLeft);
  p->languageButton = Btn(&langRow->transform(), "languageButton", {190, 0}, {260, 90},
                          core::text::Get("pause.language_name"), kBlue, 42);
  p->languageRow = &langRow->gameObject();
  Label(c, "JoyLabel", {0, -150}, {760, 70}, core::text::Get("pause.stick_mode"), 46, kInk);
  // The markers share the stick buttons' starting coordinates. They are separate objects because
  // ShowJoy moves the buttons and needs fixed places to read from.
  p->pos1 = &eng::Ui::CreateElement("pos1", c, {-190, -250}, {10, 10})->gameObject();
  p->pos2 = &eng::Ui::CreateElement("pos2", c, {190, -250}, {10, 10})->gameObject();
  p->joyMove1 = Btn(c, "joyMove1", {-190, -250}, {340, 100}, core::text::Get("pause.stick_fixed"), kOrange, 42);
  p->joyMove2 = Btn(c, "joyMove2", {190, -250}, {340, 100}, core::text::Get("pause.stick_follow"), kGrey, 42);
  p->backToGameButton =
      Btn(c, "backToGameButton", {0, -400}, {620, 130}, core::text::Get("pause.resume"), kGreen, 58);
  p->endGameButton = Btn(c, "endGameButton", {0, -550}, {620, 120}, core::text::Get("pause.end_game"), kRed, 52);
  // Placed on the root, not the card: the card's top is at 40 + 700 = 740, so a 110 high button
  // centred at 710 spans 655 to 765 and straddles that edge.
  p->backToGameButton2 = Btn(t, "backToGameButton2", {360, 710}, {110, 110}, "×", kRed, 64);
  // the game's version, small under the card's buttons
  Label(c, "versionLabel", {0, -655}, {760, 40}, core::text::Format("pause.version", {SWARMTAIL_VERSION}), 30, kInk);
  // the confirmation
  auto* q = eng::Ui::CreateImage("querenUI", t, {0, 0}, {0, 0}, kShade);
  // The image is created with no size and takes the whole panel from this call, so its shade
  // covers the menu's buttons while the question shows.
  q->rectTransform().Stretch();
  auto* qc = Card(&q->transform(), "Card", {0, 0}, {760, 520}, eng::Color::White(), 0.1f);
  Label(&qc->transform(), "Text", {0, 110}, {700, 200}, core::text::Get("pause.confirm_end"), 50, kInk);
  p->yes_button = Btn(&qc->transform(), "yes_button", {-180, -150}, {300, 120}, core::text::Get("common.ok"), kRed, 50);
  p->no_button = Btn(&qc->transform(), "no_button", {180, -150}, {300, 120}, core::text::Get("common.cancel"), kGreen, 50);
  p->querenUI = &q->gameObject();
  // Esc closes the confirmation when it shows (as its 取消 does), else the panel (as its ×)
  BackKey::Attach(root, p->backToGameButton2.get());
  BackKey::Attach(q->gameObject(), p->no_button.get());
}
}  // namespace

// Must run before the panel is first opened, since the main screen names it only by this template
// path.
void ui::pausepanel::RegisterTemplates() { eng::Templates::Register(kPausePanelTemplate, BuildPausePanel); }
