// Easing curves and loop kinds: how a tween's progress bends and how its loops follow each other.
//
//   float k = eng::Evaluate(eng::Ease::OutBack, t);  // t in [0, 1]
//
// tween.h builds its tweens on these; anything else that animates by hand may use them too.
#pragma once

namespace eng {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  OutElastic, OutBounce,
};
// Eased progress for t in [0, 1] (Back and Elastic overshoot).
float Evaluate(Ease e, float t);

enum class LoopType { Restart, Yoyo, Incremental };

}  // namespace eng
