// Cards and stations, scenery, lights, sounds, triggers and Jake.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/world/objects/Jake.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Stations.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using dynamicstest::PutBlock;
using dynamicstest::TexturedBlock;
using objecttest::kStep;
using objecttest::Near;
using objecttest::ObjectEngine;

// The record is stored under a new id and the id is put on the object before OnLoaded runs, so
// OnLoaded finds the record. Objects are placed at (2.5, 2.5, 0) unless told otherwise.
template <class T>
T* Loaded(World& world, EngineContext* engine, int32_t type, const Extradata& record, const Vec3& at = {2.5f, 2.5f, 0}) {
  auto* object = objecttest::Spawn<T>(world, engine, type, at);
  object->extradataId = world.NewExtradataId();
  world.SetExtradata(object->extradataId, record);
  object->OnLoaded(world);
  return object;
}

Extradata Record(int32_t p1, int32_t p2, float p3 = 0.0f, const std::string& text = "") {
  Extradata record;
  record.param1 = p1;
  record.param2 = p2;
  record.param3 = p3;
  record.text = text;
  return record;
}

// ---------------------------------------------------------------- cards and stations

TEST(CardRecord, OnlyACashCardTakesItsValue) {
  // param1 chooses the kind: 0 is a key, drawn with "Card.2"; 1 is cash; 2 is a code; 3 is a
  // system code. The text becomes the card's text, and only cash takes param2 as its value; every
  // other kind gets 0. Every card draws with the "Cards.1" texture.
  struct Case {
    int32_t p1, p2;
    const char* text;
    CardInfo card;
    const char* mesh;
  };
  const Case cases[] = {
      {1, 250, "", {kCardCash, "", 250}, "Card"},
      {2, 250, "1234", {kCardCode, "1234", 0}, "Card"},
      {0, 7, "RED", {kCardKey, "RED", 0}, "Card.2"},
      {3, 9, "SYS", {kCardSystemCode, "SYS", 0}, "Card"},
  };
  for (const Case& c : cases) {
    ObjectEngine engine;
    World world;
    auto* card = Loaded<Card>(world, &engine, kObjectCard, Record(c.p1, c.p2, 0, c.text));
    EXPECT_EQ(card->card, c.card) << c.p1;
    card->Render(engine.recordingRenderer);
    EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf(c.mesh)}));
    EXPECT_EQ(engine.textureRequests.back(), "Cards.1");
  }
}

TEST(TerminalRecord, ParamTwoOnePutsItOnATable) {
  ObjectEngine engine;
  engine.AddBoxMesh("Terminal", 0.2f);
  engine.AddBoxMesh("Terminal.Table", 0.5f);
  for (int32_t p2 : {1, 0, 2}) {
    World world;
    auto* terminal = Loaded<Terminal>(world, &engine, kObjectTerminal, Record(0, p2));
    const bool table = p2 == 1;
    EXPECT_EQ(terminal->GetMeshName(), table ? "Terminal.Table" : "Terminal");
    EXPECT_FLOAT_EQ(terminal->localBox.GetMax().x, table ? 0.5f : 0.2f);
  }
}

// The same first two calls as in the render table, but here they must be the only calls made.
TEST(StationRender, EachDrawsItsMeshWithItsTexture) {
  struct Case {
    int32_t type;
    const char* texture;  // "" = none
    const char* mesh;
  };
  for (const Case& c : {Case{kObjectATM, "Shop", "ATM"}, Case{kObjectShop, "Shop", "Shop"},
                        Case{kObjectTerminal, "Shop", "Terminal"}, Case{kObjectDiary, "", "Diary"},
                        Case{kObjectDisc, "", "Disc"}, Case{kObjectHealthStation, "HealthStation", "HealthStation"}}) {
    ObjectEngine engine;
    std::unique_ptr<GameObject> station = CreateObject(c.type, &engine);
    station->Render(engine.recordingRenderer);
    const bool textured = *c.texture != 0;
    EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{textured ? "SetTexture(0,tex)" : "SetTexture(0,null)",
                                                               engine.DrawOf(c.mesh)}))
        << c.type;
    // With no texture given, the requests are left unchecked.
    if (textured) { EXPECT_EQ(engine.textureRequests, std::vector<std::string>{c.texture}); }
  }
}

// ---------------------------------------------------------------- Deco

TEST(DecoModel, IsNamedByItsText) {
  // The record's text names both the mesh and the texture, and the box is taken from that mesh's
  // bounds, 0.4. A Deco made directly, with no record, draws nothing, not even a texture change.
  ObjectEngine engine;
  engine.AddBoxMesh("Table", 0.4f);
  World world;
  auto* deco = Loaded<Deco>(world, &engine, kObjectDeco, Record(0, 0, 0, "Table"));
  EXPECT_EQ(deco->GetMeshName(), "Table");
  EXPECT_FLOAT_EQ(deco->localBox.GetMax().x, 0.4f);
  EXPECT_EQ(deco->textureName, "Table");
  deco->Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf("Table")}));

  Deco unset(&engine);
  // Drops the calls of the first deco, so only those of the unset one are compared.
  engine.recordingRenderer.ClearCalls();
  unset.Render(engine.recordingRenderer);
  EXPECT_TRUE(engine.recordingRenderer.calls.empty());
}

// ---------------------------------------------------------------- BlinkingLight

uint32_t Alpha(const BlinkingLight& light) { return light.CurrentColour() >> 24; }

// param1 1 makes the light pulse, and param2 1 starts it at pi/2 instead of 0. The alpha is sin(2
// x phase) x 127 + 128, so both starts give 128. Past pi/2 the sine is negative and the alpha
// falls; past 0 it is positive and the alpha rises. The extremes are 128 - 127 = 1 and 128 + 127 =
// 255, and the RGB bytes stay white throughout.
TEST(BlinkingLightPulse, StartsMidwayAndFallsOrRisesByItsPhase) {
  World world;
  auto* falling = Loaded<BlinkingLight>(world, nullptr, kObjectBlinkingLight, Record(1, 1));
  EXPECT_EQ(falling->mode, BlinkingLight::kPulsing);
  // The float nearest to pi/2.
  EXPECT_FLOAT_EQ(falling->phase, 1.5707964f);
  const uint32_t start = Alpha(*falling);
  EXPECT_EQ(start, 128u);  // sin(pi) = 0
  objecttest::Step(*falling, world, 10);
  EXPECT_LT(Alpha(*falling), start);

  auto* rising = Loaded<BlinkingLight>(world, nullptr, kObjectBlinkingLight, Record(1, 0));
  EXPECT_EQ(Alpha(*rising), 128u);
  objecttest::Step(*rising, world, 10);
  EXPECT_GT(Alpha(*rising), 128u);
  // sin(2 x phase) x 127 + 128 stays within 1 to 255.
  for (int i = 0; i < 400; ++i) {
    rising->Update(world, kStep);
    EXPECT_GE(Alpha(*rising), 1u);
    EXPECT_LE(Alpha(*rising), 255u);
    EXPECT_EQ(rising->CurrentColour() & 0xFFFFFF, 0xFFFFFFu);
  }
}

// With param1 0 the light is steady. Its text is read as a hex colour, "FF00FF00" giving
// 0xFF00FF00; with no text it is white. param3 gives the half size, and 0 there gives 0.2.
TEST(BlinkingLightRecord, SteadyColourSizeAndModes) {
  World world;
  auto* green = Loaded<BlinkingLight>(world, nullptr, kObjectBlinkingLight, Record(0, 0, 0.0f, "FF00FF00"));
  EXPECT_EQ(green->CurrentColour(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(green->halfSize, 0.2f);
  objecttest::Step(*green, world, 10);
  EXPECT_FLOAT_EQ(green->phase, 0.0f);  // a steady light does not pulse

  auto* white = Loaded<BlinkingLight>(world, nullptr, kObjectBlinkingLight, Record(0, 0, 0.7f));
  EXPECT_EQ(white->CurrentColour(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(white->halfSize, 0.7f);

  auto* odd = Loaded<BlinkingLight>(world, nullptr, kObjectBlinkingLight, Record(5, 1));
  EXPECT_EQ(odd->mode, BlinkingLight::kSteady);  // other values leave the mode
}

// A light made without a record: half size 0.2, white, from the "BlinkLight" section. The world
// transform carries the position in its fourth row, so At(3, 2) is the z of (4, 5, 6).
TEST(BlinkingLightRender, IsABillboardOfTheBlinkSection) {
  ObjectEngine engine;
  BlinkingLight light(&engine);
  light.SetPosition(4, 5, 6);
  light.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls,
            (std::vector<std::string>{"SetTransform(0)", "DrawQuad3D((-0.2,0.2,0),(0.2,0.2,0),(-0.2,-0.2,0),(0.2,-0.2,0),"
                                                         "tex,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF)"}));
  EXPECT_EQ(engine.sectionRequests, std::vector<std::string>{"BlinkLight"});
  EXPECT_FLOAT_EQ(engine.recordingRenderer.transforms[kTransformWorld].At(3, 2), 6.0f);
}

// ---------------------------------------------------------------- Light

TEST(LightFlicker, GoesDarkForAFifthOfASecondEveryOneToThreeSeconds) {
  World world;
  // A fixed seed makes the random waits the same on every run.
  world.SeedRandom(7);
  auto* lamp = Loaded<Light>(world, nullptr, kObjectLight, Record(1, 0));
  lamp->Update(world, kStep);  // the first flicker comes at once
  EXPECT_EQ(lamp->GetMeshName(), "Light.Dark");
  EXPECT_GE(lamp->waitTimer, 1.0f);
  EXPECT_LT(lamp->waitTimer, 3.0f);

  // Starts at 1 for the dark step already taken above; only the first 20 loop steps count, which
  // lie inside the first flicker.
  int darkSteps = 1, switches = 0;
  std::string last = lamp->GetMeshName();
  for (int i = 0; i < 1000; ++i) {
    lamp->Update(world, kStep);
    if (lamp->GetMeshName() != last) ++switches;
    last = lamp->GetMeshName();
    if (i < 20 && last == "Light.Dark") ++darkSteps;
  }
  EXPECT_NEAR(darkSteps, 10, 1);  // 0.2 s in 0.02-second steps, give or take rounding
  // 1000 steps of 0.02 seconds make 20 seconds.
  EXPECT_GE(switches, 12);   // 20 s: at least one flicker each 3 s, two switches each
}

TEST(LightFlicker, ASteadyLampAndOneMadeInPlayNeverFlicker) {
  World world;
  // param1 0 gives a steady lamp. The second lamp is spawned without any record or OnLoaded and
  // stays lit as well.
  auto* steady = Loaded<Light>(world, nullptr, kObjectLight, Record(0, 0));
  Light* made = objecttest::Spawn<Light>(world, nullptr, kObjectLight, Vec3(1, 1, 1));
  for (int i = 0; i < 500; ++i) {
    steady->Update(world, kStep);
    made->Update(world, kStep);
    EXPECT_EQ(steady->GetMeshName(), "Light");
    EXPECT_EQ(made->GetMeshName(), "Light");
  }
}

// ---------------------------------------------------------------- Sound and Trigger

TEST(SoundText, SplitsAtTheFirstComma) {
  // The name runs up to the first comma and the condition follows it, further commas included.
  // With no comma, or nothing after it, the condition is empty.
  struct Case {
    const char* text;
    const char* name;
    const char* condition;
  };
  for (const Case& c : {Case{"Hum,Generator.1", "Hum", "Generator.1"}, Case{"Hum", "Hum", ""},
                        Case{"Hum,", "Hum", ""}, Case{"Hum,a,b", "Hum", "a,b"}, Case{"", "", ""}}) {
    World world;
    auto* sound = Loaded<Sound>(world, nullptr, kObjectSound, Record(0, 0, 0, c.text));
    EXPECT_EQ(sound->soundName, c.name) << c.text;
    EXPECT_EQ(sound->condition, c.condition) << c.text;
  }
}

// The box starts at the object's origin and takes param1, param2 and param3 as its x, y and z
// sizes. 0 gives 1, a negative size is held at 0.05, a large one at 256, and NaN gives 1. No case
// fires on loading.
TEST(TriggerBox, IsSizedByItsRecordHeldToSaneEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int32_t p1, p2;
    float p3;
    Vec3 size;
  };
  for (const Case& c : {Case{0, 0, 0, {1, 1, 1}}, Case{2, 3, 0.5f, {2, 3, 0.5f}},
                        Case{-7, 100000, nan, {0.05f, 256, 1}}}) {
    World world;
    auto* trigger = Loaded<Trigger>(world, nullptr, kObjectTrigger, Record(c.p1, c.p2, c.p3));
    EXPECT_EQ(trigger->localBox.GetMin(), Vec3(0, 0, 0));
    EXPECT_TRUE(Near(trigger->localBox.GetSize(), c.size)) << c.p1;
    EXPECT_FALSE(trigger->fired);
  }
}

// ---------------------------------------------------------------- Jake

TEST(JakeWalk, WalksAFreeDirectionForTwoToSevenSecondsThenIdles) {
  // Updates until Jake starts walking, at most 5000 steps or 100 seconds. At the start his timer
  // lies between 2 and 6.91 seconds, his direction is a unit vector and he faces along it.
  World world;
  world.SeedRandom(99);
  Jake* jake = Loaded<Jake>(world, nullptr, kObjectJake, Record(0, 0), Vec3(8.5f, 8.5f, 0.0f));
  int started = -1;
  for (int i = 0; i < 5000 && started < 0; ++i) {
    jake->Update(world, kStep);
    if (jake->walking) started = i;
  }
  ASSERT_GE(started, 0);
  EXPECT_GE(jake->walkTimer, 2.0f);
  EXPECT_LE(jake->walkTimer, 6.91f);
  EXPECT_FLOAT_EQ(jake->walkDirection.Length(), 1.0f);
  EXPECT_TRUE(Near(jake->GetDirection(), jake->walkDirection));

  jake->Update(world, kStep);
  // The velocity is the walk direction times 100 x step, so a length of 2 for 0.02 seconds.
  EXPECT_TRUE(Near(jake->velocity, jake->walkDirection * (100.0f * kStep)));
  // 400 steps are 8 seconds, more than any walk lasts, after which he must stand still.
  for (int i = 0; i < 400 && jake->walking; ++i) jake->Update(world, kStep);
  EXPECT_FALSE(jake->walking);
  EXPECT_EQ(jake->velocity, Vec3(0, 0, 0));
}

// The blocks are 1 unit east and west of Jake, with the free tiles north and south. Eight starts
// must all have an x of exactly 0, so only the north and south turns ever pass the box test.
TEST(JakeWalk, TestsTheBoxTurnedToEachDirectionItTries) {
  World world;
  world.SeedRandom(7);
  // Solid tiles east and west of him, free ones north and south.
  for (int32_t x : {7, 9}) PutBlock(world, x, 8, TexturedBlock(2.0f, -1.0f, 0));
  Jake* jake = objecttest::Spawn<Jake>(world, nullptr, kObjectJake, Vec3(8.5f, 8.5f, 0.0f));
  // Long along his forward axis: turned east or west it reaches into the solid tiles.
  jake->localBox.Set(-0.1f, -0.1f, -0.9f, 0.2f, 0.2f, 1.8f);
  int starts = 0;
  for (int i = 0; i < 20000 && starts < 8; ++i) {
    jake->Update(world, kStep);
    if (!jake->walking) continue;
    ++starts;
    EXPECT_EQ(jake->walkDirection.x, 0.0f) << fakes::Point(jake->walkDirection);
    // Resets him so the next try starts from the same spot.
    jake->walking = 0;  // back to idle on the spot
    jake->velocity = Vec3();
  }
  EXPECT_EQ(starts, 8);
}

// With every turn of the 1.4-unit box reaching a solid neighbour, he must not start a walk in 3000
// steps, 60 seconds.
TEST(JakeWalk, WedgedInHeStaysIdleInsteadOfTryingForever) {
  World world;
  world.SeedRandom(5);
  // Jake's box reaches into all four neighbouring tiles, each a solid block.
  for (auto [x, y] : {std::pair{7, 8}, std::pair{9, 8}, std::pair{8, 7}, std::pair{8, 9}})
    PutBlock(world, x, y, TexturedBlock(2.0f, -1.0f, 0));
  Jake* jake = objecttest::Spawn<Jake>(world, nullptr, kObjectJake, Vec3(8.5f, 8.5f, 0.0f));
  jake->localBox.Set(-0.7f, -0.7f, -0.7f, 1.4f, 1.4f, 1.4f);
  for (int i = 0; i < 3000; ++i) {
    jake->Update(world, kStep);
    ASSERT_FALSE(jake->walking) << i;
  }
}

}  // namespace
