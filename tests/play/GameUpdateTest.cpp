// The game-play state's per-frame update against scripted input: skipped and paused frames,
// quick save and quick load, the lift ride, landing limits, boarding, door sides crossed
// forwards and backwards, the use key on each kind of object, the weapons, turning, and the
// switches to the options, game-over and end screens.
#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "engine/interfaces/IInput.h"
#include "game/play/GSGame.h"
#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "engine/app/ClassFactory.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "game/world/objects/Stations.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/BoxMesh.h"

namespace {

using playtest::PlayFixture;

constexpr float kFrame = 0.05f;
constexpr int32_t kKeyUp = 17, kKeyDown = 31, kKeyLeft = 30, kKeyRight = 32, kKeyLand = 45, kKeyFire = 216;
constexpr int32_t kKeyQuickSave = 60, kKeyQuickLoad = 62;

using fakes::BoxMesh;

class GameUpdateTest : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    engine.settings.MouseAcceleration = false;
    box_ = BoxMesh(0.15f);
    for (const char* name : {"Card", "ATM", "Terminal", "Diary", "Shop", "HealthStation", "Switch", "LiftButton"})
      engine.meshes[name] = &box_;
    for (const char* name : {"Elevator", "HealthKit", "ToggleSwitch", "Gun.Laser", "Ship.Laser"})
      engine.sounds[name] = reinterpret_cast<SoundSample*>(static_cast<intptr_t>(64));
    StartNewGame();
    Frame();  // the skipped first frame
  }

  // One frame: the update, then the device starts its next frame (edges cleared).
  void Frame(float seconds = kFrame) {
    game->Update(seconds);
    engine.scriptedInput.Update(seconds);
  }
  void Press(int32_t code) { engine.scriptedInput.Press(code); }
  void Hold(int32_t code) { engine.scriptedInput.held.insert(code); }
  void Let(int32_t code) { engine.scriptedInput.held.erase(code); }

  GameObject* Player() const { return game->Scene().playerData.player; }
  GameObject* Ship() const { return game->Scene().playerData.ship; }

  // Stands the walking player at `feet` facing `facing`, through the world.
  void Stand(const Vec3& feet, const Vec3& facing) {
    game->Scene().world.SetObjectPosition(Player(), feet);
    Player()->SetLookAt(feet, feet + facing, Vec3(0, 0, 1));
  }

  // An object of `type` at eye height just ahead of a player standing at (x, y) facing +x.
  GameObject* ObjectAhead(int32_t type, float x, float y, const Extradata* data = nullptr) {
    std::unique_ptr<GameObject> object = CreateObject(type, &engine);
    object->SetPosition(Vec3(x + 0.3f, y, Walking::kEyeHeight));
    if (data) {
      object->extradataId = game->Scene().world.NewExtradataId();
      game->Scene().world.SetExtradata(object->extradataId, *data);
    }
    GameObject* placed = game->Scene().world.AddObject(std::move(object));
    Stand(Vec3(x, y, 0.0f), Vec3(1, 0, 0));
    Frame();  // the camera follows the player
    return placed;
  }

  // The walking player boards the ship the way a player does: away from it, back, Land.
  void Board() {
    const Vec3 shipAt = Ship()->GetPosition();
    Stand(shipAt + Vec3(0.0f, 3.0f, -shipAt.z), Vec3(1, 0, 0));
    Frame();
    Stand(Vec3(shipAt.x, shipAt.y, 0.0f), Vec3(1, 0, 0));
    Press(kKeyLand);
    Frame();
    ASSERT_TRUE(game->Scene().shipMode);
  }

  std::vector<std::string> Posts(const char* name) { return engine.PostsOf(name); }

  XMesh box_;
};

// ---------------------------------------------------------------- frames

TEST_F(GameUpdateTest, FrameAfterAWorldChangeMovesNothing) {
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  const Vec3 before = Player()->GetPosition();
  Hold(kKeyUp);
  Frame();
  EXPECT_EQ(Player()->GetPosition(), before);
  EXPECT_FALSE(game->Scene().skipFrame);
  Frame();
  EXPECT_NE(Player()->GetPosition(), before);
}

TEST_F(GameUpdateTest, PausedAndCoveredGamesStandStill) {
  const Vec3 before = Player()->GetPosition();
  Hold(kKeyUp);
  game->paused = true;
  Frame();
  game->paused = false;
  game->subScreenOpen = true;
  Frame();
  EXPECT_EQ(Player()->GetPosition(), before);
}

// ---------------------------------------------------------------- quick save and load

TEST_F(GameUpdateTest, QuickSaveThenQuickLoadPutsThePlayerBack) {
  Stand(Vec3(-3.5f, 25.5f, 0.0f), Vec3(0, 1, 0));
  Frame();
  const Vec3 saved = Player()->GetPosition();
  const Vec3 facing = Player()->GetDirection();
  Press(kKeyQuickSave);
  Frame();
  ASSERT_FALSE(game->Scene().messages.empty());
  EXPECT_EQ(game->Scene().messages.back().text, "Game quicksaved");
  EXPECT_EQ(game->Scene().messages.back().seconds, 2.5f);

  Hold(kKeyUp);
  for (int i = 0; i < 10; ++i) Frame();
  Let(kKeyUp);
  ASSERT_GT((Player()->GetPosition() - saved).Length(), 0.5f);

  Press(kKeyQuickLoad);
  Frame();
  ASSERT_NE(Player(), nullptr);
  EXPECT_LT((Player()->GetPosition() - saved).Length(), 1e-4f);
  EXPECT_LT((Player()->GetDirection() - facing).Length(), 1e-4f);
  EXPECT_EQ(game->Scene().controlled, Player());
  // The frame of the load goes on: its camera already stands at the loaded walker's eyes, and
  // the loaded world is never drawn from where the player stood before.
  const Vec3 eyes(0.0f, 0.0f, Walking::kEyeHeight);
  EXPECT_LT((game->Scene().camera.GetPosition() - (Player()->GetPosition() + eyes)).Length(), 1e-4f);
  EXPECT_LT((game->Scene().camera.GetDirection() - facing).Length(), 1e-4f);
}

TEST_F(GameUpdateTest, TwoQuickSavesShowTheirMessagesOneAfterTheOther) {
  Press(kKeyQuickSave);
  Frame();
  Press(kKeyQuickSave);
  Frame();
  ASSERT_EQ(game->Scene().messages.size(), 2u);
  // The first counts down alone; the second waits with its whole time.
  EXPECT_EQ(game->Scene().messages.back().seconds, 2.5f);
  for (int i = 0; i < 50; ++i) Frame();
  ASSERT_EQ(game->Scene().messages.size(), 1u);
  EXPECT_GT(game->Scene().messages.front().seconds, 2.4f);
}

// ---------------------------------------------------------------- lift

TEST_F(GameUpdateTest, LiftChangesTheWorldInTheMiddleOfTheRideAndEndsAtOneSecond) {
  const Extradata lift = playtest::Text("room,0", 0, 2, 2);
  GameObject* button = ObjectAhead(kObjectLiftButton, -3.5f, 25.5f, &lift);
  button->SetDirection(Vec3(-1, 0, 0));
  engine.recordingSound.calls.clear();
  Press(kKeyFire);
  Frame();
  ASSERT_TRUE(game->Interactions().GetState().liftRideActive);
  EXPECT_EQ(engine.recordingSound.calls, (std::vector<std::string>{"Play(sound,0)"}));

  // Tenth-second frames tell the middle of the ride from a tenth either side of it.
  std::string worlds;
  std::string riding;
  for (int i = 0; i < 14; ++i) {
    Frame(0.1f);
    worlds += game->Scene().worldName == "ROOM" ? 'R' : 'W';
    riding += game->Interactions().GetState().liftRideActive ? '+' : '-';
  }
  // 0.1 to 0.4, 0.5 (the change), the skipped frame after it, 0.6 to 1.0 (the end).
  EXPECT_EQ(worlds, "WWWWRRRRRRRRRR");
  EXPECT_EQ(riding, "++++++++++----");
  EXPECT_EQ(Player()->GetPosition(), Vec3(2.5f, 2.5f, 0.0f));
  // Facing away from the button, which faced -x.
  EXPECT_LT((Player()->GetDirection() - Vec3(1, 0, 0)).Length(), 1e-5f);
  EXPECT_EQ(game->Interactions().GetState().liftButton, nullptr);
}

TEST_F(GameUpdateTest, LiftWithoutAWorldMovesWithinTheWorld) {
  const Extradata lift = playtest::Text("", 0, -2, 28);
  ObjectAhead(kObjectLiftButton, -3.5f, 25.5f, &lift);
  Press(kKeyFire);
  Frame();
  ASSERT_TRUE(game->Interactions().GetState().liftRideActive);
  for (int i = 0; i < 6; ++i) Frame(0.2f);
  EXPECT_FALSE(game->Interactions().GetState().liftRideActive);
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_EQ(Player()->GetPosition(), Vec3(-1.5f, 28.5f, 0.0f));
  // Through the world: in the list of the sector it stands in.
  const TilePos tile = WorldToTilePos(Player()->GetPosition());
  const Sector* sector = game->Scene().world.FindSector(tile.sectorX, tile.sectorY);
  ASSERT_NE(sector, nullptr);
  EXPECT_NE(std::find(sector->objects.begin(), sector->objects.end(), Player()), sector->objects.end());
}

TEST_F(GameUpdateTest, LiftIntoAWorldThatIsNoPlainNameLeavesThePlayer) {
  const Extradata lift = playtest::Text("../ROOM", 0, 2, 2);
  ObjectAhead(kObjectLiftButton, -3.5f, 25.5f, &lift);
  const Vec3 before = Player()->GetPosition();
  Press(kKeyFire);
  Frame();
  for (int i = 0; i < 6; ++i) Frame(0.2f);
  EXPECT_FALSE(game->Interactions().GetState().liftRideActive);
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_EQ(Player()->GetPosition(), before);
}

// ---------------------------------------------------------------- landing and boarding

TEST_F(GameUpdateTest, LandingLimits) {
  Board();
  GameObject& ship = *Ship();
  struct Case {
    Vec3 position;
    float tilt;  // degrees of the up vector away from the vertical
    bool lands;
  };
  const Case cases[] = {
      {Vec3(-3.5f, 25.5f, 0.45f), 0.0f, true},   // 0.05 above the pad
      {Vec3(-3.5f, 25.5f, 0.59f), 0.0f, true},   // just under 0.2
      {Vec3(-3.5f, 25.5f, 0.65f), 0.0f, false},  // too high
      {Vec3(-3.5f, 25.5f, 0.45f), 24.0f, true},
      {Vec3(-3.5f, 25.5f, 0.45f), 24.99f, true},
      {Vec3(-3.5f, 25.5f, 0.45f), 25.0f, false},
      {Vec3(15.7f, 25.5f, 0.45f), 0.0f, false},  // the box reaches past the pad's edge
  };
  for (const Case& c : cases) {
    const float t = c.tilt * kDegreesToRadians;
    game->Scene().world.SetObjectPosition(&ship, c.position);
    ship.SetLookAt(c.position, c.position + Vec3(std::cos(t), 0, -std::sin(t)), Vec3(std::sin(t), 0, std::cos(t)));
    EXPECT_EQ(game->Flight().CanLand(ship), c.lands) << c.position.x << "," << c.position.z << " tilt " << c.tilt;
  }
}

TEST_F(GameUpdateTest, LandingNeedsTheThrottleUnderTwenty) {
  Board();
  for (float throttle : {20.0f, 19.9f}) {
    const Vec3 pad(-3.5f, 25.5f, 0.45f);
    game->Scene().world.SetObjectPosition(Ship(), pad);
    Ship()->SetLookAt(pad, pad + Vec3(1, 0, 0), Vec3(0, 0, 1));
    Ship()->velocity = Vec3();
    game->Flight().SetThrottle(throttle);
    engine.scriptedInput.mouseX = 400;
    engine.scriptedInput.mouseY = 300;
    Frame(0.001f);
    EXPECT_EQ(game->Scene().shipMode, throttle >= 20.0f) << throttle;
  }
  // Landed: on foot, standing on the floor under the ship, in its box, not yet free to board.
  ASSERT_FALSE(game->Scene().shipMode);
  ASSERT_NE(Player(), nullptr);
  EXPECT_EQ(game->Scene().controlled, Player());
  EXPECT_EQ(Player()->GetZ(), 0.0f);
  EXPECT_TRUE(Player()->GetBounds().Intersects(Ship()->GetBounds()));
  EXPECT_FALSE(game->Flight().MayBoard());
  EXPECT_EQ(Ship()->velocity, Vec3());
  EXPECT_EQ(static_cast<PlayerShip*>(Ship())->cockpitView, 0);
}

TEST_F(GameUpdateTest, BoardingNeedsTheBoxLeftOnceAndLand) {
  const Vec3 shipAt = Ship()->GetPosition();
  Stand(Vec3(shipAt.x, shipAt.y, 0.0f), Vec3(1, 0, 0));
  game->Flight().SetMayBoard(false);
  Press(kKeyLand);
  Frame();
  EXPECT_FALSE(game->Scene().shipMode);  // never left the box

  Stand(shipAt + Vec3(0.0f, 3.0f, -shipAt.z), Vec3(1, 0, 0));
  Frame();
  EXPECT_TRUE(game->Flight().MayBoard());
  Stand(Vec3(shipAt.x, shipAt.y, 0.0f), Vec3(1, 0, 0));
  Frame();
  EXPECT_FALSE(game->Scene().shipMode);  // back in the box, but no Land
  Press(kKeyLand);
  Frame();
  ASSERT_TRUE(game->Scene().shipMode);
  EXPECT_EQ(game->Scene().controlled, Ship());
  EXPECT_EQ(game->Scene().playerData.player, nullptr);
  EXPECT_EQ(game->Scene().world.Player(), nullptr);
  EXPECT_EQ(game->Flight().Throttle(), 10.0f);
  EXPECT_EQ(static_cast<PlayerShip*>(Ship())->cockpitView, 1);
  EXPECT_NEAR(Ship()->GetZ(), shipAt.z + 0.3f, 0.05f);
  EXPECT_EQ(game->Scene().deathTimer, 0.0f);
}

// Boarding takes the walker inside the ship's own box, the 0.8 cube round its centre: beside the
// hull is not enough. The walker's box reaches 0.2 to each side of his feet along x and south,
// 0.4 north of them (its 0.6 depth lies along the world's y), so he boards within 0.6 of the
// ship's centre east, west and south and within 0.8 north, and not a little further out.
struct BoardingReach {
  Vec3 offset;  // of the walker's feet from the ship's centre, on the ground
  bool boards;
};

void PrintTo(const BoardingReach& c, std::ostream* out) { *out << c.offset.x << "," << c.offset.y; }

class BoardingReachTest : public GameUpdateTest, public ::testing::WithParamInterface<BoardingReach> {};

TEST_P(BoardingReachTest, BoardsOnlyInsideTheShipsOwnBox) {
  const Vec3 shipAt = Ship()->GetPosition();
  Stand(shipAt + Vec3(0.0f, 3.0f, -shipAt.z), Vec3(1, 0, 0));  // away first, as a player comes
  Frame();
  Stand(Vec3(shipAt.x + GetParam().offset.x, shipAt.y + GetParam().offset.y, 0.0f), Vec3(1, 0, 0));
  Press(kKeyLand);
  Frame();
  EXPECT_EQ(game->Scene().shipMode, GetParam().boards);
}

INSTANTIATE_TEST_SUITE_P(AroundTheParkedShip, BoardingReachTest,
                         ::testing::Values(BoardingReach{{0.55f, 0.0f, 0.0f}, true},   // east
                                           BoardingReach{{0.65f, 0.0f, 0.0f}, false},
                                           BoardingReach{{-0.55f, 0.0f, 0.0f}, true},  // west
                                           BoardingReach{{-0.65f, 0.0f, 0.0f}, false},
                                           BoardingReach{{0.0f, 0.55f, 0.0f}, true},   // south
                                           BoardingReach{{0.0f, 0.65f, 0.0f}, false},
                                           BoardingReach{{0.0f, -0.75f, 0.0f}, true},  // north
                                           BoardingReach{{0.0f, -0.85f, 0.0f}, false},
                                           BoardingReach{{0.9f, 0.0f, 0.0f}, false}));  // by the hull

// A walker who looked down at the ship (the pointer low on foot) boards a ship that sets off
// level, not one that dives into the ground at once.
TEST_F(GameUpdateTest, ABoardedShipSetsOffLevelWhereverTheWalkerLooked) {
  engine.scriptedInput.mouseX = 650;
  engine.scriptedInput.mouseY = 560;
  Board();
  Frame();
  EXPECT_EQ(engine.scriptedInput.mouseX, 400);
  EXPECT_EQ(engine.scriptedInput.mouseY, 300);
  EXPECT_EQ(Ship()->pitchRate, 0.0f);
  EXPECT_EQ(game->Flight().YawInput(), 0.0f);
}

// ---------------------------------------------------------------- flight

TEST_F(GameUpdateTest, ThrottleStaysBetweenTenAndNinety) {
  Board();
  Hold(kKeyUp);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(game->Flight().Throttle(), 90.0f);
  Let(kKeyUp);
  Hold(kKeyDown);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(game->Flight().Throttle(), 10.0f);
}

TEST_F(GameUpdateTest, ShipFiresTwoLasers) {
  Board();
  const size_t before = game->Scene().world.FreeObjects().size();
  Press(kKeyFire);
  Frame();
  size_t shots = 0;
  for (const auto& [sequence, object] : game->Scene().world.FreeObjects()) {
    if (!object || object->type != kObjectPlayerShot) continue;
    ++shots;
    EXPECT_EQ(object->properties.GetInt("Power"), 50);
    EXPECT_EQ(object->speedFactor, 40.0f);
  }
  EXPECT_EQ(shots, 2u);
  EXPECT_GE(game->Scene().world.FreeObjects().size(), before + 2);
}

TEST_F(GameUpdateTest, AFirePressInTheFrameOfTheLandingStillFiresTheLasers) {
  Board();
  const Vec3 pad(-3.5f, 25.5f, 0.45f);
  game->Scene().world.SetObjectPosition(Ship(), pad);
  Ship()->SetLookAt(pad, pad + Vec3(1, 0, 0), Vec3(0, 0, 1));
  Ship()->velocity = Vec3();
  game->Flight().SetThrottle(19.0f);
  Press(kKeyFire);
  Frame(0.001f);
  ASSERT_FALSE(game->Scene().shipMode);
  size_t shots = 0;
  for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
    if (object && object->type == kObjectPlayerShot && object->properties.GetInt("Power") == 50) ++shots;
  EXPECT_EQ(shots, 2u);
}

// ---------------------------------------------------------------- walking

TEST_F(GameUpdateTest, EachStrafeKeyStepsOnItsOwn) {
  struct Case {
    std::vector<int32_t> keys;
    float dy;  // facing +x, right (up x direction) is +y
  };
  const Case cases[] = {{{kKeyLeft}, -0.1f}, {{kKeyRight}, 0.1f}, {{kKeyLeft, kKeyRight}, 0.0f}};
  for (const Case& c : cases) {
    Stand(Vec3(-3.5f, 25.5f, 0.0f), Vec3(1, 0, 0));
    for (int32_t key : c.keys) Hold(key);
    Frame();
    for (int32_t key : c.keys) Let(key);
    EXPECT_NEAR(Player()->GetY() - 25.5f, c.dy, 1e-4f) << c.keys.size();
    EXPECT_NEAR(Player()->GetX(), -3.5f, 1e-4f);
  }
}

// ---------------------------------------------------------------- walking through doors

TEST_F(GameUpdateTest, WalkingForwardsThroughADoorSideEntersItsWorld) {
  Stand(Vec3(3.5f, 20.5f, 0.0f), Vec3(1, 0, 0));
  Hold(kKeyUp);
  for (int i = 0; i < 20 && game->Scene().worldName == "WORLD"; ++i) Frame();
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(Player()->GetPosition(), Vec3(2.5f, 2.5f, 0.0f));
  EXPECT_LT((Player()->GetDirection() - Vec3(1, 0, 0)).Length(), 1e-5f);  // keeps its heading
  const TilePos tile = WorldToTilePos(Player()->GetPosition());
  const Sector* sector = game->Scene().world.FindSector(tile.sectorX, tile.sectorY);
  ASSERT_NE(sector, nullptr);
  EXPECT_NE(std::find(sector->objects.begin(), sector->objects.end(), Player()), sector->objects.end());
}

// The crossing sets the view at the eyes, straight along the walker's heading: the look up or
// down it had comes back with the frame's own placement of the camera, not with the crossing.
TEST_F(GameUpdateTest, ADoorCrossingLooksStraightAheadFromTheEyes) {
  Stand(Vec3(3.5f, 20.5f, 0.0f), Vec3(1, 0, 0));
  auto* walker = dynamic_cast<class Player*>(Player());
  ASSERT_NE(walker, nullptr);
  walker->viewPitch = 20.0f;
  game->Walk().PlaceCameraAtEyes();
  ASSERT_GT(std::fabs(game->Scene().camera.GetDirection().z), 0.1f);
  game->Walk().WalkThroughDoor(GridToTilePos(4, 20));
  ASSERT_EQ(game->Scene().worldName, "ROOM");
  const Camera& camera = game->Scene().camera;
  EXPECT_EQ(camera.GetPosition(), Vec3(2.5f, 2.5f, Walking::kEyeHeight));
  EXPECT_EQ(camera.GetTarget(), Vec3(3.5f, 2.5f, Walking::kEyeHeight));
  EXPECT_EQ(camera.GetUp(), Player()->GetUp());
  EXPECT_EQ(camera.GetDirection(), Vec3(1, 0, 0));
}

TEST_F(GameUpdateTest, BackingOrStrafingThroughADoorSideChangesNothing) {
  struct Case {
    Vec3 facing;
    int32_t key;
  };
  // Right is up x direction: facing +y, the left key moves toward +x.
  const Case cases[] = {{Vec3(-1, 0, 0), kKeyDown}, {Vec3(0, 1, 0), kKeyLeft}, {Vec3(0, -1, 0), kKeyRight}};
  for (const Case& c : cases) {
    Stand(Vec3(3.5f, 20.5f, 0.0f), c.facing);
    Hold(c.key);
    for (int i = 0; i < 20; ++i) Frame();
    Let(c.key);
    EXPECT_EQ(game->Scene().worldName, "WORLD") << c.key;
    EXPECT_LT(Player()->GetX(), 4.0f) << c.key;
  }
}

// A door side is crossed whatever its block names; one into no world that can be entered stays
// shut, and the walk ends at it: walked into at a slant, the walker does not slide along it.
TEST_F(GameUpdateTest, DoorIntoAWorldThatIsNoPlainNameStaysShut) {
  const struct {
    const char* target;
    int32_t row;  // a door of its own for each case
  } cases[] = {{"../ROOM", 26}, {"", 28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Block door(2.0f, 0.0f, kShapeSquare);
    door.flags = kBlockDoorW;
    door.doorTarget = c.target;
    playtest::PutBlock(game->Scene().world, 4, c.row, door);
    const float y = static_cast<float>(c.row) + 0.5f;
    Stand(Vec3(3.5f, y, 0.0f), Vec3(1.0f, 0.3f, 0.0f));
    Hold(kKeyUp);
    for (int i = 0; i < 20; ++i) Frame();
    Let(kKeyUp);
    EXPECT_EQ(game->Scene().worldName, "WORLD");
    EXPECT_LT(Player()->GetX(), 4.0f);
    EXPECT_LT(Player()->GetY(), y + 0.2f) << "it slid along the door";
  }
}

// ---------------------------------------------------------------- the use key

TEST_F(GameUpdateTest, CardIsCollectedOnceWithItsMessage) {
  GameObject* object = ObjectAhead(kObjectCard, -3.5f, 25.5f);
  auto* card = static_cast<Card*>(object);
  card->id = 77;
  card->card = CardInfo{kCardCash, "C9", -40};
  Press(kKeyFire);
  Frame();
  ASSERT_EQ(game->Scene().messages.size(), 1u);
  EXPECT_EQ(game->Scene().messages.front().text, "Cashcard C9 collected");
  EXPECT_EQ(game->Scene().messages.front().seconds, 5.0f);
  EXPECT_EQ(game->Scene().playerData.collected["WORLD"].count(77), 1u);
  // The card as it lay, its balance as the level gave it (the cash machine reads it unsigned).
  EXPECT_EQ(game->Scene().playerData.cards.at("C9"), (CardInfo{kCardCash, "C9", -40}));
  Frame();
  EXPECT_EQ(CountOf(kObjectCard), 1u);  // the fixture's own card is all that is left
}

TEST_F(GameUpdateTest, TakenCardIsNotLeftUnderTheCrosshairWhenTheFrameEndsEarly) {
  ObjectAhead(kObjectCard, -3.5f, 25.5f);
  Frame();  // picked with the camera the last frame left
  ASSERT_NE(game->Scene().picked, nullptr);
  Press(kKeyFire);
  Frame();
  // The next frame's world update deletes the card; Escape ends the frame before the walk.
  Press(kKeyEscape);
  Frame();
  EXPECT_EQ(game->Scene().picked, nullptr);
}

TEST_F(GameUpdateTest, SwitchFlipsItsVariableAndRemembersItsPosition) {
  const Extradata data = playtest::Text("LightsOn");
  GameObject* lever = ObjectAhead(kObjectSwitch, -3.5f, 25.5f, &data);
  lever->id = 55;
  Press(kKeyFire);
  Frame();
  EXPECT_EQ(game->Scene().playerData.storyVariables.GetInt("LightsOn"), 1);
  ASSERT_EQ(game->Scene().playerData.switchStates["WORLD"].count(55), 1u);
  EXPECT_EQ(game->Scene().playerData.switchStates["WORLD"][55], static_cast<Switch*>(lever)->on != 0);
  // While it swings, another press does nothing.
  Press(kKeyFire);
  Frame();
  EXPECT_EQ(game->Scene().playerData.storyVariables.GetInt("LightsOn"), 1);
  for (int i = 0; i < 20; ++i) Frame();
  Press(kKeyFire);
  Frame();
  EXPECT_EQ(game->Scene().playerData.storyVariables.GetInt("LightsOn"), 0);
}

TEST_F(GameUpdateTest, HealthStationTendsInjuriesOnly) {
  ObjectAhead(kObjectHealthStation, -3.5f, 25.5f);
  Press(kKeyFire);
  Frame();
  EXPECT_TRUE(game->Scene().messages.empty());  // at full health nothing happens
  game->Scene().playerData.playerHealth = 40;
  Player()->SetHealth(40);
  Press(kKeyFire);
  Frame();
  EXPECT_EQ(game->Scene().playerData.playerHealth, 100);
  EXPECT_EQ(Player()->GetHealth(), 100);
  ASSERT_EQ(game->Scene().messages.size(), 1u);
  EXPECT_EQ(game->Scene().messages.front().text, "Injuries tended");
}

TEST_F(GameUpdateTest, StationsPushTheirScreensByName) {
  struct Case {
    int32_t type;
    const char* screen;
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {kObjectATM, "GSATM(", {"PlayerData="}},
      {kObjectTerminal, "GSTerminal(", {"PlayerData=", "ExtraData="}},
      {kObjectDiary, "GSLog(", {"PlayerData=", "ExtraData="}},
      {kObjectShop, "GSShop(", {"PlayerData=", "ExtraData=", "World=WORLD", "ShopX=", "ShopY="}},
  };
  float y = 20.5f;
  for (const Case& c : cases) {
    const Extradata data = playtest::Text("<Script/>");
    ObjectAhead(c.type, 0.5f, y, &data);
    y += 2.0f;
    const size_t before = Posts("App.PushState").size();
    Press(kKeyFire);
    Frame();
    const std::vector<std::string> pushes = Posts("App.PushState");
    ASSERT_EQ(pushes.size(), before + 1) << c.screen;
    const std::string& text = pushes.back();
    EXPECT_EQ(text.rfind(c.screen, 0), 0u) << text;
    for (const char* key : c.keys) EXPECT_NE(text.find(key), std::string::npos) << text;
    // The screens are lent the record and the object's page as the types they take them as.
    const HandedObjects lent = engine.EventsOf(event_name::kPushState).back().objects;
    EXPECT_EQ(lent.Get<PlayerData>("PlayerData"), &game->Scene().playerData) << c.screen;
    EXPECT_EQ(lent.Get<const Extradata>("ExtraData") != nullptr, c.type != kObjectATM) << c.screen;
    // The game waits under a screen only when one is registered to close again.
    const std::string name(c.screen, std::strlen(c.screen) - 1);
    const bool registered = ClassFactory::IsRegistered(name);
    EXPECT_EQ(game->subScreenOpen, registered) << c.screen;
    // The log book is drawn over the world; the other screens cover it.
    EXPECT_EQ(game->screenCovered, registered && c.type != kObjectDiary) << c.screen;
    if (registered) game->OnUncovered();  // the screen closed again
  }
}

TEST_F(GameUpdateTest, HandgunFiresWithTheStoryPowerNeverBelowZero) {
  for (int32_t power : {3, -8}) {
    game->Scene().playerData.storyVariables.SetInt(kHandgunPowerVariable, power);
    Press(kKeyFire);
    Frame();
    const GameObject* shot = nullptr;
    for (const auto& [sequence, object] : game->Scene().world.FreeObjects())
      if (object && object->type == kObjectPlayerShot) shot = object;
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->properties.GetInt("Power"), std::max(power, 0));
    EXPECT_EQ(shot->speedFactor, 20.0f);
    for (int i = 0; i < 40; ++i) Frame();  // the shot flies off
  }
}

// ---------------------------------------------------------------- turning

TEST_F(GameUpdateTest, TurningByMousePositionOrByAcceleratedCodes) {
  Stand(Vec3(-3.5f, 25.5f, 0.0f), Vec3(1, 0, 0));
  engine.scriptedInput.mouseX = 500;  // 100 right of the centre, deadzone 10: 9 degrees x 4 a second
  Frame(0.5f);
  const float heading = std::atan2(Player()->GetDirection().y, Player()->GetDirection().x) / kDegreesToRadians;
  EXPECT_NEAR(heading, 18.0f, 0.05f);

  engine.settings.MouseAcceleration = true;
  Stand(Vec3(-3.5f, 25.5f, 0.0f), Vec3(1, 0, 0));
  Player()->yawAcceleration = 0.0f;
  Frame(0.001f);
  EXPECT_EQ(Player()->GetDirection(), Vec3(1, 0, 0));  // the position does not turn
  Hold(kKeyMouseRightMove);
  Player()->yawAcceleration = 0.0f;
  game->Update(0.0f);
  EXPECT_EQ(Player()->yawAcceleration, 240.0f);
  EXPECT_NE(std::find(engine.scriptedInput.calls.begin(), engine.scriptedInput.calls.end(), "SetMouseMode(-1,1,-1)"),
            engine.scriptedInput.calls.end());
}

// The input device holds a turn code for one frame per kPixelsPerTurnFrame of sideways travel
// (the input contract's share); the walker's turn in such a frame is the game's. Together they
// make the turn a pixel that the game promises, about a fifth of a degree, however long the
// frame was.
TEST_F(GameUpdateTest, OneFrameOfAHeldTurnCodeTurnsTheWalkerByTheContractsShareOfTravel) {
  constexpr float kDegreesPerPixel = 0.192f;
  engine.settings.MouseAcceleration = true;
  for (const float seconds : {0.01f, 0.05f, 0.2f}) {
    SCOPED_TRACE("frames of " + std::to_string(seconds) + " s");
    Stand(Vec3(-3.5f, 25.5f, 0.0f), Vec3(1, 0, 0));
    Player()->yawAcceleration = Player()->yawRate = 0.0f;
    Hold(kKeyMouseRightMove);
    Frame(seconds);
    Let(kKeyMouseRightMove);
    // Until the walker stands still; the guard is far beyond what the turn takes.
    auto turning = [&] { return std::fabs(Player()->yawRate) > 1e-5f || std::fabs(Player()->yawAcceleration) > 1e-5f; };
    for (int frame = 0; frame < 10000 && turning(); ++frame) Frame(seconds);
    const float heading = std::atan2(Player()->GetDirection().y, Player()->GetDirection().x) / kDegreesToRadians;
    EXPECT_NEAR(heading, static_cast<float>(kPixelsPerTurnFrame) * kDegreesPerPixel, 0.01f);
  }
}

// ---------------------------------------------------------------- taking the mouse

// Whenever play takes the mouse again, the pointer goes back to the middle of the screen:
// the walker then looks level and does not turn, instead of following a pointer that a menu's
// button or the ship's steering left off the middle.
TEST_F(GameUpdateTest, PlayPutsThePointerInTheMiddleWhenItTakesTheMouse) {
  fakes::ScriptedInput& input = engine.scriptedInput;
  const struct {
    const char* how;
    int32_t leftX, leftY;  // where the pointer was left
    std::function<void()> take;
  } cases[] = {
      {"a game begins", 200, 417,
       [this] {
         game->Exit();
         game = std::make_unique<GSGame>();
         game->SetOwner(&stack);
         StartNewGame();
         Frame();  // the skipped first frame
       }},
      {"the options screen closes (Resume Game)", 630, 519,
       [this] {
         game->paused = game->screenCovered = true;
         game->OnUncovered();
       }},
      {"a screen over the game closes", 250, 539,
       [this] {
         game->subScreenOpen = game->screenCovered = true;
         game->OnUncovered();
       }},
      {"the log book closes", 700, 90,
       [this] {
         game->subScreenOpen = true;
         game->OnUncovered();
       }},
      {"the ship lands", 430, 340,
       [this] {
         Board();
         const Vec3 pad(-3.5f, 25.5f, 0.45f);
         game->Scene().world.SetObjectPosition(Ship(), pad);
         Ship()->SetLookAt(pad, pad + Vec3(1, 0, 0), Vec3(0, 0, 1));
         Ship()->velocity = Vec3();
         game->Flight().SetThrottle(15.0f);
         engine.scriptedInput.mouseX = 430;  // steering a little right and down as it lands
         engine.scriptedInput.mouseY = 340;
         Frame(0.001f);
         ASSERT_FALSE(game->Scene().shipMode);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    input.mouseX = c.leftX;
    input.mouseY = c.leftY;
    c.take();
    if (HasFatalFailure()) return;
    EXPECT_EQ(input.mouseX, 400);
    EXPECT_EQ(input.mouseY, 300);
    ASSERT_NE(Player(), nullptr);
    const Vec3 heading = Player()->GetDirection();
    Frame();
    auto* walker = dynamic_cast<class Player*>(Player());
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->viewPitch, 0.0f);
    EXPECT_EQ(Player()->GetDirection(), heading);
    EXPECT_NEAR(game->Scene().camera.GetDirection().z, 0.0f, 1e-5f);
  }
}

// ---------------------------------------------------------------- leaving the game

TEST_F(GameUpdateTest, EscapeOpensTheOptionsScreenByName) {
  Press(kKeyEscape);
  Frame();
  const std::vector<std::string> pushes = Posts("App.PushState");
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].rfind("GSOptions(", 0), 0u);
  EXPECT_NE(pushes[0].find("InGame=1"), std::string::npos);
  EXPECT_NE(pushes[0].find("GSGame=" + std::to_string(reinterpret_cast<intptr_t>(game.get()))), std::string::npos);
  EXPECT_EQ(engine.EventsOf(event_name::kPushState)[0].objects.Get<GameState>("GSGame"), game.get());
  // Play waits under the options screen only when one is registered to pop again.
  EXPECT_EQ(game->paused, ClassFactory::IsRegistered("GSOptions"));
}

TEST_F(GameUpdateTest, EscapeDuringTheDeathSecondEndsTheGame) {
  game->Scene().deathTimer = 0.8f;
  Press(kKeyEscape);
  Frame();
  EXPECT_TRUE(Posts("App.PushState").empty());
  EXPECT_EQ(Posts("App.ChangeState"), (std::vector<std::string>{"GSGameOver"}));
}

TEST_F(GameUpdateTest, DeathTimerRunsOutIntoGameOverOnce) {
  game->Scene().deathTimer = 0.1f;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Posts("App.ChangeState"), (std::vector<std::string>{"GSGameOver"}));
}

TEST_F(GameUpdateTest, FinishedGameGoesToTheEnd) {
  game->Scene().playerData.finished = 1;
  Frame();
  EXPECT_EQ(Posts("App.ChangeState"), (std::vector<std::string>{"GSExtro"}));
}

}  // namespace
