// The outdoor world "WORLD" holds what the route through it needs: flat ground under the new
// game's start and parked ship, open sky where the parked ship points, the ship's spot inside
// the repair terminal's box, a hangar pad in the roof the ship lands on by the game's own rule
// and where no fighter reaches it, door sides and a lift into the station's worlds, free arrival
// tiles, and turrets and the enemy base away from the start, the station and the flight to the
// roof.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/XMeshFile.h"
#include "game/play/GSGame.h"
#include "game/play/PlayRules.h"
#include "game/screens/TerminalScript.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "game/world/objects/Enemies.h"
#include "game/world/objects/GameHooks.h"
#include "tests/support/FakeEngineContext.h"

namespace {

const std::string kWorldFile = std::string(ORBITANE_BIN_DIR) + "/data/WORLD.dat";

// Where a new game puts the walker, the point it looks at, and the parked ship with the point its
// nose points at (game/play/GSGame.cpp).
const Vec3 kStart(-7.388038f, 21.50144f, 0.0f);
const Vec3 kStartLookAt(0.9964917f, -0.08369234f, 0.0f);
const Vec3 kShipSpot(-5.407318f, 21.87467f, 0.4000036f);
const Vec3 kShipLookAt(-4.410826f, 21.79098f, 0.4000036f);
// Boarding lifts the ship by this much (game/play/ShipFlight.cpp).
constexpr float kBoardingLift = 0.3f;
// The roof hangar: its pad, tiles x -9..0, y -6..3 at 6.0, in a well of the roof (9.0); the
// ship's box centre stands 0.4 up.
constexpr int32_t kPadX0 = -9, kPadX1 = 0, kPadY0 = -6, kPadY1 = 3;
constexpr float kPadTop = 6.0f;
constexpr float kRoofTop = 9.0f;
const Vec3 kPadCentre(-4.5f, -1.5f, kPadTop);
constexpr float kShipHalfHeight = 0.4f;
// The ground's tiles, inclusive.
constexpr int32_t kGroundX0 = -48, kGroundX1 = 63, kGroundY0 = -16, kGroundY1 = 79;


float HorizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class OutdoorWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data set's meshes, so that objects are picked by their real shapes.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORBITANE_BIN_DIR) + "/meshes", error)) {
      auto mesh = std::make_unique<XMesh>();
      if (entry.path().extension() != ".mesh" || !XMeshFile::Load(entry.path().string(), *mesh)) continue;
      engine.meshes[entry.path().stem().string()] = mesh.get();
      engine.meshBounds[entry.path().stem().string()] = mesh->GetBounds();
      meshes.push_back(std::move(mesh));
    }
    ASSERT_NE(engine.meshes.count("Card"), 0u);
    game.Scene().world.SetEngine(&engine);
    FileStream in;
    ASSERT_TRUE(in.Open(kWorldFile, kStreamRead)) << kWorldFile;
    ASSERT_TRUE(game.Scene().world.Load(in));
  }

  World& world() { return game.Scene().world; }

  // The block of the tile one stands on: the highest whose top face is walkable.
  const Block* TopBlock(int32_t x, int32_t y) {
    const Block* top = nullptr;
    for (const Block& block : world().TileAt(GridToTilePos(x, y)).blocks)
      if ((block.flags & kBlockNotWalkable) == 0 && (top == nullptr || block.top > top->top)) top = &block;
    return top;
  }

  // Flat Square ground at `height` with a top face, as landing and walking need it.
  void ExpectFlatSquare(int32_t x, int32_t y, float height) {
    const Block* block = TopBlock(x, y);
    ASSERT_NE(block, nullptr) << "no ground at tile " << x << "," << y;
    EXPECT_EQ(block->shape, kShapeSquare) << x << "," << y;
    EXPECT_FLOAT_EQ(block->top, height) << x << "," << y;
    EXPECT_FALSE(block->ceilingSection.empty()) << x << "," << y;
  }

  // The game's own landing rule for a ship whose box centre is at `centre`.
  bool ShipLandsAt(const Vec3& centre) {
    std::unique_ptr<GameObject> ship = CreateObject(kObjectPlayerShip, nullptr);
    ship->SetLookAt(centre, centre + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    return game.Flight().CanLand(*ship);
  }

  std::vector<GameObject*> Objects(int32_t type) {
    std::vector<GameObject*> found;
    world().ForEachSectorObject([&](Sector&, GameObject& object) {
      if (object.type == type) found.push_back(&object);
    });
    return found;
  }

  // Objects that stop a walker, with their centres inside the area.
  std::vector<GameObject*> WalkerBlockersIn(float x0, float y0, float x1, float y1) {
    std::vector<GameObject*> found;
    world().ForEachSectorObject([&](Sector&, GameObject& object) {
      const Vec3& p = object.GetPosition();
      if (World::BlockingTypes(kObjectPlayer, object.type) && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)
        found.push_back(&object);
    });
    return found;
  }

  // The top of the highest block on the tiles from `start` along `heading` to the map's edge.
  float HighestGroundOnTheWayOut(const Vec3& start, const Vec3& heading) {
    float highest = 0.0f;
    for (Vec3 p = start; p.x >= -48.0f && p.x < 64.0f && p.y >= -16.0f && p.y < 80.0f; p += heading * 0.5f) {
      for (const Block& block : world().TileAt(WorldToTilePos(p)).blocks) highest = std::max(highest, block.top);
    }
    return highest;
  }

  std::vector<std::unique_ptr<XMesh>> meshes;
  FakeEngineContext engine;
  GSGame game;
};

// A game saved out here is listed under the world's description: the field's own name, not the
// game's placeholder before the world is read nor a station sector's.
TEST_F(OutdoorWorldTest, TheFieldIsListedUnderANameOfItsOwn) {
  EXPECT_EQ(world().Description(), "Landing Field");
}

// The hull one sees is the box one boards by: the ship's mesh reaches the edges of its 0.8 box
// across and along (object x right, z forward), so walking into the hull is walking into the box.
TEST_F(OutdoorWorldTest, TheShipsHullFillsTheBoxItIsBoardedBy) {
  ASSERT_NE(engine.meshBounds.count("Ship"), 0u);
  const BoundingBox hull = engine.meshBounds["Ship"];
  std::unique_ptr<GameObject> ship = CreateObject(kObjectPlayerShip, nullptr);
  const BoundingBox box = ship->localBox;
  EXPECT_NEAR(hull.GetMin().x, box.GetMin().x, 0.02f);
  EXPECT_NEAR(hull.GetMax().x, box.GetMax().x, 0.02f);
  EXPECT_NEAR(hull.GetMin().z, box.GetMin().z, 0.02f);
  EXPECT_NEAR(hull.GetMax().z, box.GetMax().z, 0.02f);
}

TEST_F(OutdoorWorldTest, TheStartAndTheParkedShipStandOnTheField) {
  EXPECT_EQ(world().Flags() & kWorldIndoor, 0u);
  ExpectFlatSquare(-8, 21, 0.0f);
  EXPECT_FLOAT_EQ(world().FloorHeightAt(kStart), 0.0f);
  EXPECT_TRUE(ShipLandsAt(kShipSpot)) << "the parked ship could not set down where it stands";
  for (int32_t x = -6; x <= -5; ++x)
    for (int32_t y = 21; y <= 22; ++y) EXPECT_EQ(TopBlock(x, y)->ceilingSection, "Block.Repair") << x << "," << y;
  // The first steps of a new game go where the walker looks, or east through the parked ship
  // (which stops no walker): both ways are free for a few metres.
  const Vec3 heading = Vec3(kStartLookAt.x - kStart.x, kStartLookAt.y - kStart.y, 0.0f).Normalized();
  for (const Vec3& way : {heading, Vec3(1.0f, 0.0f, 0.0f)}) {
    world().ForEachSectorObject([&](Sector&, GameObject& object) {
      if (World::BlockingTypes(kObjectPlayer, object.type)) {
        EXPECT_GT(DistanceToSegment(object.GetPosition(), kStart, kStart + way * 6.0f), 0.6f)
            << "object type " << object.type << " at " << object.GetX() << "," << object.GetY() << " is in the way";
      }
    });
  }

  int keyCards = 0;
  for (GameObject* card : Objects(kObjectCard)) {
    const Extradata& record = world().GetExtradata(card->extradataId);
    if (record.text != "1234" || record.param1 != kCardKey) continue;
    ++keyCards;
    EXPECT_LT(HorizontalDistance(card->GetPosition(), kStart), 2.5f);
    EXPECT_LT(card->GetZ(), Walking::kEyeHeight) << "the card is out of the walker's sight line";
  }
  EXPECT_EQ(keyCards, 1);
}

// The way through says: board the ship and put the throttle up at once. The ship then flies
// level where its nose points, at the height boarding lifted it to; nothing may stand in its
// way (a wall or a hill wrecks it in seconds, a scrape over ground takes its hull). The edge
// trigger ahead takes it back to the field, from where it flies on the same way: that way is
// free too, to the edge again.
TEST_F(OutdoorWorldTest, TheParkedShipFlownStraightOnAtFullThrottleMeetsNothing) {
  const Vec3 heading = (kShipLookAt - kShipSpot).Normalized();
  std::vector<Vec3> starts = {kShipSpot + Vec3(0.0f, 0.0f, kBoardingLift)};
  for (GameObject* trigger : Objects(kObjectTrigger)) {
    const ParamMap action = play::ParseTriggerText(world().GetExtradata(trigger->extradataId).text);
    const Vec3 back(action.GetFloat("TargetX"), action.GetFloat("TargetY"), starts[0].z);
    if (std::find(starts.begin(), starts.end(), back) == starts.end()) starts.push_back(back);
  }
  ASSERT_EQ(starts.size(), 2u) << "the edge triggers lead to more than one place";
  struct Caught : GameHooks {
    GameObject* trigger = nullptr;
    void OnContact(GameObject* a, GameObject* b) override {
      if (a->type == kObjectPlayerShip && b->type == kObjectTrigger) trigger = b;
    }
  } caught;
  world().SetGameHooks(&caught);
  constexpr float kFrame = 0.05f;
  constexpr int32_t kHull = 100;
  for (const Vec3& start : starts) {
    SCOPED_TRACE(testing::Message() << "from " << start.x << "," << start.y);
    std::unique_ptr<GameObject> made = CreateObject(kObjectPlayerShip, &engine);
    made->SetLookAt(start, start + heading, Vec3(0.0f, 0.0f, 1.0f));
    GameObject* ship = world().AddObject(std::move(made));
    ship->SetHealth(kHull);
    caught.trigger = nullptr;
    float nearest = 1.0e9f;  // the least room left below, above and beside the ship's box
    for (int frame = 0; frame < 40 * 20 && !caught.trigger; ++frame) {
      ship->acceleration = heading * 90.0f;
      world().Update(WorldToTilePos(ship->GetPosition()), kFrame);
      for (float room = 0.05f; room < 0.3f; room += 0.05f) {
        BoundingBox around = ship->GetBounds();
        around.Inflate(2.0f * room, 2.0f * room, 2.0f * room);
        if (world().BoxCollides(nullptr, around)) {
          nearest = std::min(nearest, room);
          break;
        }
      }
    }
    ASSERT_NE(caught.trigger, nullptr) << "the ship stopped at " << ship->GetPosition().x << "," << ship->GetPosition().y
                                       << "," << ship->GetPosition().z;
    EXPECT_GT(ship->GetX(), 60.0f) << "it was not the east edge";
    EXPECT_EQ(ship->GetHealth(), kHull) << "it bumped into something on the way";
    EXPECT_GT(nearest, 0.25f) << "it passed something within " << nearest;
    world().RemoveObject(ship);
  }
}

// The enemy base's guardian fires at a walker within its range from anywhere on the square it
// flies, seen or not. Its shots must not reach the field, the station or the grass round them,
// where the way through goes and a new player looks about.
TEST_F(OutdoorWorldTest, TheGuardiansFireReachesNoWalkerRoundTheFieldAndTheStation) {
  const std::vector<GameObject*> bases = Objects(kObjectEnemyBase);
  ASSERT_EQ(bases.size(), 1u);
  // The base sends up its guardian at its first update; the guardian's flight is recorded over
  // two rounds of its square.
  std::vector<Vec3> flight;
  for (int frame = 0; frame < 45 * 20; ++frame) {
    world().Update(WorldToTilePos(bases[0]->GetPosition()), 0.05f);
    for (const auto& entry : world().FreeObjects())
      if (entry.second != nullptr && entry.second->type == kObjectGuardian) flight.push_back(entry.second->GetPosition());
  }
  ASSERT_GT(flight.size(), 800u) << "no guardian flew";
  // The field, the station and a margin of grass round them, as tiles.
  constexpr int32_t kX0 = -28, kY0 = -16, kX1 = 15, kY1 = 41;
  // Each tile's floor once, not once for every point of the flight.
  std::vector<float> floors;
  for (int32_t x = kX0; x <= kX1; ++x)
    for (int32_t y = kY0; y <= kY1; ++y) floors.push_back(world().FloorHeightAt(Vec3(x + 0.5f, y + 0.5f, 0.0f)));
  float nearest = 1.0e9f;
  Vec3 where;
  for (const Vec3& g : flight)
    for (int32_t x = kX0, tile = 0; x <= kX1; ++x)
      for (int32_t y = kY0; y <= kY1; ++y, ++tile) {
        const Vec3 feet(std::clamp(g.x, float(x), float(x + 1)), std::clamp(g.y, float(y), float(y + 1)), floors[tile]);
        const float d = (g - feet).Length();
        if (d < nearest) {
          nearest = d;
          where = feet;
        }
      }
  EXPECT_GT(nearest, Guardian::kFireRange + 1.0f) << "the guardian fires at a walker at " << where.x << "," << where.y;
}

// A ship flying low over a tile without blocks would fall through to the world's floor plane;
// a sector of empty tiles is such a hole too.
TEST_F(OutdoorWorldTest, TheGroundHasNoHoles) {
  EXPECT_LE(world().Sectors().size(), 64u) << "the world grows beyond what loads and draws quickly";
  for (const auto& [key, sector] : world().Sectors())
    for (int32_t ty = 0; ty < sector.tiles.Height(); ++ty)
      for (int32_t tx = 0; tx < sector.tiles.Width(); ++tx)
        EXPECT_FALSE(sector.tiles.GetCell(tx, ty).blocks.empty())
            << "no ground at tile " << key.first * 16 + tx << "," << key.second * 16 + ty;
}

TEST_F(OutdoorWorldTest, TheRepairTerminalsBoxHoldsTheParkedShip) {
  int repairChoices = 0;
  for (GameObject* terminal : Objects(kObjectTerminal)) {
    const Extradata& record = world().GetExtradata(terminal->extradataId);
    if (record.param1 != 1) continue;
    TerminalScript script;
    ASSERT_TRUE(LoadTerminalScript(record.text, script));
    const auto start = script.screens.find("Start");
    ASSERT_NE(start, script.screens.end());
    EXPECT_FALSE(start->second.title.empty());
    bool leaves = false;
    for (const ParamMap& choice : start->second.choices) {
      if (choice.GetString("Action") == "Abort") leaves = true;
      if (choice.GetString("Action") != "RepairShip") continue;
      ++repairChoices;
      EXPECT_EQ(ToUpperCopy(choice.GetString("ShipWorld")), "WORLD");
      const Vec3 corner(choice.GetFloat("PosX"), choice.GetFloat("PosY"), choice.GetFloat("PosZ"));
      for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        EXPECT_GT(kShipSpot.*axis, corner.*axis);
        EXPECT_LT(kShipSpot.*axis, corner.*axis + 3.0f);
      }
      EXPECT_LT(HorizontalDistance(terminal->GetPosition(), kShipSpot), 3.0f) << "the terminal is not beside the pad";
    }
    EXPECT_TRUE(leaves) << "the repair screen has no way out";
  }
  EXPECT_EQ(repairChoices, 1);

  // The ship's log by the pad tells of the hull; it stays short enough for one screen.
  const std::vector<GameObject*> logs = Objects(kObjectDiary);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_LT(HorizontalDistance(logs[0]->GetPosition(), kShipSpot), 4.0f);
  const std::string& log = world().GetExtradata(logs[0]->extradataId).text;
  EXPECT_NE(log.find("25 %"), std::string::npos);
  EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 11);
}

// Above a height of about ten metres a level window shows no ground: what shows a pilot the
// hangar from there is a column of lights over the well, reaching from the roof's height up past
// the height the way through flies at, and nothing of it stops the ship sinking through it.
TEST_F(OutdoorWorldTest, ABeaconOverTheHangarsWellShowsItAtFlyingHeight) {
  float lowest = 1000.0f, highest = 0.0f;
  for (GameObject* light : Objects(kObjectBlinkingLight)) {
    const Vec3& p = light->GetPosition();
    if (p.x <= kPadX0 || p.x >= kPadX1 + 1 || p.y <= kPadY0 || p.y >= kPadY1 + 1 || p.z <= kRoofTop) continue;
    lowest = std::min(lowest, p.z);
    highest = std::max(highest, p.z);
    EXPECT_FALSE(World::BlockingTypes(kObjectPlayerShip, light->type));
  }
  EXPECT_LE(lowest, kRoofTop + 1.5f);
  EXPECT_GE(highest, 14.0f);
}

TEST_F(OutdoorWorldTest, TheShipLandsAnywhereOnTheHangarPadAndNowhereElseOnTheRoof) {
  for (int32_t x = kPadX0; x <= kPadX1; ++x)
    for (int32_t y = kPadY0; y <= kPadY1; ++y) {
      ExpectFlatSquare(x, y, kPadTop);
      // Along the walls the ship's box, with the little room the landing looks at round it,
      // must stay off the wall's tile.
      constexpr float kRoom = 0.55f;
      const Vec3 centre(std::clamp(x + 0.5f, kPadX0 + kRoom, kPadX1 + 1 - kRoom),
                        std::clamp(y + 0.5f, kPadY0 + kRoom, kPadY1 + 1 - kRoom), kPadTop + kShipHalfHeight);
      EXPECT_TRUE(ShipLandsAt(centre)) << "tile " << x << "," << y;
    }
  // The well's walls stand 3 high all round the pad, the door's wall too.
  for (int32_t x = kPadX0 - 1; x <= kPadX1 + 1; ++x)
    for (int32_t y = kPadY0 - 1; y <= kPadY1 + 1; ++y) {
      if (x >= kPadX0 && x <= kPadX1 && y >= kPadY0 && y <= kPadY1) continue;
      float top = 0.0f;
      for (const Block& block : world().TileAt(GridToTilePos(x, y)).blocks) top = std::max(top, block.top);
      EXPECT_FLOAT_EQ(top, kRoofTop) << "the hangar's wall at " << x << "," << y;
      EXPECT_FALSE(ShipLandsAt(Vec3(x + 0.5f, y + 0.5f, kRoofTop + kShipHalfHeight))) << x << "," << y;
    }
  // Nor does it set down anywhere else on the roof, where the fighters would reach it.
  for (const Vec3& roof : {Vec3(-11.5f, -7.5f, 0.0f), Vec3(3.5f, 7.5f, 0.0f), Vec3(-11.5f, 7.5f, 0.0f)})
    EXPECT_FALSE(ShipLandsAt(roof + Vec3(0.0f, 0.0f, kRoofTop + kShipHalfHeight))) << roof.x << "," << roof.y;
}

// Fighters home in on the ship wherever it stands and ram it (20 a ram): a ship parked in the
// hangar stands below its walls, where a fighter coming over them cannot sink to it before it
// meets the far wall. Fighters set off round the parked ship as the game spawns them (50 away,
// at its height) and from higher up; none may touch it. The same fighters round a ship parked
// on the open field ram it, which shows that the flight is the game's.
TEST_F(OutdoorWorldTest, NoFighterReachesAShipParkedInTheHangar) {
  struct Rams : GameHooks {
    int count = 0;
    void OnContact(GameObject* a, GameObject* b) override {
      if (a->type == kObjectPlayerShip && b->type == kObjectFighter && !b->removeFlag) {
        ++count;
        b->MarkForRemoval();
      }
    }
  } rams;
  world().SetGameHooks(&rams);
  struct Parking {
    const char* where;
    Vec3 spot;
    bool reachable;
  };
  const Parking parkings[] = {
      {"the hangar's middle", Vec3(kPadCentre.x, kPadCentre.y, kPadTop + kShipHalfHeight + 0.1f), false},
      {"the hangar's corner", Vec3(kPadX0 + 0.5f, kPadY0 + 0.5f, kPadTop + kShipHalfHeight + 0.1f), false},
      {"the hangar's door", Vec3(kPadX1 + 0.5f, -0.5f, kPadTop + kShipHalfHeight + 0.1f), false},
      {"the open field", Vec3(-12.5f, 26.5f, kShipHalfHeight + 0.1f), true},
  };
  constexpr float kFrame = 0.05f;
  for (const Parking& parking : parkings) {
    SCOPED_TRACE(parking.where);
    std::unique_ptr<GameObject> made = CreateObject(kObjectPlayerShip, &engine);
    made->SetLookAt(parking.spot, parking.spot + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    GameObject* ship = world().AddObject(std::move(made));
    world().SetShip(ship);
    int launched = 0;
    for (float height : {0.0f, 1.5f, 3.0f, 6.0f}) {
      for (int angle = 0; angle < 360; angle += 30) {
        const float a = static_cast<float>(angle + 15 * (static_cast<int>(height) % 2)) * kDegreesToRadians;
        const Vec3 from = parking.spot + Vec3(50.0f * std::cos(a), 50.0f * std::sin(a), height);
        std::unique_ptr<GameObject> fighter = CreateObject(kObjectFighter, &engine);
        fighter->SetLookAt(from, Vec3(parking.spot.x, parking.spot.y, from.z), Vec3(0.0f, 0.0f, 1.0f));
        if (world().BoxCollides(fighter.get(), fighter->GetBounds())) continue;
        world().AddFreeObject(std::move(fighter));
        ++launched;
      }
    }
    EXPECT_GT(launched, 36);
    rams.count = 0;
    for (int frame = 0; frame < 40 * 20; ++frame) world().Update(WorldToTilePos(ship->GetPosition()), kFrame);
    if (parking.reachable) EXPECT_GT(rams.count, 0) << "the fighters never reach even a ship in the open";
    else EXPECT_EQ(rams.count, 0) << "of " << launched << " fighters";
    world().ForEachFreeObject([](GameObject& object) {
      if (object.type == kObjectFighter) object.MarkForRemoval();
    });
    world().SetShip(nullptr);
    world().RemoveObject(ship);
    world().Update(WorldToTilePos(parking.spot), kFrame);
  }
}

// The walker uses what its eyes' line meets within the object's reach; each thing the route uses
// is reached from a spot beside it, looking at it.
TEST_F(OutdoorWorldTest, TheRouteObjectsAreUsedByFacingThem) {
  struct Use {
    const char* what;
    int32_t type;
    Vec3 feet;
    Vec3 lookAt;
  };
  const Use uses[] = {
      {"key card on its table", kObjectCard, Vec3(-7.5f, 22.5f, 0.0f), Vec3(-7.5f, 23.2f, 0.31f)},
      {"repair terminal", kObjectTerminal, Vec3(-4.3f, 22.8f, 0.0f), Vec3(-3.6f, 22.8f, 0.6f)},
      {"ship log on its table", kObjectDiary, Vec3(-4.2f, 24.3f, 0.0f), Vec3(-3.6f, 24.3f, 0.33f)},
      {"health station", kObjectHealthStation, Vec3(-2.5f, 11.4f, 0.0f), Vec3(-2.5f, 11.0f, 0.6f)},
      {"lift button", kObjectLiftButton, Vec3(-4.5f, 17.5f, 0.0f), Vec3(-5.4f, 17.5f, 0.6f)},
  };
  for (const Use& use : uses) {
    const Vec3 eyes = use.feet + Vec3(0.0f, 0.0f, Walking::kEyeHeight);
    const GameObject* picked = world().PickObject(eyes, (use.lookAt - eyes).Normalized(), 1.0f, nullptr);
    ASSERT_NE(picked, nullptr) << use.what << " is out of reach";
    EXPECT_EQ(picked->type, use.type) << use.what;
    // The spot is free to stand on.
    EXPECT_TRUE(WalkerBlockersIn(use.feet.x - 0.2f, use.feet.y - 0.2f, use.feet.x + 0.2f, use.feet.y + 0.2f).empty())
        << use.what;
  }
}

TEST_F(OutdoorWorldTest, DoorSidesAndTheLiftLeadIntoTheStation) {
  struct Door {
    std::string target;
    int32_t x, y;
    uint32_t sides;
    float bottom;
    bool operator==(const Door&) const = default;
  };
  std::map<std::pair<int64_t, int64_t>, Door> doors;
  for (const auto& [key, sector] : world().Sectors())
    for (int32_t ty = 0; ty < sector.tiles.Height(); ++ty)
      for (int32_t tx = 0; tx < sector.tiles.Width(); ++tx)
        for (const Block& block : sector.tiles.GetCell(tx, ty).blocks)
          if ((block.flags & kBlockDoorSides) != 0)
            doors[{int64_t{key.first} * 16 + tx, int64_t{key.second} * 16 + ty}] =
                Door{block.doorTarget, block.doorX, block.doorY, block.flags & kBlockDoorSides, block.bottom};
  const std::map<std::pair<int64_t, int64_t>, Door> expected = {
      {{-4, 10}, Door{"ALPHA", 2, 8, kBlockDoorN | kBlockDoorS, 0.0f}},
      {{1, -1}, Door{"EPSILON", 2, 8, kBlockDoorE | kBlockDoorW, kPadTop}},
  };
  EXPECT_TRUE(doors == expected) << "the world has " << doors.size() << " door tiles, not the two of the station";

  const std::vector<GameObject*> lifts = Objects(kObjectLiftButton);
  ASSERT_EQ(lifts.size(), 1u);
  const Extradata& lift = world().GetExtradata(lifts[0]->extradataId);
  EXPECT_EQ(lift.text, "ALPHA,0");
  EXPECT_EQ(lift.param1, 5);
  EXPECT_EQ(lift.param2, 5);
  EXPECT_LT(HorizontalDistance(lifts[0]->GetPosition(), Vec3(-5.5f, 17.5f, 0.0f)), 1.0f);
}

TEST_F(OutdoorWorldTest, ArrivalTilesAreFreeFloorWithRoomToWalkWest) {
  struct Arrival {
    int32_t x, y;
    float height;
  };
  for (const Arrival& a : {Arrival{-3, 12, 0.0f}, Arrival{-6, 19, 0.0f}, Arrival{0, -1, kPadTop}}) {
    SCOPED_TRACE(testing::Message() << "arrival " << a.x << "," << a.y);
    ExpectFlatSquare(a.x, a.y, a.height);
    ExpectFlatSquare(a.x - 1, a.y, a.height);
    EXPECT_TRUE(WalkerBlockersIn(a.x - 1.0f, a.y - 0.2f, a.x + 1.2f, a.y + 1.2f).empty());
  }
}

TEST_F(OutdoorWorldTest, TurretsAndTheEnemyBaseStandAwayFromTheRoute) {
  const Vec3 ship(kShipSpot.x, kShipSpot.y, 0.0f);
  const std::vector<GameObject*> turrets = Objects(kObjectTurret);
  EXPECT_GE(turrets.size(), 2u);
  EXPECT_LE(turrets.size(), 3u);
  for (GameObject* turret : turrets) {
    const Vec3& p = turret->GetPosition();
    SCOPED_TRACE(testing::Message() << "turret at " << p.x << "," << p.y);
    EXPECT_GT(HorizontalDistance(p, kStart), 30.0f);
    EXPECT_GT(DistanceToSegment(p, ship, kPadCentre), 30.0f);
    EXPECT_NEAR(p.z, world().FloorHeightAt(p + Vec3(0.0f, 0.0f, 0.1f)), 1e-4f) << "the turret floats or is buried";
  }

  const std::vector<GameObject*> bases = Objects(kObjectEnemyBase);
  ASSERT_EQ(bases.size(), 1u);
  const Vec3 base = bases[0]->GetPosition();
  EXPECT_GT(DistanceToSegment(base, ship, kPadCentre), 30.0f);
  // Its guardian flies a square of 20 units two above the base: no ground may rise into it.
  const int32_t bx = static_cast<int32_t>(std::floor(base.x)), by = static_cast<int32_t>(std::floor(base.y));
  for (int32_t x = bx - 11; x <= bx + 11; ++x)
    for (int32_t y = by - 11; y <= by + 11; ++y) {
      // Walkable or not (the outermost tiles are not).
      const Tile& tile = world().TileAt(GridToTilePos(x, y));
      ASSERT_FALSE(tile.blocks.empty()) << x << "," << y;
      for (const Block& block : tile.blocks) EXPECT_LE(block.top, base.z + 0.5f) << x << "," << y;
    }
}

// The ship flown at full throttle toward each edge of the map, at every height it can fly (its
// box between the ground and the world's ceiling plane), meets an edge trigger before it leaves
// the ground's last tile: the trigger's action sets it back onto the field.
TEST_F(OutdoorWorldTest, TheShipMeetsAnEdgeTriggerAtEveryHeightTowardEveryEdge) {
  struct Edge {
    const char* name;
    Vec3 start, heading;
    float limit;  // the ground's outer side along the heading
  };
  const Edge edges[] = {
      {"west", Vec3(-45.5f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), -48.0f},
      {"east", Vec3(61.5f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 64.0f},
      {"north", Vec3(0.0f, -13.5f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), -16.0f},
      {"south", Vec3(0.0f, 77.5f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), 80.0f},
  };
  struct Caught : GameHooks {
    GameObject* trigger = nullptr;
    void OnContact(GameObject* a, GameObject* b) override {
      if (a->type == kObjectPlayerShip && b->type == kObjectTrigger) trigger = b;
    }
  } caught;
  world().SetGameHooks(&caught);
  constexpr float kFrame = 0.05f;
  int flights = 0;
  for (const Edge& edge : edges) {
    for (float z = 0.5f; z < 19.6f; z += 1.0f) {
      // Along the edge the flights spread over its sectors.
      const float along = std::fmod(z * 7.3f, 1.0f);
      Vec3 start = edge.start;
      if (edge.heading.x != 0.0f) start.y = -15.5f + along * 95.0f;
      else start.x = -47.5f + along * 111.0f;
      start.z = std::max(z, kShipHalfHeight + 0.05f + HighestGroundOnTheWayOut(start, edge.heading));
      SCOPED_TRACE(testing::Message() << edge.name << " edge from " << start.x << "," << start.y << " at " << start.z);
      std::unique_ptr<GameObject> made = CreateObject(kObjectPlayerShip, &engine);
      made->SetLookAt(start, start + edge.heading, Vec3(0.0f, 0.0f, 1.0f));
      GameObject* ship = world().AddObject(std::move(made));
      ship->SetHealth(1000000);  // a bump on the way is no matter here
      caught.trigger = nullptr;
      for (int frame = 0; frame < 400 && !caught.trigger; ++frame) {
        ship->acceleration = edge.heading * 90.0f;
        world().Update(WorldToTilePos(ship->GetPosition()), kFrame);
        if (ship->GetPosition().Dot(edge.heading) > edge.limit * (edge.heading.x + edge.heading.y)) break;
      }
      ASSERT_NE(caught.trigger, nullptr) << "the ship reached " << ship->GetPosition().x << "," << ship->GetPosition().y << ","
                                  << ship->GetPosition().z;
      // Its action takes the ship back to the field of this world.
      const std::string action = world().GetExtradata(caught.trigger->extradataId).text;
      EXPECT_NE(action.find("Action=ChangeWorld\n"), std::string::npos) << action;
      EXPECT_NE(ToUpperCopy(action).find("WORLD=WORLD\n"), std::string::npos) << action;
      world().RemoveObject(ship);
      ++flights;
    }
  }
  EXPECT_EQ(flights, 4 * 20);
}

// The outermost tiles are not walkable: beyond them, where no sector is, nothing would stop a
// walker. A walker on any tile next to them, walked out toward the edge, stops at them, and no
// trigger's box meets its own (the box contacts are found by) on the way, so no edge trigger
// takes it anywhere; the test above shows that they still catch a ship at every height.
TEST_F(OutdoorWorldTest, AWalkerStopsShortOfTheEdgeAndNoEdgeTriggerMeetsIt) {
  const std::vector<GameObject*> triggers = Objects(kObjectTrigger);
  ASSERT_FALSE(triggers.empty());
  GameObject* walker = world().AddObject(CreateObject(kObjectPlayer, &engine));
  ASSERT_NE(walker, nullptr);
  struct Edge {
    const char* name;
    int32_t dx, dy;
  };
  const Edge edges[] = {{"west", -1, 0}, {"east", 1, 0}, {"north", 0, -1}, {"south", 0, 1}};
  int walks = 0;
  for (const Edge& edge : edges) {
    // The tiles next to the outermost ones, corners left out (they lie on two edges).
    const int32_t first = edge.dx != 0 ? kGroundY0 + 1 : kGroundX0 + 1;
    const int32_t last = edge.dx != 0 ? kGroundY1 - 1 : kGroundX1 - 1;
    for (int32_t i = first; i <= last; ++i) {
      const int32_t tx = edge.dx < 0 ? kGroundX0 + 1 : edge.dx > 0 ? kGroundX1 - 1 : i;
      const int32_t ty = edge.dy < 0 ? kGroundY0 + 1 : edge.dy > 0 ? kGroundY1 - 1 : i;
      SCOPED_TRACE(testing::Message() << edge.name << " edge, from tile " << tx << "," << ty);
      Vec3 feet(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f, 100.0f);
      feet.z = world().FloorHeightAt(feet);  // the top surface
      const Vec3 out(static_cast<float>(edge.dx), static_cast<float>(edge.dy), 0.0f);
      world().SetObjectPosition(walker, feet);
      walker->SetLookAt(feet, feet + out, Vec3(0.0f, 0.0f, 1.0f));
      for (int step = 0; step < 20; ++step) {
        uint8_t door = 0;
        TilePos doorTile;
        world().MoveWalker(walker, out * 0.1f, door, doorTile);
        for (GameObject* trigger : triggers)
          ASSERT_FALSE(walker->GetCollisionBox().Intersects(trigger->GetCollisionBox()))
              << "at " << walker->GetX() << "," << walker->GetY() << "," << walker->GetZ();
      }
      // It stands in its tile, the box it walks with less than a step short of the outermost
      // tile.
      EXPECT_EQ(WorldToTilePos(walker->GetPosition()), GridToTilePos(tx, ty));
      const BoundingBox box = walker->GetBounds();
      const float gap = edge.dx < 0   ? box.GetMin().x - static_cast<float>(kGroundX0 + 1)
                        : edge.dx > 0 ? static_cast<float>(kGroundX1) - box.GetMax().x
                        : edge.dy < 0 ? box.GetMin().y - static_cast<float>(kGroundY0 + 1)
                                      : static_cast<float>(kGroundY1) - box.GetMax().y;
      EXPECT_GT(gap, 0.0f);
      EXPECT_LT(gap, 0.11f);
      ++walks;
    }
  }
  EXPECT_EQ(walks, 2 * (kGroundX1 - kGroundX0 - 1) + 2 * (kGroundY1 - kGroundY0 - 1));
}

}  // namespace
