// The single sound player: background music on or off, the two button sounds, and the weapon
// and hit sounds the fight plays ("音乐", "音效").
#pragma once
#include <string>

#include "engine/object.h"

class AudioController : public eng::Component {
 public:
  static inline eng::Ref<AudioController> _myAUD;
  eng::Ref<eng::GameObject> backMp3;  // plays the background music while shown
  // clip names: data/audio/<name>.wav|.ogg when present, else the engine's synthesised sounds
  std::string bullet01 = "shot", bullet02 = "shot2", bullet03 = "shot3", bullet04 = "shot4", bullet05 = "shot5",
              MonOnHit = "hit", button01 = "click", button02 = "click2", music = "music",
              alarm = "alarm";

  void Awake() override;
  // button01 / button02, only while sound effects are on
  void ButtonMp3Play();
  void Button02Mp3Play();
  // The clip name for a weapon kind (33: a monster hit), or "" while sound effects are off.
  std::string PlayMP3S(int gunId) const;
  void BackMp3();

  // Convenience for callers that may run without a sound player.
  static void Button01();
  static void Button02();
  // The boss warning's siren, only while sound effects are on.
  static void Alarm();
  // Plays a clip by name on the shared effect channel (silent without an audio device).
  static void PlayClip(const std::string& clip);
  // The clips asked for so far, and the sirens among them (tests).
  static inline int clipsPlayed = 0;
  static inline int alarmsPlayed = 0;
};
