#include "fight/hero_system.h"

void HeroSystem::Start() {
  if (!_me) _me = this;
}
