// The station's worlds as the story plays them: every script a terminal or shop runs parses
// and names only screens it has; every way out (door side, lift) leads to a world that
// exists onto free floor; every object stands on floor, a used one with a free tile in front;
// and the variables and codes the story's steps hand on to each other are there.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "game/screens/ShopScript.h"
#include "game/screens/TerminalScript.h"
#include "game/world/Block.h"
#include "game/world/ObjectFactory.h"
#include "game/world/PlayerData.h"
#include "game/world/TilePos.h"
#include "game/world/World.h"
#include "game/world/objects/Mechanics.h"
#include "tests/support/LogCapture.h"

namespace {

// The data set sits in a "data" folder under ORBITANE_BIN_DIR, and each world is one file there
// named after the world with a ".dat" ending.
const std::string kDataFolder = std::string(ORBITANE_BIN_DIR) + "/data/";

// One case of the world tests: the world's file name and the description its loaded world must
// report.
struct StationWorld {
  const char* name;
  const char* location;
};

// Lets googletest print a parameter by its world name instead of as raw bytes in failure messages.
void PrintTo(const StationWorld& world, std::ostream* out) { *out << world.name; }

// The four station worlds each world test runs on. StationStoryTest's SetUp reads exactly the
// first four entries of this array by index.
const StationWorld kStationWorlds[] = {
    {"ALPHA", "Alpha Sector"},
    {"BETA", "Beta Sector"},
    {"DELTA", "Delta Sector"},
    {"EPSILON", "Epsilon Sector"},
};

// Returns null when the file cannot be opened or the world fails to load. The half-built World is
// then freed with the pointer, so callers only need to check for null.
std::unique_ptr<World> LoadWorld(const std::string& name) {
  auto world = std::make_unique<World>();
  FileStream in;
  if (!in.Open(kDataFolder + name + ".dat", kStreamRead) || !world->Load(in)) return nullptr;
  return world;
}

// A walkable block with head room over it: no solid block reaches into the walker's height.
bool FreeFloor(const World& world, int32_t x, int32_t y) {
  // The coordinates are whole-world tile coordinates, not sector-local ones. GridToTilePos turns
  // them into the position TileAt looks up.
  const Tile& tile = world.TileAt(GridToTilePos(x, y));
  for (const Block& floor : tile.blocks) {
    // Only a block that may be walked on and has a walk-solid shape can serve as the floor. Other
    // blocks are skipped here but can still block head room below.
    if ((floor.flags & kBlockNotWalkable) != 0 || !World::IsWalkSolidShape(floor.shape)) continue;
    // Another solid block blocks this floor when it starts below one unit above the floor's top
    // and ends more than 0.3 above it. With a floor top of 2.0, a crate from 2.0 to 2.5 blocks it.
    // A ledge from 2.0 to 2.2 does not.
    bool blocked = false;
    for (const Block& other : tile.blocks)
      if (&other != &floor && World::IsWalkSolidShape(other.shape) && other.bottom < floor.top + 1.0f &&
          other.top > floor.top + 0.3f)
        blocked = true;
    if (!blocked) return true;
  }
  return false;
}

// Uses floor rather than a plain cast so negative coordinates round down. For example, -0.5 gives
// tile -1, where a truncating cast would give 0.
int32_t TileOf(float coordinate) { return static_cast<int32_t>(std::floor(coordinate)); }

// What the tests read of one world: its objects with their records.
struct Placed {
  // Points into the World the objects were read from, so a Placed is only valid while that World
  // lives.
  const GameObject* object;
  Extradata record;
};

// Gathers every object in every sector once, together with the extradata record its extradataId
// names. The tests then filter this list instead of walking the world again.
std::vector<Placed> ObjectsOf(World& world) {
  std::vector<Placed> objects;
  world.ForEachSectorObject(
      [&](Sector&, GameObject& object) { objects.push_back({&object, world.GetExtradata(object.extradataId)}); });
  return objects;
}

// The pointers point into `objects`, so they are valid only while that vector is neither changed
// nor destroyed.
std::vector<const Placed*> OfType(const std::vector<Placed>& objects, int32_t type) {
  std::vector<const Placed*> found;
  for (const Placed& placed : objects)
    if (placed.object->type == type) found.push_back(&placed);
  return found;
}

class StationWorldTest : public ::testing::TestWithParam<StationWorld> {
 protected:
  // Each test case loads its own fresh copy of the world. If the load fails, ASSERT stops SetUp
  // and the test body is skipped.
  void SetUp() override {
    world = LoadWorld(GetParam().name);
    ASSERT_NE(world, nullptr) << "data/" << GetParam().name << ".dat does not load";
    // Runs only after the load succeeded, so ObjectsOf never sees a null world.
    objects = ObjectsOf(*world);
  }

  std::unique_ptr<World> world;
  std::vector<Placed> objects;
};

TEST_P(StationWorldTest, IsAnIndoorWorldNamedAfterItsLocation) {
  // The world's description must match the table's location text exactly, for example "Beta
  // Sector" for BETA.
  EXPECT_EQ(world->Description(), GetParam().location);
  EXPECT_NE(world->Flags() & kWorldIndoor, 0u);
  // Sector keys are grid positions (x, y). Each must lie in 0..2, so a world spans at most 3 by 3
  // sectors, which is 48 by 48 tiles at 16 tiles per sector.
  for (const auto& [key, sector] : world->Sectors()) {
    EXPECT_GE(key.first, 0);
    EXPECT_LE(key.first, 2);
    EXPECT_GE(key.second, 0);
    EXPECT_LE(key.second, 2);
  }
}

TEST_P(StationWorldTest, EveryScriptParsesAndNamesOnlyItsOwnScreens) {
  for (const Placed* terminal : OfType(objects, kObjectTerminal)) {
    // Only terminals whose param1 is 1 carry a script in their text. Other terminal kinds are
    // skipped.
    if (terminal->record.param1 != 1) continue;
    SCOPED_TRACE(terminal->record.text);
    TerminalScript script;
    LogCapture log;
    // The script must parse, and the LogCapture must stay empty, so a parse that succeeds but logs
    // warnings still fails the test.
    ASSERT_TRUE(LoadTerminalScript(terminal->record.text, script));
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(script.screens.count("Start"), 1u);
    if (script.hasLogin) {
      // A login word is exactly five letters, each from A to Z. "VIRGO" passes, while "virgo" or
      // "VIRG0" would fail.
      EXPECT_EQ(script.loginWord.size(), 5u);
      for (char letter : script.loginWord) EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << script.loginWord;
    }
    for (const auto& [name, screen] : script.screens) {
      EXPECT_FALSE(screen.choices.empty()) << name;
      for (const ParamMap& choice : screen.choices) {
        // A choice without a "Screen" entry stays on no named screen and is not checked. Any name
        // it does give must be a screen in the same script.
        const std::string next = choice.GetString("Screen");
        if (!next.empty()) {
          EXPECT_EQ(script.screens.count(next), 1u) << name << " names " << next;
        }
        const std::string action = choice.GetString("Action");
        // Every choice needs one of these five actions. This includes choices that only move to
        // another screen.
        EXPECT_TRUE(action == "SetVar" || action == "ToggleVar" || action == "Abort" || action == "Finale" ||
                    action == "RepairShip")
            << action;
      }
    }
  }
  // Each shop's text must parse into at least one item, and every item's price text must be
  // accepted by ShopPrice.
  for (const Placed* shop : OfType(objects, kObjectShop)) {
    std::vector<ShopItemEntry> items;
    ASSERT_TRUE(ReadShopScript(shop->record.text, items));
    EXPECT_FALSE(items.empty());
    for (const ShopItemEntry& item : items) EXPECT_TRUE(ShopPrice(item.price).has_value()) << item.price;
  }
}

// The terminal's buttons are 210 wide, 206 inside their two-pixel frame, and draw their caption
// in one line of the data set's "Big" font: every caption fits, whatever its story variables
// read. Widths are summed from the glyph advances, as the renderer lays text out.
// A person tells the rooms apart: from each room's floor its walls look unlike those of the
// rooms it leads to, and every way out and every door stands under a sign.
TEST_P(StationWorldTest, RoomsJoinedByAWayLookApartAndEveryDoorHasASign) {
  // The wall face seen from a floor tile, by the first wall beside it.
  const auto wallSeenFrom = [&](int32_t x, int32_t y) -> std::string {
    // The four neighbours in order north, east, south, west. (side + 2) % 4 picks the opposite
    // face, the one that looks back at the floor tile. Side 0 (north) reads face 2.
    const int32_t dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
    for (int side = 0; side < 4; ++side)
      for (const Block& block : world->TileAt(GridToTilePos(x + dx[side], y + dy[side])).blocks)
        if (block.shape == 21) return block.wallSections[static_cast<size_t>((side + 2) % 4)];
    return "";
  };
  std::set<std::string> looks;
  // Walks all 48 by 48 tiles. Only free floor with a wall of shape 21 beside it adds a look, and
  // the test needs at least two different looks in the world.
  for (int32_t x = 0; x < 48; ++x)
    for (int32_t y = 0; y < 48; ++y) {
      const std::string look = FreeFloor(*world, x, y) ? wallSeenFrom(x, y) : "";
      if (!look.empty()) looks.insert(look);
    }
  EXPECT_GE(looks.size(), 2u) << "every room of the world looks alike";

  // Counts the tiles that hold a way out, and how many of those carry a wall section whose name
  // starts with "Sign.".
  int signed_ = 0, ways = 0;
  for (const auto& [key, sector] : world->Sectors())
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        const Tile& tile = sector.tiles.GetCell(tx, ty);
        bool door = false, sign = false;
        for (const Block& block : tile.blocks) {
          door = door || !block.doorTarget.empty();
          for (const std::string& wall : block.wallSections) sign = sign || wall.rfind("Sign.", 0) == 0;
        }
        // The world-space centre of a tile. For sector (1, 2) and tile (3, 4), this is (19.5,
        // 36.5). A door object within 0.1 of that point counts as a door on this tile.
        const Vec3 centre(key.first * 16 + tx + 0.5f, key.second * 16 + ty + 0.5f, 0.0f);
        for (const Placed& placed : objects)
          door = door || (placed.object->type == kObjectDoor &&
                          (placed.object->GetPosition() - centre).Length() < 0.1f);
        ways += door ? 1 : 0;
        signed_ += door && sign ? 1 : 0;
      }
  EXPECT_GT(ways, 0);
  // Every door tile must also be signed. Since there must be more than zero doors, a world without
  // any doors fails as well.
  EXPECT_EQ(signed_, ways) << "a door without a sign over it";
}

TEST_P(StationWorldTest, EveryTerminalCaptionFitsItsButton) {
  // 210 wide minus a two-pixel frame on each side leaves 206 pixels for the caption.
  constexpr int kButtonInside = 210 - 2 * 2;
  AssetLoader project;
  ASSERT_TRUE(project.LoadProject(std::string(ORBITANE_BIN_DIR) + "/orbitane.assetproject"));
  AssetEntry* big = project.FindEntry(kAssetFont, "Big");
  ASSERT_NE(big, nullptr);
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont((std::string(ORBITANE_BIN_DIR) + "/" + big->element->Attribute("File")).c_str(),
                                std::stoi(big->element->Attribute("Size")));
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // Sums the glyph advances of each byte. A glyph whose metrics cannot be read adds nothing, so
  // the width is read as one Latin-1 character per byte.
  auto width = [&](const std::string& text) {
    int total = 0;
    for (unsigned char c : text) {
      int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
      if (TTF_GlyphMetrics(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) total += advance;
    }
    return total;
  };
  for (const Placed* terminal : OfType(objects, kObjectTerminal)) {
    if (terminal->record.param1 != 1) continue;
    TerminalScript script;
    ASSERT_TRUE(LoadTerminalScript(terminal->record.text, script));
    for (const auto& [name, screen] : script.screens) {
      for (const ParamMap& choice : screen.choices) {
        const std::string raw = choice.GetString("Button");
        // Each story variable the caption names, unset and set.
        ParamMap unset, set;
        // Finds every '[' that is followed by an '=' somewhere after it, and takes the text
        // between them as a variable name. In "[Lamp=...]" that name is "Lamp", which is set to 1
        // in `set`.
        for (size_t open = raw.find('['); open != std::string::npos; open = raw.find('[', open + 1)) {
          const size_t equals = raw.find('=', open);
          if (equals != std::string::npos) set.SetInt(raw.substr(open + 1, equals - open - 1), 1);
        }
        // Each caption is measured twice: with no variables set, and with every named variable set
        // to 1. Both texts must fit the button.
        for (const ParamMap* variables : {&unset, &set}) {
          const std::string caption = ParseText(raw, *variables);
          EXPECT_LE(width(caption), kButtonInside) << "\"" << caption << "\" on screen " << name;
        }
      }
    }
  }
  // This runs only if no ASSERT above failed, because an ASSERT returns from the test before this
  // line.
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST_P(StationWorldTest, EveryWayOutLeadsOntoFreeFloorOfAWorldThatExists) {
  std::map<std::string, std::unique_ptr<World>> targets;
  auto target = [&](const std::string& name) -> World* {
    // targets[name] creates an empty slot on first use. A world that loads is kept and reused,
    // while one that fails stays null and is tried again each time it is named.
    auto& slot = targets[name];
    if (!slot) slot = LoadWorld(name);
    return slot.get();
  };
  int32_t wayOuts = 0;
  for (const auto& [key, sector] : world->Sectors())
    for (int32_t y = 0; y < sector.tiles.Height(); ++y)
      for (int32_t x = 0; x < sector.tiles.Width(); ++x)
        for (const Block& block : sector.tiles.GetCell(x, y).blocks) {
          // A door side is a crossing whether it names a world or not: one naming none is a
          // dead end that stops the walker where it could have slid along a wall.
          if ((block.flags & kBlockDoorSides) == 0) continue;
          ++wayOuts;
          SCOPED_TRACE(block.doorTarget);
          // A door side must never lead to "STATION".
          EXPECT_NE(block.doorTarget, "STATION");
          World* next = target(block.doorTarget);
          ASSERT_NE(next, nullptr) << "no world " << block.doorTarget;
          // doorX and doorY are tiles in the target world. The walker arrives there, so they must
          // be free floor.
          EXPECT_TRUE(FreeFloor(*next, block.doorX, block.doorY)) << block.doorX << "," << block.doorY;
        }
  for (const Placed* lift : OfType(objects, kObjectLiftButton)) {
    ++wayOuts;
    std::vector<std::string> parts;
    // A lift's text must split into exactly two parts, for example "WORLD,0". The first part names
    // the target world, and the arrival tile comes from param1 and param2.
    SplitString(parts, lift->record.text, ',');
    ASSERT_EQ(parts.size(), 2u) << lift->record.text;
    World* next = target(parts[0]);
    ASSERT_NE(next, nullptr) << "no world " << parts[0];
    EXPECT_TRUE(FreeFloor(*next, lift->record.param1, lift->record.param2)) << lift->record.text;
  }
  EXPECT_GT(wayOuts, 0);
}

TEST_P(StationWorldTest, EveryObjectStandsOnFloorAndEveryUsedOneHasRoomInFront) {
  // The object types a player uses from in front. These need a free tile one unit along their
  // facing direction.
  const std::set<int32_t> used = {kObjectTerminal, kObjectSwitch,       kObjectATM,  kObjectShop,
                                  kObjectDiary,    kObjectHealthStation, kObjectLiftButton};
  for (const Placed& placed : objects) {
    const Vec3 at = placed.object->GetPosition();
    SCOPED_TRACE(testing::Message() << "object type " << placed.object->type << " at " << at.x << "," << at.y);
    EXPECT_TRUE(FreeFloor(*world, TileOf(at.x), TileOf(at.y)));
    if (used.count(placed.object->type) == 0) continue;
    // Assumes GetDirection has length 1, so the point in front is one unit ahead. TileOf then
    // picks the tile it lands in.
    const Vec3 front = at + placed.object->GetDirection() * 1.0f;
    EXPECT_TRUE(FreeFloor(*world, TileOf(front.x), TileOf(front.y))) << "in front " << front.x << "," << front.y;
  }
  for (const Placed* robot : OfType(objects, kObjectLaserBot)) {
    int32_t x = robot->object->spawnTileX;
    int32_t y = robot->object->spawnTileY;
    std::vector<std::string> steps;
    // A laser bot's text lists its patrol one step per line as "dx,dy". Each step starts where the
    // previous one ended, beginning at the spawn tile.
    SplitString(steps, robot->record.text, '\n');
    EXPECT_FALSE(steps.empty());
    for (const std::string& step : steps) {
      std::vector<std::string> d;
      SplitString(d, step, ',');
      ASSERT_EQ(d.size(), 2u) << step;
      const int32_t dx = static_cast<int32_t>(StringToInt(d[0], 10));
      const int32_t dy = static_cast<int32_t>(StringToInt(d[1], 10));
      // Only straight steps are allowed, so length is the number of tiles walked. From (5, 7), the
      // step "3,0" checks (6, 7), (7, 7) and (8, 7), and "-2,0" moves by dx / length = -1 per
      // tile.
      ASSERT_TRUE(dx == 0 || dy == 0) << step;
      const int32_t length = std::abs(dx) + std::abs(dy);
      for (int32_t k = 1; k <= length; ++k)
        EXPECT_TRUE(FreeFloor(*world, x + dx / length * k, y + dy / length * k)) << "patrol step " << step;
      x += dx;
      y += dy;
    }
  }
}

// Names each instance after its world, for example
// Station/StationWorldTest.IsAnIndoorWorldNamedAfterItsLocation/ALPHA.
INSTANTIATE_TEST_SUITE_P(Station, StationWorldTest, ::testing::ValuesIn(kStationWorlds),
                         [](const testing::TestParamInfo<StationWorld>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the story's hand-overs

class StationStoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loads all four station worlds, because the story tests look across worlds. Objects are
    // stored by world name for Records to look up.
    for (size_t k = 0; k < 4; ++k) {
      worlds[k] = LoadWorld(kStationWorlds[k].name);
      ASSERT_NE(worlds[k], nullptr) << kStationWorlds[k].name;
      objects[kStationWorlds[k].name] = ObjectsOf(*worlds[k]);
    }
  }

  // The texts of the objects of one type in one world.
  std::vector<Extradata> Records(const std::string& world, int32_t type) {
    // The records are copies, so they stay valid whatever happens to `objects` later.
    std::vector<Extradata> records;
    for (const Placed* placed : OfType(objects[world], type)) records.push_back(placed->record);
    return records;
  }

  // The switches of a world that start off, by their variable.
  std::set<std::string> OffSwitches(const std::string& world) {
    std::set<std::string> names;
    for (const Extradata& record : Records(world, kObjectSwitch))
      if (record.type == kExtradataSwitch && record.param1 == 1) names.insert(record.text);
    return names;
  }

  bool HasTextWith(const std::string& world, int32_t type, const std::string& part) {
    for (const Extradata& record : Records(world, type))
      if (record.text.find(part) != std::string::npos) return true;
    return false;
  }

  // Unlike HasTextWith, which looks for the text anywhere inside a record, this needs the record's
  // whole text to match exactly.
  bool HasBarrier(const std::string& world, int32_t type, const std::string& text) {
    for (const Extradata& record : Records(world, type))
      if (record.text == text) return true;
    return false;
  }

  // A script terminal of the world with this login (none: "") and a choice of these attributes.
  bool HasChoice(const std::string& world, const std::string& login, const std::string& system,
                 const std::map<std::string, std::string>& attributes) {
    // Only script terminals (param1 of 1) are read. A script that fails to parse is skipped, not
    // reported.
    for (const Extradata& record : Records(world, kObjectTerminal)) {
      if (record.param1 != 1) continue;
      TerminalScript script;
      // The login must match exactly, so passing "" matches only terminals without a login.
      if (!LoadTerminalScript(record.text, script) || script.loginWord != login) continue;
      // An empty system name skips this check, so any system name is accepted.
      if (!system.empty() && script.systemName != system) continue;
      for (const auto& [name, screen] : script.screens)
        for (const ParamMap& choice : screen.choices) {
          // A choice matches when every given key reads the given value. An empty attribute map
          // therefore matches the first choice of any matching terminal.
          bool all = true;
          for (const auto& [key, value] : attributes)
            if (choice.GetString(key) != value) all = false;
          if (all) return true;
        }
    }
    return false;
  }

  std::unique_ptr<World> worlds[4];
  std::map<std::string, std::vector<Placed>> objects;
};

// A door that a story variable opens says only "Door is locked": a note near it, on the side one
// meets it from, names the terminal whose choice sets that variable (its first screen's label).
TEST_F(StationStoryTest, EverySwitchDoorHasANoteNamingTheTerminalThatOpensIt) {
  // If several terminals set the same variable, the one read last decides the label.
  std::map<std::string, std::string> openers;  // variable -> the label of the terminal setting it
  for (const char* world : {"ALPHA", "BETA", "DELTA", "EPSILON"})
    for (const Extradata& record : Records(world, kObjectTerminal)) {
      TerminalScript script;
      if (record.param1 != 1 || !LoadTerminalScript(record.text, script)) continue;
      for (const auto& [name, screen] : script.screens)
        for (const ParamMap& choice : screen.choices)
          if (choice.GetString("Action") == "SetVar") openers[choice.GetString("Key")] = script.screens["Start"].title;
    }
  int doors = 0;
  for (const auto& [world, placed] : objects)
    for (const Placed& door : placed) {
      // Only doors whose text starts with "Switch" are opened by a story variable. Other doors are
      // skipped here.
      if (door.object->type != kObjectDoor || door.record.text.rfind("Switch", 0) != 0) continue;
      ++doors;
      SCOPED_TRACE(world + " " + door.record.text);
      ASSERT_EQ(openers.count(door.record.text), 1u);
      bool named = false;
      // A log book within 4 units of the door whose text contains the opening terminal's label
      // counts as the note.
      for (const Placed& note : placed)
        if (note.object->type == kObjectDiary && (note.object->GetPosition() - door.object->GetPosition()).Length() < 4.0f &&
            note.record.text.find(openers[door.record.text]) != std::string::npos)
          named = true;
      EXPECT_TRUE(named) << "no note near it names \"" << openers[door.record.text] << "\"";
    }
  // The whole station must have exactly two doors held by a story variable.
  EXPECT_EQ(doors, 2);
}

// Each generator hums on its own once it runs, so a player hears every switch that starts one,
// and a terminal in the room says when all three run.
TEST_F(StationStoryTest, GeneratorsAreHeardOneByOneAndTheirRoomSaysWhenAllRun) {
  for (const char* world : {"ALPHA", "BETA"}) {
    SCOPED_TRACE(world);
    std::set<std::string> sounds;
    for (const Placed& placed : objects[world]) {
      // Looks only at switches whose variable contains "Generator.".
      if (placed.object->type != kObjectSwitch || placed.record.text.find("Generator.") == std::string::npos) continue;
      for (const Placed& sound : objects[world]) {
        const std::string& text = sound.record.text;
        // A sound record reads "name,variable". A sound belongs to a switch when the part after
        // the comma equals the switch's variable and the sound is within 4 units of it. A text
        // with no comma is compared whole, since npos + 1 wraps to 0.
        if (sound.object->type == kObjectSound && text.substr(text.find(',') + 1) == placed.record.text &&
            (sound.object->GetPosition() - placed.object->GetPosition()).Length() < 4.0f)
          sounds.insert(text.substr(0, text.find(',')));
      }
    }
    // The set holds sound names, so two generators sharing one sound name count only once and fail
    // the count of three.
    EXPECT_EQ(sounds.size(), 3u) << "three generators, three sounds of their own";
  }
  EXPECT_TRUE(HasTextWith("ALPHA", kObjectTerminal, "All three generators running"));
}

TEST_F(StationStoryTest, AlphaPowersUpPaysAndUnlocksBeta) {
  for (const char* generator : {"Generator.1", "Generator.2", "Generator.3"})
    EXPECT_EQ(OffSwitches("ALPHA").count(generator), 1u) << generator;
  EXPECT_TRUE(HasBarrier("ALPHA", kObjectDoor, "1234"));
  bool cash = false;
  for (const Extradata& card : Records("ALPHA", kObjectCard))
    cash = cash || (card.text == "4711" && card.param1 == kCardCash && card.param2 == 1000);
  EXPECT_TRUE(cash);
  EXPECT_EQ(Records("ALPHA", kObjectATM).size(), 1u);
  EXPECT_TRUE(HasTextWith("ALPHA", kObjectDiary, "4711"));
  // The first terminal in ALPHA without a login sets SwitchBetaLock to 1. That is the variable the
  // BETA door asks for.
  EXPECT_TRUE(HasChoice("ALPHA", "", "", {{"Action", "SetVar"}, {"Key", "SwitchBetaLock"}, {"Value", "1"}}));
}

TEST_F(StationStoryTest, BetaSellsPowersUpAndOpensTheDeltaGate) {
  EXPECT_TRUE(HasBarrier("BETA", kObjectDoor, "SwitchBetaLock"));
  for (const char* generator : {"BetaGenerator.1", "BetaGenerator.2", "BetaGenerator.3"})
    EXPECT_EQ(OffSwitches("BETA").count(generator), 1u) << generator;
  std::set<std::string> sold;
  for (const Extradata& shop : Records("BETA", kObjectShop)) {
    std::vector<ShopItemEntry> items;
    ReadShopScript(shop.text, items);
    // Items are compared as "type=price". A shop that fails to parse adds nothing, and the set
    // must then equal exactly these two entries.
    for (const ShopItemEntry& item : items) sold.insert(item.type + "=" + item.price);
  }
  EXPECT_EQ(sold, (std::set<std::string>{"Handgun.Booster=300", "Ship.ShieldBooster=500"}));
  EXPECT_TRUE(HasTextWith("BETA", kObjectDiary, "VIRGO"));
  EXPECT_TRUE(HasChoice("BETA", "VIRGO", "", {{"Action", "SetVar"}, {"Key", "SwitchDeltaLock"}, {"Value", "1"}}));
  std::set<int32_t> kinds;
  // BETA needs a terminal of every kind from 0 to 4. Extra terminals of the same kind are allowed.
  for (const Extradata& terminal : Records("BETA", kObjectTerminal)) kinds.insert(terminal.param1);
  for (int32_t kind : {0, 1, 2, 3, 4}) EXPECT_EQ(kinds.count(kind), 1u) << "terminal kind " << kind;
  EXPECT_FALSE(Records("BETA", kObjectJake).empty());
  EXPECT_FALSE(Records("BETA", kObjectLaserBot).empty());
}

TEST_F(StationStoryTest, DeltaVentsTheShieldTanksAndLiftsBackOut) {
  EXPECT_TRUE(HasBarrier("DELTA", kObjectGate, "SwitchDeltaLock"));
  EXPECT_TRUE(HasBarrier("DELTA", kObjectDoor, "SwitchDeltaLock"));
  const std::set<std::string> valves = OffSwitches("DELTA");
  // Each of the 17 tanks, from Tank15 through Tank31, needs a switch of its own that starts off.
  for (int32_t tank = 15; tank <= 31; ++tank) EXPECT_EQ(valves.count("Tank" + std::to_string(tank)), 1u) << tank;
  EXPECT_TRUE(HasTextWith("DELTA", kObjectDiary, "OMEGA"));
  // The lift in DELTA leads back to the world named "WORLD".
  EXPECT_TRUE(HasTextWith("DELTA", kObjectLiftButton, "WORLD,0"));
}

TEST_F(StationStoryTest, EpsilonHasTheShieldAndTheFinale) {
  EXPECT_EQ(Records("EPSILON", kObjectShield).size(), 1u);
  // The finale sits behind the login "OMEGA", which a DELTA log book mentions, on the system named
  // "Station Core".
  EXPECT_TRUE(HasChoice("EPSILON", "OMEGA", "Station Core", {{"Action", "Finale"}}));
}

}  // namespace
