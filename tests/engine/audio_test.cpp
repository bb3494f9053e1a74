// Audio: silent running without a device, clip lengths and isPlaying on the audio clock,
// switches, pausing, clips from the data folder, a dummy device, vibration and web links.
#include "engine/audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/resources.h"
#include "support/headless.h"

namespace {

class AudioTest : public test::Headless {
 protected:
  void TearDown() override {
    eng::Audio::SetMusicOn(true);
    eng::Audio::SetSoundOn(true);
    eng::Audio::SetPaused(false);
    Headless::TearDown();
  }
  eng::AudioSource* Source(eng::AudioClipPtr clip) {
    auto* s = eng::CreateGameObject("Speaker")->AddComponent<eng::AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
};

TEST_F(AudioTest, EveryNamedClipWorksWithoutADeviceAndMakesNoSamples) {
  EXPECT_FALSE(eng::Audio::available());  // no window: no device, and no error
  const int synthesised = eng::Audio::clipsSynthesised();
  for (const std::string& name : eng::Audio::SynthesisedNames()) {
    eng::AudioClipPtr c = eng::Audio::Clip(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_GT(c->length(), 0.03f) << name;
    EXPECT_LT(c->length(), name == "music" ? 30.f : 1.f) << name;
    EXPECT_EQ(eng::Audio::Clip(name), c) << "cached";
    EXPECT_FALSE(c->loaded()) << name;
    // the length known without the samples is the length of the samples
    std::vector<float> samples = eng::Audio::Synthesise(name);
    EXPECT_EQ(int(samples.size()), eng::Audio::SynthesisedSampleCount(name)) << name;
    EXPECT_EQ(c->length(), float(samples.size()) / 22050.f) << name;
    // no clipping and some sound
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
  }
  // playing them silently makes no samples either
  eng::AudioSource* s = Source(eng::Audio::Clip("shot"));
  s->Play();
  eng::Audio::PlayMusic(eng::Audio::Clip("music"));
  EXPECT_TRUE(eng::Audio::musicPlaying());
  Frames(2);
  eng::Audio::StopMusic();
  EXPECT_EQ(eng::Audio::clipsSynthesised(), synthesised);
  EXPECT_EQ(eng::Audio::SynthesisedSampleCount("trumpet"), 0);
  EXPECT_GT(eng::Audio::Clip("music")->length(), 8.f);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  EXPECT_EQ(eng::Audio::Clip("trumpet"), nullptr);
  EXPECT_EQ(eng::Audio::Clip("trumpet"), nullptr);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);  // reported once
}

TEST_F(AudioTest, SourcesPlayForTheirClipsLengthOnRealTime) {
  eng::AudioSource* s = Source(eng::Audio::Clip("blast"));
  float len = s->clip->length();
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  eng::Time::timeScale = 0;  // sound does not stop with the game's time
  Seconds(len * 0.5);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), len * 0.5f, 0.02f);
  Seconds(len * 0.6);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->Play();
  Seconds(len * 3);
  EXPECT_TRUE(s->isPlaying());
  s->mute = true;  // muted still plays
  Frames(1);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // one-shots overlap on the same source
  s->loop = false;
  s->PlayOneShot(eng::Audio::Clip("coin"));
  s->PlayOneShot(eng::Audio::Clip("hit"));
  EXPECT_TRUE(s->isPlaying());
  Seconds(1);
  EXPECT_FALSE(s->isPlaying());
  // a disabled object stops its sounds
  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SwitchesKeepTheirKindSilent) {
  eng::AudioSource* fx = Source(eng::Audio::Clip("shot"));
  eng::AudioSource* bgm = Source(eng::Audio::Clip("music"));
  bgm->music = true;
  bgm->loop = true;
  bgm->Play();
  eng::Audio::SetSoundOn(false);
  fx->Play();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(bgm->isPlaying());
  eng::Audio::SetMusicOn(false);
  EXPECT_FALSE(bgm->isPlaying());
  bgm->Play();
  EXPECT_FALSE(bgm->isPlaying());
  eng::Audio::PlayMusic(eng::Audio::Clip("music"));
  EXPECT_FALSE(eng::Audio::musicPlaying());
  eng::Audio::SetMusicOn(true);
  eng::Audio::SetSoundOn(true);
  eng::Audio::PlayMusic(eng::Audio::Clip("music"));
  EXPECT_TRUE(eng::Audio::musicPlaying());
  // a music object that plays when shown (the background music object of the menus)
  auto* menuMusic = eng::CreateGameObject("backMp3");
  menuMusic->SetActive(false);
  auto* src = menuMusic->AddComponent<eng::AudioSource>();
  src->clip = eng::Audio::Clip("music");
  src->playOnAwake = true;
  src->loop = true;
  src->music = true;
  menuMusic->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  menuMusic->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, ApplicationPauseHoldsTheAudioClock) {
  eng::AudioSource* s = Source(eng::Audio::Clip("blast"));
  float len = s->clip->length();
  s->Play();
  Seconds(len * 0.5);
  eng::NotifyApplicationPause(true);
  EXPECT_TRUE(eng::Audio::paused());
  Seconds(5);
  EXPECT_TRUE(s->isPlaying());  // held where it was
  EXPECT_NEAR(s->time(), len * 0.5f, 0.02f);
  eng::NotifyApplicationPause(false);
  EXPECT_FALSE(eng::Audio::paused());
  Seconds(len * 0.6);
  EXPECT_FALSE(s->isPlaying());
  // losing focus pauses too
  eng::NotifyApplicationFocus(false);
  EXPECT_TRUE(eng::Audio::paused());
  eng::NotifyApplicationFocus(true);
  EXPECT_FALSE(eng::Audio::paused());
}

TEST_F(AudioTest, ClipsInTheDataFolderReplaceSynthesisedOnes) {
  std::string dir = test::TempDir();
  std::filesystem::create_directories(dir + "/audio");
  // half a second of a 440 Hz wave, 8000 samples per second, 16-bit mono
  const int rate = 8000, n = 4000;
  std::vector<unsigned char> w(44 + n * 2);
  auto p32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) w[at + i] = uint8_t(v >> (8 * i)); };
  auto p16 = [&](size_t at, uint16_t v) { w[at] = uint8_t(v); w[at + 1] = uint8_t(v >> 8); };
  std::memcpy(&w[0], "RIFF", 4); p32(4, 36 + n * 2); std::memcpy(&w[8], "WAVEfmt ", 8); p32(16, 16);
  p16(20, 1); p16(22, 1); p32(24, rate); p32(28, rate * 2); p16(32, 2); p16(34, 16);
  std::memcpy(&w[36], "data", 4); p32(40, n * 2);
  for (int i = 0; i < n; ++i) p16(44 + i * 2, uint16_t(int16_t(8000 * std::sin(i * 2 * 3.14159f * 440 / rate))));
  std::ofstream(dir + "/audio/beep.wav", std::ios::binary).write(reinterpret_cast<char*>(w.data()), long(w.size()));
  std::string oldRoot = eng::Resources::DataRoot();
  eng::Resources::SetDataRoot(dir);
  eng::AudioClipPtr c = eng::Audio::Clip("beep");
  eng::Resources::SetDataRoot(oldRoot);
  ASSERT_NE(c, nullptr);
  EXPECT_NEAR(c->length(), 0.5f, 1e-3);
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, DummyDeviceLoadsAndMixesClips) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a silent device that really mixes
  if (!eng::Audio::Init(true)) GTEST_SKIP() << "no audio driver at all on this machine";
  eng::AudioClipPtr c = eng::Audio::Clip("click");
  EXPECT_TRUE(c->loaded());
  EXPECT_NEAR(c->length(), eng::Audio::Synthesise("click").size() / 22050.f, 0.01f);
  eng::AudioSource* s = Source(c);
  s->volume = 0.5f;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  Frames(2);
  s->Stop();  // (the frames' clock runs ahead of the mixer's: stop it while it is still its own)
  // the music is made in the background: both its players run on the clock at once and get
  // their channels when the samples arrive
  eng::AudioClipPtr music = eng::Audio::Clip("music");
  eng::AudioSource* bgm = Source(music);
  bgm->loop = true;
  bgm->music = true;
  bgm->Play();
  eng::Audio::PlayMusic(music);
  EXPECT_TRUE(eng::Audio::musicPlaying());
  EXPECT_TRUE(bgm->isPlaying());
  for (int i = 0; i < 1000 && !music->loaded(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  ASSERT_TRUE(music->loaded());
  Frames(1);
  EXPECT_EQ(eng::Audio::channelsPlaying(), 2);  // the music channel and the source's
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
  eng::Audio::SetPaused(true);
  eng::Audio::SetPaused(false);
  bgm->Stop();
  eng::Audio::StopMusic();
  EXPECT_EQ(eng::Audio::channelsPlaying(), 0);
  // music stopped before its samples are ready does not start when they arrive
  eng::Audio::Shutdown();
  ASSERT_TRUE(eng::Audio::Init(true));
  eng::Audio::PlayMusic(music);
  eng::Audio::StopMusic();
  bgm->Play();
  for (int i = 0; i < 1000 && !music->loaded(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  ASSERT_TRUE(music->loaded());
  Frames(1);
  EXPECT_FALSE(eng::Audio::musicPlaying());
  EXPECT_EQ(eng::Audio::channelsPlaying(), 1);  // the source's only
  bgm->Stop();
  eng::Audio::Shutdown();
  EXPECT_FALSE(eng::Audio::available());
  EXPECT_FALSE(c->loaded());
  EXPECT_FALSE(music->loaded());
}

TEST_F(AudioTest, VibrationAndWebLinksDoNothingHeadless) {
  int before = eng::Device::vibrationCount();
  eng::Device::Vibrate();
  EXPECT_EQ(eng::Device::vibrationCount(), before + 1);
  struct Case { const char* url; bool refused; } cases[] = {
      {"https://example.com/store?id=1", false}, {"http://example.com", false}, {"market://details?id=x", false},
      {"file:///etc/passwd", true}, {"javascript:alert(1)", true}, {"https://a.b/\nrm", true},
  };
  for (auto& c : cases) {
    eng::Log::ClearCapture();
    EXPECT_FALSE(eng::Application::OpenURL(c.url)) << c.url;  // never opened without a window
    EXPECT_EQ(eng::Application::lastURL(), c.url);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), c.refused ? 1 : 0) << c.url;
  }
}

}  // namespace
