// The walking state reading the program's own input plug-in: the same sideways travel of the
// mouse turns the walker by the same angle however it comes and at any frame rate, and a click
// that goes down and up between two frames is the fire press. The walker, its physics and the
// walking rule are the game's; the frames run in the game's order (the poll, the world's
// update, the walk).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "game/play/Walking.h"
#include "game/world/ObjectFactory.h"
#include "game/world/TilePos.h"
#include "media/MediaSupport.h"
#include "tests/play/PlayFixture.h"

namespace {

void PushMotion(int32_t x, int32_t y) { media_test::PushMotion(0, x, y); }

void PushButton(bool down) { media_test::PushButton(0, SDL_BUTTON_LEFT, down, 400, 300); }

float HeadingDegrees(const GameObject& object) {
  const Vec3 d = object.GetDirection();
  return std::atan2(d.y, d.x) / kDegreesToRadians;
}

// What a slow mouse turned the walker by, one 10-pixel report to a frame: 1.92 degrees a report.
constexpr float kDegreesPerPixel = 0.192f;

class WalkingInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    input = media_test::InputPlugin();
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->Init(&IEnvironment::Instance(), nullptr));
    playtest::BuildOutdoorWorld(scene.world);
    std::unique_ptr<GameObject> made = CreateObject(kObjectPlayer, &engine);
    const Vec3 feet(-3.5f, 25.5f, 0.0f);
    made->SetLookAt(feet, feet + Vec3(1.0f, 0.0f, 0.0f), Walking::kStandUp);
    scene.controlled = scene.playerData.player = scene.world.AddObject(std::move(made));
    scene.world.SetPlayer(scene.controlled);
  }
  void TearDown() override {
    if (input != nullptr) input->Shutdown();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // One frame on foot; true when the walk reported the fire press.
  bool Frame(float seconds) {
    input->Update(seconds);
    scene.world.Update(WorldToTilePos(scene.controlled->GetPosition()), seconds);
    return walking.Update(seconds, *input, settings);
  }
  bool Turning() const {
    return input->IsKeyDown(kKeyMouseLeftMove) || input->IsKeyDown(kKeyMouseRightMove) ||
           std::fabs(scene.controlled->yawRate) > 1.0e-4f || std::fabs(scene.controlled->yawAcceleration) > 1.0e-4f;
  }

  playtest::PlayEngine engine;
  playtest::SceneHost host{engine};
  PlayScene scene;
  Walking walking{scene, host};
  GameSettings settings;  // mouse acceleration on, as a new player has it
  IInput* input = nullptr;
};

// The same 200 pixels to one side in one jump, in 10-pixel steps 30 ms apart (several to a slow
// frame) and 80 ms apart (one to a frame or fewer), at 15 to 100 frames a second.
TEST_F(WalkingInputTest, TheSameTravelTurnsTheWalkerAlikeHoweverItComes) {
  struct Way {
    const char* name;
    int32_t stepPixels;
    int64_t stepMicroseconds;
  };
  const Way ways[] = {{"one jump", 200, 0}, {"fast steps", 10, 30000}, {"slow steps", 10, 80000}};
  constexpr int32_t kTravel = 200;
  int32_t x = 400;
  PushMotion(x, 300);
  Frame(0.05f);
  Frame(0.05f);  // the walk holds the mouse from here on
  for (int32_t framesPerSecond : {15, 30, 60, 100}) {
    for (const Way& way : ways) {
      for (int32_t side : {1, -1}) {
        SCOPED_TRACE(std::string(way.name) + " at " + std::to_string(framesPerSecond) + " frames a second, " +
                     (side > 0 ? "right" : "left"));
        const float seconds = 1.0f / static_cast<float>(framesPerSecond);
        const int64_t frameMicroseconds = 1000000 / framesPerSecond;
        const float before = HeadingDegrees(*scene.controlled);
        const int32_t steps = kTravel / way.stepPixels;
        int32_t sent = 0;
        int64_t now = 0;
        // The travel as it comes, then the frames until the walker stands still; the guard is a
        // count of frames far beyond what the turn takes at the slowest rate.
        for (int frames = 0; (sent < steps || Turning()) && frames < 5000; ++frames) {
          now += frameMicroseconds;
          while (sent < steps && sent * way.stepMicroseconds <= now) {
            x += side * way.stepPixels;
            PushMotion(x, 300);
            ++sent;
          }
          Frame(seconds);
        }
        ASSERT_FALSE(Turning()) << "the walker never stopped turning";
        float turned = HeadingDegrees(*scene.controlled) - before;
        if (turned > 180.0f) turned -= 360.0f;
        if (turned < -180.0f) turned += 360.0f;
        const float wanted = static_cast<float>(side * kTravel) * kDegreesPerPixel;
        EXPECT_NEAR(turned, wanted, std::fabs(wanted) * 0.1f);
      }
    }
  }
}

// A click sent at once (the window system's test extension, a quick finger, a slow frame): the
// walk still reports the use key, once.
TEST_F(WalkingInputTest, AClickBetweenTwoFramesIsTheFirePress) {
  PushMotion(400, 300);
  Frame(0.05f);
  PushButton(true);
  PushButton(false);
  EXPECT_TRUE(Frame(0.05f));
  EXPECT_FALSE(Frame(0.05f));
}

}  // namespace
