/*
 * Publishes the fight's container objects in FightRegistry as each marker wakes or starts, so a
 * pointer is set only once its marker has run.
 */
#include "core/containers.h"

#include "core/registry.h"
#include "engine/physics.h"

void ProjectileContainer::Awake() { FightRegistry::allbulletS_Object = &gameObject(); }

void ObjectContainer::Awake() {
  if (gameObject().name == "AllmonsterS")
    FightRegistry::AllmonsterS_Object = &gameObject();
  else if (gameObject().name == "AllotherS")
    FightRegistry::AllotherS_Object = &gameObject();
  // Stands outside the name test, so the call is exposed whatever the object is called.
  Expose("AllMonsterRigbadyzero", [this] { AllMonsterRigbadyzero(); });
}

void ObjectContainer::AllMonsterRigbadyzero() {
  for (eng::Rigidbody2D* body : gameObject().GetComponentsInChildren<eng::Rigidbody2D>(true))
    body->SetVelocity({0, 0});
}

void WallContainer::Awake() { FightRegistry::Allwalls_Object = &gameObject(); }

void CompanionContainer::Start() { FightRegistry::AllHeroS_Object = &gameObject(); }
