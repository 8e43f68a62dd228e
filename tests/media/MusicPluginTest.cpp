// The music plug-in on SDL's dummy audio driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Service.h"
#include "media/MediaSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Fixture for the music tests: each test gets the loaded plug-in and a fresh temporary folder
// holding a half-second Ogg track, whose path Write returns into track_.
class MusicPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    music = media_test::MusicPlugin();
    ASSERT_NE(music, nullptr);
    track_ = folder_.Write("track.ogg", media_test::OggBytes(0.5));
  }
  // Shutdown comes before SetVolume(100) because a volume set while stopped carries into the next
  // start (75 gives 96 below), so no test's volume reaches the next one's Init.
  void TearDown() override {
    // SetUp's ASSERT_NE returns early with music still null when the plug-in cannot be loaded;
    // there is nothing to shut down then.
    if (music == nullptr) return;
    music->Shutdown();
    music->SetVolume(100);
  }
  bool Start() { return music->Init(&IEnvironment::Instance(), nullptr); }
  // The application's form of a path: its own '\' separators.
  std::string SystemPath(const std::string& name) const { return folder_.Path() + "\\" + name; }

  TempFolder folder_;
  std::string track_;
  IMusic* music = nullptr;
};

TEST_F(MusicPluginTest, LoadPlayAndStopAnOggTrack) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(music->Load(SystemPath("track.ogg")));
  music->Play(1);
  // Mix_PlayingMusic reads the mixer library's own state, so 1 confirms that Play reached the
  // mixer.
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  music->Stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  music->Play(1);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the track stays loaded after a stop";
  music->Shutdown();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(MusicPluginTest, AFailedLoadLeavesNothingToPlay) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(music->Load(track_));
  music->Play(1);
  ASSERT_EQ(Mix_PlayingMusic(), 1);

  const std::string broken = folder_.Write("broken.ogg", "OggS but not really");
  // Three failing paths: a file that was never written, one with an Ogg-like start but no real
  // stream, and an empty string; each must fail with the same log line.
  for (const std::string& path : {SystemPath("missing.ogg"), broken, std::string()}) {
    LogCapture log;
    EXPECT_FALSE(music->Load(path)) << path;
    EXPECT_TRUE(log.Contains("MusicPlayer::Load cannot open")) << path;
    // A failed Load also drops the track loaded before it, so the Play that follows starts
    // nothing.
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the old track is gone";
    music->Play(1);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music->Stop();
  }
}

TEST_F(MusicPluginTest, VolumeRunsFrom0To100AndHoldsAcrossTracksAndStarts) {
  const struct {
    int32_t volume;
    int mixer;
  } cases[] = {{0, 0}, {25, 32}, {100, 128}, {101, 128}, {-1, 0}};
  ASSERT_TRUE(Start());
  for (const auto& c : cases) {
    music->SetVolume(c.volume);
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer) << c.volume;
  }
  music->SetVolume(50);
  ASSERT_TRUE(music->Load(track_));
  music->Play(1);
  // The 50 set before Load still holds after Load and Play: 50 * 128 / 100 = 64.
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);

  music->Shutdown();
  music->SetVolume(75);
  ASSERT_TRUE(Start());
  // 75 was set while shut down and applies at this Start: 75 * 128 / 100 = 96.
  EXPECT_EQ(Mix_VolumeMusic(-1), 96);
}

TEST_F(MusicPluginTest, NothingHappensBeforeTheStart) {
  LogCapture log;
  EXPECT_FALSE(music->Load(track_));
  EXPECT_TRUE(log.Contains("MusicPlayer::Load not started"));
  music->Play(1);
  music->Stop();
  music->SetVolume(40);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Start()) << "a second start changes nothing";
  music->Shutdown();
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec returns 0 once the device is closed, so a single Shutdown undoes both Starts;
  // the second Start did not open the device again.
  EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 0) << "one start, one close";
}

}  // namespace
