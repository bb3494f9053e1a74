// Audio on SDL2_mixer: the device, clips (loaded or synthesised), the audio clock that keeps
// isPlaying right with or without a device, sources, music, vibration and web pages.
//
// Synthesised clips are made for a device only. Their length comes from the sample count the
// synthesis gives (SynthesisedSampleCount, the same arithmetic as the synthesis itself), so a
// run without a device never makes samples. With a device, a clip up to kBackgroundSeconds long
// is made on the spot when asked for (well under a millisecond); a longer one (the music, about
// 13 ms of work) is made on a worker thread, samples, wave and mixer chunk, and picked up on the
// main thread by the next play attempt or frame. A voice started before then is marked waiting
// and starts its channel when the chunk arrives; its clock runs from the moment it was played.
// Worker results are only ever touched on the main thread; Shutdown and a clip's destructor
// wait for a worker still running.
//
// [SECTION] device and clock   [SECTION] synthesis   [SECTION] clips   [SECTION] global control
// [SECTION] AudioSource   [SECTION] vibration and web pages
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <system_error>

#include "engine/detail/platform.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/window.h"

namespace eng {

// A synthesised clip's chunk being made on a worker thread.
struct AudioJob {
  struct Result {
    Mix_Chunk* chunk = nullptr;
    std::string error;
  };
  std::future<Result> result;
};

struct AudioAccess {
  static void Upload(AudioClip& c);
  static AudioClipPtr Make() { return AudioClipPtr(new AudioClip()); }
  static AudioClipPtr MakeSynth(std::string name, std::string synth, float length) {
    AudioClipPtr c = Make();
    c->name_ = std::move(name);
    c->synth_ = std::move(synth);
    c->length_ = length;
    return c;
  }
  // Takes a finished worker's chunk (without waiting unless `wait`). True once the clip has sound.
  static bool Ready(AudioClip& c, bool wait = false);
  // A play attempt that found no sound yet because its samples are still being made.
  static bool Waiting(const AudioClip& c) { return !c.chunk_ && c.job_; }
  static void Release(AudioClip& c) {
    Ready(c, true);
    if (c.chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk_));
    c.chunk_ = nullptr;
  }
};

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] device and clock
// ---------------------------------------------------------------------------------------------
constexpr int kRate = 22050;
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;  // reserved
constexpr float kBackgroundSeconds = 1.f;  // longer synthesised clips are made on a worker

struct State {
  bool tried = false;
  bool open = false;
  bool musicOn = true;
  bool soundOn = true;
  float master = 1;
  bool paused = false;
  double pausedAt = 0;
  double pausedTotal = 0;
  uint64_t serial = 0;
  uint64_t owner[kChannels] = {};
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::vector<std::string> failed;  // names already reported
  // music
  AudioClipPtr music;
  bool musicLoop = true;
  float musicVolume = 1;
  double musicStart = 0;
  uint64_t musicSerial = 0;
  bool musicWaiting = false;  // its clip's samples are still being made
  std::vector<std::weak_ptr<AudioClip>> uploaded;
};
State& S() {
  static State s;
  return s;
}

// Seconds of audio time: real time minus the time spent paused.
double Clock() {
  State& s = S();
  double now = Time::unscaledTime;
  return now - s.pausedTotal - (s.paused ? now - s.pausedAt : 0);
}

int ToMixVolume(float v) { return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

// Plays a clip on a free channel; returns the channel (or -1) and stamps its owner.
int StartChannel(AudioClip& c, bool loop, float volume, uint64_t serial, int channel = -1) {
  State& s = S();
  if (!s.open || !AudioAccess::Ready(c)) return -1;
  int ch = Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(c.chunk()), loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  s.owner[ch] = serial;
  Mix_Volume(ch, ToMixVolume(volume * s.master));
  if (s.paused) Mix_Pause(ch);
  return ch;
}
void HaltIfOwned(int ch, uint64_t serial) {
  State& s = S();
  if (!s.open || ch < 0 || ch >= kChannels || s.owner[ch] != serial) return;
  Mix_HaltChannel(ch);
  s.owner[ch] = 0;
}
void VolumeIfOwned(int ch, uint64_t serial, float v) {
  State& s = S();
  if (!s.open || ch < 0 || ch >= kChannels || s.owner[ch] != serial) return;
  Mix_Volume(ch, ToMixVolume(v * s.master));
}

// Receives pause and focus notices, stops the music with the world and starts it once its
// samples, made in the background, are ready.
class AudioDriver : public Component {
 public:
  bool appPaused = false, unfocused = false;
  void OnApplicationPause(bool p) override { appPaused = p; Apply(); }
  void OnApplicationFocus(bool f) override { unfocused = !f; Apply(); }
  void Apply() { Audio::SetPaused(appPaused || unfocused); }
  void Update() override {
    State& s = S();
    if (!s.musicWaiting || !s.music || !AudioAccess::Ready(*s.music)) return;
    s.musicWaiting = false;
    if (Audio::musicPlaying()) StartChannel(*s.music, s.musicLoop, s.musicVolume, s.musicSerial, kMusicChannel);
  }
  void OnDestroy() override {
    Audio::StopMusic();
    if (S().open) Mix_HaltChannel(-1);
    if (S().paused) Audio::SetPaused(false);
  }
};
Ref<AudioDriver> g_driver;
void EnsureDriver() {
  if (g_driver) return;
  GameObject* g = CreateGameObject("[Audio]");
  DontDestroyOnLoad(g);
  g_driver = g->AddComponent<AudioDriver>();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] synthesis
// ---------------------------------------------------------------------------------------------
// A small deterministic noise source (the game's random source stays untouched).
struct Noise {
  uint32_t x = 0x9E3779B9u;
  float operator()() {
    x ^= x << 13; x ^= x >> 17; x ^= x << 5;
    return float(x) / 2147483648.f - 1.f;
  }
};

// The synthesised clips and their lengths. The music: 8 bars of 4 beats at 128 bpm.
constexpr float kBeat = 60.f / 128.f, kBar = 4 * kBeat, kMusicSeconds = 8 * kBar;
struct SynthSpec {
  const char* name;
  float seconds;
};
constexpr SynthSpec kSynth[] = {{"click", 0.06f}, {"click2", 0.08f}, {"shot", 0.12f}, {"shot2", 0.18f},
                                {"shot3", 0.2f},  {"shot4", 0.22f},  {"shot5", 0.14f}, {"hit", 0.1f},
                                {"blast", 0.7f},  {"coin", 0.28f},   {"alarm", 0.96f},
                                {"music", kMusicSeconds}};
const SynthSpec* FindSynth(std::string_view name) {
  for (const SynthSpec& sp : kSynth)
    if (name == sp.name) return &sp;
  return nullptr;
}
// The sample count of a clip of that many seconds (Tone and Music both make exactly this many).
int SamplesFor(float seconds) { return std::max(0, int(seconds * kRate)); }

std::vector<float> Tone(float seconds, const std::function<float(float t, float k)>& f) {
  int n = SamplesFor(seconds);
  std::vector<float> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    out[size_t(i)] = f(t, t / seconds);
  }
  // a few milliseconds of fade at each end: no clicks
  int fade = std::min(n / 4, kRate / 400);
  for (int i = 0; i < fade; ++i) {
    float g = float(i) / float(fade);
    out[size_t(i)] *= g;
    out[size_t(n - 1 - i)] *= g;
  }
  return out;
}

float Sine(float phase) { return std::sin(2 * kPi * phase); }
float Tri(float phase) { float p = phase - std::floor(phase); return 4 * std::fabs(p - 0.5f) - 1; }
float Square(float phase) { return phase - std::floor(phase) < 0.5f ? 1.f : -1.f; }

// Phase of a frequency gliding from f0 to f1 over the clip (exact integral of a linear glide).
float Glide(float t, float seconds, float f0, float f1) { return f0 * t + (f1 - f0) * t * t / (2 * seconds); }

std::vector<float> Music() {
  // 8 bars of 4 beats at 128 bpm, A minor - F - C - G, a triangle bass and a soft arpeggio
  const float beat = kBeat, bar = kBar, total = kMusicSeconds;
  const float roots[4] = {110.00f, 87.31f, 130.81f, 98.00f};  // A2 F2 C3 G2
  const float chords[4][3] = {{220.00f, 261.63f, 329.63f}, {174.61f, 220.00f, 261.63f},
                              {261.63f, 329.63f, 392.00f}, {196.00f, 246.94f, 293.66f}};
  Noise noise;
  int n = SamplesFor(total);
  std::vector<float> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kRate;
    int b = int(t / bar) % 4;
    float inBeat = std::fmod(t, beat) / beat;
    float eighth = std::fmod(t, beat / 2) / (beat / 2);
    int step = int(t / (beat / 2)) % 8;
    float bass = Tri(roots[b] * t) * 0.32f * (1 - 0.6f * inBeat);
    float arp = Sine(chords[b][step % 3] * 2 * t) * 0.12f * std::exp(-4.f * eighth);
    float hat = (step % 2 == 1) ? noise() * 0.05f * std::exp(-30.f * eighth) : 0.f;
    float kick = inBeat < 0.25f ? Sine(Glide(inBeat * beat, beat * 0.25f, 120, 45)) * 0.35f * (1 - inBeat * 4) : 0.f;
    out[size_t(i)] = bass + arp + hat + kick;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] clips
// ---------------------------------------------------------------------------------------------
std::vector<unsigned char> ToWav(const std::vector<float>& samples, int rate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<unsigned char> w(44 + dataBytes);
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) w[at + size_t(i)] = uint8_t(v >> (8 * i)); };
  auto put16 = [&](size_t at, uint16_t v) { w[at] = uint8_t(v); w[at + 1] = uint8_t(v >> 8); };
  std::memcpy(&w[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&w[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, uint32_t(rate));
  put32(28, uint32_t(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&w[36], "data", 4);
  put32(40, dataBytes);
  for (size_t i = 0; i < samples.size(); ++i) {
    float v = std::clamp(samples[i], -1.f, 1.f);
    put16(44 + i * 2, uint16_t(int16_t(std::lround(v * 32000))));
  }
  return w;
}

std::atomic<int> g_synthesised{0};

// Samples, wave and mixer chunk of a synthesised clip (on any thread: it touches no shared state
// but the counter; the mixer only reads the open device's format).
AudioJob::Result MakeSynthChunk(const std::string& name) {
  AudioJob::Result r;
  std::vector<unsigned char> wav = ToWav(Audio::Synthesise(name), kRate);
  ++g_synthesised;
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
  if (rw) r.chunk = Mix_LoadWAV_RW(rw, 1);
  if (!r.chunk) r.error = "Audio: cannot decode " + name + ": " + Mix_GetError();
  return r;
}

}  // namespace

AudioClip::~AudioClip() {
  if (job_ && job_->result.valid()) {  // a worker still making its sound: wait for it
    AudioJob::Result r = job_->result.get();
    if (r.chunk && S().open) Mix_FreeChunk(r.chunk);
  }
  if (chunk_ && S().open) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
  chunk_ = nullptr;
}

bool AudioAccess::Ready(AudioClip& c, bool wait) {
  if (c.chunk_) return true;
  if (!c.job_) return false;
  if (!wait && c.job_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  AudioJob::Result r = c.job_->result.get();
  c.job_.reset();
  if (!r.error.empty()) Log::Error(r.error);
  c.chunk_ = r.chunk;
  return c.chunk_ != nullptr;
}

void AudioAccess::Upload(AudioClip& c) {
  if (!S().open || c.chunk_) return;
  if (!c.synth_.empty()) {
    if (c.job_) return;  // already being made
    if (c.length_ > kBackgroundSeconds && platform::BackgroundThreads()) {
      try {
        auto job = std::make_shared<AudioJob>();
        job->result = std::async(std::launch::async, MakeSynthChunk, c.synth_);
        c.job_ = std::move(job);
        return;
      } catch (const std::system_error&) {
        // no thread to be had: make it here
      }
    }
    AudioJob::Result r = MakeSynthChunk(c.synth_);
    if (!r.error.empty()) Log::Error(r.error);
    c.chunk_ = r.chunk;
    return;
  }
  SDL_RWops* rw = nullptr;
  if (!c.wav_.empty()) rw = SDL_RWFromConstMem(c.wav_.data(), int(c.wav_.size()));
  else if (!c.path_.empty()) rw = SDL_RWFromFile(c.path_.c_str(), "rb");
  if (!rw) return;
  c.chunk_ = Mix_LoadWAV_RW(rw, 1);
  if (!c.chunk_) {
    Log::Error("Audio: cannot decode " + (c.path_.empty() ? c.name_ : c.path_) + ": " + Mix_GetError());
    return;
  }
  Mix_Chunk* ch = static_cast<Mix_Chunk*>(c.chunk_);
  int freq = 0, channels = 0;
  Uint16 fmt = 0;
  if (Mix_QuerySpec(&freq, &fmt, &channels) && freq > 0 && channels > 0)
    c.length_ = float(ch->alen) / float(freq * channels * (SDL_AUDIO_BITSIZE(fmt) / 8));
}

AudioClipPtr AudioClip::FromSamples(std::string name, const std::vector<float>& samples, int sampleRate) {
  AudioClipPtr c = AudioAccess::Make();
  c->name_ = std::move(name);
  c->length_ = sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0;
  c->wav_ = ToWav(samples, sampleRate);
  AudioAccess::Upload(*c);
  S().uploaded.push_back(c);
  return c;
}

AudioClipPtr AudioClip::Load(const std::string& path, std::string name) {
  SDL_RWops* probe = SDL_RWFromFile(path.c_str(), "rb");
  if (!probe) {
    Log::Error("Audio: cannot open " + path);
    return nullptr;
  }
  Sint64 size = SDL_RWsize(probe);
  SDL_RWclose(probe);
  AudioClipPtr c = AudioAccess::Make();
  c->name_ = name.empty() ? path : std::move(name);
  c->path_ = path;
  // without a device the length of a wave file still comes from its header
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
    int bytes = wav.freq * wav.channels * (SDL_AUDIO_BITSIZE(wav.format) / 8);
    if (bytes > 0) c->length_ = float(len) / float(bytes);
    SDL_FreeWAV(buf);
  } else {
    c->length_ = size > 0 ? 1.f : 0.f;  // compressed: known once decoded on a device
  }
  AudioAccess::Upload(*c);
  if (S().open && !c->chunk_) return nullptr;
  S().uploaded.push_back(c);
  return c;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] global control
// ---------------------------------------------------------------------------------------------
namespace Audio {

bool Init(bool evenWithoutWindow) {
  State& s = S();
  if (s.open) return true;
  if (!evenWithoutWindow && !Display::IsWindow()) return false;
  if (s.tried && !evenWithoutWindow) return false;
  s.tried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("Audio: no audio device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(std::string("Audio: no audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  s.open = true;
  std::fill(std::begin(s.owner), std::end(s.owner), 0);
  // clips made before the device opened get their sound now
  for (auto& w : s.uploaded)
    if (auto c = w.lock()) AudioAccess::Upload(*c);
  return true;
}

bool available() { return S().open; }

void Shutdown() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  for (auto& w : s.uploaded)
    if (auto c = w.lock()) AudioAccess::Release(*c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.tried = false;
}

std::vector<float> SynthesiseRaw(std::string_view name);

std::vector<std::string> SynthesisedNames() {
  std::vector<std::string> names;
  for (const SynthSpec& sp : kSynth) names.emplace_back(sp.name);
  return names;
}
int SynthesisedSampleCount(std::string_view name) {
  const SynthSpec* sp = FindSynth(name);
  return sp ? SamplesFor(sp->seconds) : 0;
}
int clipsSynthesised() { return g_synthesised.load(); }
int channelsPlaying() { return S().open ? Mix_Playing(-1) : 0; }

std::vector<float> Synthesise(std::string_view name) {
  std::vector<float> v = SynthesiseRaw(name);
  float peak = 0;
  for (float x : v) peak = std::max(peak, std::fabs(x));
  if (peak > 0.9f)
    for (float& x : v) x *= 0.9f / peak;
  return v;
}

std::vector<float> SynthesiseRaw(std::string_view name) {
  const SynthSpec* sp = FindSynth(name);
  if (!sp) return {};
  const float sec = sp->seconds;  // Tone makes SamplesFor(sec) samples
  Noise noise;
  if (name == "click")
    return Tone(sec, [](float t, float) { return Sine(1400 * t) * 0.5f * std::exp(-70 * t); });
  if (name == "click2")
    return Tone(sec, [](float t, float) {
      return (Sine(900 * t) * 0.4f + Sine(1800 * t) * 0.15f) * std::exp(-50 * t);
    });
  if (name == "shot")  // a bright pew
    return Tone(sec, [&](float t, float k) {
      return (Square(Glide(t, sec, 1300, 380)) * 0.22f + noise() * 0.08f) * (1 - k) * (1 - k);
    });
  if (name == "shot2")  // ice: a glassy shimmer
    return Tone(sec, [sec](float t, float k) {
      return (Sine(Glide(t, sec, 2200, 1500)) * 0.3f + Sine(3300 * t) * 0.1f) * (1 - k);
    });
  if (name == "shot3")  // lightning: crackle
    return Tone(sec, [&](float t, float k) {
      float n = noise();
      return (n * 0.35f + Square(60 * t) * 0.1f) * (1 - k) * (0.6f + 0.4f * Sine(37 * t));
    });
  if (name == "shot4")  // fire: a soft whoosh
    return Tone(sec, [&, lp = 0.f](float, float k) mutable {
      lp += (noise() - lp) * 0.18f;
      return lp * 0.9f * std::sin(kPi * k);
    });
  if (name == "shot5")  // poison: a bubble
    return Tone(sec, [sec](float t, float k) { return Sine(Glide(t, sec, 240, 620)) * 0.4f * (1 - k); });
  if (name == "hit")
    return Tone(sec, [&](float t, float k) {
      return (Sine(Glide(t, sec, 190, 60)) * 0.55f + noise() * 0.15f * (1 - k)) * (1 - k);
    });
  if (name == "blast")
    return Tone(sec, [&, lp = 0.f](float t, float k) mutable {
      lp += (noise() - lp) * (0.25f * (1 - k) + 0.02f);
      return (lp * 1.4f + Sine(Glide(t, sec, 90, 30)) * 0.4f) * std::pow(1 - k, 2.f);
    });
  if (name == "coin")
    return Tone(sec, [](float t, float) {
      float f = t < 0.07f ? 987.77f : 1318.51f;
      float env = t < 0.07f ? 1.f : std::exp(-9 * (t - 0.07f));
      return (Square(f * t) * 0.16f + Sine(f * t) * 0.14f) * env;
    });
  if (name == "alarm")  // a warning siren: three rising wails over a low pulse
    return Tone(sec, [](float t, float k) {
      const float u = std::fmod(t, 0.32f), beat = u / 0.32f;
      const float phase = Glide(u, 0.32f, 520, 900);
      const float env = std::min(1.f, beat * 12) * (1 - beat * 0.6f) * (1 - k * 0.4f);
      return (Square(phase) * 0.14f + Sine(phase * 0.5f) * 0.22f + Sine(70 * t) * 0.12f) * env;
    });
  if (name == "music") return Music();
  return {};
}

AudioClipPtr Clip(std::string_view name) {
  State& s = S();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
  AudioClipPtr c;
  std::string n(name);
  for (const char* ext : {".wav", ".ogg"}) {
    if (auto path = Resources::Find("audio/" + n + ext)) {
      c = AudioClip::Load(*path, n);
      if (c) break;
    }
  }
  if (!c) {
    if (const SynthSpec* sp = FindSynth(name)) {
      // the length now, the samples only for a device
      c = AudioAccess::MakeSynth(n, sp->name, float(SamplesFor(sp->seconds)) / float(kRate));
      AudioAccess::Upload(*c);
      s.uploaded.push_back(c);
    }
  }
  if (!c) {
    if (std::find(s.failed.begin(), s.failed.end(), n) == s.failed.end()) {
      s.failed.push_back(n);
      Log::Error("Audio: no clip named \"" + n + "\"");
    }
    return nullptr;
  }
  s.clips.emplace(n, c);
  return c;
}

void SetMusicOn(bool on) {
  S().musicOn = on;
  if (!on) {
    StopMusic();
    for (AudioSource* src : FindObjectsOfType<AudioSource>())
      if (src->music) src->Stop();
  }
}
bool musicOn() { return S().musicOn; }
void SetSoundOn(bool on) {
  S().soundOn = on;
  if (!on)
    for (AudioSource* src : FindObjectsOfType<AudioSource>())
      if (!src->music) src->Stop();
}
bool soundOn() { return S().soundOn; }
void SetMasterVolume(float v) { S().master = std::clamp(v, 0.f, 1.f); }
float masterVolume() { return S().master; }

void PlayMusic(AudioClipPtr clip, bool loop, float volume) {
  State& s = S();
  StopMusic();
  if (!clip || !s.musicOn) return;
  Init();
  EnsureDriver();
  s.music = clip;
  s.musicLoop = loop;
  s.musicVolume = volume;
  s.musicStart = Clock();
  s.musicSerial = ++s.serial;
  s.musicWaiting = StartChannel(*clip, loop, volume, s.musicSerial, kMusicChannel) < 0 && AudioAccess::Waiting(*clip);
}
void StopMusic() {
  State& s = S();
  if (s.music) HaltIfOwned(kMusicChannel, s.musicSerial);
  s.music.reset();
  s.musicWaiting = false;
}
bool musicPlaying() {
  State& s = S();
  if (!s.music) return false;
  return s.musicLoop || Clock() - s.musicStart < s.music->length();
}
AudioClipPtr currentMusic() { return musicPlaying() ? S().music : nullptr; }

void PlayOneShot(AudioClipPtr clip, float volume) {
  State& s = S();
  if (!clip || !s.soundOn) return;
  Init();
  EnsureDriver();
  StartChannel(*clip, false, volume, ++s.serial);
}

void SetPaused(bool p) {
  State& s = S();
  if (p == s.paused) return;
  if (p) {
    s.pausedAt = Time::unscaledTime;
    s.paused = true;
    if (s.open) Mix_Pause(-1);
  } else {
    s.pausedTotal += Time::unscaledTime - s.pausedAt;
    s.paused = false;
    if (s.open) Mix_Resume(-1);
  }
}
bool paused() { return S().paused; }

}  // namespace Audio

// ---------------------------------------------------------------------------------------------
// [SECTION] AudioSource
// ---------------------------------------------------------------------------------------------
namespace {
bool VoicePlaying(const AudioSource::Voice& v) {
  if (!v.clip) return false;
  return v.loop || Clock() - v.start < v.clip->length();
}
}  // namespace

void AudioSource::Play() {
  Stop();
  if (!clip || !isActiveAndEnabled()) return;
  if (music ? !Audio::musicOn() : !Audio::soundOn()) return;
  Audio::Init();
  EnsureDriver();
  main_.clip = clip;
  main_.loop = loop;
  main_.start = Clock();
  main_.serial = ++S().serial;
  main_.volume = volume;
  main_.channel = StartChannel(*clip, loop, mute ? 0.f : volume, main_.serial);
  main_.waiting = main_.channel < 0 && AudioAccess::Waiting(*clip);
  paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  if (music ? !Audio::musicOn() : !Audio::soundOn()) return;
  Audio::Init();
  EnsureDriver();
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [](const Voice& v) { return !VoicePlaying(v); }),
               shots_.end());
  Voice v;
  v.clip = c;
  v.start = Clock();
  v.serial = ++S().serial;
  v.volume = volumeScale;
  v.channel = StartChannel(*c, false, mute ? 0.f : volume * volumeScale, v.serial);
  v.waiting = v.channel < 0 && AudioAccess::Waiting(*c);
  shots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  HaltIfOwned(main_.channel, main_.serial);
  main_ = Voice{};
  for (auto& v : shots_) HaltIfOwned(v.channel, v.serial);
  shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || !main_.clip) return;
  paused_ = true;
  pausedAt_ = Clock();
  if (S().open && main_.channel >= 0 && S().owner[main_.channel] == main_.serial) Mix_Pause(main_.channel);
}
void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  main_.start += Clock() - pausedAt_;
  if (S().open && main_.channel >= 0 && S().owner[main_.channel] == main_.serial) Mix_Resume(main_.channel);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (VoicePlaying(main_)) return true;
  for (auto& v : shots_)
    if (VoicePlaying(v)) return true;
  return false;
}

float AudioSource::time() const {
  if (!main_.clip) return 0;
  double t = (paused_ ? pausedAt_ : Clock()) - main_.start;
  float len = main_.clip->length();
  if (main_.loop && len > 0) return float(std::fmod(t, double(len)));
  return float(std::min(t, double(len)));
}

void AudioSource::ApplyVolume() {
  VolumeIfOwned(main_.channel, main_.serial, mute ? 0.f : volume);
  for (auto& v : shots_) VolumeIfOwned(v.channel, v.serial, mute ? 0.f : volume * v.volume);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }
void AudioSource::Update() {
  // voices whose samples were still being made start now that they are ready
  auto start = [&](Voice& v, bool loop, float vol) {
    if (!v.waiting || !v.clip || !AudioAccess::Ready(*v.clip)) return;
    v.waiting = false;
    if (VoicePlaying(v)) v.channel = StartChannel(*v.clip, loop, mute ? 0.f : vol, v.serial);
  };
  if (!paused_) start(main_, main_.loop, volume);
  for (Voice& v : shots_) start(v, false, volume * v.volume);
  if (S().open) ApplyVolume();
  if (main_.clip && !main_.loop && !VoicePlaying(main_) && !paused_) main_ = Voice{};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] vibration and web pages
// ---------------------------------------------------------------------------------------------
namespace {
int g_vibrations = 0;
std::string g_lastUrl;
SDL_Haptic* g_haptic = nullptr;
bool g_hapticTried = false;
}  // namespace

void Device::Vibrate() {
  ++g_vibrations;
  if (!Display::IsWindow()) return;  // headless: nothing to shake
  if (!g_hapticTried) {
    g_hapticTried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      g_haptic = SDL_HapticOpen(0);
      if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
        SDL_HapticClose(g_haptic);
        g_haptic = nullptr;
      }
    }
  }
  if (g_haptic) SDL_HapticRumblePlay(g_haptic, 0.6f, 120);
}
int Device::vibrationCount() { return g_vibrations; }

bool Application::OpenURL(std::string_view url) {
  g_lastUrl = std::string(url);
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  bool web = starts("http://") || starts("https://") || starts("market://");
  bool clean = url.find_first_of(std::string_view("\0\r\n", 3)) == std::string_view::npos;
  if (!web || !clean) {
    Log::Warning("OpenURL: refused \"" + g_lastUrl + "\" (only http, https and market links open)");
    return false;
  }
  if (!Display::IsWindow()) {
    Log::Info("OpenURL: " + g_lastUrl);
    return false;
  }
  if (SDL_OpenURL(g_lastUrl.c_str()) != 0) {
    Log::Warning("OpenURL: " + g_lastUrl + ": " + SDL_GetError());
    return false;
  }
  return true;
}
const std::string& Application::lastURL() { return g_lastUrl; }

}  // namespace eng
