// The game-play state's life: a new game, leaving and re-entering the state, world changes with
// the per-world state put back, the ship parked in another world, removal, light, actions and
// fighter placement.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/PositionalFormat.h"
#include "engine/interfaces/IRenderer.h"
#include "game/play/PersistentWorldState.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/LogCapture.h"

using playtest::PlayFixture;

namespace {

// Ids of the outdoor fixture world's objects (their load order).
enum FixtureId : int32_t {
  kIdCard = 1,
  kIdCardDoor,
  kIdSwitchDoor,
  kIdGate,
  kIdVariableSwitch,
  kIdPlainSwitch,
  kIdShield,
  kIdLiftButton,
  kIdDeco,
  kIdHealthStation,
};

bool Called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

std::string StateCall(int32_t state, uint32_t value) {
  return "SetRenderState(" + std::to_string(state) + "," + std::to_string(value) + ")";
}

class GameLifecycleTest : public PlayFixture {};

}  // namespace

// A new game begins on foot: the walker is the controlled object, the ship sits in the same world
// and its progress record points back at the scene's player data. The first frame is marked to be
// skipped, the music is requested with its cross-fade, and the outdoor fog runs linearly from 20
// to 50.
TEST_F(GameLifecycleTest, NewGameStartsOnFootBesideTheParkedShip) {
  StartNewGame();
  GSGame& g = *game;
  ASSERT_NE(g.Scene().playerData.player, nullptr);
  ASSERT_NE(g.Scene().playerData.ship, nullptr);
  EXPECT_FALSE(g.Scene().shipMode);
  EXPECT_EQ(g.Scene().controlled, g.Scene().playerData.player);
  EXPECT_EQ(g.Scene().world.Player(), g.Scene().playerData.player);
  EXPECT_EQ(g.Scene().world.Ship(), g.Scene().playerData.ship);
  EXPECT_EQ(g.Scene().playerData.player->GetPosition(), Vec3(-7.388038f, 21.50144f, 0.0f));
  EXPECT_EQ(g.Scene().playerData.ship->GetPosition(), Vec3(-5.407318f, 21.87467f, 0.4000036f));
  // The ship begins with its cockpit view at 0, and its progressRecord is the very playerData held
  // by the scene, not a copy of it.
  EXPECT_EQ(static_cast<PlayerShip*>(g.Scene().playerData.ship)->cockpitView, 0);
  EXPECT_EQ(static_cast<PlayerShip*>(g.Scene().playerData.ship)->progressRecord, &g.Scene().playerData);
  EXPECT_EQ(g.Flight().Throttle(), 70.0f);
  EXPECT_TRUE(g.Scene().skipFrame);
  EXPECT_EQ(g.Scene().worldName, "WORLD");
  EXPECT_EQ(g.Scene().playerData.shipWorld, "WORLD");
  EXPECT_EQ(g.Scene().playerData.location, "Landing field");
  EXPECT_EQ(g.Scene().deathTimer, 0.0f);
  EXPECT_EQ(g.Worlds().ParkedShip(), nullptr);
  ASSERT_EQ(engine.musicRequests.size(), 1u);
  EXPECT_EQ(engine.musicRequests[0].name, "Outside.ogg");
  EXPECT_FALSE(engine.musicRequests[0].immediately);  // with the cross-fade
  EXPECT_FALSE(engine.cursorVisible);
  EXPECT_EQ(engine.cursorClip, (std::vector<int32_t>{0, 0, 800, 600}));
  // The first frame is seen from the walker's eyes, as every later one.
  const Vec3 eyes(0.0f, 0.0f, Walking::kEyeHeight);
  EXPECT_EQ(g.Scene().camera.GetPosition(), g.Scene().playerData.player->GetPosition() + eyes);
  EXPECT_LT((g.Scene().camera.GetDirection() - g.Scene().playerData.player->GetDirection()).Length(), 1e-5f);
  const auto& calls = engine.recordingRenderer.calls;
  EXPECT_TRUE(Called(calls, StateCall(kRenderStateFogStart, RenderStateFloat(20.0f))));
  EXPECT_TRUE(Called(calls, StateCall(kRenderStateFogEnd, RenderStateFloat(50.0f))));
  EXPECT_TRUE(Called(calls, StateCall(kRenderStateFogMode, kFogLinear)));
  // Starting a game posts no request to change the application's state.
  EXPECT_TRUE(engine.PostsOf("App.ChangeState").empty());
}

TEST_F(GameLifecycleTest, ExitShowsTheCursorAndUncoveringResumes) {
  StartNewGame();
  // Both flags are set and the clip is zeroed by hand, so the checks that follow can only pass if
  // OnUncovered itself clears the flags and clips the cursor to the 800 by 600 window again.
  game->paused = game->screenCovered = true;
  engine.cursorClip = {0, 0, 0, 0};
  game->OnUncovered();
  EXPECT_FALSE(game->paused);
  EXPECT_FALSE(game->screenCovered);
  EXPECT_EQ(engine.cursorClip, (std::vector<int32_t>{0, 0, 800, 600}));
  // Exit undoes what play set up: the cursor is shown, its clip becomes all zeros, and the last
  // sound call stops every sound.
  game->Exit();
  EXPECT_TRUE(engine.cursorVisible);
  EXPECT_EQ(engine.cursorClip, (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(engine.recordingSound.calls.back(), "StopAll()");
}

TEST_F(GameLifecycleTest, ChangingWorldCarriesTheWalkerAndParksTheShip) {
  StartNewGame();
  GameObject* player = game->Scene().playerData.player;
  GameObject* ship = game->Scene().playerData.ship;
  // StartNewGame leaves skipFrame true, so it is cleared here; the check after the change then
  // proves that ChangeWorld sets it again.
  game->Scene().skipFrame = false;
  // The name is given in lower case but is stored as "ROOM", so world names are matched and kept
  // in upper case.
  ASSERT_TRUE(game->ChangeWorld("room", false));
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(game->Scene().playerData.location, "Small room");
  EXPECT_TRUE(game->Scene().skipFrame);
  EXPECT_EQ(game->Scene().world.Player(), player);
  EXPECT_TRUE(player->IsInWorld());
  // The ship stays behind: in no world's lists, held by the state.
  EXPECT_EQ(game->Scene().world.Ship(), nullptr);
  EXPECT_EQ(game->Worlds().ParkedShip(), ship);
  EXPECT_FALSE(ship->IsInWorld());
  EXPECT_EQ(game->Scene().playerData.shipWorld, "WORLD");
  // Indoors: fog 15 to 20.
  const auto& calls = engine.recordingRenderer.calls;
  EXPECT_TRUE(Called(calls, StateCall(kRenderStateFogStart, RenderStateFloat(15.0f))));
  EXPECT_TRUE(Called(calls, StateCall(kRenderStateFogEnd, RenderStateFloat(20.0f))));

  // Going back to the ship's world takes the parked ship out of the state's hands and puts it back
  // into that world's lists.
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  EXPECT_EQ(game->Scene().world.Ship(), ship);
  EXPECT_TRUE(ship->IsInWorld());
  EXPECT_EQ(game->Worlds().ParkedShip(), nullptr);
}

// With the ship parked, it belongs to no world, so leaving the state must delete it through the
// parked slot and clear both references to it; the reset then destroys the state a second time.
TEST_F(GameLifecycleTest, LeavingTheStateWithTheShipParkedElsewhereDeletesItOnce) {
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  ASSERT_NE(game->Worlds().ParkedShip(), nullptr);
  game->Exit();
  EXPECT_EQ(game->Worlds().ParkedShip(), nullptr);
  EXPECT_EQ(game->Scene().playerData.ship, nullptr);
  game.reset();  // the sanitizer reports a second deletion or a leak
}

TEST_F(GameLifecycleTest, TheShipFollowsWhenAskedTo) {
  StartNewGame();
  GameObject* ship = game->Scene().playerData.ship;
  // Passing true moves the ship along with the walker, so shipWorld follows the walker and the
  // parked slot is not used.
  ASSERT_TRUE(game->ChangeWorld("ROOM", true));
  EXPECT_EQ(game->Scene().playerData.shipWorld, "ROOM");
  EXPECT_EQ(game->Scene().world.Ship(), ship);
}

TEST_F(GameLifecycleTest, WorldNamesThatAreNotPlainOrHaveNoFileChangeNothing) {
  StartNewGame();
  const size_t objects = game->Scene().world.SectorObjectCount();
  LogCapture log;
  // The names are, in order, empty, a relative path, one with an extension, one with a backslash,
  // an absolute path, one with a comma, and a plain name with no file behind it; every one must be
  // refused before anything is unloaded.
  for (const char* name : {"", "../data/ROOM", "ROOM.dat", "data\\ROOM", "/tmp/ROOM", "ROOM,1", "NOWHERE"}) {
    SCOPED_TRACE(name);
    // Reset on each pass so that a refused change can be seen to leave skipFrame alone.
    game->Scene().skipFrame = false;
    EXPECT_FALSE(game->ChangeWorld(name, true));
    EXPECT_EQ(game->Scene().worldName, "WORLD");
    EXPECT_EQ(game->Scene().playerData.shipWorld, "WORLD");
    EXPECT_EQ(game->Scene().world.SectorObjectCount(), objects);
    EXPECT_EQ(game->Scene().world.Player(), game->Scene().playerData.player);
    EXPECT_FALSE(game->Scene().skipFrame);
  }
  // Each refusal is logged under this tag.
  EXPECT_TRUE(log.Contains("WorldChange::ChangeWorld"));
}

TEST_F(GameLifecycleTest, AFileThatIsNotAWorldIsRefusedBeforeTheWorldGoes) {
  StartNewGame();
  // The file holds only a two-byte value and a four-byte zero, which is not a world; it is written
  // through an atomic stream so that it exists only once Commit succeeds.
  const std::string path = ToNativePath(AppPath("data\\BROKEN.dat"));
  {
    AtomicFileStream out(path);
    ASSERT_TRUE(out.IsOpen());
    out.WriteU16(0x1234);
    out.WriteU32(0);
    ASSERT_TRUE(out.Commit());
  }
  // The refusal comes before the current world is unloaded, so the card from the loaded world can
  // still be found afterwards.
  EXPECT_FALSE(game->ChangeWorld("BROKEN", false));
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_NE(Find(kObjectCard), nullptr);
}

// ---------------------------------------------------------------- the per-world state

struct ReentryCase {
  // Used as the test's suffix by the name generator, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  // Edits the player's record while the walker is in ROOM, away from the world being checked.
  std::function<void(PlayerData&)> change;
  // Runs after the return to WORLD and checks the reloaded objects; it gets the fixture as a
  // PlayFixture and casts it down to reach FindId.
  std::function<void(const PlayFixture&, GSGame&)> expect;
};

// The using-declarations make Find and FindId public here, so the case lambdas and the helpers
// outside the class can call them.
class WorldReentryTest : public PlayFixture, public ::testing::WithParamInterface<ReentryCase> {
 public:
  using PlayFixture::Find;
  using PlayFixture::FindId;
};

// Leaving for ROOM before making the change means WORLD is loaded afresh on the way back, with the
// record applied to its objects.
TEST_P(WorldReentryTest, StateIsPutBackOnEntry) {
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  GetParam().change(game->Scene().playerData);
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  GetParam().expect(*this, *game);
}

namespace {

// Both casts are unchecked: the id must name an object of that kind, and an id with no object
// gives a null pointer.
Switch* SwitchOf(const WorldReentryTest& t, int32_t id) { return static_cast<Switch*>(t.FindId(id)); }
RisingBarrier* BarrierOf(const WorldReentryTest& t, int32_t id) { return static_cast<RisingBarrier*>(t.FindId(id)); }

// Sets the story variables Tank<from> through Tank<to>, both ends included, to 1; for example 15
// to 31 sets seventeen of them.
void SetTanks(PlayerData& record, int32_t from, int32_t to) {
  for (int32_t n = from; n <= to; ++n) ParamMap::SetInt(record.storyVariables, PositionalFormat("Tank%1%").Arg(n).ToString(), 1);
}

// Destroyed and collected records are keyed by the world's name and then by the object's id;
// switch states are keyed the same way, and story variables are global.
const ReentryCase kReentryCases[] = {
    {"Nothing", [](PlayerData&) {},
     [](const PlayFixture&, GSGame& g) {
       EXPECT_EQ(g.Scene().world.SectorObjectCount(), 10u + 2u);  // ten objects, the walker and the ship
     }},
    {"CollectedCardIsGone", [](PlayerData& r) { r.collected["WORLD"].insert(kIdCard); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(static_cast<const WorldReentryTest&>(t).FindId(kIdCard), nullptr); }},
    {"DestroyedDoorIsGone", [](PlayerData& r) { r.destroyed["WORLD"].insert(kIdCardDoor); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(static_cast<const WorldReentryTest&>(t).FindId(kIdCardDoor), nullptr); }},
    {"DestroyedLiftButtonAndDecoStay",
     [](PlayerData& r) { r.destroyed["WORLD"] = {kIdLiftButton, kIdDeco}; },
     [](const PlayFixture& t, GSGame&) {
       const auto& f = static_cast<const WorldReentryTest&>(t);
       EXPECT_NE(f.FindId(kIdLiftButton), nullptr);
       EXPECT_NE(f.FindId(kIdDeco), nullptr);
     }},
    {"StateOfAnotherWorldDoesNothingHere", [](PlayerData& r) { r.collected["ROOM"].insert(kIdCard); },
     [](const PlayFixture& t, GSGame&) { EXPECT_NE(static_cast<const WorldReentryTest&>(t).FindId(kIdCard), nullptr); }},
    {"OpenedDoorIsOpen", [](PlayerData& r) { r.opened["WORLD"].insert(kIdCardDoor); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(BarrierOf(static_cast<const WorldReentryTest&>(t), kIdCardDoor)->open, 1); }},
    {"SwitchVariableOpensItsDoor", [](PlayerData& r) { ParamMap::SetInt(r.storyVariables, "SwitchDoor", 1); },
     [](const PlayFixture& t, GSGame&) {
       const auto& f = static_cast<const WorldReentryTest&>(t);
       EXPECT_EQ(BarrierOf(f, kIdSwitchDoor)->open, 1);
       EXPECT_EQ(BarrierOf(f, kIdCardDoor)->open, 0);
     }},
    {"SwitchVariableAtZeroLeavesItsDoorShut", [](PlayerData& r) { ParamMap::SetInt(r.storyVariables, "SwitchDoor", 0); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(BarrierOf(static_cast<const WorldReentryTest&>(t), kIdSwitchDoor)->open, 0); }},
    {"GateVariableOpensTheGate", [](PlayerData& r) { ParamMap::SetInt(r.storyVariables, "GateOpen", 1); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(BarrierOf(static_cast<const WorldReentryTest&>(t), kIdGate)->open, 1); }},
    {"ShieldGoesWithAllSeventeenTanks", [](PlayerData& r) { SetTanks(r, 15, 31); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(static_cast<const WorldReentryTest&>(t).FindId(kIdShield)->removeFlag, 1); }},
    {"ShieldStaysWithSixteenTanks", [](PlayerData& r) { SetTanks(r, 15, 30); },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(static_cast<const WorldReentryTest&>(t).FindId(kIdShield)->removeFlag, 0); }},
    // A use stores the position before the swing and flips the variable.
    {"VariableSwitchUsedOnce",
     [](PlayerData& r) {
       // A stored true leads to on being 0 on re-entry, and a stored false leads to on being 1,
       // for the switch tied to a variable and for the plain one alike.
       r.switchStates["WORLD"][kIdVariableSwitch] = true;
       ParamMap::SetInt(r.storyVariables, "SwitchDoor", 1);
     },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(SwitchOf(static_cast<const WorldReentryTest&>(t), kIdVariableSwitch)->on, 0); }},
    {"VariableSwitchUsedTwice",
     [](PlayerData& r) {
       r.switchStates["WORLD"][kIdVariableSwitch] = false;
       ParamMap::SetInt(r.storyVariables, "SwitchDoor", 0);
     },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(SwitchOf(static_cast<const WorldReentryTest&>(t), kIdVariableSwitch)->on, 1); }},
    {"PlainSwitchUsedOnce", [](PlayerData& r) { r.switchStates["WORLD"][kIdPlainSwitch] = true; },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(SwitchOf(static_cast<const WorldReentryTest&>(t), kIdPlainSwitch)->on, 0); }},
    {"PlainSwitchUsedTwice", [](PlayerData& r) { r.switchStates["WORLD"][kIdPlainSwitch] = false; },
     [](const PlayFixture& t, GSGame&) { EXPECT_EQ(SwitchOf(static_cast<const WorldReentryTest&>(t), kIdPlainSwitch)->on, 1); }},
};

}  // namespace

// The generator turns each case's name into the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Kinds, WorldReentryTest, ::testing::ValuesIn(kReentryCases),
                         [](const ::testing::TestParamInfo<ReentryCase>& info) { return std::string(info.param.name); });

// The shield goes on entry only while every one of the seventeen tank variables 15 to 31 holds a
// value other than 0: any one of them missing or at 0 keeps it; the tanks beside the range
// have no say.
TEST_F(GameLifecycleTest, TheShieldGoesOnlyWithEachOfTheSeventeenTanksSet) {
  struct Case {
    std::string what;
    std::function<void(ParamMap&)> tanks;
    bool removed;
  };
  // The two cases that remove the shield come first; the loop below adds two cases for each tank,
  // making 2 + 17 * 2 = 36 cases in all.
  std::vector<Case> cases = {
      {"all seventeen at 1", [](ParamMap&) {}, true},
      {"all seventeen at 2, tanks 14 and 32 at 0",
       [](ParamMap& v) {
         for (int32_t n = 15; n <= 31; ++n) ParamMap::SetInt(v, "Tank" + std::to_string(n), 2);
         ParamMap::SetInt(v, "Tank14", 0);
         ParamMap::SetInt(v, "Tank32", 0);
       },
       true},
  };
  for (int32_t n = 15; n <= 31; ++n) {
    const std::string name = "Tank" + std::to_string(n);
    // The name is captured by value, because the loop's string is gone by the time the lambda
    // runs.
    cases.push_back({name + " missing", [name](ParamMap& v) { v.erase(name); }, false});
    cases.push_back({name + " at 0", [name](ParamMap& v) { ParamMap::SetInt(v, name, 0); }, false});
  }
  StartNewGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case first goes to ROOM, so the return to WORLD reloads the shield and decides it once
    // more from the variables as they now stand.
    ASSERT_TRUE(game->ChangeWorld("ROOM", false));
    ParamMap& variables = game->Scene().playerData.storyVariables;
    // Cleared so that nothing set by the case before can be carried into this one.
    variables.clear();
    SetTanks(game->Scene().playerData, 15, 31);
    c.tanks(variables);
    ASSERT_TRUE(game->ChangeWorld("WORLD", false));
    GameObject* shield = FindId(kIdShield);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->removeFlag, c.removed ? 1 : 0);
  }
}

// Light 0 from the world's two colours, each where it belongs (the colours differ in every
// channel; the expected values are laid out here by hand): at the start as they are; on entry
// into an indoor world at half strength, each channel x * 0x80 / 255; indoors every frame
// blended towards 0xFF404040 by the nearest lamp's distance (weight b * 51 of 255 for the
// world's dark grey at 2 units, none at the lamp, all of it from 5 units on); outdoors on
// entry as they are.
TEST_F(GameLifecycleTest, TheLightTakesEachOfTheWorldsColoursWhereTheyBelong) {
  // Both worlds are rewritten with the same two colours; those colours differ in every channel, so
  // each channel's result can be traced on its own.
  World room;
  playtest::BuildRoomWorld(room);
  room.SetDiffuseColour(0xFFE08040);
  room.SetAmbientColour(0xFF20A0F0);
  ASSERT_TRUE(playtest::WriteWorldFile(room, "ROOM"));
  World outdoor;
  playtest::BuildOutdoorWorld(outdoor);
  outdoor.SetDiffuseColour(0xFFE08040);
  outdoor.SetAmbientColour(0xFF20A0F0);
  ASSERT_TRUE(playtest::WriteWorldFile(outdoor, "WORLD"));
  auto& calls = engine.recordingRenderer.calls;
  // The light that stands after a step: its last setting.
  auto lastLight = [&calls] {
    std::string last = "(none)";
    for (const std::string& call : calls)
      if (call.rfind("SetLight(", 0) == 0) last = call;
    return last;
  };
  // The room's lamp: "at the lamp" expects the full colours back.
  const Vec3 lamp(2.5f, 2.5f, 2.0f);
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* light;
  };
  const Step steps[] = {
      {"the start", [&] { StartNewGame(); }, "SetLight(0,3,0xFFE08040,0xFF20A0F0)"},
      {"entering the room", [&] { ASSERT_TRUE(game->ChangeWorld("ROOM", false)); },
       "SetLight(0,3,0xFF704020,0xFF105078)"},
      {"at the lamp",
       [&] {
         game->Scene().camera.SetLookAt(lamp, lamp + Vec3(1, 0, 0), Vec3(0, 0, 1));
         game->UpdateLight();
       },
       "SetLight(0,3,0xFFE08040,0xFF20A0F0)"},
      {"two units from the lamp",
       [&] {
         game->Scene().camera.SetLookAt(lamp + Vec3(2, 0, 0), lamp + Vec3(3, 0, 0), Vec3(0, 0, 1));
         game->UpdateLight();
       },
       "SetLight(0,3,0xFFA06640,0xFF2C79A9)"},
      {"five units from the lamp",
       [&] {
         game->Scene().camera.SetLookAt(lamp + Vec3(0, 5, 0), lamp + Vec3(1, 5, 0), Vec3(0, 0, 1));
         game->UpdateLight();
       },
       "SetLight(0,3,0xFF404040,0xFF404040)"},
      {"entering the field", [&] { ASSERT_TRUE(game->ChangeWorld("WORLD", false)); },
       "SetLight(0,3,0xFFE08040,0xFF20A0F0)"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Cleared before every step, so the last light found belongs to that step alone.
    calls.clear();
    step.run();
    EXPECT_EQ(lastLight(), step.light);
  }
}

TEST_F(GameLifecycleTest, ShotLiftButtonIsLoggedAndKept) {
  StartNewGame();
  // The same id is both destroyed and collected, so entry has to choose between the two.
  game->Scene().playerData.destroyed["WORLD"].insert(kIdLiftButton);
  game->Scene().playerData.collected["WORLD"].insert(kIdLiftButton);
  LogCapture log;
  // Changing to the world already loaded still reloads it, which applies the record again.
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  EXPECT_TRUE(log.Contains("Lift button collected??"));
  EXPECT_EQ(FindId(kIdLiftButton), nullptr);  // collected wins over destroyed
  // With only destroyed left, the lift button is kept and the skip is logged.
  game->Scene().playerData.collected["WORLD"].clear();
  log.Clear();
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  EXPECT_TRUE(log.Contains("skip Lift button or deco shot??"));
  EXPECT_NE(FindId(kIdLiftButton), nullptr);
}

// Entry leaves an empty entry under the world's name in each of the three per-world maps, even
// when nothing happened there.
TEST_F(GameLifecycleTest, EnteringCreatesTheWorldsEmptyEntries) {
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  EXPECT_EQ(game->Scene().playerData.collected.count("ROOM"), 1u);
  EXPECT_EQ(game->Scene().playerData.destroyed.count("ROOM"), 1u);
  EXPECT_EQ(game->Scene().playerData.switchStates.count("ROOM"), 1u);
}

// ---------------------------------------------------------------- removal, light, actions, fighters

TEST_F(GameLifecycleTest, LosingTheShipWhileWalkingStartsTheDeathTimer) {
  StartNewGame();
  GameObject* ship = game->Scene().playerData.ship;
  const Vec3 where = ship->GetPosition();
  // Removing the ship from the world goes back into the scene through the world's hooks: every
  // reference to the ship is cleared and its explosion begins where it stood.
  game->Scene().world.RemoveObject(ship);
  EXPECT_EQ(game->Scene().playerData.ship, nullptr);
  EXPECT_EQ(game->Scene().world.Ship(), nullptr);
  EXPECT_TRUE(game->Scene().shipExploding);
  EXPECT_EQ(game->Scene().explosionPos, where);
  EXPECT_EQ(game->Scene().hitFlash, 0.5f);
  // The death timer starts at 1 although the walker is still alive.
  EXPECT_EQ(game->Scene().deathTimer, 1.0f);
  EXPECT_EQ(game->Scene().controlled, game->Scene().playerData.player);  // still walking
}

TEST_F(GameLifecycleTest, LosingTheWalkerClearsEveryReference) {
  StartNewGame();
  // Picked is pointed at the walker so the check below can show that removal clears this reference
  // too.
  game->Scene().picked = game->Scene().playerData.player;
  game->Scene().world.RemoveObject(game->Scene().playerData.player);
  EXPECT_EQ(game->Scene().controlled, nullptr);
  EXPECT_EQ(game->Scene().playerData.player, nullptr);
  EXPECT_EQ(game->Scene().world.Player(), nullptr);
  EXPECT_EQ(game->Scene().picked, nullptr);
  EXPECT_EQ(game->Scene().deathTimer, 1.0f);
  // Losing the walker starts the death timer but no explosion.
  EXPECT_FALSE(game->Scene().shipExploding);
}

TEST_F(GameLifecycleTest, IndoorLightDimsAwayFromTheLamp) {
  StartNewGame();
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  const uint32_t diffuse = game->Scene().world.DiffuseColour();
  auto& calls = engine.recordingRenderer.calls;
  // At the lamp itself the blend weight is 0, so the light is exactly the world's own two colours.
  game->Scene().camera.SetLookAt(Vec3(2.5f, 2.5f, 2.0f), Vec3(3.5f, 2.5f, 2.0f), Vec3(0, 0, 1));
  calls.clear();
  game->UpdateLight();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "SetLight(0,3," + fakes::Hex(diffuse) + "," + fakes::Hex(game->Scene().world.AmbientColour()) + ")");
  // This spot is about 7.07 units from the lamp, more than 5, so both colours become the full dark
  // grey.
  game->Scene().camera.SetLookAt(Vec3(7.5f, 7.5f, 2.0f), Vec3(8.5f, 7.5f, 2.0f), Vec3(0, 0, 1));
  game->UpdateLight();
  EXPECT_EQ(calls.back(), "SetLight(0,3,0xFF404040,0xFF404040)");
  // Outdoors nothing changes.
  ASSERT_TRUE(game->ChangeWorld("WORLD", false));
  calls.clear();
  game->UpdateLight();
  // Outdoors UpdateLight makes no renderer call at all.
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameLifecycleTest, ChangeWorldActionRaisesTheNameAndPlacesTheShip) {
  StartNewGame();
  ParamMap ignored;
  ignored.SetString("Action", "Explode");
  ParamMap change;
  change.SetString("Action", "ChangeWorld");
  change.SetString("World", "room");
  change.SetString("TargetX", "3.5");
  change.SetString("TargetY", "4.5");
  // The actions run in order, and each ProcessActions call takes one action from the front.
  game->Interactions().GetState().actions = {ignored, change};
  const float shipZ = game->Scene().playerData.ship->GetZ();
  // The first call uses up the Explode action, which changes no world, and leaves the ChangeWorld
  // action waiting.
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_EQ(game->Interactions().GetState().actions.size(), 1u);
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "ROOM");
  EXPECT_EQ(game->Scene().playerData.shipWorld, "ROOM");
  // The ship follows to ROOM and is placed at TargetX and TargetY, read from text, while keeping
  // the height it had before the change.
  EXPECT_EQ(game->Scene().playerData.ship->GetPosition(), Vec3(3.5f, 4.5f, shipZ));
  EXPECT_TRUE(game->Interactions().GetState().actions.empty());
}

TEST_F(GameLifecycleTest, ChangeWorldActionWithoutAWorldChangesNothing) {
  StartNewGame();
  ParamMap change;
  change.SetString("Action", "ChangeWorld");
  // Without a World key the action is consumed, but neither the world nor the ship moves.
  game->Interactions().GetState().actions = {change};
  const Vec3 shipAt = game->Scene().playerData.ship->GetPosition();
  game->Interactions().ProcessActions();
  EXPECT_EQ(game->Scene().worldName, "WORLD");
  EXPECT_EQ(game->Scene().playerData.ship->GetPosition(), shipAt);
}

// Wherever round the ship a fighter comes from, it is made 50 away on the ship's own height,
// facing the ship: never inside it nor at its tail, however the random source falls.
TEST_F(GameLifecycleTest, FighterAppearsOnAFreeSpotAroundTheShip) {
  StartNewGame();
  GameObject* ship = game->Scene().playerData.ship;
  for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u}) {
    SCOPED_TRACE(seed);
    // Each seed gives a different random direction for the fighter to come from.
    game->Scene().world.SeedRandom(seed);
    ASSERT_TRUE(game->Interactions().SpawnFighter());
    // Exactly one free object, the new fighter, is expected; it is removed at the end of each pass
    // so that the next seed starts with none.
    ASSERT_EQ(game->Scene().world.FreeObjects().size(), 1u);
    GameObject* fighter = game->Scene().world.FreeObjects().begin()->second;
    EXPECT_EQ(fighter->type, kObjectFighter);
    const Vec3 offset = fighter->GetPosition() - ship->GetPosition();
    EXPECT_NEAR(offset.Length(), 50.0f, 1e-3f);
    EXPECT_NEAR(offset.z, 0.0f, 1e-4f);
    // A dot product of -1 between the fighter's heading and the offset means it looks straight
    // back at the ship.
    EXPECT_NEAR(fighter->GetDirection().Normalized().Dot(offset.Normalized()), -1.0f, 1e-4f);
    game->Scene().world.RemoveObject(fighter);
  }
}

TEST_F(GameLifecycleTest, FighterPlacementGivesUpWhenNoSpotIsFree) {
  StartNewGame();
  // Below the world's floor plane every spot collides.
  game->Scene().world.SetObjectPosition(game->Scene().playerData.ship, Vec3(0.0f, 0.0f, -40.0f));
  LogCapture log;
  EXPECT_FALSE(game->Interactions().SpawnFighter());
  EXPECT_TRUE(game->Scene().world.FreeObjects().empty());
  // When every spot collides, SpawnFighter logs under its own tag, returns false and makes
  // nothing.
  EXPECT_TRUE(log.Contains("PlayInteractions::SpawnFighter"));
}

TEST_F(GameLifecycleTest, NoFighterWithoutTheShipInTheWorld) {
  StartNewGame();
  // The ship is left parked in WORLD, so ROOM has no ship for a fighter to be placed around.
  ASSERT_TRUE(game->ChangeWorld("ROOM", false));
  EXPECT_FALSE(game->Interactions().SpawnFighter());
}

TEST_F(GameLifecycleTest, AddressesTravelAsFullPointerText) {
  // A state handed to another travels as its address; above 4 GiB it must survive whole.
  ParamMap params;
  // The pointer is never dereferenced; its value lies above 32 bits, so it would lose its high
  // bits if cut to 32.
  auto* high = reinterpret_cast<GSGame*>(uintptr_t{0x7FFF12345678});
  params.SetPointer("GSGame", high);
  // The address is stored as decimal text of the full pointer width and read back unchanged.
  EXPECT_EQ(params.GetString("GSGame"), std::to_string(uintptr_t{0x7FFF12345678}));
  EXPECT_EQ(params.GetPointer("GSGame"), high);
  params.SetPointer("PlayerData", &game->Scene().playerData);
  EXPECT_EQ(params.GetPointer("PlayerData"), &game->Scene().playerData);
}

TEST_F(GameLifecycleTest, CloneIsAGSGameWithoutObjects) {
  StartNewGame();
  // Each part is given state that differs from a fresh game's, so the clone's values show what is
  // copied and what is not.
  game->Flight().SetThrottle(33.0f);
  game->Flight().SetMayBoard(true);
  game->Interactions().GetState().spawnCooldown = 1.5f;
  game->Interactions().GetState().actions.push_back(ParamMap{{"Action", "ChangeWorld"}});
  game->Interactions().GetState().liftButton = Find(kObjectLiftButton);
  // Clone gives a Prototype that is owned here through unique_ptr; the dynamic_cast below checks
  // its real type.
  std::unique_ptr<Prototype> copy(game->Clone());
  auto* clone = dynamic_cast<GSGame*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetName(), "GSGame");
  EXPECT_EQ(clone->Scene().worldName, "WORLD");
  EXPECT_EQ(clone->Scene().playerData.shipWorld, "WORLD");
  EXPECT_EQ(clone->Scene().playerData.ship, nullptr);
  EXPECT_EQ(clone->Scene().playerData.player, nullptr);
  EXPECT_EQ(clone->Scene().controlled, nullptr);
  EXPECT_EQ(clone->Scene().picked, nullptr);
  EXPECT_EQ(clone->Scene().world.Hooks(), nullptr);
  EXPECT_EQ(clone->Scene().world.SectorObjectCount(), 0u);
  // The parts' own state comes along; what points into the original's world does not.
  EXPECT_EQ(clone->Flight().Throttle(), 33.0f);
  EXPECT_TRUE(clone->Flight().MayBoard());
  EXPECT_EQ(clone->Interactions().GetState().spawnCooldown, 1.5f);
  EXPECT_EQ(clone->Interactions().GetState().actions.size(), 1u);
  // liftButton pointed into the original's world, so the clone gets null in its place.
  EXPECT_EQ(clone->Interactions().GetState().liftButton, nullptr);
  EXPECT_EQ(clone->View().RadarPlacement().GetTransform(), game->View().RadarPlacement().GetTransform());
  EXPECT_EQ(clone->Worlds().ParkedShip(), nullptr);
}

TEST(GameFactoryTest, GSGameIsRegisteredByName) {
  // Creating by name must give a real GSGame and not some other Prototype.
  std::unique_ptr<Prototype> made = ClassFactory::Create("GSGame");
  ASSERT_NE(dynamic_cast<GSGame*>(made.get()), nullptr);
  EXPECT_EQ(made->GetName(), "GSGame");
}

// A renderer switched at run time: the world's vertex buffers go back to the renderer that goes
// while it runs, and the one that comes makes them again and gets play's render states and the
// world's fog and light; the world then draws with its buffers only.
TEST_F(GameLifecycleTest, ARendererSwitchGivesTheWorldsBuffersBackAndMakesThemWithTheNextOne) {
  StartNewGame();
  // Ground with a texture of the project, drawn from the world's batches.
  fakes::FakeTexture ground(64, 64, 7);
  engine.sections["Ground"] = ImageSection(&ground, 0, 0, 64, 64);
  Block textured(0.5f, 0.0f, kShapeSquare);
  textured.ceilingSection = "Ground";
  // Sixteen blocks, x from -8 to 7, are laid in row 24.
  for (int32_t x = -8; x < 8; ++x) playtest::PutBlock(game->Scene().world, x, 24, textured);
  fakes::RecordingRenderer& going = engine.recordingRenderer;
  going.ClearCalls();
  // The geometry is built on the first renderer so there are buffers for it to give back.
  game->Scene().world.BuildGeometry(&going);
  const size_t made = going.Count("CreateVertexBuffer(");
  ASSERT_GT(made, 0u);
  going.ClearCalls();
  game->OnRendererGoing(going);
  EXPECT_EQ(going.Count("ReleaseVertexBuffer("), made);
  // The renderer that leaves gets nothing but the release calls, one for each buffer it made.
  EXPECT_EQ(going.calls.size(), made) << "nothing else";

  fakes::RecordingRenderer next;
  // Handles from this renderer begin above 1000, so any handle of 1000 or less found in a draw
  // call must have come from the renderer that left.
  next.lastBuffer = 1000;  // its handles are not the last one's
  engine.renderer = &next;
  game->OnRendererCame(next);
  EXPECT_EQ(next.Count("CreateVertexBuffer("), made);
  EXPECT_EQ(next.Count("ReleaseVertexBuffer("), 0u) << "the last renderer's handles mean nothing to this one";
  for (const std::string& call : {StateCall(kRenderStateNoLighting, 1), StateCall(kRenderStateSpecular, 0),
                                  StateCall(kRenderStateFogColour, 0xFF000000), StateCall(kRenderStateFogMode, kFogLinear),
                                  StateCall(kRenderStateFogStart, RenderStateFloat(20.0f)),
                                  StateCall(kRenderStateFogEnd, RenderStateFloat(50.0f))})
    EXPECT_TRUE(Called(next.calls, call)) << call;
  // The light is set exactly once when the renderer arrives.
  EXPECT_EQ(next.Count("SetLight(0,"), 1u);

  next.ClearCalls();
  game->Render(next);
  size_t drawnBatches = 0;
  for (const std::string& call : next.calls) {
    long long handle = 0;
    // Calls that are not buffer draws, and draws of handle 0, are not counted.
    if (std::sscanf(call.c_str(), "DrawVertexBuffer(%lld)", &handle) != 1 || handle == 0) continue;
    EXPECT_GT(handle, 1000) << "a buffer of the renderer that went: " << call;
    ++drawnBatches;
  }
  EXPECT_GT(drawnBatches, 0u);
  // Put back because next is a local that is destroyed when the test ends.
  engine.renderer = &engine.recordingRenderer;
}
