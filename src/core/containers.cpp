#include "core/containers.h"

#include "core/registry.h"

void AllbulletS::Awake() { eventhings::allbulletS_Object = &gameObject(); }

void AllmonsterS::Awake() {
  if (gameObject().name == "AllmonsterS")
    eventhings::AllmonsterS_Object = &gameObject();
  else if (gameObject().name == "AllotherS")
    eventhings::AllotherS_Object = &gameObject();
  Expose("AllMonsterRigbadyzero", [this] { AllMonsterRigbadyzero(); });
}

void AllmonsterS::AllMonsterRigbadyzero() {
  // rigid bodies arrive with the physics layer
}

void Allwalls::Awake() { eventhings::Allwalls_Object = &gameObject(); }

void AllHeroS::Start() { eventhings::AllHeroS_Object = &gameObject(); }
