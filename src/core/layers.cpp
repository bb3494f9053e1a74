#include "core/layers.h"

#include "engine/physics.h"

namespace core::layers {
void Setup() {
  using eng::Physics2D::IgnoreLayerCollision;
  eng::LayerMask::SetLayerName(Player, "Player");
  eng::LayerMask::SetLayerName(Hero, "Hero");
  eng::LayerMask::SetLayerName(PlayerBullet, "PlayerBullet");
  eng::LayerMask::SetLayerName(MonsterBullet, "MonsterBullet");
  eng::LayerMask::SetLayerName(Wall, "Wall");
  eng::LayerMask::SetLayerName(Pickup, "Pickup");
  eng::LayerMask::SetLayerName(MonsterArea, "MonsterArea");
  // player projectiles: monsters only
  for (int other : {Player, Hero, PlayerBullet, MonsterBullet, Wall, Pickup})
    IgnoreLayerCollision(PlayerBullet, other, true);
  // companions never meet each other, walls, shots or pick-ups
  for (int other : {Hero, Wall, MonsterBullet, Pickup}) IgnoreLayerCollision(Hero, other, true);
  IgnoreLayerCollision(Hero, Player, true);
  // pick-ups (coins, buffs) meet the leader and the field's bounds, never each other or monsters:
  // a crowd of dropped coins makes no contacts among itself
  for (int other : {Pickup, Monster}) IgnoreLayerCollision(Pickup, other, true);
  // a shield or an aura works on the monsters inside it; nothing else listens to one, and in a
  // packed horde the areas overlap each other by the hundred
  for (int other = 0; other < 32; ++other)
    if (other != Monster) IgnoreLayerCollision(MonsterArea, other, true);
  // and a horde holds hundreds of them: the engine tests them itself rather than keeping a
  // contact for every monster near one
  eng::Physics2D::SetAreaLayer(MonsterArea);
  // so does a companion's search circle, which grows over the crowd while it looks for a target
  // (and a long chain whose target died looks again all at once); its triggers then need no
  // moving body of their own either
  eng::Physics2D::SetAreaLayer(Hero);
  // monster shots meet the leader (and nothing of their own side)
  for (int other : {MonsterBullet, Wall, Pickup}) IgnoreLayerCollision(MonsterBullet, other, true);
}
}  // namespace core::layers
