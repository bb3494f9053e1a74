// Audio: clips, audio sources, the music channel and the global sound switches, on SDL2_mixer;
// phone vibration and opening web pages.
//
// Guarantees:
// - No audio device (headless runs, CI, a machine without sound) is not an error: one info line
//   says so and everything works silently, with isPlaying following each clip's length on real
//   (unscaled) time exactly as with a device. The device is opened only with a window open
//   (Audio::Init(true) forces it).
// - Named clips come from data/audio/<name>.wav or .ogg when the file is there, otherwise they
//   are synthesised for the known names (clicks, shots, hits, blasts, coins, an alarm and a
//   short music loop). An unknown name logs one error and gives nullptr.
// - Synthesis costs nothing until a device needs the sound: a synthesised clip knows its length
//   from the sample count alone, so without a device no samples are ever made. With a device a
//   short clip is made when it is first asked for, a long one (the music) on a background
//   thread; a sound started before its samples are ready starts as soon as they are, while its
//   isPlaying clock runs from the moment it was asked to play.
// - Sources whose `music` flag is set follow the music switch, all others the sound switch; a
//   switched-off kind does not start, and switching music off stops what plays.
// - The application being paused or losing focus pauses every channel; coming back resumes
//   them (and their isPlaying clocks).
// - Application::OpenURL opens only http, https and market links, and only with a window open;
//   otherwise (or for other schemes) it logs and does nothing.
//
// [SECTION] clips   [SECTION] global control   [SECTION] AudioSource   [SECTION] device
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// [SECTION] clips
// ---------------------------------------------------------------------------------------------
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  // Whether the clip has sound data on an open device (a clip synthesised in the background
  // becomes loaded when its samples are ready and the audio system picks them up).
  bool loaded() const { return chunk_ != nullptr; }

  // A clip of mono samples in [-1, 1].
  static std::shared_ptr<AudioClip> FromSamples(std::string name, const std::vector<float>& samples,
                                                int sampleRate = 22050);
  // A .wav or .ogg file (nullptr and an error naming it when it cannot be read).
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string name = {});

  // for the mixer
  void* chunk() const { return chunk_; }

 private:
  AudioClip() = default;
  std::string name_;
  float length_ = 0;
  void* chunk_ = nullptr;            // Mix_Chunk
  std::vector<unsigned char> wav_;   // kept to load onto a device opened later
  std::string path_;
  std::string synth_;                // a synthesised clip: its samples are made for a device only
  std::shared_ptr<struct AudioJob> job_;  // its samples being made in the background
  friend struct AudioAccess;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

// ---------------------------------------------------------------------------------------------
// [SECTION] global control
// ---------------------------------------------------------------------------------------------
namespace Audio {
// Opens the device (once). Without a window it stays closed unless forced. Returns whether a
// device is open.
bool Init(bool evenWithoutWindow = false);
bool available();
void Shutdown();

// A named clip, cached: data/audio/<name>.wav|.ogg, else synthesised ("click", "click2", "shot",
// "shot2" .. "shot5", "hit", "blast", "coin", "alarm", "music").
AudioClipPtr Clip(std::string_view name);
std::vector<std::string> SynthesisedNames();
// Mono samples of a synthesised clip at 22050 Hz (empty for unknown names).
std::vector<float> Synthesise(std::string_view name);
// How many samples Synthesise(name) gives, without making them (0 for unknown names).
int SynthesisedSampleCount(std::string_view name);
// How many clips have had their samples synthesised so far (tests: none without a device).
int clipsSynthesised();
// Channels the mixer is playing right now (0 without a device; tests of the real audio path).
int channelsPlaying();

void SetMusicOn(bool on);
bool musicOn();
void SetSoundOn(bool on);
bool soundOn();
void SetMasterVolume(float v);  // 0..1
float masterVolume();

// The music channel: one clip at a time.
void PlayMusic(AudioClipPtr clip, bool loop = true, float volume = 1);
void StopMusic();
bool musicPlaying();
AudioClipPtr currentMusic();
// A sound not tied to any object (button clicks).
void PlayOneShot(AudioClipPtr clip, float volume = 1);

// Pauses or resumes every channel (the application pause does this).
void SetPaused(bool paused);
bool paused();
}  // namespace Audio

// ---------------------------------------------------------------------------------------------
// [SECTION] AudioSource
// ---------------------------------------------------------------------------------------------
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays when enabled
  bool music = false;        // follows the music switch (else the sound switch)

  void Play();
  void PlayOneShot(AudioClipPtr c, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  float time() const;  // seconds into the clip

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // for the audio system
  struct Voice {
    int channel = -1;
    uint64_t serial = 0;
    AudioClipPtr clip;
    double start = 0;  // audio clock at start
    bool loop = false;
    float volume = 1;
    bool waiting = false;  // its clip's samples are still being made: starts when they are
  };

 private:
  void ApplyVolume();
  Voice main_;
  std::vector<Voice> shots_;
  bool paused_ = false;
  double pausedAt_ = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] device
// ---------------------------------------------------------------------------------------------
namespace Device {
// A short rumble where the device offers one; nothing elsewhere.
void Vibrate();
int vibrationCount();  // calls so far (tests)
}  // namespace Device

namespace Application {
// Opens a web page in the system's browser. Returns whether it was handed to the system.
bool OpenURL(std::string_view url);
const std::string& lastURL();  // the last URL asked for (tests, logs)
}  // namespace Application

}  // namespace eng
