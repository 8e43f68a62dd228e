// The numbers of flying and walking: how the mouse steers the ship and tilts the walker's view,
// how fast the throttle moves and the walker walks, where the lasers and the hand gun put their
// shots, how the frame's timers run down, and the odds and cooldown of a random fighter. Every
// expectation is worked out from the rule, not read from the code.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/play/GSGame.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayFixture;

constexpr int32_t kKeyUp = 17, kKeyDown = 31, kKeyLeft = 30, kKeyRight = 32, kKeyLand = 45, kKeyFire = 216;

class ControlNumbers : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    engine.settings.MouseAcceleration = false;
    StartNewGame();
    Step(0.05f);  // the skipped first frame
  }

  void Step(float seconds) {
    game->Update(seconds);
    engine.scriptedInput.Update(seconds);
  }

  // Into the ship where it stands, as if the walker had left its box once and come back.
  void IntoTheShip() {
    GameObject* ship = game->Scene().playerData.ship;
    const Vec3 at = ship->GetPosition();
    game->Scene().world.SetObjectPosition(game->Scene().playerData.player, Vec3(at.x, at.y, 0.0f));
    game->Flight().SetMayBoard(true);
    engine.scriptedInput.Press(kKeyLand);
    Step(0.05f);
    ASSERT_TRUE(game->Scene().shipMode);
  }

  // The walker at a free spot of the landing field, facing +x.
  GameObject* Walker() {
    GameObject* player = game->Scene().playerData.player;
    const Vec3 feet(-3.5f, 25.5f, 0.0f);
    game->Scene().world.SetObjectPosition(player, feet);
    player->SetLookAt(feet, feet + Vec3(1, 0, 0), Vec3(0, 0, 1));
    return player;
  }

  std::vector<GameObject*> Shots() const {
    std::vector<GameObject*> shots;
    for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
      if (object && object->type == kObjectPlayerShot && !object->removeFlag) shots.push_back(object);
    return shots;
  }
};

float Heading(const GameObject& object) {
  return std::atan2(object.GetDirection().y, object.GetDirection().x) / kDegreesToRadians;
}

TEST_F(ControlNumbers, TheMouseSteersTheShip) {
  struct Case {
    int32_t mouseX, mouseY, sensitivityX, sensitivityY;
    bool invert;
    float yaw;    // (x - 400) x sensitivity x 0.0002
    float pitch;  // (y - 300) x sensitivity x 0.0006, negated when inverted
  };
  const Case cases[] = {
      {500, 350, 100, 100, false, 2.0f, 3.0f},
      {300, 250, 100, 100, false, -2.0f, -3.0f},
      {450, 400, 200, 50, true, 2.0f, -3.0f},
  };
  IntoTheShip();
  GameObject* ship = game->Scene().playerData.ship;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mouseX);
    engine.settings.MouseSensitivityFlightX = c.sensitivityX;
    engine.settings.MouseSensitivityFlightY = c.sensitivityY;
    engine.settings.InvertMouse = c.invert;
    engine.scriptedInput.mouseX = c.mouseX;
    engine.scriptedInput.mouseY = c.mouseY;
    ship->SetLookAt(ship->GetPosition(), ship->GetPosition() + Vec3(1, 0, 0), Vec3(0, 0, 1));
    ship->yawRate = ship->pitchRate = 0.0f;
    Step(0.0f);  // no time passes: the world does not turn the ship on
    EXPECT_NEAR(game->Flight().YawInput(), c.yaw, 1e-5f);
    EXPECT_NEAR(ship->pitchRate, c.pitch, 1e-5f);
    // The ship turns about the vertical by yaw x dt x 10 degrees.
    ship->SetLookAt(ship->GetPosition(), ship->GetPosition() + Vec3(1, 0, 0), Vec3(0, 0, 1));
    engine.scriptedInput.mouseY = 300;
    Step(0.05f);
    EXPECT_NEAR(std::fabs(Heading(*ship)), std::fabs(c.yaw) * 0.05f * 10.0f, 0.02f);
  }
}

TEST_F(ControlNumbers, TheThrottleMovesSixtyASecondBetweenTenAndNinety) {
  struct Case {
    float start;
    int32_t key;
    float seconds;
    float after;
  };
  const Case cases[] = {{10, kKeyUp, 0.05f, 13}, {50, kKeyDown, 0.1f, 44}, {89, kKeyUp, 0.05f, 90},
                        {11, kKeyDown, 0.05f, 10}};
  IntoTheShip();
  for (const Case& c : cases) {
    game->Flight().SetThrottle(c.start);
    engine.scriptedInput.held.insert(c.key);
    Step(c.seconds);
    engine.scriptedInput.held.erase(c.key);
    EXPECT_NEAR(game->Flight().Throttle(), c.after, 1e-4f) << c.start;
  }
}

TEST_F(ControlNumbers, TheWalkerWalksTwoUnitsASecondEachWay) {
  struct Case {
    int32_t key;
    Vec3 moved;  // over a tenth of a second, facing +x with up +z; right = up x direction = +y
  };
  const Case cases[] = {{kKeyUp, {0.2f, 0, 0}}, {kKeyDown, {-0.2f, 0, 0}}, {kKeyRight, {0, 0.2f, 0}},
                        {kKeyLeft, {0, -0.2f, 0}}};
  for (const Case& c : cases) {
    GameObject* walker = Walker();
    const Vec3 before = walker->GetPosition();
    engine.scriptedInput.held.insert(c.key);
    Step(0.1f);
    engine.scriptedInput.held.erase(c.key);
    const Vec3 moved = walker->GetPosition() - before;
    EXPECT_NEAR(moved.x, c.moved.x, 1e-4f) << c.key;
    EXPECT_NEAR(moved.y, c.moved.y, 1e-4f) << c.key;
  }
}

TEST_F(ControlNumbers, TheMouseTiltsTheWalkersView) {
  struct Case {
    int32_t mouseY;
    bool invert;
    float pitch;  // (y - 300) x 0.15 degrees, negated when inverted; absolute, not added up
  };
  const Case cases[] = {{400, false, 15.0f}, {400, false, 15.0f}, {200, false, -15.0f}, {400, true, -15.0f}};
  for (const Case& c : cases) {
    Walker();
    engine.settings.InvertMouseWalk = c.invert;
    engine.scriptedInput.mouseY = c.mouseY;
    Step(0.05f);
    auto* player = dynamic_cast<Player*>(game->Scene().playerData.player);
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->viewPitch, c.pitch, 1e-4f) << c.mouseY;
  }
}

TEST_F(ControlNumbers, WhereTheWeaponsPutTheirShots) {
  // The hand gun: from the camera 0.1 right and 0.1 down, then 0.2 along the view.
  Walker();
  Step(0.05f);
  const Camera eye = game->Scene().camera;
  engine.scriptedInput.Press(kKeyFire);
  Step(0.05f);
  std::vector<GameObject*> shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  const Vec3 hand = eye.GetPosition() + eye.GetRight(0.1f) - eye.GetUp().Normalized() * 0.1f +
                    eye.GetDirection().Normalized() * 0.2f;
  EXPECT_NEAR((shots[0]->GetPosition() - hand).Length(), 0.0f, 1e-4f);
  game->Scene().world.RemoveObject(shots[0]);

  // The lasers: from the camera 0.2 down the world's vertical, 0.2 to either side.
  IntoTheShip();
  const Camera cockpit = game->Scene().camera;
  engine.scriptedInput.Press(kKeyFire);
  Step(0.0f);
  shots = Shots();
  ASSERT_EQ(shots.size(), 2u);
  for (float side : {-0.2f, 0.2f}) {
    const Vec3 muzzle = cockpit.GetPosition() + Vec3(0, 0, -0.2f) + cockpit.GetRight(side);
    bool found = false;
    for (const GameObject* shot : shots) found = found || (shot->GetPosition() - muzzle).Length() < 1e-4f;
    EXPECT_TRUE(found) << side;
  }
}


TEST_F(ControlNumbers, TimersRunDownByTheirOwnRules) {
  enum Timer { kDoorMessage, kHitFlash, kSpawn };
  struct Case {
    Timer timer;
    bool inShip;
    bool indoor;
    float start, seconds, after;
  };
  const Case cases[] = {
      {kDoorMessage, false, false, 1.0f, 0.3f, 0.7f}, {kDoorMessage, false, false, 0.1f, 0.3f, 0.0f},
      {kHitFlash, false, false, 0.5f, 0.01f, 0.0f},   // on foot it goes out at once
      {kSpawn, false, false, 2.0f, 0.5f, 1.5f},       {kSpawn, false, false, 0.2f, 0.5f, 0.0f},
      {kSpawn, false, true, 2.0f, 0.5f, 2.0f},        // indoors it waits
      {kHitFlash, true, false, 0.5f, 0.2f, 0.3f},     {kHitFlash, true, false, 0.1f, 0.2f, 0.0f},
  };  // the cases in the ship come last: once aboard, it stays aboard
  bool boarded = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " from " << c.start);
    if (c.inShip && !boarded) {
      IntoTheShip();
      boarded = true;
    }
    ASSERT_EQ(game->Scene().shipMode, c.inShip);
    game->Scene().world.SetFlags(c.indoor ? kWorldIndoor : 0);
    float* timer = c.timer == kDoorMessage ? &game->Interactions().GetState().doorMessageCooldown
                   : c.timer == kHitFlash  ? &game->Scene().hitFlash
                                           : &game->Interactions().GetState().spawnCooldown;
    *timer = c.start;
    game->Update(c.seconds);
    EXPECT_NEAR(*timer, c.after, 1e-5f);
    game->Scene().world.SetFlags(0);
  }
}

TEST_F(ControlNumbers, ARandomFighterComesTwiceInAHundredTicksAndWaitsTwoToSixSeconds) {
  IntoTheShip();
  game->Scene().world.SeedRandom(2024);
  constexpr int kTicks = 20000;
  int spawns = 0;
  std::vector<int> waits(8, 0);
  for (int tick = 0; tick < kTicks; ++tick) {
    game->Interactions().GetState().spawnCooldown = 0.0f;
    game->Tick();
    if (game->Interactions().GetState().spawnCooldown == 0.0f) continue;
    ++spawns;
    const float wait = game->Interactions().GetState().spawnCooldown;
    ASSERT_EQ(wait, std::floor(wait));
    ASSERT_GE(wait, 2.0f);
    ASSERT_LE(wait, 6.0f);
    ++waits[static_cast<size_t>(wait)];
    std::vector<GameObject*> fighters;
    for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
      if (object && object->type == kObjectFighter) fighters.push_back(object);
    for (GameObject* fighter : fighters) game->Scene().world.RemoveObject(fighter);
  }
  // 2 in 100: 400 expected; a 1 or 3 in 100 chance lands far outside.
  EXPECT_GT(spawns, 330);
  EXPECT_LT(spawns, 470);
  for (int wait = 2; wait <= 6; ++wait) EXPECT_GT(waits[static_cast<size_t>(wait)], 40) << wait;
}


TEST_F(ControlNumbers, TheShipIsTintedRedWhileItsBoxCollides) {
  struct Case {
    float z;        // the ground's Square blocks fill z -1 to 0
    uint32_t tint;  // render state 21
  };
  const Case cases[] = {{-0.5f, 0xFFFF0000u}, {5.0f, 0xFF000000u}};
  IntoTheShip();
  GameObject* ship = game->Scene().playerData.ship;
  for (const Case& c : cases) {
    const Vec3 at(ship->GetX(), ship->GetY(), c.z);
    ship->SetLookAt(at, at + Vec3(1, 0, 0), Vec3(0, 0, 1));
    engine.recordingRenderer.ClearCalls();
    Step(0.0f);
    std::string last;
    for (const std::string& call : engine.recordingRenderer.calls)
      if (call.rfind("SetRenderState(21,", 0) == 0) last = call;
    EXPECT_EQ(last, "SetRenderState(21," + std::to_string(c.tint) + ")") << c.z;
  }
}


TEST_F(ControlNumbers, IndoorLightWeighsTheNearestLampByItsDistance) {
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));  // its lamp stands at (2.5, 2.5, 2)
  const uint32_t diffuse = game->Scene().world.DiffuseColour();
  const uint32_t ambient = game->Scene().world.AmbientColour();
  // Per channel (0x40 x t + world x (255 - t)) / 255, alpha from 0xFF and the world's alpha.
  auto blend = [](uint32_t world, uint32_t t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const uint32_t grey = (0xFF404040u >> shift) & 0xFF;
      const uint32_t own = (world >> shift) & 0xFF;
      out |= ((grey * t + own * (255 - t)) / 255) << shift;
    }
    return out;
  };
  struct Case {
    float distance;
    uint32_t weight;  // distance x 51, truncated, under 5 units; 255 from 5 on
  };
  const Case cases[] = {{0, 0}, {1, 51}, {2.5f, 127}, {4.9f, 249}, {5, 255}, {7, 255}};
  for (const Case& c : cases) {
    const Vec3 eye(2.5f + c.distance, 2.5f, 2.0f);
    game->Scene().camera.SetLookAt(eye, eye + Vec3(1, 0, 0), Vec3(0, 0, 1));
    engine.recordingRenderer.ClearCalls();
    game->UpdateLight();
    ASSERT_FALSE(engine.recordingRenderer.calls.empty());
    EXPECT_EQ(engine.recordingRenderer.calls.back(), "SetLight(0,3," + fakes::Hex(blend(diffuse, c.weight)) + "," +
                                                         fakes::Hex(blend(ambient, c.weight)) + ")")
        << c.distance;
  }
}


TEST_F(ControlNumbers, ADoorNamingASwitchVariableOpensOnEntryWhenItIsSet) {
  struct Case {
    const char* text;  // the door's record; only a text that begins with "Switch" names a variable
    bool opens;        // with that variable set to 1
  };
  const Case cases[] = {{"SwitchDoor", true}, {"Switch", true},     {"switchDoor", false},
                        {"SwitcDoor", false}, {"DoorSwitch", false}, {"7", false}};
  World doors;
  for (int32_t x = 0; x < 8; ++x) playtest::PutBlock(doors, x, 0, Block(0.0f, -1.0f, kShapeSquare));
  for (size_t i = 0; i < std::size(cases); ++i) {
    playtest::PlaceObject(doors, kObjectDoor, Vec3(static_cast<float>(i) + 0.5f, 0.5f, 0.0f),
                          playtest::Text(cases[i].text));
    game->Scene().playerData.storyVariables.SetInt(cases[i].text, 1);
  }
  ASSERT_TRUE(playtest::WriteWorldFile(doors, "SWITCHDOORS"));
  ASSERT_TRUE(game->ChangeWorld("SWITCHDOORS", false));
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto* door = dynamic_cast<Door*>(Find(kObjectDoor, static_cast<int>(i)));
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->open != 0, cases[i].opens) << door->GetX();
  }
}

TEST_F(ControlNumbers, LandingStandsAWalkerWithTheRecordsHealth) {
  IntoTheShip();
  game->Scene().playerData.playerHealth = 37;
  GameObject* ship = game->Scene().playerData.ship;
  const Vec3 pad(-3.5f, 25.5f, 0.45f);
  game->Scene().world.SetObjectPosition(ship, pad);
  ship->SetLookAt(pad, pad + Vec3(1, 0, 0), Vec3(0, 0, 1));
  ship->velocity = Vec3();
  game->Flight().SetThrottle(15.0f);
  Step(0.001f);
  ASSERT_FALSE(game->Scene().shipMode);
  ASSERT_NE(game->Scene().playerData.player, nullptr);
  EXPECT_EQ(game->Scene().playerData.player->GetHealth(), 37);
}


TEST_F(ControlNumbers, HitSoundsPlayWhereTheRuleSays) {
  struct Case {
    int32_t target;
    int32_t health, power;
    int32_t volume;  // 100 - 4 x distance: the shot stands 5 from the ear (80), the target 10 (60)
  };
  const Case cases[] = {
      {kObjectTurret, 100, 1, 60},  // damaged: "Explosion.Small" at the target
      {kObjectTurret, 1, 5, 60},    // destroyed: a big explosion at the target
      {kObjectDoor, 100, 1, 80},    // no damage: "Explosion.Small" at the shot
  };
  for (const char* name : {"Explosion.Small", "Explosion.Big.1", "Explosion.Big.2"})
    engine.sounds[name] = reinterpret_cast<SoundSample*>(static_cast<intptr_t>(64));
  const Vec3 ear = game->Scene().camera.GetPosition();
  for (const Case& c : cases) {
    std::unique_ptr<GameObject> target = CreateObject(c.target, &engine);
    target->SetPosition(ear + Vec3(10, 0, 0));
    target->SetHealth(c.health);
    GameObject* hit = game->Scene().world.AddObject(std::move(target));
    std::unique_ptr<GameObject> shot = CreateObject(kObjectPlayerShot, &engine);
    shot->SetPosition(ear + Vec3(5, 0, 0));
    ParamMap::SetInt(shot->properties, "Power", c.power);
    GameObject* flying = game->Scene().world.AddObject(std::move(shot));
    engine.recordingSound.calls.clear();
    game->Interactions().ApplyHit(*flying, *hit, hit->GetPosition(), Vec3(-1, 0, 0));
    ASSERT_EQ(engine.recordingSound.calls.size(), 1u) << c.target;
    EXPECT_EQ(engine.recordingSound.calls[0], "PlayEx(sound," + std::to_string(c.volume) + ",0,0,0)") << c.target;
  }
}


// A fighter that rams the ship in flight is heard at the pilot's ear: the small explosion at
// the ship, at full volume (the camera sits in the ship), once; the hull falls by 20 and the
// fighter is gone. Unseen from behind, the bang and the bar are what a pilot has of it.
TEST_F(ControlNumbers, ARamIsHeardAtFullVolumeOnce) {
  IntoTheShip();
  engine.sounds["Explosion.Small"] = reinterpret_cast<SoundSample*>(static_cast<intptr_t>(64));
  GameObject* ship = game->Scene().playerData.ship;
  game->Scene().camera.SetLookAt(ship->GetPosition(), ship->GetTarget(), ship->GetUp());
  std::unique_ptr<GameObject> made = CreateObject(kObjectFighter, &engine);
  made->SetPosition(ship->GetPosition() - ship->GetDirection().Normalized() * 0.5f);  // at its tail
  GameObject* fighter = game->Scene().world.AddFreeObject(std::move(made));
  const int32_t hull = game->Scene().playerData.shipHealth;
  engine.recordingSound.calls.clear();
  for (int report = 0; report < 4; ++report) game->OnContact(ship, fighter);  // one pass tells it four times
  ASSERT_EQ(engine.recordingSound.calls.size(), 1u);
  EXPECT_EQ(engine.recordingSound.calls[0], "PlayEx(sound,100,0,0,0)");
  EXPECT_EQ(game->Scene().playerData.shipHealth, hull - 20);
  EXPECT_EQ(fighter->removeFlag, 1);
}

TEST_F(ControlNumbers, TheRecordKeepsTheHealthOfTheWalkerAndTheShipAfterAHit) {
  struct Case {
    bool ship;
    int32_t health, power;
    int32_t recorded;  // the new "Health", 0 once destroyed
  };
  const Case cases[] = {{false, 30, 12, 18}, {false, 12, 12, 0}, {true, 20, 5, 15}, {true, 5, 9, 0}};
  for (const Case& c : cases) {
    GameObject* target = c.ship ? game->Scene().playerData.ship : game->Scene().playerData.player;
    ASSERT_NE(target, nullptr);
    target->SetHealth(c.health);
    std::unique_ptr<GameObject> made = CreateObject(kObjectEnemyShot, &engine);
    made->SetPosition(target->GetPosition() + Vec3(1, 0, 0));
    ParamMap::SetInt(made->properties, "Power", c.power);
    GameObject* shot = game->Scene().world.AddObject(std::move(made));
    game->Interactions().ApplyHit(*shot, *target, target->GetPosition(), Vec3(0, 0, 1));
    EXPECT_EQ(c.ship ? game->Scene().playerData.shipHealth : game->Scene().playerData.playerHealth, c.recorded)
        << c.ship << " " << c.health;
    target->removeFlag = 0;  // stays for the next case
  }
}

}  // namespace
