/*
 * Publishes each fight container by storing the address of the marker's own game object in a
 * registry global, so a later marker writing the same global replaces the earlier object.
 */
#include "core/containers.h"

#include "core/registry.h"
#include "engine/physics.h"

void AllbulletS::Awake() { eventhings::allbulletS_Object = &gameObject(); }

void AllmonsterS::Awake() {
  if (gameObject().name == "AllmonsterS")
    eventhings::AllmonsterS_Object = &gameObject();
  else if (gameObject().name == "AllotherS")
    eventhings::AllotherS_Object = &gameObject();
  // The zeroing call is exposed under either name and acts on this container's own children.
  Expose("AllMonsterRigbadyzero", [this] { AllMonsterRigbadyzero(); });
}

void AllmonsterS::AllMonsterRigbadyzero() {
  for (eng::Rigidbody2D* body : gameObject().GetComponentsInChildren<eng::Rigidbody2D>(true))
    body->SetVelocity({0, 0});
}

void Allwalls::Awake() { eventhings::Allwalls_Object = &gameObject(); }

void AllHeroS::Start() { eventhings::AllHeroS_Object = &gameObject(); }
