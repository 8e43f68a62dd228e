// "WORLD", outdoors, "Landing Field": the country round the station, 7 x 6 sectors (tiles x -48..63,
// y -16..79; small y is north). Ground everywhere, so that a ship flying low meets no hole; hills
// of terraced Square blocks with ramps on their flanks, two ridges, a mesa and the enemy base's
// plateau.
//
// The route's places (world units; a tile (x, y) spans x..x+1, y..y+1):
//   new game start      (-7.39, 21.50, 0) (placed by the game), on the landing field, looking
//                       at the point (1.00, -0.08): north-north-east, at the station's door
//   landing field       tiles x -18..-1, y 12..31, flat Square at 0 ("Block.Floor")
//   parked ship         (-5.41, 21.87, 0.40) (placed by the game), on the red repair pad, its
//                       nose a little north of east: out over the open field and the sky lane
//   red repair pad      tiles x -7..-5, y 21..23, flat Square at 0 ("Block.Repair")
//   repair terminal     (-3.60, 22.80, 0), Terminal::kScript, facing the pad; RepairShip box corner
//                       (-7, 21, 0), 3 x 3 x 3, so x -7..-4, y 21..24, z 0..3
//   key card "1234"     (-7.50, 23.20, 0.30), on a table just south of the start
//   ship log (Diary)    (-3.60, 24.30, 0.30), on a table beside the terminal
//   station entrance    door side of wall tile (-4, 10), sides N and S -> ALPHA tile (2, 8); the
//                       wall y = 10 runs x -13..5 in front of the building, 3 high; the health
//                       station stands against it at (-2.50, 11.10, 0.60), the hum sounds at (-3.5, 12.5)
//   lift button         (-4.90, 17.50, 0.60), "ALPHA,0" -> ALPHA tile (5, 5), facing +x; it
//                       stands beside the first steps of a new game, not in their way
//   arrivals            (-3, 12) from ALPHA's door, (-6, 19) by lift, (0, -1) from EPSILON
//   station building    tiles x -13..5, y -9..9, solid, its roof flat at 9.0 (sector walls,
//                       on which no ship lands)
//   roof hangar         a well in the roof: the pad tiles x -9..0, y -6..3 at 6.0
//                       ("Block.LandingPad"), walled 3 high all round, lights at its corners
//   hangar door         door side of tile (1, -1) in the well's east wall, 6.0..9.0, sides E and
//                       W -> EPSILON tile (2, 8)
//   sky lane            tiles y 6..32 from x -22 to the map's east edge: flat ground, nothing
//                       that stops a ship, so that the parked ship boarded and flown straight
//                       on at full throttle meets nothing before the edge trigger takes it back
//   turrets             on hill tops (-40.5, -9.5, 4.0) and (14.5, 66.5, 3.5), range 30, and
//                       (-33.5, 64.5, 4.5), range 15: all over 30 from the start and the flight
//   enemy base          (52.5, 68.5, 2.5) on the plateau in the south-east corner; its guardian
//                       flies a square of 20 units two above it (x 42.5..62.5, y 58.5..78.5)
//                       and fires at a walker within 30 of it: the field, the station and the
//                       grass round them lie beyond that
//   mesa                tiles x -35..-27, y 28..36, flat Square at 2.0: somewhere else to land
//   edge triggers       the outermost tile ring, one per sector side: back to (-10, 30) on the
//                       field, the ship at the height it flew; the ring's ground is not
//                       walkable, so that no walker reaches a trigger or steps off the map
// The hangar's walls keep the fighters off a ship parked on its pad: a fighter follows the
// ship's height at no more than about 1.2 units a second while it flies 15, so coming over the
// walls (9.0) it cannot sink onto a ship standing at 6.4 before it meets the far wall.
// Usable objects stand where a walker's eyes (0.6 up) meet their mesh within their reach: the
// health station (reach 0.4) and the lift button (0.6) keep their point at eye level and stand
// on the floor (kEyeLevel), cards and logs lie on tables.
// The field and the building keep a clear margin (tiles x -22..24, y -14..40): no hill rises there,
// so the roof is reached by air only and the flight from the field to the roof passes no turret.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "game/world/objects/Stations.h"
#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/groups/Groups.h"
#include "tools/datagen/groups/WorldKit.h"

namespace datagen {

namespace {

// ---------------------------------------------------------------- the map's extent and places

constexpr int32_t kMinX = -48, kMaxX = 63;  // tiles, inclusive: sectors -3..3
constexpr int32_t kMinY = -16, kMaxY = 79;  // sectors -1..4
constexpr int32_t kSectorSide = 16;

struct TileRect {
  int32_t x0, y0, x1, y1;  // inclusive
  bool Holds(int32_t x, int32_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Where no hill or ridge rises: the field and the station with a margin, and the sky lane east.
constexpr TileRect kClearAreas[] = {{-22, -14, 24, 40}, {-22, 6, kMaxX, 32}};
constexpr TileRect kLandingField{-18, 12, -1, 31};
constexpr TileRect kRepairPad{-7, 21, -5, 23};
constexpr TileRect kBuilding{-13, -9, 5, 9};
constexpr TileRect kHangarPad{-9, -6, 0, 3};
constexpr int32_t kEntranceWallY = 10, kEntranceWallX0 = -13, kEntranceWallX1 = 5;
constexpr int32_t kEntranceDoorX = -4;
constexpr int32_t kHangarDoorX = 1, kHangarDoorY = -1;
constexpr float kRoofTop = 9.0f;
constexpr float kPadTop = 6.0f;
constexpr float kWallTop = 3.0f;
constexpr float kDoorTop = 1.1f;
constexpr float kTerraceStep = 0.5f;
constexpr const char* kFieldName = "Landing Field";
// The hangar beacon's lights, from just over the roof up past the height one crosses it at.
constexpr float kBeaconHeights[] = {10.0f, 11.5f, 13.0f, 14.5f};

// The outermost tile ring: the ship flies over it into the edge triggers, a walker stays off
// it (beyond it, where no sector is, nothing would stop a walker).
bool OnTheEdge(int32_t x, int32_t y) { return x == kMinX || x == kMaxX || y == kMinY || y == kMaxY; }

bool InClearArea(int32_t x, int32_t y) {
  for (const TileRect& area : kClearAreas)
    if (area.Holds(x, y)) return true;
  return false;
}

const char* const kGrass = "Ground.Grass";
const char* const kRock = "Ground.Rock";
const char* const kRepair = "Block.Repair";
const char* const kLandingPad = "Block.LandingPad";
const char* const kHum = "Entrance.Hum";

// A hill: flat within `plateau` of its centre, falling by `fall` a tile beyond, in terraces.
// Square hills measure the distance along the larger axis, round ones straight.
struct Hill {
  float cx, cy, plateau, height, fall;
  bool square;
};

const Hill kHills[] = {
    {-40.5f, -9.5f, 2.5f, 4.0f, 0.7f, false},   // turret hill, north-west
    {14.5f, 66.5f, 2.5f, 3.5f, 0.7f, false},    // turret hill, south
    {-33.5f, 64.5f, 3.0f, 4.5f, 0.6f, false},   // turret hill, south-west
    {52.5f, 68.5f, 8.5f, 2.5f, 1.0f, true},     // the enemy base's plateau, south-east
    {-30.5f, 32.5f, 4.0f, 2.0f, 1.0f, true},    // a mesa west of the field, flat enough to land on
    {40.5f, -6.5f, 3.0f, 3.0f, 0.8f, false},    // north-east, beyond the sky lane
    {-8.5f, 56.5f, 2.0f, 3.0f, 0.8f, false},
    {6.5f, 60.5f, 3.0f, 2.5f, 0.6f, false},
    {28.5f, 50.5f, 2.0f, 3.5f, 0.9f, false},
    {-44.5f, 14.5f, 2.0f, 2.5f, 0.8f, false},
};

// A ridge: a straight line of tiles at one height; its flanks become ramps.
struct Ridge {
  TileRect tiles;
  float height;
};

const Ridge kRidges[] = {
    {{-42, 44, -22, 44}, 2.5f},  // east-west, between the mesa and the south-west turret
    {{34, 38, 34, 54}, 3.0f},    // north-south, south-east of the field
};

// ---------------------------------------------------------------- textures and the hum

Canvas GrassTexture() {
  Canvas c(128, 128, 0xFF4F6A36);
  std::minstd_rand rng(74);
  std::uniform_real_distribution<double> at(0.0, 128.0);
  for (int i = 0; i < 14; ++i) c.Glow(at(rng), at(rng), 18 + (i % 4) * 6, (i & 1) ? 0x50304A22 : 0x40708A48);
  for (int i = 0; i < 1400; ++i) {
    const int x = static_cast<int>(at(rng)), y = static_cast<int>(at(rng));
    c.FillRect(x, y, 2, 2, (i % 3 == 0) ? 0x60263618 : 0x5090A860);
  }
  return c;
}

Canvas RockTexture() {
  Canvas c(128, 128, 0xFF5E574E);
  std::minstd_rand rng(31);
  std::uniform_real_distribution<double> at(0.0, 128.0);
  for (int i = 0; i < 40; ++i) {
    const double x = at(rng), y = at(rng), r = 5 + at(rng) / 12;
    c.Disc(x, y, r + 1.5, 0xFF3E3832);
    c.Disc(x, y, r, (i % 3 == 0) ? 0xFF7E766A : 0xFF6C655B);
  }
  for (int i = 0; i < 600; ++i) c.Blend(static_cast<int>(at(rng)), static_cast<int>(at(rng)), 0x60000000);
  return c;
}

// The repair pad: red, a white rim and cross, hazard corners.
Canvas RepairTexture() {
  Canvas c(128, 128, 0xFFA81C1C);
  c.Gradient(8, 8, 112, 112, 0xFFC42828, 0xFF901414);
  c.FrameRect(0, 0, 128, 128, 0xFFF0F0F0, 5);
  c.FillRect(56, 24, 16, 80, 0xFFF0F0F0);
  c.FillRect(24, 56, 80, 16, 0xFFF0F0F0);
  for (int y = 5; y < 24; ++y)
    for (int x = 5; x < 24; ++x)
      if (((x + y) / 6) % 2 == 0 && x + y < 28) {
        c.Blend(x, y, 0xFFE0B010);
        c.Blend(127 - x, y, 0xFFE0B010);
        c.Blend(x, 127 - y, 0xFFE0B010);
        c.Blend(127 - x, 127 - y, 0xFFE0B010);
      }
  return c;
}

// The roof hangar's pad: dark plates with a yellow rim and a landing mark.
Canvas LandingPadTexture() {
  Canvas c(128, 128, 0xFF3A3E44);
  c.FrameRect(0, 0, 128, 128, 0xFF24272B, 2);
  c.FrameRect(6, 6, 116, 116, 0xFFE0C020, 4);
  c.FillRect(40, 36, 10, 56, 0xFFE0C020);
  c.FillRect(78, 36, 10, 56, 0xFFE0C020);
  c.FillRect(50, 59, 28, 10, 0xFFE0C020);
  return c;
}

// A slow, low hum of air pumps by the station's door; its volume breathes, so it loops unseen.
Clip EntranceHum() {
  Clip clip;
  Mix(clip, {Wave::Sine, 55, 55, 2.0, 0.6, 0.5, 0.5}, 0.0);
  Mix(clip, {Wave::Sine, 110, 112, 2.0, 0.25, 0.6, 0.6}, 0.0);
  Mix(clip, {Wave::Triangle, 165, 165, 2.0, 0.08, 0.7, 0.7}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 2.0, 0.05, 0.8, 0.8}, 0.0);
  Normalise(clip, 0.5);
  return clip;
}

struct OutdoorTexture {
  const char* section;
  const char* file;
  Canvas (*draw)();
};

const OutdoorTexture kTextures[] = {
    {kGrass, "images/outdoor/grass.png", GrassTexture},
    {kRock, "images/outdoor/rock.png", RockTexture},
    {kRepair, "images/outdoor/repair_pad.png", RepairTexture},
    {kLandingPad, "images/outdoor/landing_pad.png", LandingPadTexture},
};

void WriteAssets(DataSet& data) {
  for (const OutdoorTexture& t : kTextures) {
    // Opaque, so that the world batches them with the other block textures.
    AddBlockTexture(data, std::string("Texture.") + t.section, t.file, t.section, t.draw(), false);
  }
  AddSoundAsset(data, kHum, EntranceHum());
  AddSign(data, "StationAlpha", "STATION\nALPHA");
  AddSign(data, "EpsilonCore", "EPSILON\nCORE");
}

// ---------------------------------------------------------------- terrain

class HeightMap {
 public:
  HeightMap() : heights_((kMaxX - kMinX + 1) * (kMaxY - kMinY + 1), 0.0f) {}

  float At(int32_t x, int32_t y) const {
    if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return 0.0f;
    return heights_[Index(x, y)];
  }
  void Raise(int32_t x, int32_t y, float height) {
    float& h = heights_[Index(x, y)];
    h = std::max(h, height);
  }

 private:
  static size_t Index(int32_t x, int32_t y) {
    return static_cast<size_t>(y - kMinY) * (kMaxX - kMinX + 1) + static_cast<size_t>(x - kMinX);
  }
  std::vector<float> heights_;
};

float HillHeightAt(const Hill& hill, int32_t x, int32_t y) {
  const float dx = std::fabs(static_cast<float>(x) + 0.5f - hill.cx);
  const float dy = std::fabs(static_cast<float>(y) + 0.5f - hill.cy);
  const float distance = hill.square ? std::max(dx, dy) : std::sqrt(dx * dx + dy * dy);
  const float height = distance <= hill.plateau ? hill.height : hill.height - (distance - hill.plateau) * hill.fall;
  return std::floor(height / kTerraceStep) * kTerraceStep;
}

HeightMap BuildHeights() {
  HeightMap map;
  for (int32_t x = kMinX; x <= kMaxX; ++x)
    for (int32_t y = kMinY; y <= kMaxY; ++y) {
      if (InClearArea(x, y)) continue;
      for (const Hill& hill : kHills) map.Raise(x, y, HillHeightAt(hill, x, y));
      for (const Ridge& ridge : kRidges)
        if (ridge.tiles.Holds(x, y)) map.Raise(x, y, ridge.height);
    }
  return map;
}

// Where exactly one side of a tile borders higher ground, the tile becomes a ramp up to it.
// The ramp's name says which edge is high: corners 0 and 1 are the north edge (small y).
bool RampOf(const HeightMap& map, int32_t x, int32_t y, int32_t& shape, float& top) {
  const float here = map.At(x, y);
  struct Side {
    int32_t dx, dy, shape;
  };
  const Side sides[] = {{0, -1, kShapeRampNS}, {0, 1, kShapeRampSN}, {-1, 0, kShapeRampEW}, {1, 0, kShapeRampWE}};
  int higher = 0;
  for (const Side& side : sides) {
    const float there = map.At(x + side.dx, y + side.dy);
    if (there > here) {
      ++higher;
      shape = side.shape;
      top = there;
    }
  }
  return higher == 1;
}

// The height one stands on at a tile, the building's roof and the hangar's pad included; -1
// beyond the map, where the ground's edge shows.
float TopAt(const HeightMap& map, int32_t x, int32_t y) {
  if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return -1.0f;
  if (kHangarPad.Holds(x, y)) return kPadTop;
  return kBuilding.Holds(x, y) ? kRoofTop : map.At(x, y);
}

// A ground block textured only where it shows: its top, and the sides that stand above the
// neighbour's ground. Faces without a section are left out of the geometry, and the underside
// lies in the ground; that keeps the sectors' batches (and the file) small.
Block GroundBlock(const HeightMap& map, int32_t x, int32_t y, float top, float bottom, int32_t shape,
                  const char* walls, const char* face) {
  Block block = Surface(top, bottom, shape, "", face, "");
  const int32_t dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};  // N, E, S, W
  for (int side = 0; side < 4; ++side)
    if (TopAt(map, x + dx[side], y + dy[side]) < top) block.wallSections[static_cast<size_t>(side)] = walls;
  return block;
}

void BuildTerrain(World& world) {
  const HeightMap map = BuildHeights();
  for (int32_t x = kMinX; x <= kMaxX; ++x)
    for (int32_t y = kMinY; y <= kMaxY; ++y) {
      if (kBuilding.Holds(x, y)) {
        // The hangar door's tile is built up to the pad; its door block stands on that.
        const bool pad = kHangarPad.Holds(x, y);
        const bool door = x == kHangarDoorX && y == kHangarDoorY;
        // The roof round the well is a sector wall: as solid and as flat as a square, but no
        // ship sets down on it, so the only landing on the station is the hangar's.
        if (pad || door)
          Put(world, x, y, GroundBlock(map, x, y, kPadTop, -1.0f, kShapeSquare, "Block.Wall", pad ? kLandingPad : "Block.Floor"));
        else
          Put(world, x, y, GroundBlock(map, x, y, kRoofTop, -1.0f, kShapeSectorWall, "Block.Wall", "Block.Floor"));
        continue;
      }
      const float height = map.At(x, y);
      const char* face = kGrass;
      if (kRepairPad.Holds(x, y)) face = kRepair;
      else if (kLandingField.Holds(x, y)) face = "Block.Floor";
      const uint32_t walk = OnTheEdge(x, y) ? kBlockNotWalkable : 0u;
      Block ground = GroundBlock(map, x, y, height, -1.0f, kShapeSquare, kRock, face);
      ground.flags |= walk;
      Put(world, x, y, ground);
      int32_t shape = kShapeSquare;
      float top = height;
      if (RampOf(map, x, y, shape, top)) {
        Block ramp = GroundBlock(map, x, y, top, height, shape, kRock, kGrass);
        ramp.flags |= walk;
        Put(world, x, y, ramp);
      }
    }
}

// The wall in front of the station with its door, and the door from the hangar into the core.
// Door targets and arrival tiles are the ones the station's worlds lead back to.
// Both doors are a door high, as the station's own are, with a sign over them saying where
// they lead.
void BuildStation(World& world) {
  for (int32_t x = kEntranceWallX0; x <= kEntranceWallX1; ++x) {
    if (x != kEntranceDoorX) {
      Put(world, x, kEntranceWallY, Surface(kWallTop, 0.0f, kShapeSquare));
      continue;
    }
    Put(world, x, kEntranceWallY, DoorWall("ALPHA", 2, 8, kBlockDoorN | kBlockDoorS, kDoorTop));
    Put(world, x, kEntranceWallY, Surface(kWallTop, kDoorTop, kShapeSquare, "Sign.StationAlpha"));
  }
  Block door = DoorWall("EPSILON", 2, 8, kBlockDoorE | kBlockDoorW, kPadTop + kDoorTop);
  door.bottom = kPadTop;  // a door side is found at the height the walker stands on
  Put(world, kHangarDoorX, kHangarDoorY, door);
  Put(world, kHangarDoorX, kHangarDoorY, Surface(kRoofTop, kPadTop + kDoorTop, kShapeSquare, "Sign.EpsilonCore"));
}

// ---------------------------------------------------------------- objects

const char* const kRepairScript =
    "<Screen Name=\"Start\"><Label>Repair pad - Landing Field</Label>"
    "<Choice Action=\"RepairShip\" ShipWorld=\"WORLD\" PosX=\"-7\" PosY=\"21\" PosZ=\"0\">Repair ship</Choice>"
    "<Choice Action=\"Abort\">Leave</Choice></Screen>";

// The log screen wraps at 270 pixels of "Big" in a box 360 high: twelve lines this short fit unwrapped.
const char* const kShipLog =
    "SHIP LOG - ISC 74\n"
    "Home from Omega.\n"
    "The station is silent.\n"
    "Hull at 25 %.\n"
    "Do not fly yet:\n"
    "fighters, turrets.\n"
    "Red pad under the\n"
    "ship: repair it at\n"
    "the terminal by it.\n"
    "Station door: north,\n"
    "in the wall.\n"
    "Hangar: on roof.";

// A trigger whose box, as the game sizes and turns it when the world loads, spans lo..hi. The
// record's extents along the trigger's right and up are whole units and only the one forward
// is not, so the trigger faces along the box's thin side, east or north: its right then points
// along +y or +x, and its position, the box's corner nearest -x and +y, lies in the sector the
// box begins in. The exact placement is found by the trigger's own box rule.
void PlaceTrigger(World& world, const Vec3& lo, const Vec3& hi, const std::string& action) {
  const Vec3 size = hi - lo;
  const bool thinAlongY = size.x > size.y;
  const float forward = thinAlongY ? size.y : size.x;
  const float right = thinAlongY ? size.x : size.y;
  const Extradata record = Record(action, static_cast<int32_t>(std::lround(right)),
                                  static_cast<int32_t>(std::lround(size.z)), forward);
  const Vec3 corner(lo.x, thinAlongY ? hi.y : lo.y, lo.z);
  GameObject* trigger =
      Place(world, kObjectTrigger, corner, &record, TurnFor(thinAlongY ? Facing::kNorth : Facing::kEast));
  if (trigger == nullptr) return;
  trigger->OnLoaded(world);
  world.SetObjectPosition(trigger, trigger->GetPosition() + (lo - trigger->GetCollisionBox().GetMin()));
}

void PlaceObjects(World& world) {
  const Extradata card = Record("1234", kCardKey);
  Place(world, kObjectCard, Vec3(-7.5f, 23.2f, kTableHeight), &card);
  const Extradata table = Record("Table");
  Place(world, kObjectDeco, Vec3(-7.5f, 23.2f, 0.0f), &table);

  const Extradata terminal = Record(kRepairScript, Terminal::kScript);
  Place(world, kObjectTerminal, Vec3(-3.6f, 22.8f, 0.0f), &terminal, 180.0f);
  const Extradata log = Record(kShipLog);
  Place(world, kObjectDiary, Vec3(-3.6f, 24.3f, kTableHeight), &log, 180.0f);
  Place(world, kObjectDeco, Vec3(-3.6f, 24.3f, 0.0f), &table);

  Place(world, kObjectHealthStation, Vec3(-2.5f, 11.1f, kEyeLevel), nullptr, TurnFor(Facing::kSouth));
  const Extradata lift = Record("ALPHA,0", 5, 5);
  Place(world, kObjectLiftButton, Vec3(-4.9f, 17.5f, kEyeLevel), &lift);
  const Extradata hum = Record(kHum);
  Place(world, kObjectSound, Vec3(-3.5f, 12.5f, 1.0f), &hum);

  // Pulsing red lights at the hangar pad's corners, in two phases.
  int32_t phase = 0;
  for (float x : {kHangarPad.x0 + 0.25f, kHangarPad.x1 + 0.75f})
    for (float y : {kHangarPad.y0 + 0.25f, kHangarPad.y1 + 0.75f}) {
      const Extradata light = Record("FFFF3020", 1, phase++ % 2, 0.25f);
      Place(world, kObjectBlinkingLight, Vec3(x, y, kPadTop + 0.3f), &light);
    }

  const Extradata shortRange = Record("", 1);
  Place(world, kObjectTurret, Vec3(-40.5f, -9.5f, 4.0f));
  Place(world, kObjectTurret, Vec3(14.5f, 66.5f, 3.5f));
  Place(world, kObjectTurret, Vec3(-33.5f, 64.5f, 4.5f), &shortRange);
  Place(world, kObjectEnemyBase, Vec3(52.5f, 68.5f, 2.5f));

  // One trigger per sector along each edge: an object meets the objects of the sectors round
  // its own only, so one long box would catch nothing far from its corner. Across the ring each
  // box keeps a hundredth clear of the ring tile's sides (a position on a negative tile edge
  // counts as the tile before it), off the inner tiles a walker's box may reach up to; along it
  // the boxes follow on from sector to sector. Each reaches from below the ground to the
  // ceiling plane, to catch the ship at every height it can fly.
  const std::string back = "Action=ChangeWorld\nWorld=world\nTargetX=-10\nTargetY=30\n";
  constexpr float kClear = 0.01f;
  constexpr float kLow = -1.0f, kHigh = 20.0f;
  const float side = static_cast<float>(kSectorSide);
  for (int32_t y = kMinY; y <= kMaxY; y += kSectorSide) {
    const float y0 = static_cast<float>(y) + kClear;
    for (int32_t x : {kMinX, kMaxX})
      PlaceTrigger(world, Vec3(static_cast<float>(x) + kClear, y0, kLow),
                   Vec3(static_cast<float>(x + 1) - kClear, y0 + side, kHigh), back);
  }
  for (int32_t x = kMinX; x <= kMaxX; x += kSectorSide) {
    const float x0 = static_cast<float>(x) + kClear;
    for (int32_t y : {kMinY, kMaxY})
      PlaceTrigger(world, Vec3(x0, static_cast<float>(y) + kClear, kLow),
                   Vec3(x0 + side, static_cast<float>(y + 1) - kClear, kHigh), back);
  }

  // Objects are numbered by their place in the file and savegames keep the numbers: these came
  // later. What shows a pilot the way from above the roof, where a level window sees no ground:
  // a beacon, a column of pulsing lights over the middle of the hangar's well, from the roof's
  // height up to where one flies over it; steady amber lights on the well's rim; white ones on
  // the roof's corners. Lights stop nothing: the ship flies through the beacon as it sinks.
  const float wellX = (kHangarPad.x0 + kHangarPad.x1 + 1) * 0.5f, wellY = (kHangarPad.y0 + kHangarPad.y1 + 1) * 0.5f;
  for (float z : kBeaconHeights) {
    const Extradata beacon = Record("FFFF2010", 1, z > kRoofTop + 2.0f ? 1 : 0, 0.35f);
    Place(world, kObjectBlinkingLight, Vec3(wellX, wellY, z), &beacon);
  }
  const Extradata rim = Record("FFFFB020", 0, 0, 0.2f);
  for (float x : {static_cast<float>(kHangarPad.x0), static_cast<float>(kHangarPad.x1 + 1)})
    for (float y : {static_cast<float>(kHangarPad.y0), static_cast<float>(kHangarPad.y1 + 1)})
      Place(world, kObjectBlinkingLight, Vec3(x, y, kRoofTop + 0.3f), &rim);
  const Extradata corner = Record("FFFFFFFF", 0, 0, 0.25f);
  for (float x : {static_cast<float>(kBuilding.x0), static_cast<float>(kBuilding.x1 + 1)})
    for (float y : {static_cast<float>(kBuilding.y0), static_cast<float>(kBuilding.y1 + 1)})
      Place(world, kObjectBlinkingLight, Vec3(x, y, kRoofTop + 0.3f), &corner);
}

// Fills an empty world (a world's copy keeps no objects, so worlds are built in place).
void BuildOutdoors(World& world) {
  // The name the save and load lists show for a game saved out here: its own, apart from the
  // station's "Alpha Sector" and the game's placeholder before the world is read.
  world.SetDescription(kFieldName);
  UseShadingLight(world);
  BuildTerrain(world);
  BuildStation(world);
  PlaceObjects(world);
}

}  // namespace

void GenerateOutdoorWorld(DataSet& data) {
  WriteAssets(data);
  World outdoors;
  BuildOutdoors(outdoors);
  WriteWorld(data, outdoors, "data/WORLD.dat");
}

}  // namespace datagen
