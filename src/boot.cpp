/*
 * Links the app to the game: one call registers scenes, galleries and templates at start-up, and
 * the others answer questions about the run from state the game keeps elsewhere. That state lives
 * in the fight registry, in manager singletons and in static counters, and nothing is cached here,
 * so an answer reflects the moment of the call. Scene objects such as the leader, the main screen
 * or the chain are tested before use, because a report may be asked for when no fight or menu
 * exists. A fallback value then stands in for the absent object.
 */
#include "boot.h"

#include "collection/purchases.h"
#include "collection/snake_info_manager.h"
#include "core/registry.h"
#include "engine/gallery.h"
#include "engine/physics_gallery.h"
#include "engine/runtime.h"
#include "fight/weapon_templates.h"
#include "fight/hero_system.h"
#include "fight/player_hp.h"
#include "levels/level_scene.h"
#include "monsters/monster_gallery.h"
#include "monsters/monster_health.h"
#include "monsters/monster_templates.h"
#include "progression/money_controller.h"
#include "scenes/edit_scene.h"
#include "scenes/fight_endless.h"
#include "scenes/fight_normal.h"
#include "levels/endless_runner.h"
#include "levels/normal_game_level.h"
#include "progression/skill_info_manager.h"
#include "ui/hud/hud_templates.h"
#include "ui/kit/first_hints.h"
#include "ui/endless/endless_ui.h"
#include "ui/screens/update_panels.h"
#include "ui/kit/flat_look.h"
#include "ui/collection/bug_gallery.h"
#include "ui/screens/ui_main_normal.h"
#include "ui/rewards/daily_sign_controller.h"
#include "rewards/daily_sign_info_manager.h"
#include "rewards/hang_up_info_manager.h"
#include "rewards/server_time_manager.h"
#include "framework/web_client.h"

namespace game {
void RegisterAll() {
  eng::Gallery::Register();
  eng::PhysicsGallery::Register();
  scenes::RegisterFightNormal();
  scenes::RegisterEditScene();
  scenes::RegisterFightEndless();
  monsters::RegisterMonsterTemplates();
  fight::weapons::RegisterWeaponTemplates();
  monsters::RegisterMonsterGallery();
  ui::hud::RegisterHudTemplates();
  ui::hud::RegisterUpdatePanels();
  ui::hud::RegisterEndlessHud();
  ui::buggallery::Register();
  ui::rewardsui::RegisterTemplates();
}
void FillReport(nlohmann::ordered_json& report) {
  // The levels add their keys first. ordered_json keeps insertion order, so the order of the
  // statements below is the order of keys in the report.
  levels::FillReport(report);
  // the leader is always the same five keys (a part the scene lacks is null), or null when the
  // scene has neither a leader nor its hit points
  eng::GameObject* leader = FightRegistry::playercq.get();
  PlayerHP* hp = PlayerHP::_playerHP.get();
  if (leader || hp) {
    // All five keys are created as null up front, which fixes their order and leaves null wherever
    // the leader or the hit points are absent.
    nlohmann::ordered_json l = {{"x", nullptr}, {"y", nullptr}, {"heading", nullptr}, {"hp", nullptr}, {"dead", nullptr}};
    if (leader) {
      const eng::Transform& t = leader->transform();
      l["x"] = t.position().x;
      l["y"] = t.position().y;
      l["heading"] = t.rotation();
    }
    if (hp) {
      l["hp"] = hp->myNowMeHP;
      l["dead"] = hp->ImDead;
    }
    report["leader"] = std::move(l);
  } else {
    report["leader"] = nullptr;
  }
  report["player_all_speed"] = FightRegistry::PlayerAllSpeed;
  int companions = 0;
  // Slots in heroTranS can be empty, so the filled ones are counted instead of taking the size:
  // filled, empty, filled gives 2.
  for (const auto& f : FightRegistry::heroTranS) companions += f ? 1 : 0;
  report["companions"] = companions;
  report["kills"] = MonsterHealth::deathsThisRun;
  const UiMainNormal* main = UiMainNormal::_uiMain.get();
  report["screen"] = main ? ScreenName(main->CurrentScreen()) : "none";
  report["passed"] = UiMainNormal::passedThisRun;
  report["revives"] = UiMainNormal::revivesThisRun;
  report["balances"] = {{"gold", MoneyController::AllGold()}, {"diamonds", MoneyController::AllDiamonds()}};
  SnakeInfoManager& store = SnakeInfoManager::Instance();
  nlohmann::ordered_json queue = nlohmann::ordered_json::array();
  for (const BugData& b : store.GetBugDatas()) queue.push_back({{"id", b.id}, {"grade", b.grade}});
  report["queue"] = queue;
  int inBag = 0;
  // Sums the amounts, not the entries: two entries with num 2 and 3 report 5.
  for (const BagItemData& e : store.GetBagItemDatas()) inBag += e.num;
  report["bag"] = inBag;
  report["draws"] = collection::drawsThisRun;
  report["merges"] = collection::mergesThisRun;
  report["idle_gold"] = HangUpInfoManager::paidThisRun;
  // HasInstance is asked first, so reporting never calls Instance() on a sign-in manager that does
  // not exist; the count is then 0.
  report["sign_days"] = DailySignInfoManager::HasInstance() ? DailySignInfoManager::Instance().TakenDays() : 0;
  report["endless_level"] = EndlessRunner::bestLevelThisRun;
  report["buffs_taken"] = EndlessRunner::buffsTakenThisRun;
  report["skill_levels"] = SkillInfoManager::TotalSubSkillLevels();
  const HeroSystem* chain = HeroSystem::_me.get();
  // A gap of 0 is also what a scene without a chain reports, so the value alone does not prove
  // that a chain exists.
  report["chain_gap"] = chain ? chain->ChainGap() : 0.f;
}
int RunCoins() {
  const NormalGameLevel* normal = NormalGameLevel::_NormalGameLevel.get();
  const EndlessRunner* endless = EndlessRunner::_endlessRunner.get();
  // The level object existing is not enough; its own flag has to say that play is going on,
  // otherwise the coins read as 0 even if playerCoins still holds a number.
  const bool fighting = (normal && normal->InTheLevel) || (endless && endless->isEndlessLevel);
  return fighting ? FightRegistry::playerCoins : 0;
}
int HintsShown() { return ui::hints::ShownThisRun(); }
nlohmann::ordered_json ServerClock() {
  // read without asking: the report never sends a request
  const bool synced = ServerTimeManager::HasInstance() && ServerTimeManager::Instance().InitServerFlag();
  // The stamp is read only once synced. The default-constructed json in the other branch is null,
  // and wrapping the stamp gives both branches the same type.
  return {{"server", WebClient::HOST()},
          {"synced", synced},
          {"time", synced ? nlohmann::ordered_json(ServerTimeManager::Instance().CurrentStamp()) : nlohmann::ordered_json()}};
}
// Both conditions are needed: without the autoplay option an unhandled death leaves the run going.
bool RunFinished() {
  // a death that no panel took over ends an unattended run
  return core::game::Options().autoplay && PlayerHP::deathUnhandled;
}

}  // namespace game
