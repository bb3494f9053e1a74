// The lucky-draw screen's showcase for looking at it: the look "lucky_showcase" (--show) opens
// the screen from the button bar shortly after start and steps into one state: "open", "cards"
// (a draw dealt), "preview" (a card previewed, the battle running), "detail" (the first merge's
// detail), "bag" (the screen with its bag), "recycle" (the first queue bug dragged onto the
// dustbin: the recycle confirmation). Nothing happens without the look.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/routine.h"

class LuckyShowcase : public eng::Component {
 public:
  std::string page;
  void Start() override;

 private:
  eng::Routine Run();
};

namespace ui::luckyscreen {
// The scene part: the showcase, when the setting asks for one.
void BuildShowcase();
}
