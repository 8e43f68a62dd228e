// Where the game's one-shot sounds come from: an opening door and a flipped switch sound where
// they stand, the ship's lasers and the hand gun where the camera is. A sound is as loud as
// 100 less four times its distance from the camera, so each case's volume tells its place.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/play/GSGame.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/BoxMesh.h"

namespace {

using playtest::PlayFixture;

constexpr int32_t kKeyLand = 45, kKeyFire = 216;

// Each one-shot sound by the name it was asked for, with its volume.
class NamedSounds : public fakes::RecordingSound {
 public:
  int32_t PlayEx(SoundSample* sample, int32_t volume, int32_t pan, int32_t flags, bool loop) override {
    const auto name = names.find(sample);
    played.push_back((name == names.end() ? std::string("?") : name->second) + "@" + std::to_string(volume) +
                     (loop ? " loop" : ""));
    return RecordingSound::PlayEx(sample, volume, pan, flags, loop);
  }
  std::map<SoundSample*, std::string> names;
  std::vector<std::string> played;
};

class SoundPosition : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    engine.settings.MouseAcceleration = false;
    box_ = fakes::BoxMesh(0.15f);
    engine.meshes["Switch"] = &box_;
    intptr_t next = 16;
    for (const char* name : {"Door.Open", "ToggleSwitch", "Ship.Laser", "Gun.Laser"}) {
      auto* sample = reinterpret_cast<SoundSample*>(next += 16);
      engine.sounds[name] = sample;
      sounds.names[sample] = name;
    }
    engine.sound = &sounds;
    engine.scriptedInput.mouseX = 400;  // the centre: the walker neither turns nor looks away
    engine.scriptedInput.mouseY = 300;
    StartNewGame();
    Frame();  // the skipped first frame
  }
  void TearDown() override {
    PlayFixture::TearDown();
    engine.sound = &engine.recordingSound;
  }
  void Frame(float seconds = 0.05f) {
    game->Update(seconds);
    engine.scriptedInput.Update(seconds);
  }
  // The walker on the landing field at (x, y), facing +x, the camera at its eyes.
  void Stand(float x, float y) {
    GameObject* walker = game->Scene().playerData.player;
    const Vec3 feet(x, y, 0.0f);
    game->Scene().world.SetObjectPosition(walker, feet);
    walker->SetLookAt(feet, feet + Vec3(1, 0, 0), Vec3(0, 0, 1));
    Frame();
  }

  NamedSounds sounds;
  XMesh box_;
};

TEST_F(SoundPosition, EachSoundComesFromWhereTheRuleSays) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      // The door is moved 5 away from the camera: 100 - 20.
      {"a door opening", [this] {
         auto* door = dynamic_cast<Door*>(Find(kObjectDoor, 0));
         game->Scene().playerData.cards[playtest::kCardCode] = CardInfo{kCardKey, playtest::kCardCode, 0};
         game->Scene().world.SetObjectPosition(door, game->Scene().camera.GetPosition() + Vec3(0.0f, 5.0f, 0.0f));
         game->Interactions().OnContact(game->Scene().playerData.player, door);
       }, {"Door.Open@80"}},
      // A switch 0.35 ahead at eye height (it is used from within 0.4): 100 - 1 (1.4 truncated).
      {"a switch flipped", [this] {
         Stand(-3.5f, 25.5f);
         std::unique_ptr<GameObject> lever = CreateObject(kObjectSwitch, &engine);
         lever->SetPosition(Vec3(-3.5f + 0.35f, 25.5f, Walking::kEyeHeight));
         game->Scene().world.AddObject(std::move(lever));
         Frame();
         sounds.played.clear();
         engine.scriptedInput.Press(kKeyFire);
         Frame();
       }, {"ToggleSwitch@99"}},
      // The hand gun at the camera, not at the walker's feet 0.6 below it nor at the sho
      {"the hand gun", [this] {
         Stand(-3.5f, 28.5f);  // away from the switch
         sounds.played.clear();
         engine.scriptedInput.Press(kKeyFire);
         Frame();
       }, {"Gun.Laser@100"}},
      // The lasers at the camera, not at their muzzles 0.28 off i
      {"the ship's lasers", [this] {
         GameObject* ship = game->Scene().playerData.ship;
         const Vec3 at = ship->GetPosition();
         game->Scene().world.SetObjectPosition(game->Scene().playerData.player, Vec3(at.x, at.y, 0.0f));
         game->Flight().SetMayBoard(true);
         engine.scriptedInput.Press(kKeyLand);
         Frame();
         ASSERT_TRUE(game->Scene().shipMode);
         sounds.played.clear();
         engine.scriptedInput.Press(kKeyFire);
         Frame(0.0f);
       }, {"Ship.Laser@100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sounds.played.clear();
    c.act();
    EXPECT_EQ(sounds.played, c.played);
  }
}

}  // namespace
