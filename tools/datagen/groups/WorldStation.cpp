// The station's four indoor worlds. Tiles are absolute (x east, y south); "(x, y)" is a tile,
// an object stands at its tile's centre unless a height is given. Objects that are used stand
// in the floor tile next to a wall and face away from it; "stand" is the free tile in front of
// them. Every world has floors at height 0, walls 3 high and a ceiling at 3, and all four lie
// within sectors (0..2, 0..2).
//
// Using: an object answers the use key when the eyes are near enough (terminals, ATM, shop,
// log books and cards 1.0, lift buttons 0.6, switches and health stations 0.4) and look at
// its mesh. So one walks from the stand tile up to the object until it stops the walk and
// looks straight ahead at it: terminals, ATM and shop stand on the floor and reach past the
// eyes; switches, health stations and lift buttons keep their point at eye level and stand
// on the floor on a post (kEyeLevel); log books and cards lie on their tables a little below.
// The shop stops nobody by itself: its footing, a decoration, holds the walker at the counter.
// Objects used from the south side (the walker's box reaches 0.4 ahead when walking south,
// 0.2 otherwise) are only those of range 1.0.
//
// ALPHA, "Alpha Sector" - the entrance and the generators.
//   Entrance hall x 1..8, y 3..10; corridor x 9..20, y 7..8 east from it; generator room
//   x 12..18, y 1..5 north of the corridor behind the key-card door; office x 12..18,
//   y 10..14 south of it through an opening at (14..15, 9).
//   Route: arrival from WORLD (2, 8) (door side (0, 8) leads back to WORLD (-3, 12)); lift
//   arrival (5, 5), lift button "WORLD,0" (5, 3) stand (5, 4); health station (1, 5) stand
//   (2, 5); door "1234" (15, 6); switches Generator.1 / .2 / .3 at (13, 1), (15, 1), (17, 1),
//   stand (13, 2), (15, 2), (17, 2); cash card "4711" (1000 credits) on the table (12, 11)
//   stand (13, 11); log book with the PIN and a data disc on the table (12, 13) stand (13, 13);
//   ATM (18, 11) stand (17, 11); terminal "Alpha control" (15, 14) stand (15, 13), choice
//   "Unlock Beta Sector" sets SwitchBetaLock = 1; door side (21, 7) into BETA (2, 4).
//
// BETA, "Beta Sector" - trade, the second generators, security.
//   Antechamber x 1..6, y 2..6; hall x 8..21, y 2..9 behind the door "SwitchBetaLock" at
//   (7, 4); crew room x 17..21, y 11..14 through an opening at (19..20, 10); maintenance
//   corridor of the laser robots down from an opening at (8..9, 10): x 8..9, y 11..12, then
//   west x 2..9, y 13..14, round a corner so that the robots never see the hall.
//   Route: arrival (2, 4) (door side (0, 4) leads back to ALPHA (20, 7)); ceiling turret over
//   (1, 2), out of sight of the hall; door (7, 4); health station (8, 7) stand (9, 7); shop
//   (10, 2) stand (10, 3); switches BetaGenerator.1 / .2 / .3 at (13, 2), (15, 2), (17, 2),
//   stand (13, 3), (15, 3), (17, 3); log book with VIRGO and a disc on the table (21, 4)
//   stand (20, 4); login terminal VIRGO (21, 6) stand (20, 6), choice sets SwitchDeltaLock = 1;
//   door side (22, 8) into DELTA (2, 8). Off the route along the south wall: tank overview
//   (10, 9), text terminal (12, 9), out-of-order terminal (14, 9), card slot (16, 9), stand
//   one tile north of each; Jake in the crew room (19, 13); laser robots patrolling
//   x 2..6 of the maintenance corridor.
//
// DELTA, "Delta Sector" - the tank hall.
//   Vestibule x 1..4, y 6..10; tank hall x 6..24, y 3..13 behind the gate and the switch door
//   "SwitchDeltaLock" (the gate stops ships, the door walkers) at
//   (5, 8).
//   Route: arrival (2, 8) (door side (0, 8) leads back to BETA (21, 8)); ceiling turret over
//   (3, 9), which sees the hall only through the gate; gate (5, 8); valves Tank15 ... Tank31
//   at (7, 3) ... (23, 3), stand (7, 4) ... (23, 4); health station (6, 3) stand (6, 4);
//   log book with OMEGA and a disc on the table (12, 13) stand (12, 12); lift button
//   "WORLD,0" (24, 8) stand (23, 8).
//
// EPSILON, "Epsilon Sector" - the core, entered from the roof hangar.
//   Arrival hall x 1..5, y 5..11; corridor x 6..13, y 7..8; core room x 15..22, y 3..12
//   through an opening at (14, 7..8).
//   Route: arrival (2, 8) (door side (0, 8) leads back to WORLD (0, -1), on the hangar
//   pad); health station (3, 5) stand (3, 6); ceiling turret over (7, 7); the shield across the corridor, box
//   x 9..10, y 7..9; finale terminal (22, 8) stand (21, 8): login "OMEGA" at "Station Core",
//   choice "Release all door locks" (Action Finale).
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/Block.h"
#include "game/world/BlockShapes.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/World.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Stations.h"
#include "tools/datagen/Audio.h"
#include "tools/datagen/groups/Groups.h"
#include "tools/datagen/groups/WorldKit.h"

namespace datagen {

namespace {

constexpr int32_t kStationSide = 48;  // 3 x 3 sectors of 16 tiles
constexpr float kWallTop = 3.0f;
constexpr float kLampHeight = 2.95f;
constexpr float kBlinkHeight = 2.2f;

// How a room's walls look from inside it: a person tells the rooms apart by them. The hall
// keeps the station's plain panels; corridors are bare grey, the power rooms (generators,
// tanks, the core) orange and striped, offices and crew rooms warm.
enum class Look : uint8_t { kNone, kHall, kCorridor, kPower, kOffice };

std::string WallOf(Look look) {
  switch (look) {
    case Look::kCorridor: return "Station.Wall.Corridor";
    case Look::kPower: return "Station.Wall.Power";
    case Look::kOffice: return "Station.Wall.Office";
    case Look::kNone:
    case Look::kHall: break;
  }
  return "Block.Wall";
}

// A door (door side or door object) is this high: what stands above it in its gap is a lintel.
constexpr float kDoorTop = 1.1f;
// Open ways between rooms that carry a sign have their lintel this high.
constexpr float kOpeningTop = 1.6f;
// Over a gate: a closed gate is 2.1 high, a risen one stands above this.
constexpr float kGateTop = 2.2f;

// The tiles of one world while it is laid out: ' ' nothing, '#' wall, '.' floor, 'X' a door
// side (its block comes from the door-side list).
class Plan {
 public:
  Plan() : rows_(kStationSide, std::string(kStationSide, ' ')), looks_(kStationSide * kStationSide, Look::kNone) {}

  // A room of the inner tiles x0..x1, y0..y1 with walls round it. Inner tiles become floor
  // even where another room had its wall (that joins the two); walls never cover floor.
  void Room(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Look look) {
    for (int32_t y = y0 - 1; y <= y1 + 1; ++y)
      for (int32_t x = x0 - 1; x <= x1 + 1; ++x) {
        const bool inner = x >= x0 && x <= x1 && y >= y0 && y <= y1;
        if (inner) {
          Set(x, y, '.');
          looks_[Index(x, y)] = look;
        } else if (At(x, y) == ' ') {
          Set(x, y, '#');
        }
      }
  }
  // A gap in a wall (for a door, a gate or an opening).
  void Open(int32_t x, int32_t y) { Set(x, y, '.'); }
  // A lintel from `bottom` up to the wall's top over a floor tile, with a sign on the faces
  // named (the section "Sign.<name>", SignTexture); the other faces take the room's look.
  void Lintel(int32_t x, int32_t y, float bottom, const std::string& northSign, const std::string& eastSign,
              const std::string& southSign, const std::string& westSign) {
    lintels_.push_back({x, y, bottom, {northSign, eastSign, southSign, westSign}});
  }
  // A door side a door high, leading to the tile (targetX, targetY) of `target`, with the sign
  // over it saying where it leads (on both faces; one of them faces the wall's far side).
  void DoorSide(int32_t x, int32_t y, const std::string& target, int32_t targetX, int32_t targetY,
                const std::string& sign) {
    Set(x, y, 'X');
    doors_.push_back({x, y, target, targetX, targetY});
    Lintel(x, y, kDoorTop, "", sign, "", sign);
  }

  void Build(World& world) const {
    for (int32_t y = 0; y < kStationSide; ++y)
      for (int32_t x = 0; x < kStationSide; ++x) {
        const char c = At(x, y);
        if (c == ' ' || c == 'X') continue;
        Put(world, x, y, Surface(0.0f, -1.0f, kShapeSquare));
        if (c == '#') Put(world, x, y, WallBlock(x, y));
        if (const LintelAt* lintel = LintelOf(x, y)) Put(world, x, y, LintelBlock(*lintel));
        Put(world, x, y, Ceiling());
      }
    for (const DoorSideAt& door : doors_) {
      Put(world, door.x, door.y, Surface(0.0f, -1.0f, kShapeSquare));
      Put(world, door.x, door.y,
          DoorWall(door.target, door.targetX, door.targetY, kBlockDoorE | kBlockDoorW, kDoorTop));
      if (const LintelAt* lintel = LintelOf(door.x, door.y)) Put(world, door.x, door.y, LintelBlock(*lintel));
      Put(world, door.x, door.y, Ceiling());
    }
  }

 private:
  struct DoorSideAt {
    int32_t x, y;
    std::string target;
    int32_t targetX, targetY;
  };
  struct LintelAt {
    int32_t x, y;
    float bottom;
    std::string signs[4];  // N, E, S, W
  };

  static constexpr int32_t kSideX[4] = {0, 1, 0, -1};  // N, E, S, W
  static constexpr int32_t kSideY[4] = {-1, 0, 1, 0};

  // The look of the floor beside the side; none beside walls and beyond the plan.
  Look LookBeside(int32_t x, int32_t y, int side) const {
    const int32_t nx = x + kSideX[side], ny = y + kSideY[side];
    return At(nx, ny) == '.' ? looks_[Index(nx, ny)] : Look::kNone;
  }
  Block WallBlock(int32_t x, int32_t y) const {
    Block wall = Surface(kWallTop, 0.0f, kShapeSectorWall);
    for (int side = 0; side < 4; ++side) wall.wallSections[static_cast<size_t>(side)] = WallOf(LookBeside(x, y, side));
    return wall;
  }
  // Nobody stands on a lintel: the walk looks only at the floor under it.
  Block LintelBlock(const LintelAt& lintel) const {
    Block block = Surface(kWallTop, lintel.bottom, kShapeSquare);
    block.flags = kBlockNotWalkable;
    for (int side = 0; side < 4; ++side) {
      const std::string& sign = lintel.signs[side];
      block.wallSections[static_cast<size_t>(side)] =
          sign.empty() ? WallOf(LookBeside(lintel.x, lintel.y, side)) : "Sign." + sign;
    }
    return block;
  }
  const LintelAt* LintelOf(int32_t x, int32_t y) const {
    for (const LintelAt& lintel : lintels_)
      if (lintel.x == x && lintel.y == y) return &lintel;
    return nullptr;
  }
  static Block Ceiling() {
    Block ceiling(4.0f, kWallTop, kShapeSquare);
    ceiling.floorSection = "Block.Ceiling";
    ceiling.flags = kBlockNotWalkable;
    return ceiling;
  }
  static size_t Index(int32_t x, int32_t y) { return static_cast<size_t>(y) * kStationSide + static_cast<size_t>(x); }
  char At(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= kStationSide || y >= kStationSide) return '?';
    return rows_[static_cast<size_t>(y)][static_cast<size_t>(x)];
  }
  void Set(int32_t x, int32_t y, char c) {
    if (x < 0 || y < 0 || x >= kStationSide || y >= kStationSide) return;
    rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
  }

  std::vector<std::string> rows_;
  std::vector<Look> looks_;
  std::vector<DoorSideAt> doors_;
  std::vector<LintelAt> lintels_;
};

Vec3 Centre(int32_t x, int32_t y, float z = 0.0f) {
  return Vec3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, z);
}

void PlaceAt(World& world, int32_t type, int32_t x, int32_t y, Facing facing, const Extradata* data = nullptr,
             float z = 0.0f) {
  Place(world, type, Centre(x, y, z), data, TurnFor(facing));
}

// A door or gate in a gap of a wall that runs north-south (`acrossX`) or east-west.
void PlaceBarrier(World& world, int32_t type, int32_t x, int32_t y, bool inNorthSouthWall, const std::string& text) {
  const Extradata data = Record(text);
  Place(world, type, Centre(x, y), &data, inNorthSouthWall ? 0.0f : TurnFor(Facing::kSouth));
}

// A lever that starts off and flips `variable`.
void PlaceSwitch(World& world, int32_t x, int32_t y, Facing facing, const std::string& variable) {
  const Extradata data = Record(variable, 1, 0, 0.0f, kExtradataSwitch);
  PlaceAt(world, kObjectSwitch, x, y, facing, &data, kEyeLevel);
}

void PlaceTerminal(World& world, int32_t x, int32_t y, Facing facing, Terminal::Kind kind, const std::string& text = "") {
  const Extradata data = Record(text, kind);
  PlaceAt(world, kObjectTerminal, x, y, facing, &data);
}

void PlaceTable(World& world, int32_t x, int32_t y) {
  const Extradata table = Record("Table");
  PlaceAt(world, kObjectDeco, x, y, Facing::kEast, &table);
}

// A log book on a table, a data disc beside it.
void PlaceLogTable(World& world, int32_t x, int32_t y, Facing facing, const std::string& log) {
  PlaceTable(world, x, y);
  const Extradata diary = Record(log);
  Place(world, kObjectDiary, Vec3(x + 0.5f, y + 0.35f, kTableHeight), &diary, TurnFor(facing));
  Place(world, kObjectDisc, Vec3(x + 0.5f, y + 0.75f, kTableHeight), nullptr, TurnFor(facing));
}

// A note on a table where a way is shut, saying what opens it.
void PlaceNotice(World& world, int32_t x, int32_t y, Facing facing, const std::string& text) {
  PlaceTable(world, x, y);
  const Extradata note = Record(text);
  Place(world, kObjectDiary, Vec3(x + 0.5f, y + 0.5f, kTableHeight), &note, TurnFor(facing));
}

// The footing a shop stands on: a decoration, so that the walker stops at the counter.
void PlaceShopBase(World& world, int32_t x, int32_t y, Facing facing) {
  const Extradata base = Record("Shop.Base");
  PlaceAt(world, kObjectDeco, x, y, facing, &base);
}

void PlaceHealthStation(World& world, int32_t x, int32_t y, Facing facing) {
  PlaceAt(world, kObjectHealthStation, x, y, facing, nullptr, kEyeLevel);
}

void PlaceLift(World& world, int32_t x, int32_t y, Facing facing) {
  const Extradata lift = Record("WORLD,0", -6, 19);
  PlaceAt(world, kObjectLiftButton, x, y, facing, &lift, kEyeLevel);
}

void PlaceLamp(World& world, int32_t x, int32_t y, bool flickering = false) {
  const Extradata lamp = Record("", flickering ? 1 : 0);
  Place(world, kObjectLight, Centre(x, y, kLampHeight), &lamp);
}

void PlaceBlinker(World& world, float x, float y, const std::string& colour, bool pulsing) {
  const Extradata light = Record(colour, pulsing ? 1 : 0, 0, 0.12f);
  Place(world, kObjectBlinkingLight, Vec3(x, y, kBlinkHeight), &light);
}

void PlaceSound(World& world, int32_t x, int32_t y, const std::string& loopAndCondition) {
  const Extradata sound = Record(loopAndCondition);
  Place(world, kObjectSound, Centre(x, y, 1.0f), &sound);
}

void PlaceCeilingTurret(World& world, int32_t x, int32_t y) {
  Place(world, kObjectCeilingTurret, Centre(x, y, kLampHeight));
}

void StartIndoorWorld(World& world, const std::string& location) {
  world.SetDescription(location);
  world.SetFlags(kWorldIndoor);
  UseShadingLight(world);
}

// ---------------------------------------------------------------- the texts

const char kPinLog[] =
    "Log - R. Castell, stores\n\n"
    "The AI shut the generators\n"
    "down and locked every door.\n"
    "The generator room takes\n"
    "the old key card 1234.\n\n"
    "Our cash card lies on the\n"
    "table here. The ATM wants\n"
    "its PIN: 4711\n\n"
    "Beta is sealed until\n"
    "Alpha control unlocks it.";

const char kAlphaControl[] =
    "<Screen Name=\"Start\"><Label>Alpha control</Label>"
    "<Choice Action=\"SetVar\" Key=\"SwitchBetaLock\" Value=\"1\" Screen=\"Unlocked\">"
    "[SwitchBetaLock=0:Unlock Beta Sector][SwitchBetaLock=1:Beta Sector unlocked]</Choice>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>"
    "<Screen Name=\"Unlocked\"><Label>Beta Sector lock released</Label>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>";

// The generator room's terminal: the sector's low-energy page until all three run.
const char kGeneratorStatus[] =
    "<Screen Name=\"Start\"><Label>All three generators running</Label>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>";

const char kShopItems[] =
    "<Item Type=\"Handgun.Booster\" Price=\"300\"/><Item Type=\"Ship.ShieldBooster\" Price=\"500\"/>";

const char kBetaDoorNotice[] =
    "BETA - INNER DOOR\n\n"
    "Locked by the AI.\n"
    "It is released at the\n"
    "\"Alpha control\"\n"
    "terminal, in Alpha's\n"
    "office south of the\n"
    "corridor, once the\n"
    "three generators run.\n"
    "Then come back here.";

const char kVirgoLog[] =
    "Security log, Beta\n\n"
    "Start all three generators\n"
    "or no terminal here works.\n\n"
    "The Delta gate opens from\n"
    "the security terminal.\n"
    "Login word: VIRGO\n\n"
    "Keep out of the service\n"
    "corridor: the laser robots\n"
    "shoot at anything now.";

const char kBetaSecurity[] =
    "<Login System=\"Beta Security\">VIRGO</Login>"
    "<Screen Name=\"Start\"><Label>Beta security</Label>"
    "<Choice Action=\"SetVar\" Key=\"SwitchDeltaLock\" Value=\"1\" Screen=\"Opened\">"
    "[SwitchDeltaLock=0:Open the Delta gate][SwitchDeltaLock=1:Delta gate open]</Choice>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>"
    "<Screen Name=\"Opened\"><Label>Delta gate released</Label>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>";

const char kBetaNotice[] =
    "STATION NOTICE\n\n"
    "During the shutdown the station AI took over the door locks of every sector. "
    "The crew is asked to stay in the rooms they are in.\n\n"
    "The AI draws its shield energy from the Delta tanks 15 to 31. Venting them "
    "starves the shield that guards the core in Epsilon.\n\n"
    "The core can be reached only through the roof hangar.";

const char kOmegaLog[] =
    "Chief engineer's log\n\n"
    "Vent tanks 15 to 31 here:\n"
    "they feed the AI's shield\n"
    "in front of the core.\n\n"
    "The core lies under the\n"
    "roof hangar - fly there.\n"
    "Repair the ship first on\n"
    "the red pad outside.\n\n"
    "Core login: OMEGA";

const char kDeltaGateNotice[] =
    "DELTA - TANK HALL GATE\n\n"
    "Locked by the AI.\n"
    "It is opened at the\n"
    "Beta security terminal\n"
    "at the east end of\n"
    "Beta's hall. Its login\n"
    "word is in the log on\n"
    "the table beside it.\n"
    "Then come back here.";

const char kFinale[] =
    "<Login System=\"Station Core\">OMEGA</Login>"
    "<Screen Name=\"Start\"><Label>Station Core - door locks</Label>"
    "<Choice Action=\"Finale\">Release all door locks</Choice>"
    "<Choice Action=\"Abort\">Log off</Choice></Screen>";

// ---------------------------------------------------------------- the worlds

void BuildAlpha(World& world) {
  StartIndoorWorld(world, "Alpha Sector");
  Plan plan;
  plan.Room(1, 3, 8, 10, Look::kHall);       // entrance hall
  plan.Room(12, 1, 18, 5, Look::kPower);     // generator room
  plan.Room(12, 10, 18, 14, Look::kOffice);  // office
  plan.Room(9, 7, 20, 8, Look::kCorridor);   // corridor
  plan.Open(15, 6);
  plan.Open(14, 9);
  plan.Open(15, 9);
  plan.DoorSide(0, 8, "WORLD", -3, 12, "LandingField");
  plan.DoorSide(21, 7, "BETA", 2, 4, "Beta");
  // The corridor's mouth in the hall says what lies along it; the doorways off it say what is
  // behind them.
  plan.Lintel(9, 7, kOpeningTop, "", "", "", "Generators");
  plan.Lintel(9, 8, kOpeningTop, "", "", "", "OfficeAndBeta");
  plan.Lintel(15, 6, kDoorTop, "", "", "Generators", "");
  plan.Lintel(14, 9, kOpeningTop, "Office", "", "", "");
  plan.Lintel(15, 9, kOpeningTop, "AlphaControl", "", "", "");
  plan.Build(world);

  PlaceLift(world, 5, 3, Facing::kSouth);
  PlaceHealthStation(world, 1, 5, Facing::kEast);
  PlaceLamp(world, 4, 6);
  PlaceBarrier(world, kObjectDoor, 15, 6, false, "1234");
  PlaceSwitch(world, 13, 1, Facing::kSouth, "Generator.1");
  PlaceSwitch(world, 15, 1, Facing::kSouth, "Generator.2");
  PlaceSwitch(world, 17, 1, Facing::kSouth, "Generator.3");
  PlaceSound(world, 15, 3, "Generator.Hum.2,Generator.2");
  PlaceLamp(world, 15, 3, true);
  PlaceTable(world, 12, 11);
  const Extradata cash = Record("4711", kCardCash, 1000);
  Place(world, kObjectCard, Vec3(12.5f, 11.5f, kTableHeight), &cash);
  PlaceLogTable(world, 12, 13, Facing::kEast, kPinLog);
  PlaceAt(world, kObjectATM, 18, 11, Facing::kWest);
  PlaceTerminal(world, 15, 14, Facing::kNorth, Terminal::kScript, kAlphaControl);
  PlaceLamp(world, 15, 12);
  PlaceLamp(world, 14, 7);
  PlaceBlinker(world, 20.5f, 7.5f, "FF30FF30", true);
  PlaceBlinker(world, 15.5f, 6.9f, "FFFF3030", false);
  // Objects are numbered by their place in the file and savegames keep the numbers: what came
  // later goes after everything the world had before. Each generator hums on its own note once
  // it runs, and the room's terminal, dark until all three do, then says so.
  PlaceSound(world, 13, 3, "Generator.Hum.1,Generator.1");
  PlaceSound(world, 17, 3, "Generator.Hum.3,Generator.3");
  PlaceTerminal(world, 12, 3, Facing::kEast, Terminal::kScript, kGeneratorStatus);
}

void BuildBeta(World& world) {
  StartIndoorWorld(world, "Beta Sector");
  Plan plan;
  plan.Room(1, 2, 6, 6, Look::kCorridor);     // antechamber
  plan.Room(8, 2, 21, 9, Look::kHall);        // hall
  plan.Room(17, 11, 21, 14, Look::kOffice);   // crew room
  plan.Room(8, 11, 9, 12, Look::kCorridor);   // maintenance corridor, down from the hall
  plan.Room(2, 13, 9, 14, Look::kCorridor);   // and west round the corner
  plan.Open(7, 4);
  plan.Open(19, 10);
  plan.Open(20, 10);
  plan.Open(8, 10);
  plan.Open(9, 10);
  plan.DoorSide(0, 4, "ALPHA", 20, 7, "Alpha");
  plan.DoorSide(22, 8, "DELTA", 2, 8, "Delta");
  plan.Lintel(7, 4, kDoorTop, "", "", "", "BetaHall");
  plan.Lintel(8, 10, kOpeningTop, "KeepOut", "", "", "");
  plan.Lintel(9, 10, kOpeningTop, "KeepOut", "", "", "");
  plan.Build(world);

  PlaceCeilingTurret(world, 1, 2);
  PlaceLamp(world, 4, 4);
  PlaceBarrier(world, kObjectDoor, 7, 4, true, "SwitchBetaLock");
  PlaceBlinker(world, 6.9f, 3.5f, "FFFF3030", true);
  PlaceHealthStation(world, 8, 7, Facing::kEast);
  const Extradata shop = Record(kShopItems);
  PlaceAt(world, kObjectShop, 10, 2, Facing::kSouth, &shop);
  PlaceSwitch(world, 13, 2, Facing::kSouth, "BetaGenerator.1");
  PlaceSwitch(world, 15, 2, Facing::kSouth, "BetaGenerator.2");
  PlaceSwitch(world, 17, 2, Facing::kSouth, "BetaGenerator.3");
  PlaceSound(world, 15, 4, "Generator.Hum.2,BetaGenerator.2");
  PlaceLogTable(world, 21, 4, Facing::kWest, kVirgoLog);
  PlaceTerminal(world, 21, 6, Facing::kWest, Terminal::kScript, kBetaSecurity);
  PlaceTerminal(world, 10, 9, Facing::kNorth, Terminal::kTankOverview);
  PlaceTerminal(world, 12, 9, Facing::kNorth, Terminal::kScrollingText, kBetaNotice);
  PlaceTerminal(world, 14, 9, Facing::kNorth, Terminal::kOutOfOrder);
  PlaceTerminal(world, 16, 9, Facing::kNorth, Terminal::kCardSlot);
  PlaceLamp(world, 11, 5);
  PlaceLamp(world, 18, 5);
  PlaceBlinker(world, 21.5f, 8.5f, "FF30FF30", true);
  const Extradata jake = Record("", 0);
  Place(world, kObjectJake, Centre(19, 13), &jake);
  PlaceLamp(world, 19, 12);
  const Extradata patrolWest = Record("4,0\n-4,0");
  Place(world, kObjectLaserBot, Centre(2, 13), &patrolWest);
  const Extradata patrolEast = Record("-4,0\n4,0");
  Place(world, kObjectLaserBot, Centre(6, 14), &patrolEast);
  PlaceCeilingTurret(world, 3, 13);
  PlaceLamp(world, 5, 13, true);
  // Objects are numbered by their place in the file and savegames keep the numbers: the shop's
  // footing comes after everything the world had before it.
  PlaceShopBase(world, 10, 2, Facing::kSouth);
  PlaceSound(world, 13, 4, "Generator.Hum.1,BetaGenerator.1");
  PlaceSound(world, 17, 4, "Generator.Hum.3,BetaGenerator.3");
  // The inner door says only that it is locked: the note beside it says what opens it.
  PlaceNotice(world, 6, 6, Facing::kWest, kBetaDoorNotice);
}

void BuildDelta(World& world) {
  StartIndoorWorld(world, "Delta Sector");
  Plan plan;
  plan.Room(1, 6, 4, 10, Look::kCorridor);  // vestibule
  plan.Room(6, 3, 24, 13, Look::kPower);    // tank hall
  plan.Open(5, 8);
  plan.DoorSide(0, 8, "BETA", 21, 8, "Beta");
  // Above the gate's top: the gate rises into it.
  plan.Lintel(5, 8, kGateTop, "", "", "", "TankHall");
  plan.Build(world);

  PlaceCeilingTurret(world, 3, 9);
  // Gates stop ships, not walkers: the switch door in the gate's frame holds the walker back,
  // and both open with the one variable.
  PlaceBarrier(world, kObjectGate, 5, 8, true, "SwitchDeltaLock");
  PlaceBarrier(world, kObjectDoor, 5, 8, true, "SwitchDeltaLock");
  for (int32_t tank = 15; tank <= 31; ++tank) {
    const int32_t x = tank - 8;  // Tank15 at x 7 ... Tank31 at x 23
    PlaceSwitch(world, x, 3, Facing::kSouth, "Tank" + std::to_string(tank));
    if (tank % 4 == 3) PlaceBlinker(world, x + 0.5f, 3.2f, "FFFFA020", true);
  }
  PlaceHealthStation(world, 6, 3, Facing::kSouth);
  PlaceLogTable(world, 12, 13, Facing::kNorth, kOmegaLog);
  PlaceLift(world, 24, 8, Facing::kWest);
  PlaceSound(world, 15, 8, "Station.Hum");
  PlaceLamp(world, 2, 8);
  PlaceLamp(world, 10, 8);
  PlaceLamp(world, 20, 8);
  PlaceLamp(world, 15, 11, true);
  PlaceNotice(world, 4, 6, Facing::kSouth, kDeltaGateNotice);
}

void BuildEpsilon(World& world) {
  StartIndoorWorld(world, "Epsilon Sector");
  Plan plan;
  plan.Room(1, 5, 5, 11, Look::kHall);       // arrival hall
  plan.Room(15, 3, 22, 12, Look::kPower);    // core room
  plan.Room(6, 7, 13, 8, Look::kCorridor);   // corridor
  plan.Open(14, 7);
  plan.Open(14, 8);
  plan.DoorSide(0, 8, "WORLD", 0, -1, "Hangar");
  plan.Lintel(14, 7, kOpeningTop, "", "", "", "Core");
  plan.Lintel(14, 8, kOpeningTop, "", "", "", "Core");
  plan.Build(world);

  PlaceHealthStation(world, 3, 5, Facing::kSouth);
  PlaceLamp(world, 3, 8);
  PlaceCeilingTurret(world, 7, 7);
  const Extradata shield = Record("", 1, 2, kWallTop);
  Place(world, kObjectShield, Vec3(9.0f, 7.0f, 0.0f), &shield);
  PlaceTerminal(world, 22, 8, Facing::kWest, Terminal::kScript, kFinale);
  PlaceSound(world, 18, 8, "Core.Hum");
  PlaceLamp(world, 18, 5);
  PlaceLamp(world, 18, 10);
  PlaceBlinker(world, 22.5f, 7.2f, "FFFF3030", true);
  PlaceBlinker(world, 22.5f, 9.8f, "FFFF3030", true);
  PlaceBlinker(world, 15.2f, 3.5f, "FF3060FF", false);
}

// ---------------------------------------------------------------- the ambient loops

// Loops: whole periods of every voice, no fade, so the end meets the start.
// One generator's note; the three of a sector together make a chord, so each switch that
// starts one is heard.
Clip GeneratorHum(double pitch) {
  Clip clip;
  Mix(clip, {Wave::Saw, 50 * pitch, 50 * pitch, 2.0, 0.35, 0.0, 0.0}, 0.0);
  Mix(clip, {Wave::Sine, 100 * pitch, 100 * pitch, 2.0, 0.3, 0.0, 0.0}, 0.0);
  Mix(clip, {Wave::Sine, 150 * pitch, 150 * pitch, 2.0, 0.1, 0.0, 0.0}, 0.0);
  Normalise(clip, 0.5);
  return clip;
}

Clip StationHum() {
  Clip clip;
  Mix(clip, {Wave::Triangle, 60, 60, 2.0, 0.3, 0.0, 0.0}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 2.0, 0.05, 0.0, 0.0}, 0.0);
  Normalise(clip, 0.4);
  return clip;
}

Clip CoreHum() {
  Clip clip;
  Mix(clip, {Wave::Sine, 40, 40, 2.0, 0.4, 0.0, 0.0}, 0.0);
  Mix(clip, {Wave::Sine, 80, 80, 2.0, 0.2, 0.0, 0.0}, 0.0);
  Mix(clip, {Wave::Square, 120, 120, 2.0, 0.04, 0.0, 0.0}, 0.0);
  Normalise(clip, 0.5);
  return clip;
}

void WriteStationWorld(DataSet& data, void (*build)(World&), const std::string& file) {
  World world;
  build(world);
  WriteWorld(data, world, file);
}

// ---------------------------------------------------------------- the rooms' walls and signs

// Sector walls repeat their texture once a unit of height: each is a band of panel.
Canvas CorridorWall() {
  Canvas c(128, 128, 0xFF505458);
  c.Gradient(4, 4, 120, 120, 0xFF7A7E84, 0xFF5C6066);
  c.FrameRect(0, 0, 128, 128, 0xFF2C2E32, 4);
  c.FillRect(0, 96, 128, 10, 0xFFD8A020);
  return c;
}

Canvas PowerWall() {
  Canvas c(128, 128, 0xFF5A3010);
  c.Gradient(4, 4, 120, 84, 0xFFB0642A, 0xFF7A4218);
  c.FrameRect(0, 0, 128, 128, 0xFF2A1808, 4);
  for (int y = 92; y < 124; ++y)
    for (int x = 4; x < 124; ++x) c.Blend(x, y, ((x + y) / 10) % 2 == 0 ? 0xFFE8C020 : 0xFF1A1A1A);
  for (int x = 20; x < 128; x += 44) c.FillRect(x, 4, 8, 84, 0xFF8A8A8A);
  return c;
}

Canvas OfficeWall() {
  Canvas c(128, 128, 0xFF6A5034);
  c.Gradient(4, 4, 120, 120, 0xFFC8A878, 0xFF9C7C54);
  c.FrameRect(0, 0, 128, 128, 0xFF4A3420, 4);
  for (int x = 32; x < 128; x += 32) c.FillRect(x, 4, 2, 120, 0x40000000);
  c.FillRect(0, 56, 128, 4, 0xFF4A3420);
  return c;
}

struct WallLook {
  const char* section;
  const char* file;
  Canvas (*draw)();
};

const WallLook kWallLooks[] = {
    {"Station.Wall.Corridor", "images/station/wall_corridor.png", CorridorWall},
    {"Station.Wall.Power", "images/station/wall_power.png", PowerWall},
    {"Station.Wall.Office", "images/station/wall_office.png", OfficeWall},
};

// The signs over the station's doors and openings (Plan::Lintel): "Sign.<name>".
struct SignText {
  const char* name;
  const char* text;
};

const SignText kSigns[] = {
    {"LandingField", "LANDING\nFIELD"}, {"Alpha", "ALPHA\nSECTOR"},    {"Beta", "BETA\nSECTOR"},
    {"Delta", "DELTA\nSECTOR"},         {"Generators", "GENERATORS"},  {"OfficeAndBeta", "OFFICE\nTO BETA"},
    {"Office", "OFFICE"},                {"AlphaControl", "ALPHA\nCONTROL"}, {"BetaHall", "BETA\nHALL"},
    {"KeepOut", "KEEP\nOUT"},           {"TankHall", "TANK\nHALL"},   {"Hangar", "ROOF\nHANGAR"},
    {"Core", "CORE"},
};

void GenerateStationLooks(DataSet& data) {
  for (const WallLook& look : kWallLooks) AddBlockTexture(data, std::string("Texture.") + look.section, look.file, look.section, look.draw(), false);
  for (const SignText& sign : kSigns) AddSign(data, sign.name, sign.text);
}

}  // namespace

void GenerateStationWorlds(DataSet& data) {
  GenerateStationLooks(data);
  AddSoundAsset(data, "Generator.Hum.1", GeneratorHum(1.0));
  AddSoundAsset(data, "Generator.Hum.2", GeneratorHum(1.25));
  AddSoundAsset(data, "Generator.Hum.3", GeneratorHum(1.5));
  AddSoundAsset(data, "Station.Hum", StationHum());
  AddSoundAsset(data, "Core.Hum", CoreHum());
  WriteStationWorld(data, BuildAlpha, "data/ALPHA.dat");
  WriteStationWorld(data, BuildBeta, "data/BETA.dat");
  WriteStationWorld(data, BuildDelta, "data/DELTA.dat");
  WriteStationWorld(data, BuildEpsilon, "data/EPSILON.dat");
}

}  // namespace datagen
