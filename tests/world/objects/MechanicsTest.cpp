// Doors, gates, switches and shields: timing, immediate changes, extradata and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/world/objects/Mechanics.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using objecttest::Near;
using objecttest::ObjectEngine;

// A power of two, so sums of it are exact in float: 8 steps make 0.25 s, 16 make 0.5 s and 32 make
// 1.0 s, which lets the timer and height checks compare without rounding drift.
constexpr float kExactStep = 1.0f / 32;  // adds up to whole and half seconds exactly

// Builds an object the way a level load would: spawn it, give it a fresh extradata id, store the
// record under that id, then call OnLoaded. The record must be stored before OnLoaded, because the
// door's card, the gate's condition, the switch state and the shield size are all read from it
// there.
template <class T>
T* Loaded(World& world, int32_t type, const Vec3& at, const Extradata& record = {}) {
  auto* object = objecttest::Spawn<T>(world, nullptr, type, at);
  object->extradataId = world.NewExtradataId();
  world.SetExtradata(object->extradataId, record);
  object->OnLoaded(world);
  return object;
}

// The door rises 1.1 over one second: halfway through, at 0.5 s, it stands at 1.0 + 0.5 * 1.1 =
// 1.55.
TEST(DoorTiming, RisesOnePointOneInOneSecond) {
  World world;
  Extradata record;
  record.text = "RED";
  auto* door = Loaded<Door>(world, kObjectDoor, Vec3(2.5f, 2.5f, 1.0f), record);
  EXPECT_EQ(door->requiredCard.code, "RED");
  EXPECT_FLOAT_EQ(door->BaseHeight(), 1.0f);

  objecttest::Step(*door, world, 16, kExactStep);
  EXPECT_FLOAT_EQ(door->GetZ(), 1.0f);  // not opened yet: it does not move

  door->Open(false);
  objecttest::Step(*door, world, 16, kExactStep);
  EXPECT_NEAR(door->GetZ(), 1.55f, 1e-5f);
  // A second non-immediate Open leaves the timer at 0.5 s, so the rise does not restart from zero.
  door->Open(false);  // while rising: nothing changes
  EXPECT_NEAR(door->GetZ(), 1.55f, 1e-5f);
  EXPECT_FLOAT_EQ(door->openTimer, 0.5f);
  // 40 steps are 1.25 s, more than the 0.5 s left, so the height stops at base + 1.1 = 2.1 and the
  // door is open but no longer opening.
  objecttest::Step(*door, world, 40, kExactStep);
  EXPECT_NEAR(door->GetZ(), 2.1f, 1e-5f);
  EXPECT_TRUE(door->open);
  EXPECT_FALSE(door->opening);
  EXPECT_FLOAT_EQ(door->GetX(), 2.5f);
}

TEST(DoorTiming, ImmediateOpeningOfARisingDoorJumpsAndTheRiseFinishes) {
  World world;
  auto* door = Loaded<Door>(world, kObjectDoor, Vec3(2.5f, 2.5f, 0.0f));
  door->Open(false);
  objecttest::Step(*door, world, 8, kExactStep);
  // After 8 steps (0.25 s) the immediate open jumps to the full height of 1.1 but leaves opening
  // set.
  door->Open(true);
  EXPECT_NEAR(door->GetZ(), 1.1f, 1e-5f);
  EXPECT_TRUE(door->open);
  EXPECT_TRUE(door->opening);
  door->Update(world, kExactStep);  // the height follows the timer again
  // Only one more step is taken, so the timer is 9/32 s and the height falls back to 9/32 * 1.1,
  // about 0.309.
  EXPECT_NEAR(door->GetZ(), 9 * kExactStep * 1.1f, 1e-5f);
  objecttest::Step(*door, world, 40, kExactStep);
  EXPECT_NEAR(door->GetZ(), 1.1f, 1e-5f);
}

// Without OnLoaded, the base is taken from where the object stands. The door at 3.0 ends at 3.0 +
// 1.1 = 4.1, and the gate at -2.0, opened at once, lands at -2.0 + 2.1 = 0.1.
TEST(DoorTiming, ADoorMadeDuringPlayRisesFromWhereItStands) {
  World world;
  auto* door = objecttest::Spawn<Door>(world, nullptr, kObjectDoor, Vec3(2.5f, 2.5f, 3.0f));  // no OnLoaded
  door->Open(false);
  objecttest::Step(*door, world, 40, kExactStep);
  EXPECT_NEAR(door->GetZ(), 4.1f, 1e-5f);

  auto* gate = objecttest::Spawn<Gate>(world, nullptr, kObjectGate, Vec3(4.5f, 2.5f, -2.0f));
  gate->Open(true);
  EXPECT_NEAR(gate->GetZ(), 0.1f, 1e-5f);
}

TEST(GateTiming, RisesForTwoSecondsButOpensAtOnceToTwoPointOne) {
  World world;
  Extradata record;
  record.text = "Generator.1";
  auto* gate = Loaded<Gate>(world, kObjectGate, Vec3(2.5f, 2.5f, 0.5f), record);
  EXPECT_EQ(gate->condition, "Generator.1");
  gate->Open(false);
  // 32 steps are 1 s, half of the two-second rise, giving 0.5 + 1.1 = 1.6. The gate is not yet
  // open.
  objecttest::Step(*gate, world, 32, kExactStep);
  EXPECT_NEAR(gate->GetZ(), 1.6f, 1e-5f);
  EXPECT_FALSE(gate->open);
  objecttest::Step(*gate, world, 40, kExactStep);
  EXPECT_NEAR(gate->GetZ(), 2.7f, 1e-5f);  // 2.2 above its base
  EXPECT_TRUE(gate->open);

  auto* other = Loaded<Gate>(world, kObjectGate, Vec3(3.5f, 2.5f, 0.5f));
  // An immediate open puts the gate 2.1 above its base (0.5 + 2.1 = 2.6), not at the 2.2 the timed
  // rise reaches.
  other->Open(true);
  EXPECT_NEAR(other->GetZ(), 2.6f, 1e-5f);
}

// The handle turns at 340 degrees per second between 5 (on) and 175 (off), so a swing lasts 0.5 s.
// A Toggle during a swing returns false.
TEST(SwitchTiming, SwingsForHalfASecondAndRefusesMeanwhile) {
  World world;
  auto* lever = Loaded<Switch>(world, kObjectSwitch, Vec3(2.5f, 2.5f, 0.5f));
  EXPECT_TRUE(lever->on);
  EXPECT_FLOAT_EQ(lever->handleAngle, 5.0f);
  EXPECT_TRUE(lever->Toggle(false));
  objecttest::Step(*lever, world, 8, kExactStep);  // 0.25 s
  EXPECT_NEAR(lever->handleAngle, 5.0f + 0.25f * 340.0f, 1e-3f);
  EXPECT_FALSE(lever->Toggle(false));
  objecttest::Step(*lever, world, 8, kExactStep);
  EXPECT_FALSE(lever->on);
  EXPECT_FALSE(lever->swinging);
  EXPECT_FLOAT_EQ(lever->handleAngle, 175.0f);

  EXPECT_TRUE(lever->Toggle(false));
  // On the way back the angle is 175 - 0.125 * 340 = 132.5, which equals 5 + 0.375 * 340. The next
  // 12 steps (0.375 s) finish the swing.
  objecttest::Step(*lever, world, 4, kExactStep);  // 0.125 s of the way back
  EXPECT_NEAR(lever->handleAngle, 5.0f + 0.375f * 340.0f, 1e-3f);
  objecttest::Step(*lever, world, 12, kExactStep);
  EXPECT_TRUE(lever->on);
  EXPECT_FLOAT_EQ(lever->handleAngle, 5.0f);
}

// After 0.1 s of a swing, an immediate Toggle is still accepted. It lands at the off angle and
// clears both the swing flag and the timer.
TEST(SwitchTiming, ImmediateToggleFlipsAtOnceEvenMidSwing) {
  World world;
  auto* lever = Loaded<Switch>(world, kObjectSwitch, Vec3(2.5f, 2.5f, 0.5f));
  lever->Toggle(false);
  lever->Update(world, 0.1f);
  EXPECT_TRUE(lever->Toggle(true));
  EXPECT_FALSE(lever->on);
  EXPECT_FALSE(lever->swinging);
  EXPECT_FLOAT_EQ(lever->swingTimer, 0.0f);
  EXPECT_FLOAT_EQ(lever->handleAngle, 175.0f);
}

TEST(SwitchExtradata, OnlyASwitchRecordWithParamOneStartsItOff) {
  struct Case {
    int32_t type, param1;
    bool on;
  };
  // Only the record type 17 with param1 1 starts the switch off at 175. Type 17 with param1 0,
  // type 16 and type 0 all leave it on at 5.
  for (const Case& c : {Case{17, 1, false}, Case{17, 0, true}, Case{16, 1, true}, Case{0, 1, true}}) {
    World world;
    Extradata record;
    record.type = c.type;
    record.param1 = c.param1;
    auto* lever = Loaded<Switch>(world, kObjectSwitch, Vec3(2.5f, 2.5f, 0.5f), record);
    EXPECT_EQ(lever->on != 0, c.on) << c.type << "," << c.param1;
    EXPECT_FLOAT_EQ(lever->handleAngle, c.on ? 5.0f : 175.0f);
  }
}

TEST(SwitchRender, DrawsTheBodyOfItsStateThenTheTurnedHandle) {
  ObjectEngine engine;
  Switch lever(&engine);
  // The switch is built without a world, and the immediate toggle turns it off, so the body drawn
  // is the off mesh.
  lever.Toggle(true);
  lever.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf("Switch.Off"),
                                                             "SetTransform(0)", engine.DrawOf("Handle")}));
  // The handle's world transform is a 175-degree turn about x applied before the switch's own
  // transform.
  EXPECT_EQ(engine.recordingRenderer.transforms[kTransformWorld], matrix4::RotationX(175.0f) * lever.GetTransform());
}

TEST(ShieldBox, IsSizedByItsRecordHeldToSaneEdges) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    int32_t p1, p2;
    float p3;
    Vec3 size;
  };
  // The box is sized by param1, param2 and param3 from the origin. A zero becomes 1, 2000000000 is
  // held to 256, -4 becomes 0.05 and NaN becomes 1.
  for (const Case& c : {Case{3, 0, 2.5f, {3, 1, 2.5f}}, Case{0, 0, 0, {1, 1, 1}},
                        Case{2000000000, -4, nan, {256, 0.05f, 1}}}) {
    World world;
    Extradata record;
    record.param1 = c.p1;
    record.param2 = c.p2;
    record.param3 = c.p3;
    auto* shield = Loaded<Shield>(world, kObjectShield, Vec3(2.0f, 2.0f, 0.0f), record);
    EXPECT_EQ(shield->localBox.GetMin(), Vec3(0, 0, 0));
    EXPECT_TRUE(Near(shield->localBox.GetSize(), c.size)) << c.p1;
  }
}

TEST(ShieldRender, IsAHalfTransparentMagentaBox) {
  Shield shield(nullptr);  // needs no asset
  fakes::RecordingRenderer renderer;
  shield.Render(renderer);
  // No texture is bound, and the unit box is drawn with alpha 0x80, which is half of full opacity.
  EXPECT_EQ(renderer.calls,
            (std::vector<std::string>{"SetTexture(0,null)", "DrawBox((0,0,0),(1,1,1),0x80FF00FF)"}));
}

TEST(LiftButtonRender, IsItsTexturedMesh) {
  ObjectEngine engine;
  LiftButton button(&engine);
  button.Render(engine.recordingRenderer);
  EXPECT_EQ(engine.recordingRenderer.calls, (std::vector<std::string>{"SetTexture(0,tex)", engine.DrawOf("LiftButton")}));
  // Exactly one texture is requested, by the name LiftButton.
  EXPECT_EQ(engine.textureRequests, std::vector<std::string>{"LiftButton"});
}

}  // namespace
