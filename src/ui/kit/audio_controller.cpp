/*
 * Plays music and effects for the one controller held in `_myAUD`, as two stored settings allow.
 * Awake claims that slot, fills in missing settings and starts the music; the static calls look
 * the controller up each time and do nothing without one. Effects end in PlayClip, which does not
 * check the setting itself, so its callers must.
 */
#include "ui/kit/audio_controller.h"

#include "engine/audio.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "core/weapon_sound.h"

void AudioController::Awake() {
  // A second controller leaves before it touches the settings, the music or the weapon sound hook.
  if (_myAUD && _myAUD.get() != this) {
    eng::Destroy(this);
    return;
  }
  _myAUD = this;
  // Only a missing key is written, so a stored 0 survives. This must precede BackMp3, which reads
  // the setting.
  if (!eng::Prefs::HasKey("音乐")) eng::Prefs::SetInt("音乐", 1);
  if (!eng::Prefs::HasKey("音效")) eng::Prefs::SetInt("音效", 1);
  if (!backMp3) backMp3 = eng::CreateGameObject("backMp3", &transform());
  BackMp3();
  // the fight's weapon and hit sounds go through this player
  core::weaponsound::SetPlayer([](eng::GameObject&, int gunId) {
    if (AudioController* a = _myAUD.get()) PlayClip(a->PlayMP3S(gunId));
  });
}

void AudioController::ButtonMp3Play() {
  if (eng::Prefs::GetInt("音效") == 1) PlayClip(button01);
}
void AudioController::Button02Mp3Play() {
  if (eng::Prefs::GetInt("音效") == 1) PlayClip(button02);
}

std::string AudioController::PlayMP3S(int gunId) const {
  if (eng::Prefs::GetInt("音效") != 1) return {};
  switch (gunId) {
    case 2: return bullet02;
    case 3: return bullet03;
    case 4: return bullet04;
    case 5: return bullet05;
    case 33: return MonOnHit;
    default: return bullet01;
  }
}

void AudioController::BackMp3() {
  const bool on = eng::Prefs::GetInt("音乐") != 0;
  if (backMp3) backMp3->SetActive(on);
  eng::Audio::SetMusicOn(on);
  // The playing check keeps a repeated call from restarting the track.
  if (on && !eng::Audio::musicPlaying()) eng::Audio::PlayMusic(eng::Audio::Clip(music), true, 0.45f);
  if (!on) eng::Audio::StopMusic();
}

void AudioController::Button01() {
  if (AudioController* a = _myAUD.get()) a->ButtonMp3Play();
}
void AudioController::Button02() {
  if (AudioController* a = _myAUD.get()) a->Button02Mp3Play();
}

void AudioController::Alarm() {
  if (AudioController* a = _myAUD.get(); a && eng::Prefs::GetInt("音效") == 1) {
    ++alarmsPlayed;
    PlayClip(a->alarm);
  }
}

void AudioController::PlayClip(const std::string& clip) {
  if (clip.empty()) return;
  ++clipsPlayed;
  eng::Audio::PlayOneShot(eng::Audio::Clip(clip), 0.6f);
}
