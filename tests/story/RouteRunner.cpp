/*
 * Plays a Route through the running game one frame at a time, feeding input as a player would and
 * checking what the game shows. Run gives each Step a deadline in frames from its budget and hands
 * it to Do, which dispatches to helpers for walking (a Navigator's path followed with feet_),
 * aiming at and using objects, doors, lifts, and flying with pilot_. Every helper moves time on
 * only through Frame, which refuses once the program has ended or the deadline has passed. Fail
 * keeps the first reason given, so the innermost cause is what the log shows. After each step all
 * held input is released; a failing step is printed with a Report of the game's state and ends the
 * run. The editor checks read either the saved world file's chunks or the editor's world in
 * memory.
 */
#include "tests/story/RouteRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Chunk.h"
#include "engine/core/ParamMap.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/editor/GSEdit.h"
#include "game/play/GSGame.h"
#include "game/shell/GameApp.h"
#include "game/world/Block.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "tests/story/FramePump.h"
#include "tests/story/InputFeeder.h"
#include "tests/story/ScreenOperator.h"

namespace story {

namespace {

// Default budgets in game seconds, by kind.
double DefaultBudget(Action action) {
  // A step's own seconds win over these. StayAirborneNear gets the longest, since it lasts until
  // the game-play state is left, and checks that read a value at once get 2 s. Example: a FlyTo
  // with seconds 0 is given 120 s.
  switch (action) {
    case Action::kStartNewGame: return 30.0;
    case Action::kFlyTo:
    case Action::kLandAt: return 120.0;
    case Action::kStayAirborneNear: return 240.0;
    case Action::kExpectState: return 20.0;
    case Action::kExpectVariable:
    case Action::kExpectWorld: return 2.0;
    case Action::kClickButton:
    case Action::kTypeText:
    case Action::kPressKey: return 10.0;
    default: return 90.0;
  }
}

// Both sides are upper-cased before comparing, so "GSMenu" matches "GSMENU".
bool SameName(const std::string& a, const std::string& b) { return ToUpperCopy(a) == ToUpperCopy(b); }

// A turnRate of 0 falls back to the pilot's own 70 degrees a second.
float TurnLimit(const Step& step) { return step.turnRate > 0.0f ? step.turnRate : Pilot::kQuickTurn; }

// Rounds up, so a budget that is not a whole number of frames gets one frame more rather than one
// less; 0 seconds gives 0 frames.
uint64_t FramesOf(double seconds) { return static_cast<uint64_t>(std::ceil(seconds / FramePump::kFrameSeconds)); }

// The world's part of a door or lift target ("ALPHA,0" -> "ALPHA").
std::string TargetWorld(const std::string& target) { return ToUpperCopy(target.substr(0, target.find(','))); }

// ---------------------------------------------------------------- the editor's world

// The chunk ids of a world file, as its layout fixes them.
constexpr uint16_t kWorldChunk = 256;
constexpr uint16_t kObjectChunk = 768;
// Sector headers and the tile chunks after them sit at the top level of the file next to the world
// chunk; object chunks nest inside the world chunk and block chunks inside a tile chunk.
constexpr uint16_t kSectorHeaderChunk = 512;
constexpr uint16_t kTileChunk = 513;
constexpr uint16_t kBlockChunk = 514;

// Every chunk of the stream, one after the other.
std::vector<Chunk> ReadChunks(Stream& in) {
  std::vector<Chunk> chunks;
  // Stops at the first chunk that Chunk::Read does not deliver, so an unreadable tail just ends
  // the list.
  for (Chunk chunk; chunk.Read(in);) chunks.push_back(chunk);
  return chunks;
}

// What the editor route looks for: tile (0, 0) of sector (0, 0) with two blocks, the second
// with the top height, and an object of the type on the tile's centre. "" when the file's bytes
// show it, else what they show instead.
std::string CheckWorldFileBytes(const std::string& path, int32_t objectType, float top) {
  FileStream file;
  if (!file.Open(path, kStreamRead)) return "there is no file " + path;
  const std::vector<Chunk> chunks = ReadChunks(file);
  // The world chunk must be the first one; the search for sectors below starts after it, at index
  // 1.
  if (chunks.empty() || chunks[0].Id() != kWorldChunk) return "the file does not begin with a world chunk";
  MemoryStream world = chunks[0].AsMemoryStream();
  // The description string comes before the child chunks, so it has to be read past first.
  world.ReadString();  // the description
  bool object = false;
  for (const Chunk& child : ReadChunks(world)) {
    if (child.Id() != kObjectChunk) continue;
    MemoryStream in = child.AsMemoryStream();
    // An object chunk starts with the type, then x and y; the tile centre (0.5, 0.5) is matched
    // within 1e-4.
    const int32_t type = static_cast<int32_t>(in.ReadInt());
    const float x = in.ReadFloat();
    const float y = in.ReadFloat();
    if (type == objectType && std::fabs(x - 0.5f) < 1e-4f && std::fabs(y - 0.5f) < 1e-4f) object = true;
  }
  if (!object) return "no object of type " + std::to_string(objectType) + " at (0.5, 0.5) in the file";
  // The first tile chunk after the header of sector (0, 0) is its tile (0, 0).
  for (size_t i = 1; i + 1 < chunks.size(); ++i) {
    // i + 1 stays below the size, so the chunk after a header can always be looked at; a header
    // that is the very last chunk is never examined.
    if (chunks[i].Id() != kSectorHeaderChunk) continue;
    MemoryStream header = chunks[i].AsMemoryStream();
    const int32_t sx = static_cast<int32_t>(header.ReadInt());
    const int32_t sy = static_cast<int32_t>(header.ReadInt());
    if (sx != 0 || sy != 0) continue;
    if (chunks[i + 1].Id() != kTileChunk) return "sector (0, 0) has no tile chunk after its header";
    MemoryStream tile = chunks[i + 1].AsMemoryStream();
    // A tile chunk holds its block count and then one block chunk per block; the count and the
    // chunks found must both be 2.
    const int32_t count = static_cast<int32_t>(tile.ReadInt());
    const std::vector<Chunk> blocks = ReadChunks(tile);
    if (count != 2 || blocks.size() != 2 || blocks[1].Id() != kBlockChunk)
      return "tile (0, 0) holds " + std::to_string(count) + " blocks in the file";
    MemoryStream block = blocks[1].AsMemoryStream();
    // A block chunk begins with its shape, then its top height.
    block.ReadInt();  // the shape
    const float written = block.ReadFloat();
    if (std::fabs(written - top) > 1e-4f) return "the second block's top is " + std::to_string(written) + " in the file";
    // The first header of sector (0, 0) settles the answer; later ones are not read.
    return std::string();
  }
  return "the file has no sector (0, 0)";
}

// Makes the same checks on the world the editor holds in memory: two blocks in tile (0, 0), the
// second's top within 1e-4, and an object of the type at the tile centre, looked for only among
// sector (0, 0)'s objects.
std::string CheckEditedWorld(GSEdit& edit, int32_t objectType, float top) {
  const auto sector = edit.world.Sectors().find({0, 0});
  if (sector == edit.world.Sectors().end()) return "the editor's world has no sector (0, 0)";
  const std::vector<Block>& blocks = sector->second.tiles.GetCell(0, 0).blocks;
  if (blocks.size() != 2) return "tile (0, 0) holds " + std::to_string(blocks.size()) + " blocks in the editor";
  if (std::fabs(blocks[1].top - top) > 1e-4f) return "the second block's top is " + std::to_string(blocks[1].top);
  for (const GameObject* object : sector->second.objects)
    if (object != nullptr && object->type == objectType && std::fabs(object->GetX() - 0.5f) < 1e-4f &&
        std::fabs(object->GetY() - 0.5f) < 1e-4f)
      return std::string();
  return "no object of type " + std::to_string(objectType) + " at (0.5, 0.5) in the editor";
}

}  // namespace

// pilot_ keeps copies of the Up and Down bindings read here, while Binding() looks the setting up
// each time it is called.
RouteRunner::RouteRunner(FramePump& pump, InputFeeder& input)
    : pump_(pump),
      input_(input),
      feet_(input, pump.App().Settings().bindings[kBindUp]),
      pilot_(input, pump.App().Settings().bindings[kBindUp], pump.App().Settings().bindings[kBindDown]) {}

// State names are compared without case: the menu calls itself "GSMENU" or "GSMenu" by how it
// was made.
bool RouteRunner::IsTop(const std::string& name) const { return SameName(pump_.TopName(), name); }

// Null whenever the top state is not a GSGame.
GSGame* RouteRunner::Game() const { return dynamic_cast<GSGame*>(pump_.Top()); }

// Null in the ship as well as outside the game, so the on-foot helpers read a null walker as "not
// on foot".
GameObject* RouteRunner::Walker() const {
  GSGame* game = Game();
  return game != nullptr && !game->Scene().shipMode ? game->Scene().controlled : nullptr;
}

int32_t RouteRunner::Binding(int32_t action) const { return pump_.App().Settings().bindings[action]; }

bool RouteRunner::Run(const Route& route) {
  std::printf("story: route \"%s\", %zu steps\n", route.name.c_str(), route.steps.size());
  for (size_t i = 0; i < route.steps.size(); ++i) {
    const Step& step = route.steps[i];
    current_ = &step;
    // Cleared so that the first Fail of this step, not a leftover from an earlier one, is what
    // gets reported.
    failure_.clear();
    const double budget = step.seconds > 0.0 ? step.seconds : DefaultBudget(step.action);
    // The deadline in frames that Frame checks; helpers with a duration of their own move it
    // further.
    budgetEnd_ = pump_.Frames() + FramesOf(budget);
    const uint64_t started = pump_.Frames();
    const bool passed = Do(step);
    // No key or button held by the step carries into the next one, whether the step passed or
    // failed.
    input_.ReleaseAll();
    if (!passed) {
      std::printf("story: step %zu %s FAILED: %s\n", i + 1, step.Describe().c_str(), failure_.c_str());
      Report(step);
      return false;
    }
    std::printf("story: step %zu %s passed (%.1f s game time, at %.1f s)\n", i + 1, step.Describe().c_str(),
                static_cast<double>(pump_.Frames() - started) * FramePump::kFrameSeconds, pump_.GameSeconds());
    std::fflush(stdout);
  }
  std::printf("story: route \"%s\" reached its end after %llu frames, %llu of them drawn\n", route.name.c_str(),
              static_cast<unsigned long long>(pump_.Frames()), static_cast<unsigned long long>(pump_.DrawnFrames()));
  return true;
}

// Every helper advances the game only through here. It refuses to pump once the program has ended
// or the step's deadline is reached, so a step that would wait for ever still ends.
bool RouteRunner::Frame() {
  if (!pump_.Running()) return Fail("the program has ended");
  if (pump_.Frames() >= budgetEnd_) return Fail("out of its budget");
  // STORY_TRACE=1 prints the controlled object once a second of game time, and every loss of
  // the ship's hull with its cause.
  static const bool trace = std::getenv("STORY_TRACE") != nullptr;
  // The damage trace is called on both sides of the pumped frame.
  if (trace) damageTrace_.BeforeFrame(Game(), pump_.GameSeconds());
  pump_.Frame();
  if (trace) damageTrace_.AfterFrame(Game());
  if (trace && pump_.Frames() % 20 == 0) {
    GSGame* game = Game();
    if (game != nullptr && game->Scene().controlled != nullptr) {
      const Vec3 p = game->Scene().controlled->GetPosition();
      const Vec3 d = game->Scene().controlled->GetDirection();
      // Counts the fighters among the free objects that are not marked for removal.
      int fighters = 0;
      for (const auto& entry : game->Scene().world.FreeObjects())
        if (entry.second != nullptr && entry.second->type == kObjectFighter && !entry.second->removeFlag) ++fighters;
      std::printf("story:     %.1f s: (%.2f, %.2f, %.2f) dir (%.2f, %.2f, %.2f) health %d throttle %.0f mouse %d,%d"
                  " ship %d fighters %d\n",
                  pump_.GameSeconds(), p.x, p.y, p.z, d.x, d.y, d.z, game->Scene().controlled->GetHealth(), game->Flight().Throttle(),
                  input_.MouseX(), input_.MouseY(), game->Scene().playerData.shipHealth, fighters);
    } else {
      std::printf("story:     %.1f s: top \"%s\"\n", pump_.GameSeconds(), pump_.TopName().c_str());
    }
  }
  return true;
}

// Keeps only the first reason and always answers false, so callers write return Fail(...).
// Example: when Click's wait runs out, Frame has already recorded "out of its budget", and Click's
// own "no shown component" is dropped.
bool RouteRunner::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  return false;
}

// Off the game, only the captions of the shown components are listed; in the game, it lists the
// world, the position, the picked object, the messages, the story variables and the health
// figures.
void RouteRunner::Report(const Step&) const {
  std::printf("story:   top state \"%s\" after %.1f s of game time\n", pump_.TopName().c_str(), pump_.GameSeconds());
  GSGame* game = Game();
  if (game == nullptr) {
    for (const std::string& caption : ScreenOperator::Captions()) std::printf("story:   on screen: \"%s\"\n", caption.c_str());
    return;
  }
  std::printf("story:   world %s (\"%s\"), %s\n", game->Scene().worldName.c_str(), game->Scene().world.Description().c_str(),
              game->Scene().shipMode ? "in the ship" : "on foot");
  if (GameObject* controlled = game->Scene().controlled) {
    const Vec3 p = controlled->GetPosition();
    const Vec3 d = controlled->GetDirection();
    std::printf("story:   at (%.2f, %.2f, %.2f) facing (%.2f, %.2f, %.2f), health %d, throttle %.0f\n", p.x, p.y,
                p.z, d.x, d.y, d.z, controlled->GetHealth(), game->Flight().Throttle());
  }
  if (GameObject* picked = game->Scene().picked)
    std::printf("story:   picked: type %d \"%s\"\n", picked->type,
                game->Scene().world.GetExtradata(picked->extradataId).text.c_str());
  for (const TimedMessage& message : game->Scene().messages) std::printf("story:   message: \"%s\"\n", message.text.c_str());
  for (const auto& [name, value] : game->Scene().playerData.storyVariables)
    std::printf("story:   variable %s = %s\n", name.c_str(), value.c_str());
  std::printf("story:   ship health %d, player health %d, death timer %.2f\n", game->Scene().playerData.shipHealth,
              game->Scene().playerData.playerHealth, game->Scene().deathTimer);
}

// ---------------------------------------------------------------- the steps

bool RouteRunner::Do(const Step& step) {
  switch (step.action) {
    case Action::kStartNewGame:
      if (!ReachTitleMenu() || !Click("START NEW GAME")) return false;
      // Escape is tapped over and over until the game state is on top.
      while (!IsTop("GSGame")) {
        if (!Tap(kKeyEscape)) return false;
      }
      return WaitForWalker();
    case Action::kTake:
      return UseObject(step.objectType, step.text, true);
    case Action::kUse:
      return UseObject(step.objectType, step.text, false);
    case Action::kTouch:
      return TouchObject(step.objectType, step.text);
    case Action::kWalkTo:
      return WalkTo(step.x, step.y);
    case Action::kGoTo:
      return GoThroughDoor(step.text);
    case Action::kLift:
      return RideLift(step.text);
    case Action::kClickButton:
      return Click(step.text);
    case Action::kClickAt:
      return ClickAt(static_cast<int32_t>(step.x), static_cast<int32_t>(step.y));
    case Action::kTypeText:
      // The queued text gets two frames, the same wait FillIn allows before it reads a field back.
      input_.Type(step.text);
      return Frame() && Frame();
    case Action::kPressKey:
      return Tap(step.value);
    case Action::kBoard:
      return BoardShip();
    case Action::kThrottleUp:
      return ThrottleUp(step.seconds);
    case Action::kFlyTo:
      return FlyTo(step.x, step.y, step.altitude, 3.0f, TurnLimit(step), step.throttle);
    case Action::kLandAt:
      return LandAt(step.x, step.y, TurnLimit(step), step.throttle);
    case Action::kClimb:
      return Climb(step.seconds);
    case Action::kTurnTowards:
      return TurnTowards(step.x, step.y, TurnLimit(step), step.throttle);
    case Action::kFlyStraight:
      return FlyStraight(step.seconds);
    case Action::kStayAirborneNear:
      return StayAirborne(step.x, step.y, step.altitude);
    case Action::kWait: {
      // Wait keeps its own end and sets the deadline one frame beyond it, so a wait never runs out
      // of budget; with 0 seconds it returns at once.
      const uint64_t end = pump_.Frames() + FramesOf(step.seconds);
      budgetEnd_ = end + 1;
      while (pump_.Frames() < end)
        if (!Frame()) return false;
      return true;
    }
    case Action::kWaitByTheShip:
      return WaitByTheShip(step.seconds);
    case Action::kExpectState:
      return WaitForState(step.text);
    case Action::kExpectVariable: {
      GSGame* game = Game();
      if (game == nullptr) return Fail("not in the game");
      const int32_t now = ParamMap::GetInt(game->Scene().playerData.storyVariables, step.text);
      if (now != step.value) return Fail("the variable is " + std::to_string(now));
      return true;
    }
    case Action::kExpectWorld: {
      GSGame* game = Game();
      if (game == nullptr) return Fail("not in the game");
      if (ToUpperCopy(game->Scene().worldName) != ToUpperCopy(step.text)) return Fail("the world is " + game->Scene().worldName);
      return true;
    }
    case Action::kTitleMenu:
      return ReachTitleMenu();
    case Action::kClickField: {
      std::optional<FieldView> field;
      // The field is looked for again every frame until it shows or the budget ends.
      while (!(field = ScreenOperator::FindField(step.tip)))
        if (!Frame()) return Fail("no shown field with the tip \"" + step.tip + "\"");
      return ClickAt(field->at.x, field->at.y);
    }
    case Action::kClickEntry: {
      std::optional<ScreenPoint> at;
      while (!(at = ScreenOperator::FindEntry(step.text)))
        if (!Frame()) return Fail("no shown list row \"" + step.text + "\"");
      return ClickAt(at->x, at->y);
    }
    case Action::kFillIn:
      return FillIn(step.tip, step.text);
    case Action::kExpectWorldFile: {
      const std::string plain = ToUpperCopy(step.text);
      // The name is upper-cased, so "alpha" is read from data/ALPHA.dat under the program folder.
      const std::string path = (std::filesystem::path(ProgramFolder()) / "data" / (plain + ".dat")).string();
      const std::string wrong = CheckWorldFileBytes(path, step.objectType, step.x);
      // An empty answer passes; any other text is recorded as the failure.
      return wrong.empty() || Fail(wrong);
    }
    case Action::kExpectEditedWorld: {
      auto* edit = dynamic_cast<GSEdit*>(pump_.Top());
      if (edit == nullptr) return Fail("not in the editor");
      const std::string wrong = CheckEditedWorld(*edit, step.objectType, step.x);
      return wrong.empty() || Fail(wrong);
    }
    case Action::kExpectShipHealth: {
      GSGame* game = Game();
      if (game == nullptr) return Fail("not in the game");
      if (game->Scene().playerData.shipHealth != step.value)
        return Fail("the ship's health is " + std::to_string(game->Scene().playerData.shipHealth));
      return true;
    }
  }
  // Reached only by an action value that none of the cases names.
  return Fail("unknown step");
}

// Held for one frame and released for the next, so the game sees both the press and the release.
bool RouteRunner::Tap(int32_t code) {
  input_.Hold(code, true);
  if (!Frame()) return false;
  input_.Hold(code, false);
  return Frame();
}

// Polls the shown components every frame until one carries the caption.
bool RouteRunner::Click(const std::string& caption) {
  std::optional<ScreenPoint> at;
  while (!(at = ScreenOperator::Find(caption)))
    if (!Frame()) return Fail("no shown component \"" + caption + "\"");
  return ClickAt(at->x, at->y);
}

// The splash screen is skipped with Escape, as a player would.
bool RouteRunner::ReachTitleMenu() {
  // Only the splash screen is answered with Escape; any other state is just given frames until the
  // menu is on top.
  while (!IsTop("GSMenu"))
    if (!(IsTop("GSSplashScreen") ? Tap(kKeyEscape) : Frame())) return false;
  return true;
}

bool RouteRunner::FillIn(const std::string& tip, const std::string& text) {
  std::optional<FieldView> field;
  while (!(field = ScreenOperator::FindField(tip)))
    if (!Frame()) return Fail("no shown field with the tip \"" + tip + "\"");
  // End puts the cursor after the last character, so each Backspace removes one; the field is read
  // again after every tap.
  if (!ClickAt(field->at.x, field->at.y) || !Tap(kKeyEnd)) return false;
  while (!field->text.empty()) {
    if (!Tap(kKeyBackspace)) return Fail("the field keeps \"" + field->text + "\"");
    if (!(field = ScreenOperator::FindField(tip))) return Fail("the field is gone");
  }
  input_.Type(text);
  // After the typed text and two frames, the field must show exactly that text.
  if (!Frame() || !Frame()) return false;
  field = ScreenOperator::FindField(tip);
  if (!field || field->text != text) return Fail("the field shows \"" + (field ? field->text : "") + "\"");
  return true;
}

bool RouteRunner::ClickAt(int32_t x, int32_t y) {
  // The mouse moves one frame before the button is tapped, so the press lands where the pointer
  // already is.
  input_.MoveMouse(x, y);
  if (!Frame()) return false;
  return Tap(kKeyMouseButton1);
}

bool RouteRunner::WaitForState(const std::string& name) {
  while (!IsTop(name))
    if (!Frame()) return Fail("the top state stays \"" + pump_.TopName() + "\"");
  return true;
}

bool RouteRunner::WaitForWalker() {
  while (Walker() == nullptr)
    if (!Frame()) return Fail("no walking player");
  // The first frames of a world are skipped by the game; the steering starts after them.
  return Frame() && Frame();
}

// ---------------------------------------------------------------- on foot

bool RouteRunner::FollowPath(const std::vector<GridTile>& path, float lastRadius) {
  // Each waypoint is walked to in turn, frame by frame, until feet_.Towards answers true for it;
  // the walk stops once the last one is reached.
  for (size_t i = 0; i < path.size(); ++i) {
    const bool last = i + 1 == path.size();
    for (;;) {
      GameObject* walker = Walker();
      if (walker == nullptr) return Fail("the walking player is gone");
      // Waypoints on the way are passed closely enough; the last one is stood on.
      if (feet_.Towards(*walker, path[i].Centre(walker->GetZ()), last ? lastRadius : 0.35f)) break;
      if (!Frame()) return false;
    }
  }
  feet_.Stop();
  return true;
}

GameObject* RouteRunner::FindObject(int32_t type, const std::string& text) const {
  GSGame* game = Game();
  if (game == nullptr) return nullptr;
  // Distances are measured from the controlled object, or from the origin when there is none.
  const Vec3 from = game->Scene().controlled != nullptr ? game->Scene().controlled->GetPosition() : Vec3();
  // The nearest object whose text is the one asked for; without one, the nearest whose text
  // holds it (a terminal is named by a word of its script, a log book by its code).
  GameObject* nearest[2] = {nullptr, nullptr};
  float best[2] = {0.0f, 0.0f};
  for (const auto& entry : game->Scene().world.Sectors())
    for (GameObject* object : entry.second.objects) {
      if (object == nullptr || object->type != type || object->removeFlag) continue;
      const std::string& own = game->Scene().world.GetExtradata(object->extradataId).text;
      // match is 0 for an exact text (or when none was asked for), 1 when the object's text only
      // contains it, and -1 otherwise; each class keeps its own nearest. Example: asked for "LOG",
      // an object "LOG" 20 units off beats "LOGBOOK" 2 units off.
      const int match = text.empty() || own == text ? 0 : own.find(text) != std::string::npos ? 1 : -1;
      if (match < 0) continue;
      const float distance = (object->GetPosition() - from).Length();
      if (nearest[match] == nullptr || distance < best[match]) {
        nearest[match] = object;
        best[match] = distance;
      }
    }
  return nearest[0] != nullptr ? nearest[0] : nearest[1];
}

bool RouteRunner::WalkUpTo(GameObject& target) {
  GameObject* walker = Walker();
  if (walker == nullptr) return Fail("not on foot");
  const GridTile at = TileUnder(target.GetPosition());
  const Navigator navigator(Game()->Scene().world, *walker);
  // What is used is come at from its front, as a player stands to use it: one that closes in
  // from the side is stopped beside it, in its tile, and the way on from there runs into it.
  if (target.interactive) {
    // The target's facing is flattened, and the tile one unit in front of it is where it is used
    // from; this is tried only when the target is interactive and faces somewhere.
    Vec3 facing = target.GetDirection();
    facing.z = 0.0f;
    if (facing.LengthSquared() > 0.0f) {
      const auto front = navigator.PathToTile(TileUnder(target.GetPosition() + facing.Normalized()));
      if (front) return FollowPath(*front, 0.15f);
    }
  }
  // Otherwise any of the eight tiles around the target's tile will do, never that tile itself.
  const auto path = navigator.PathTo([&](GridTile t) {
    return !(t == at) && std::abs(t.x - at.x) <= 1 && std::abs(t.y - at.y) <= 1;
  });
  if (!path) return Fail("no walkable tile next to the object can be reached");
  return FollowPath(*path, 0.15f);
}

// Straight towards the object until the eyes are well inside its interaction range, or until it
// (or anything) stops the walk.
bool RouteRunner::CloseIn(GameObject& target) {
  GameObject* walker = Walker();
  if (walker == nullptr) return Fail("not on foot");
  const float rise = target.GetZ() - (walker->GetZ() + Walking::kEyeHeight);
  const float reach = 0.85f * target.interactionRange;
  // reach is 85% of the interaction range, and ground is the level distance at which the eyes are
  // that far from the object. Example: range 2 and rise 0.8 give reach 1.7 and ground sqrt(2.89 -
  // 0.64) = 1.5. When reach is no more than the rise, the walker goes right up to it (0.05).
  const float ground = reach > std::fabs(rise) ? std::sqrt(reach * reach - rise * rise) : 0.05f;
  Vec3 last = walker->GetPosition();
  Vec3 lastFacing = walker->GetDirection();
  // The walk also ends, still passing, after six frames in a row in which neither position nor
  // facing changes by 0.01.
  for (int still = 0; still < 6;) {
    walker = Walker();
    if (walker == nullptr) return Fail("not on foot");
    if (feet_.Towards(*walker, target.GetPosition(), ground)) break;
    if (!Frame()) return false;
    if (Walker() == nullptr) return Fail("not on foot");
    // Turning to face it first is not being stopped.
    const Vec3 now = Walker()->GetPosition();
    const Vec3 facing = Walker()->GetDirection();
    still = (now - last).Length() < 0.01f && (facing - lastFacing).Length() < 0.01f ? still + 1 : 0;
    last = now;
    lastFacing = facing;
  }
  feet_.Stop();
  return true;
}

// Where to look at an object: the middle of its box (its mesh, raised or not), else its position.
Vec3 AimPoint(const GameObject& target) {
  const BoundingBox box = target.GetBounds();
  // A target with an empty box is looked at by its position.
  if (box.IsEmpty()) return target.GetPosition();
  return (box.GetMin() + box.GetMax()) * 0.5f;
}

// Looks at the object, lower or higher, and closer when it must, until it is the picked one.
bool RouteRunner::AimAt(GameObject& target) {
  // The view pitches 0.15 degrees per pixel of the mouse below the centre of the screen.
  std::vector<int32_t> looks;
  {
    GameObject* walker = Walker();
    if (walker == nullptr) return Fail("not on foot");
    const Vec3 eye = walker->GetPosition() + Vec3(0.0f, 0.0f, Walking::kEyeHeight);
    Vec3 to = AimPoint(target) - eye;
    const float ground = std::sqrt(to.x * to.x + to.y * to.y);
    // 57.29578 turns radians into degrees; down is positive when the aim point is below the eyes.
    const float down = -std::atan2(to.z, ground) * 57.29578f;
    // The first mouse row to try is the computed one: 15 degrees down gives 300 + 15 / 0.15 = 400,
    // kept within the rows 0 to 599.
    looks.push_back(std::clamp(static_cast<int32_t>(std::lround(300.0f + down / 0.15f)), 0, 599));
  }
  // If that misses, rows from the centre downwards in steps of 40, then from just above the centre
  // upwards.
  for (int32_t look = 300; look <= 580; look += 40) looks.push_back(look);
  for (int32_t look = 260; look >= 0; look -= 40) looks.push_back(look);
  // Up to three rounds over every row, with one frame of walking forwards between rounds.
  for (int attempt = 0; attempt < 3; ++attempt) {
    for (int32_t look : looks) {
      feet_.LookDown(look);
      for (;;) {
        GameObject* walker = Walker();
        if (walker == nullptr) return Fail("not on foot");
        // Each row is held while the walker turns towards the aim point, until Face reports the
        // turn done.
        if (feet_.Face(*walker, AimPoint(target), 2.0f)) break;
        if (!Frame()) return false;
      }
      // The pick of a frame looks along the view the frame before placed: two frames.
      if (!Frame() || !Frame()) return false;
      // The object counts as picked only when the picked pointer is this very object.
      if (Game()->Scene().picked == &target) return true;
    }
    // A step closer, then look again.
    feet_.LookDown(300);
    input_.Hold(Binding(kBindUp), true);
    if (!Frame()) return false;
    input_.Hold(Binding(kBindUp), false);
  }
  return Fail("the object never came under the crosshair");
}

bool RouteRunner::UseObject(int32_t type, const std::string& text, bool untilGone) {
  GameObject* target = FindObject(type, text);
  if (target == nullptr) return Fail("there is no such object in this world");
  if (!WalkUpTo(*target) || !CloseIn(*target) || !AimAt(*target)) return false;
  // Fire is the use binding; the view is levelled again right after it.
  if (!Tap(Binding(kBindFire))) return false;
  feet_.LookDown(300);
  if (!untilGone) return true;
  // Waits until the search no longer answers this same object; another object of the type and text
  // may then be answered instead.
  while (FindObject(type, text) == target)
    if (!Frame()) return Fail("the object stays in the world");
  return true;
}

bool RouteRunner::TouchObject(int32_t type, const std::string& text) {
  GameObject* target = FindObject(type, text);
  if (target == nullptr) return Fail("there is no such object in this world");
  if (!WalkUpTo(*target)) return false;
  // Against it for a second: the contact is what opens a door for a card carried.
  for (int i = 0; i < 20; ++i) {
    GameObject* walker = Walker();
    if (walker == nullptr) return Fail("not on foot");
    // Each of the 20 frames pushes straight at the object's position with a tiny radius, keeping
    // contact for the whole time.
    feet_.Towards(*walker, target->GetPosition(), 0.05f);
    if (!Frame()) return false;
  }
  feet_.Stop();
  return true;
}

bool RouteRunner::WalkTo(float x, float y) {
  GameObject* walker = Walker();
  if (walker == nullptr) return Fail("not on foot");
  const Navigator navigator(Game()->Scene().world, *walker);
  // Only the tile is aimed at; the walk ends within 0.2 of its centre, not at the point itself.
  const auto path = navigator.PathToTile(TileUnder(Vec3(x, y, 0.0f)));
  if (!path) return Fail("the tile cannot be reached");
  return FollowPath(*path, 0.2f);
}

bool RouteRunner::GoThroughDoor(const std::string& worldName) {
  GSGame* game = Game();
  GameObject* walker = Walker();
  if (game == nullptr || walker == nullptr) return Fail("not on foot");
  const std::string wanted = ToUpperCopy(worldName);
  // The tiles in front of each door side leading there, with the door tile they face.
  struct Approach {
    GridTile from;
    GridTile door;
  };
  std::vector<Approach> approaches;
  for (const auto& [key, sector] : game->Scene().world.Sectors())
    for (int32_t tx = 0; tx < kSectorTiles; ++tx)
      for (int32_t ty = 0; ty < kSectorTiles; ++ty)
        for (const Block& block : sector.tiles.GetCell(tx, ty).blocks) {
          // Only blocks with a door target whose world part is the wanted name count.
          if (block.doorTarget.empty() || TargetWorld(block.doorTarget) != wanted) continue;
          // Sector keys count in sectors, so the key times kSectorTiles plus the tile's index
          // gives the door's tile in the whole world.
          const GridTile door{key.first * kSectorTiles + tx, key.second * kSectorTiles + ty};
          // A door side is entered from the tile it faces.
          if (block.flags & kBlockDoorE) approaches.push_back({{door.x + 1, door.y}, door});
          // A door block with several door flags gives one approach per flag: E from x + 1, W from
          // x - 1, N from y - 1, S from y + 1.
          if (block.flags & kBlockDoorW) approaches.push_back({{door.x - 1, door.y}, door});
          if (block.flags & kBlockDoorN) approaches.push_back({{door.x, door.y - 1}, door});
          if (block.flags & kBlockDoorS) approaches.push_back({{door.x, door.y + 1}, door});
        }
  if (approaches.empty()) return Fail("no door side of " + game->Scene().worldName + " leads to " + wanted);
  const Navigator navigator(game->Scene().world, *walker);
  GridTile door;
  // The predicate remembers the door of the approach tile it accepts, so door is set when a path
  // is found.
  const auto path = navigator.PathTo([&](GridTile t) {
    for (const Approach& a : approaches)
      if (a.from == t) {
        door = a.door;
        return true;
      }
    return false;
  });
  if (!path) return Fail("no door side leading to " + wanted + " can be reached");
  if (!FollowPath(*path, 0.15f)) return false;
  const std::string leaving = game->Scene().worldName;
  // Straight on into the door side until the world behind it is entered.
  while (Game() != nullptr && Game()->Scene().worldName == leaving) {
    GameObject* now = Walker();
    if (now != nullptr) {
      // Up is pressed once Face reports the walker facing the door's centre; the loop lasts until
      // the world name changes or the game is left.
      if (feet_.Face(*now, door.Centre(now->GetZ()), 3.0f)) input_.Hold(Binding(kBindUp), true);
    }
    if (!Frame()) return false;
  }
  feet_.Stop();
  // Entering any world other than the wanted one fails.
  if (ToUpperCopy(Game() != nullptr ? Game()->Scene().worldName : "") != wanted) return Fail("another world was entered");
  return WaitForWalker();
}

bool RouteRunner::RideLift(const std::string& text) {
  GSGame* game = Game();
  if (game == nullptr) return Fail("not in the game");
  const std::string leaving = game->Scene().worldName;
  if (!UseObject(kObjectLiftButton, text, false)) return false;
  // Both the change of world and the end of the ride are waited for.
  while (Game() != nullptr && (Game()->Scene().worldName == leaving || Game()->Interactions().GetState().liftRideActive))
    if (!Frame()) return Fail("the lift does not leave " + leaving);
  return WaitForWalker();
}

// ---------------------------------------------------------------- in the ship

bool RouteRunner::BoardShip() {
  GSGame* game = Game();
  if (game == nullptr || Walker() == nullptr) return Fail("not on foot");
  GameObject* ship = game->Scene().playerData.ship;
  // The ship must be in the world and recorded as parked in the one being played.
  if (ship == nullptr || !ship->IsInWorld() || game->Scene().playerData.shipWorld != game->Scene().worldName)
    return Fail("the ship is not in this world");
  if (!WalkUpTo(*ship)) return false;
  // Then as the way through says: on at a walk straight into the ship, X tapped a few times a
  // second. The hull stops nobody, and a walk takes one through it in about half a second.
  const Vec3 centre = ship->GetPosition();
  Vec3 line = centre - Walker()->GetPosition();
  line.z = 0.0f;
  // Standing exactly over the centre gives no direction, so the +x axis is taken.
  if (line.LengthSquared() <= 0.0f) line = Vec3(1.0f, 0.0f, 0.0f);
  line = line.Normalized();
  // The walk aims 3 units past the centre along the line, so it does not stop at the ship.
  const Vec3 beyond = centre + line * 3.0f;
  while (GameObject* walker = Walker()) {
    if (feet_.Face(*walker, beyond, 3.0f)) break;
    if (!Frame()) return false;
  }
  constexpr int kFramesATap = 4;  // a press every fifth of a second
  for (int frame = 0; Game() != nullptr && !Game()->Scene().shipMode; ++frame) {
    GameObject* walker = Walker();
    if (walker == nullptr) return Fail("not on foot");
    Vec3 past = walker->GetPosition() - centre;
    past.z = 0.0f;
    // More than 1 unit beyond the centre along the line means the walker has come out of the far
    // side.
    if (past.Dot(line) > 1.0f) return Fail("walked through the ship and out of it without boarding");
    feet_.Towards(*walker, beyond, 0.05f);
    // Land is held on frames 0, 4, 8 and so on: one frame in every four.
    input_.Hold(Binding(kBindLand), frame % kFramesATap == 0);
    if (!Frame()) return Fail("the ship cannot be boarded from here");
  }
  if (Game() == nullptr) return Fail("the game was left");
  input_.ReleaseAll();
  // Everything is let go and the mouse centred, so the first frame in the ship neither turns nor
  // accelerates.
  input_.MoveMouse(400, 300);
  return Frame();
}

bool RouteRunner::ThrottleUp(double seconds) {
  GSGame* game = Game();
  if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
  const GameObject* ship = game->Scene().controlled;
  const int32_t hull = game->Scene().playerData.shipHealth;
  const Vec3 from = ship->GetPosition();
  const uint64_t end = pump_.Frames() + FramesOf(seconds);
  // The duration replaces the budget, with one spare frame so that the last frame is still pumped.
  budgetEnd_ = end + 1;
  input_.MoveMouse(400, 300);
  input_.Hold(Binding(kBindUp), true);
  while (pump_.Frames() < end) {
    if (!Frame()) return false;
    game = Game();
    if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled != ship)
      return Fail("the pilot is out of the ship");
    const Vec3 p = ship->GetPosition();
    char at[96];
    std::snprintf(at, sizeof at, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    // The world keeps a moved box out of the blocks; a box grown by one of its steps (0.1)
    // that meets one touches it. Asked without a mover, so that no contact is raised.
    BoundingBox near = ship->GetBounds();
    // Inflated by 0.2 on every side and tested with no mover, so a block this close is reported
    // without the world raising a contact.
    near.Inflate(0.2f, 0.2f, 0.2f);
    if (game->Scene().world.BoxCollides(nullptr, near)) return Fail(std::string("the ship runs into the world at ") + at);
    if (game->Scene().playerData.shipHealth < hull)
      return Fail("the ship's hull fell from " + std::to_string(hull) + " to " +
                  std::to_string(game->Scene().playerData.shipHealth) + " at " + at);
  }
  input_.Hold(Binding(kBindUp), false);
  // 89 or more counts as full throttle.
  if (game->Flight().Throttle() < 89.0f) return Fail("the throttle stands at " + std::to_string(game->Flight().Throttle()));
  std::printf("story:   flew %.1f units from where it was boarded\n", (ship->GetPosition() - from).Length());
  return true;
}

bool RouteRunner::WaitByTheShip(double seconds) {
  GSGame* game = Game();
  if (game == nullptr || Walker() == nullptr) return Fail("not on foot");
  const GameObject* ship = game->Scene().playerData.ship;
  if (ship == nullptr || game->Scene().playerData.shipWorld != game->Scene().worldName) return Fail("no ship parked here");
  const int32_t hull = game->Scene().playerData.shipHealth;
  const uint64_t end = pump_.Frames() + FramesOf(seconds);
  budgetEnd_ = end + 1;
  while (pump_.Frames() < end) {
    if (!Frame()) return false;
    game = Game();
    if (game == nullptr) return Fail("the game was left (" + pump_.TopName() + ")");
    const int32_t now = game->Scene().playerData.shipHealth;
    // A different ship object in the record also fails, with its hull reported.
    if (now < hull || game->Scene().playerData.ship != ship)
      return Fail("the parked ship's hull fell from " + std::to_string(hull) + " to " + std::to_string(now));
  }
  return true;
}

bool RouteRunner::FlyStraight(double seconds) {
  const uint64_t end = pump_.Frames() + FramesOf(seconds);
  // The duration is the budget; nothing but the centred mouse is fed, and the throttle is left
  // where it stood.
  budgetEnd_ = end + 1;
  input_.MoveMouse(400, 300);
  while (pump_.Frames() < end) {
    GSGame* game = Game();
    if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
    if (!Frame()) return false;
  }
  return true;
}

// Held only on frames whose number is a multiple of 40, so each press lasts one frame.
void RouteRunner::FireNowAndThen() {
  // A short press every two seconds: fighters come by themselves in the ship.
  input_.Hold(Binding(kBindFire), pump_.Frames() % 40 == 0);
}

bool RouteRunner::FlyTo(float x, float y, float altitude, float arriveRadius, float maxTurn, float throttle) {
  for (;;) {
    GSGame* game = Game();
    if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
    const GameObject& ship = *game->Scene().controlled;
    // Steer answers the level distance left; the nose is allowed 20 degrees.
    const float distance = pilot_.Steer(ship, x, y, altitude, 20.0f, maxTurn);
    // Arrival needs both: within arriveRadius on the ground and within 1 unit of the altitude.
    if (distance < arriveRadius && std::fabs(ship.GetZ() - altitude) < 1.0f) break;
    // Slower while far below the altitude, so the climb is steep enough to clear the ground.
    pilot_.Throttle(game->Flight().Throttle(), throttle > 0.0f ? throttle : (distance < 10.0f ? 30.0f : 60.0f));
    FireNowAndThen();
    if (!Frame()) return false;
  }
  return true;
}

bool RouteRunner::LandAt(float x, float y, float maxTurn, float throttle) {
  GSGame* game = Game();
  if (game == nullptr || !game->Scene().shipMode) return Fail("not in the ship");
  // The approach keeps the current height, never below 2, and counts as arrived within 4 units.
  const float approach = std::fmax(game->Scene().controlled->GetZ(), 2.0f);
  if (!FlyTo(x, y, approach, 4.0f, maxTurn, throttle)) return false;
  // The throttle right down, the nose well down while high over the pad, a little down just
  // above it, where the ship sets down once it is slow and level enough.
  constexpr float kDive = 35.0f, kSettle = 12.0f, kSettleHeight = 1.5f;
  // The loop ends once the game leaves ship mode; WaitForWalker then waits for the player on foot.
  while (Game() != nullptr && Game()->Scene().shipMode) {
    GSGame* now = Game();
    if (now->Scene().controlled == nullptr) return Fail("the ship was destroyed");
    const GameObject& ship = *now->Scene().controlled;
    const float ground = now->Scene().world.FloorHeightAt(Vec3(ship.GetX(), ship.GetY(), ship.GetZ()));
    // Aims 1 unit below the floor so the ship always sinks, pitch limited to 35 while more than
    // 1.5 above the floor and to 12 below that. Example: 4 units up dives at 35, while 1 unit up
    // settles at 12.
    pilot_.Steer(ship, x, y, ground - 1.0f, ship.GetZ() - ground > kSettleHeight ? kDive : kSettle, maxTurn);
    // The throttle is aimed at 0 for the whole descent.
    pilot_.Throttle(now->Flight().Throttle(), 0.0f);
    if (!Frame()) return Fail("the ship does not set down");
  }
  pilot_.Release();
  if (Game() == nullptr) return Fail("the game was left");
  return WaitForWalker();
}

bool RouteRunner::Climb(double seconds) {
  constexpr float kClimbPitch = 20.0f;
  const uint64_t end = pump_.Frames() + FramesOf(seconds);
  budgetEnd_ = end + 1;
  for (bool climbing = true;;) {
    GSGame* game = Game();
    if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
    const GameObject& ship = *game->Scene().controlled;
    // At the end of the climb the budget is reset to 5 s from now, for levelling the nose.
    if (climbing && pump_.Frames() >= end) {
      climbing = false;
      budgetEnd_ = pump_.Frames() + FramesOf(5.0);
    }
    // Then level again: done once the nose is.
    if (!climbing && std::fabs(Pilot::PitchOf(ship)) < 1.0f) break;
    pilot_.HoldPitch(ship, climbing ? kClimbPitch : 0.0f);
    FireNowAndThen();
    if (!Frame()) return false;
  }
  return true;
}

bool RouteRunner::TurnTowards(float x, float y, float maxTurn, float throttle) {
  GSGame* game = Game();
  if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
  // The height at the start is held for the whole turn.
  const float altitude = game->Scene().controlled->GetZ();
  for (;;) {
    game = Game();
    if (game == nullptr || !game->Scene().shipMode || game->Scene().controlled == nullptr) return Fail("not in the ship");
    const GameObject& ship = *game->Scene().controlled;
    const Vec3 to(x - ship.GetX(), y - ship.GetY(), 0.0f);
    // Done once the heading to the point and the ship's heading differ by less than 5 degrees.
    if (std::fabs(AngleDifference(HeadingOf(to), HeadingOf(ship.GetDirection()))) < 5.0f) break;
    pilot_.Steer(ship, x, y, altitude, 20.0f, maxTurn);
    // Without a throttle of its own, the turn leaves the throttle as it stands.
    if (throttle > 0.0f) pilot_.Throttle(game->Flight().Throttle(), throttle);
    FireNowAndThen();
    if (!Frame()) return false;
  }
  return true;
}

bool RouteRunner::StayAirborne(float x, float y, float altitude) {
  // Runs until the top state is no longer the game; otherwise only the budget ends it, as a
  // failure.
  while (Game() != nullptr) {
    GSGame* game = Game();
    if (game->Scene().controlled != nullptr && game->Scene().shipMode) {
      pilot_.Steer(*game->Scene().controlled, x, y, altitude, 20.0f);
      pilot_.Throttle(game->Flight().Throttle(), 40.0f);
      FireNowAndThen();
    } else {
      // Out of the ship, for example after it is destroyed, nothing is held.
      input_.ReleaseAll();
    }
    if (!Frame()) return Fail("the game goes on");
  }
  return true;
}

}  // namespace story
