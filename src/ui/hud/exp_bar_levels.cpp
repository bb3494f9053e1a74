/*
 * Keeps one live strip of level numbers, where a second instance removes itself in favour of the
 * first, and writes the current level with its neighbours.
 */
#include "ui/hud/exp_bar_levels.h"

#include <string>

#include "engine/runtime.h"
#include "engine/ui.h"

// ---- ExpBarLevels --------------------------------------------------------------------------------
void ExpBarLevels::Awake() {
  if (_expBarLevels && _expBarLevels.get() != this) {
    eng::Destroy(this);
    return;
  }
  _expBarLevels = this;
}

void ExpBarLevels::OnDestroy() {
  if (_expBarLevels.get() == this) _expBarLevels.reset();
}

void ExpBarLevels::ShowLevelText(int i) {
  const auto set = [](const eng::Ref<eng::Text>& t, int v) {
    if (eng::Text* text = t.get()) text->text = std::to_string(v);
  };
  const auto show = [](const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* o = g.get()) o->SetActive(on);
  };
  set(Textmain, i);
  set(Textmain1, i + 1);
  set(Textmain2, i + 2);
  // Left numbers below 1 stay hidden: level 1 shows neither, level 2 shows only 1, level 3 shows 2
  // and 1.
  show(image_1, i >= 2);
  if (i >= 2) set(Textmain_1, i - 1);
  show(image_2, i >= 3);
  if (i >= 3) set(Textmain_2, i - 2);
}
