// ExpBarLevels: the level numbers of the endless mode's experience bar.
#pragma once
#include "engine/object.h"

namespace eng {
class Text;
}  // namespace eng

// The level numbers of the endless mode's experience bar: the current level in the middle,
// the next two to its right and, where they exist, the last two to its left.
class ExpBarLevels : public eng::Component {
 public:
  static inline eng::Ref<ExpBarLevels> _expBarLevels;
  eng::Ref<eng::Text> Textmain, Textmain1, Textmain2, Textmain_1, Textmain_2;
  eng::Ref<eng::GameObject> image_1, image_2;

  void Awake() override;
  void OnDestroy() override;
  void ShowLevelText(int i);
};
