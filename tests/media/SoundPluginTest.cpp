// The sound plug-in on SDL's dummy audio driver, with sound assets of a small project.
//
// The mixer library is the same one the plug-ins use, so the tests read the channels'
// state from it directly.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Service.h"
#include "engine/core/StringUtil.h"
#include "media/MediaSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Where the test's sound files lie: inside the program folder, as the game's do.
// One folder per test process: CTest runs the cases of this suite in parallel processes,
// which must not write or remove each other's sounds.
const std::string& SoundFolder() {
  // The static is built on the first call, so every call in one process names the same folder.
  static const std::string folder = "media-test-sounds-" + std::to_string(getpid());
  return folder;
}

// The sample pointer as an integer; SetChannelVolume and StopChannel take it in place of a channel
// number to reach every loop of that sound.
intptr_t HandleValue(SoundSample* sound) { return reinterpret_cast<intptr_t>(sound); }

class SoundPluginTest : public ::testing::Test {
 protected:
  // The files go under the program folder once per suite; broken.wav starts like a WAV file but
  // holds no usable sound, so it fails to load.
  static void SetUpTestSuite() {
    const std::string folder = ProgramFolder() + SoundFolder() + "/";
    ASSERT_TRUE(media_test::WriteFile(folder + "beep.wav", media_test::WavBytes(0.2)));
    ASSERT_TRUE(media_test::WriteFile(folder + "tone.ogg", media_test::OggBytes(0.2)));
    ASSERT_TRUE(media_test::WriteFile(folder + "broken.wav", "RIFF\x10\0\0\0WAVEjunkjunk"));
  }
  static void TearDownTestSuite() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing during suite teardown.
    std::filesystem::remove_all(ProgramFolder() + SoundFolder(), error);
  }

  void SetUp() override {
    // Paths in the system's own form, with backslashes.
    const std::string& f = SoundFolder();
    // Five sound assets: two good files, one never written, the broken one, and one without a File
    // attribute, which is one case for each log line checked below.
    const std::string project = folder_.Write(
        "test.assetproject",
        "<AssetProject><AssetGroup Type=\"Sound\">"
        "<Asset Name=\"Beep\" File=\"" + f + "\\beep.wav\"/>"
        "<Asset Name=\"Tone\" File=\"" + f + "\\tone.ogg\"/>"
        "<Asset Name=\"Missing\" File=\"" + f + "\\none.wav\"/>"
        "<Asset Name=\"Broken\" File=\"" + f + "\\broken.wav\"/>"
        "<Asset Name=\"NoFile\"/>"
        "</AssetGroup></AssetProject>");
    ASSERT_TRUE(loader_.LoadProject(project));
    // Init finds the loader through this service name; TearDown removes the service before
    // releasing the assets.
    IEnvironment::Instance().SetService("AssetLoader", &loader_);
    sound = media_test::SoundPlugin();
    ASSERT_NE(sound, nullptr);
  }
  void TearDown() override {
    if (sound != nullptr) sound->Shutdown();
    IEnvironment::Instance().RemoveService("AssetLoader");
    loader_.ReleaseAll();
  }

  bool Start() { return sound->Init(&IEnvironment::Instance(), nullptr, 16); }
  SoundSample* Sample(const char* name) {
    auto* asset = loader_.FindAs<SoundAsset>(kAssetSound, name);
    // Null for an asset that is missing or was taken back, which lets tests pass null straight to
    // Play.
    return asset != nullptr ? asset->sound : nullptr;
  }
  // Plug-in channel numbers are the mixer's plus one, so 0 or less means no channel; these helpers
  // subtract 1 before asking the mixer.
  static bool Plays(int32_t channel) { return channel > 0 && Mix_Playing(channel - 1) != 0; }
  static int Volume(int32_t channel) { return Mix_Volume(channel - 1, -1); }

  TempFolder folder_;
  AssetLoader loader_;
  ISound* sound = nullptr;
};

TEST_F(SoundPluginTest, InitBuildsTheSoundAssetsAndShutdownTakesThemBack) {
  LogCapture log;
  ASSERT_TRUE(Start());
  EXPECT_NE(Sample("Beep"), nullptr);
  EXPECT_NE(Sample("Tone"), nullptr) << "Ogg Vorbis sounds";
  EXPECT_EQ(loader_.Find(kAssetSound, "Missing"), nullptr);
  EXPECT_EQ(loader_.Find(kAssetSound, "Broken"), nullptr);
  EXPECT_EQ(loader_.Find(kAssetSound, "NoFile"), nullptr);
  EXPECT_TRUE(log.Contains("SoundDevice::Init cannot load sound Missing"));
  EXPECT_TRUE(log.Contains("SoundDevice::Init cannot load sound Broken"));
  EXPECT_TRUE(log.Contains("SoundDevice::Init Sound NoFile has no File"));

  EXPECT_TRUE(sound->Shutdown());
  // Shutdown removes the assets Init built from the loader as well as stopping the device.
  for (const char* name : {"Beep", "Tone"}) EXPECT_EQ(loader_.Find(kAssetSound, name), nullptr) << name;

  // A second start builds them again.
  ASSERT_TRUE(Start());
  EXPECT_NE(Sample("Beep"), nullptr);
  EXPECT_TRUE(Start()) << "a start while running changes nothing";
  EXPECT_TRUE(sound->Shutdown());
  EXPECT_TRUE(sound->Shutdown()) << "a second shutdown is harmless";
}

TEST_F(SoundPluginTest, PlayAndPlayExStartChannels) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(sound->Play(Sample("Beep"), 0));
  const int32_t channel = sound->PlayEx(Sample("Tone"), 40, 0, 0, false);
  ASSERT_GT(channel, 0);
  // 40 * 128 / 100 = 51.2, so integer division gives 51.
  EXPECT_EQ(Volume(channel), 40 * MIX_MAX_VOLUME / 100);
  EXPECT_EQ(Mix_GetChunk(channel - 1) != nullptr, true);

  // Nothing to play: no channel, no crash.
  EXPECT_FALSE(sound->Play(nullptr, 0));
  EXPECT_EQ(sound->PlayEx(nullptr, 100, 0, 0, true), 0);
  // Zero, negative and far out-of-range channel numbers are ignored without a crash.
  sound->StopChannel(0);
  sound->StopChannel(-3);
  sound->StopChannel(100000);
  sound->SetChannelVolume(100000, 50);

  SoundSample* beep = Sample("Beep");
  sound->Shutdown();
  EXPECT_FALSE(sound->Play(beep, 0)) << "not started";
}

TEST_F(SoundPluginTest, ALoopIsReachedByItsChannelOrByItsSound) {
  ASSERT_TRUE(Start());
  SoundSample* beep = Sample("Beep");
  SoundSample* tone = Sample("Tone");

  const int32_t byChannel = sound->PlayEx(beep, 50, 0, 0, true);
  ASSERT_TRUE(Plays(byChannel));
  sound->SetChannelVolume(byChannel, 100);
  EXPECT_EQ(Volume(byChannel), MIX_MAX_VOLUME);
  sound->StopChannel(byChannel);
  EXPECT_FALSE(Plays(byChannel));

  // The game keeps its ambient loops by sound: two loops of one sound, one of another.
  const int32_t first = sound->PlayEx(beep, 30, 0, 0, true);
  const int32_t second = sound->PlayEx(beep, 30, 0, 0, true);
  const int32_t other = sound->PlayEx(tone, 30, 0, 0, true);
  ASSERT_TRUE(Plays(first) && Plays(second) && Plays(other));
  EXPECT_NE(first, second);
  sound->SetChannelVolume(HandleValue(beep), 20);
  // The sound's handle reaches both beep loops: 20 * 128 / 100 = 25 each, while the tone's loop
  // keeps 30, or 38.
  EXPECT_EQ(Volume(first), 20 * MIX_MAX_VOLUME / 100);
  EXPECT_EQ(Volume(second), 20 * MIX_MAX_VOLUME / 100);
  EXPECT_EQ(Volume(other), 30 * MIX_MAX_VOLUME / 100);
  sound->StopChannel(HandleValue(beep));
  EXPECT_FALSE(Plays(first));
  EXPECT_FALSE(Plays(second));
  EXPECT_TRUE(Plays(other));

  sound->StopAll();
  EXPECT_FALSE(Plays(other));
}

TEST_F(SoundPluginTest, VolumesRunFrom0To100) {
  const struct {
    int32_t volume;
    int mixer;
  } cases[] = {{0, 0}, {50, 64}, {100, 128}, {150, 128}, {-20, 0}};
  ASSERT_TRUE(Start());
  for (const auto& c : cases) {
    // The effects volume drives the mixer's master volume; the volume passed to PlayEx sets that
    // channel, with the same clamping: 150 gives 128 and -20 gives 0.
    sound->SetVolume(c.volume, kVolumeEffects);
    EXPECT_EQ(Mix_MasterVolume(-1), c.mixer) << c.volume;
    const int32_t channel = sound->PlayEx(Sample("Beep"), c.volume, 0, 0, true);
    EXPECT_EQ(Volume(channel), c.mixer) << c.volume;
    sound->StopChannel(channel);
  }
  sound->SetVolume(30, kVolumeEffects + 1);  // no such volume
  // An unknown volume kind changes nothing; the master volume is still the 0 left by the last
  // case.
  EXPECT_EQ(Mix_MasterVolume(-1), 0);

  // The effects volume set while stopped applies at the next start.
  sound->Shutdown();
  sound->SetVolume(75, kVolumeEffects);
  ASSERT_TRUE(Start());
  // 75 set while stopped is applied at Start: 75 * 128 / 100 = 96.
  EXPECT_EQ(Mix_MasterVolume(-1), 96);
  // Leaves the effects volume at full, since a value set here carries across later starts.
  sound->SetVolume(100, kVolumeEffects);
}

// Both plug-ins share one mixer device, which Mix_QuerySpec reports as open until the last of them
// shuts down, whichever order they go in.
TEST_F(SoundPluginTest, SoundAndMusicShareOneDevice) {
  IMusic* music = media_test::MusicPlugin();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(Start());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  ASSERT_TRUE(music->Init(&IEnvironment::Instance(), nullptr));
  const int32_t loop = sound->PlayEx(Sample("Beep"), 100, 0, 0, true);
  EXPECT_TRUE(Plays(loop));

  // Sound goes first at exit; the device stays for the music.
  sound->Shutdown();
  EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Plays(sound->PlayEx(Sample("Beep"), 100, 0, 0, true)));
  music->Shutdown();
  EXPECT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
  sound->Shutdown();
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0);
}

// The application falls back to its silent device when this start fails.
TEST_F(SoundPluginTest, InitFailsWithoutAnAudioDevice) {
  // Audio must not already be running, or the bad driver name below would never be tried.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "audio still running from elsewhere";
  const char* before = SDL_getenv("SDL_AUDIODRIVER");
  const std::string saved = before != nullptr ? before : "";
  // A driver name that SDL does not know makes the plug-in's audio start fail.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(Start());
  EXPECT_TRUE(log.Contains("SoundDevice::Init cannot start SDL audio"));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(sound->Play(nullptr, 0));
  // Restores the old setting, or removes it if there was none, so the final Start and later tests
  // use the normal driver.
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  // A failed start leaves the plug-in able to start normally afterwards.
  EXPECT_TRUE(Start());
}

TEST_F(SoundPluginTest, WithoutAnAssetLoaderItStartsWithNoSounds) {
  IEnvironment::Instance().RemoveService("AssetLoader");
  LogCapture log;
  // Without the AssetLoader service Init still succeeds, but it builds no sounds, so Beep is never
  // added to the loader.
  EXPECT_TRUE(Start());
  EXPECT_TRUE(log.Contains("SoundDevice::Init No AssetLoader found"));
  EXPECT_EQ(loader_.Find(kAssetSound, "Beep"), nullptr);
  EXPECT_TRUE(sound->Shutdown());
}

}  // namespace
