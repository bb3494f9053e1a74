// Game over: the normal mode's panel (one revive per attempt for a rewarded video, or a
// restart of the same level) and the endless mode's panel (one revive per game for a video or
// gold under a six-second countdown, then the results and their payout).
#pragma once
#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"
#include "fight/weapon_templates.h"

namespace eng {
class Button;
class Text;
class Animator;
}  // namespace eng

class ReviveAdvertPanel : public eng::Component {
 public:
  eng::Ref<eng::Button> guanggo_fuhuo, again_gameMid, again_DI;
  eng::Ref<eng::Animator> anim;
  eng::Ref<eng::Text> tip;  // matches the buttons shown
  void Awake() override;
  void Start() override;
  void ReviveByVideo();
  void JieshouGG();  // the video paid out
  void Again_gameButton();

 private:
  bool done_ = false;
};

class GameOverPanel : public eng::Component {
 public:
  static inline eng::Ref<GameOverPanel> _UIGameOver;
  eng::Ref<eng::GameObject> gameOverUI, settlementUI, stateUI;
  eng::Ref<eng::Button> tili_Button, coin_Button, GuangGO_X3_button, endGame_button;
  eng::Ref<eng::Text> timeDeadCountdown, topkill_text, nowkill_text, levelcoin1, zuanshi_text_JS, GameCoin, GameDiamonds;
  eng::Ref<eng::GameObject> noTili_image, noCoin_image;
  // the level the game reached, and the "new record" marks of the kills and the level
  eng::Ref<eng::Text> level_text;
  eng::Ref<eng::GameObject> killRecord, levelRecord;
  // the best endless level ever reached (stored when a game's results beat it)
  static constexpr const char* kBestLevelKey = "无尽最高等级";
  std::string explosion = core::templates::kAoeBulletTemplate;
  int GetDiamonds = 0;
  int resCoinCount = 200;
  int resCoinNow = 200;
  int countDownTime = 6;
  bool imdead = false;
  int ResurrectedrOne = 0;
  // diamonds the endless runner counted in this game (it writes here when it exists)
  static inline int councilDiamonds = 0;

  void Awake() override;
  void UiGameOver();
  void Jixugame_coin();
  void ReviveByVideo();
  void TripleByVideo();
  void BlackButton();
  void GoTosettlementUI();
  // Ends the panel's part in a game that was ended elsewhere (the pause menu).
  void ResetForNewGame();

  // Whether a game's figure beats the stored best (a first game with any kill or level does).
  static bool IsRecord(int figure, int storedBest) { return figure > storedBest && figure > 0; }

  // The revive price after `used` revives.
  static int RevivePrice(int base, int used) { return base + base * used / 2; }
  // Gold paid at the end of a game for the coins picked up (and the extra of the triple).
  static int EarnedGold(int coins) { return int(coins * 0.1); }
  static int TripleExtraGold(int coins) { return int((2 * coins) * 0.1); }

 private:
  eng::Routine RecordFlash();
  void Revive(bool byVideo);
  eng::Routine Countdown();
  eng::Routine FinalDeath();
  eng::Routine NoCoinFlash();
  eng::RoutineHandle noCoinFlash_;
  eng::RoutineHandle countdown_;
  bool tripled_ = false;
};

namespace ui::gameover {
// its panel is core::templates::kGameOverTemplate (fight/ names it too)
void RegisterTemplates();
}
