// LevelFileMigration: the level file migration. Moves every level file of the "old" folder into the
// "new" folder under its number shifted by the two typed offsets, and rewrites the number
// inside each moved file to match.
//
// Guarantees:
// - A destination that already exists is never overwritten: that level is logged and skipped,
//   both files stay, the run goes on. A target number below 1 is skipped with an error.
// - Each move is one rename, so a kill at any moment leaves every level in exactly one of the
//   two folders (a moved file whose number was not yet rewritten still reads as a level).
// - The button does nothing while a migration runs; outside a development run it is refused.
#pragma once
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {
class Button;
class InputField;
}  // namespace eng

class LevelFileMigration : public eng::Component {
 public:
  eng::Ref<eng::InputField> add, jian;
  eng::Ref<eng::Button> button;
  void Start() override;
  void Click();
  bool running() const { return running_; }
  int moved() const { return moved_; }

 private:
  eng::Routine Run(int d);
  bool running_ = false;
  int moved_ = 0;
};
