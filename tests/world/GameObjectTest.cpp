// The game-object base: physics, life timer, boxes, messages; and the object factory.
#include <gtest/gtest.h>

#include <cmath>

#include "support/LogCapture.h"
#include "support/FakeEngineContext.h"
#include "world/WorldTestSupport.h"

using worldtest::PlainObject;

namespace {

// An object that measures its mesh the way the object classes' constructors do.
class MeshSized : public GameObject {
 public:
  // SetMesh in the constructor is what fills localBox from the engine's bounds for that mesh name.
  // The tests below read that box back through GetBounds, GetWorldBox and GetCollisionBox.
  MeshSized(EngineContext* engine, const std::string& mesh) : GameObject(kObjectTerminal, engine) { SetMesh(mesh); }
};

// The values 0 and 31 sit just outside the maker table, which ReplaceObjectMaker also refuses
// below, and -5 and 1000 lie far outside it. Each one must log its own number and yield null.
TEST(CreateObject, NumbersOutsideTheTableLogAndGiveNull) {
  for (int32_t type : {0, 31, -5, 1000}) {
    LogCapture capture;
    EXPECT_EQ(CreateObject(type, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Trying to create unsupported object " + std::to_string(type))) << type;
  }
}

// ScopedPlainObjects swaps in plain makers for the two types for this scope. CreateObject still
// stamps the requested type on whatever the maker built, and a made player shot comes out free.
TEST(CreateObject, StoresTheTypeOnWhatTheMakerBuilt) {
  worldtest::ScopedPlainObjects plain({kObjectDoor, kObjectPlayerShot});
  auto door = CreateObject(kObjectDoor, nullptr);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->type, kObjectDoor);
  auto shot = CreateObject(kObjectPlayerShot, nullptr);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->IsFree());
}

// A null return means no maker was swapped out, so the table stays as it was.
TEST(CreateObject, ReplacingAMakerOutsideTheTableChangesNothing) {
  EXPECT_EQ(ReplaceObjectMaker(0, nullptr), nullptr);
  EXPECT_EQ(ReplaceObjectMaker(31, nullptr), nullptr);
}

// A bare object faces +z with up +y, unlike the +x/+z pose the world loader gives. It is not in
// the world until it is added.
TEST(GameObject, StartsWithTheRecordDefaults) {
  GameObject object(kObjectCard, nullptr);
  EXPECT_EQ(object.type, kObjectCard);
  EXPECT_EQ(object.interactionRange, 1.0f);
  EXPECT_EQ(object.id, 0);
  EXPECT_EQ(object.GetHealth(), 0);  // absent reads as 0
  EXPECT_EQ(object.GetDirection(), Vec3(0, 0, 1));  // the positioned object's first pose
  EXPECT_EQ(object.GetUp(), Vec3(0, 1, 0));
  EXPECT_FALSE(object.IsFree());
  EXPECT_FALSE(object.IsInWorld());
}

// Worked: 0.25 s of life in 0.05 s steps lasts five steps, so removeFlag is 0 before each step and
// is 1 only after the fifth. An object whose timer is never set is not flagged.
TEST(GameObject, LifeTimerFlagsRemovalWhenItRunsOut) {
  World world;
  GameObject* timed = world.AddObject(PlainObject(kObjectExplosion, Vec3(1, 1, 0)));
  GameObject* forever = world.AddObject(PlainObject(kObjectDeco, Vec3(2, 1, 0)));
  timed->lifeTimer = 0.25f;
  for (int step = 1; step <= 5; ++step) {
    EXPECT_EQ(timed->removeFlag, 0) << "before step " << step;
    timed->Update(world, 0.05f);
    forever->Update(world, 0.05f);
  }
  EXPECT_EQ(timed->removeFlag, 1);
  EXPECT_EQ(forever->removeFlag, 0);
}

// Integrate adds acceleration times 0.02 to velocity, then scales velocity, acceleration and yaw
// rate by 0.8. Worked: x goes 10 → 8, y goes (0 + 1) → 0.8, acceleration goes 50 → 40 and yaw rate
// goes 5 → 4.
TEST(GameObject, IntegrateAddsAccelerationThenDamps) {
  World world;
  GameObject object(kObjectFighter, nullptr);
  object.velocity = Vec3(10, 0, 0);
  object.yawRate = 5;
  object.acceleration = Vec3(0, 50, 0);
  object.Integrate(world);
  EXPECT_FLOAT_EQ(object.velocity.x, 8.0f);
  EXPECT_FLOAT_EQ(object.velocity.y, 0.8f);  // (0 + 50 x 0.02) x 0.8
  EXPECT_FLOAT_EQ(object.acceleration.y, 40.0f);
  EXPECT_FLOAT_EQ(object.yawRate, 4.0f);
}

TEST(GameObject, UpdateMovesByTheVelocityOfTheMoment) {
  World world;
  GameObject* object = world.AddObject(PlainObject(kObjectFighter, Vec3(0.5f, 0.5f, 1)));
  object->velocity = Vec3(10, 0, 0);
  object->Integrate(world);
  EXPECT_TRUE(object->Update(world, 0.02f));
  EXPECT_NEAR(object->GetX(), 0.66f, 1e-5f);
}

// 90 degrees per second over one second is a quarter turn, so the facing leaves x and lands on ±y
// while z stays 0. The test accepts either sign, so it fixes no turning sense.
TEST(GameObject, YawRateTurnsAboutTheVertical) {
  World world;
  GameObject* object = world.AddObject(PlainObject(kObjectFighter, Vec3(0.5f, 0.5f, 1)));
  object->yawRate = 90;
  object->Update(world, 1.0f);
  EXPECT_NEAR(object->GetDirection().x, 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(object->GetDirection().y), 1.0f, 1e-5f);
  EXPECT_NEAR(object->GetDirection().z, 0.0f, 1e-5f);
}

// Only kMessageRemoved reaches the owner, rewritten as kMessageSpawnRemoved with the spawned
// object as sender. Other messages, and objects without an owner, send nothing.
TEST(GameObject, RemovalIsForwardedToTheOwnerOnly) {
  struct Owner : GameObject {
    Owner() : GameObject(kObjectEnemyBase, nullptr) {}
    void HandleEvent(int32_t message, Vec3&, Vec3&, GameObject* from) override {
      lastMessage = message;
      sender = from;
    }
    int32_t lastMessage = 0;
    GameObject* sender = nullptr;
  } owner;
  GameObject spawned(kObjectGuardian, nullptr);
  spawned.SetOwner(&owner);
  Vec3 a;
  Vec3 b;
  spawned.HandleEvent(kMessageBlocked, a, b, nullptr);
  EXPECT_EQ(owner.lastMessage, 0);
  spawned.HandleEvent(kMessageRemoved, a, b, nullptr);
  EXPECT_EQ(owner.lastMessage, kMessageSpawnRemoved);
  EXPECT_EQ(owner.sender, &spawned);
  owner.lastMessage = 0;
  owner.sender = nullptr;
  GameObject alone(kObjectGuardian, nullptr);
  alone.HandleEvent(kMessageRemoved, a, b, nullptr);  // nobody to tell, and nobody else is told
  EXPECT_EQ(owner.lastMessage, 0);
  EXPECT_EQ(owner.sender, nullptr);
}

// Runs once with an engine that lacks the mesh and once with no engine. Both give a box that is
// not empty but has zero size, so the bounds shrink onto the position (5, 6, 1).
TEST(GameObject, AMissingMeshGivesAZeroSizeBoxAtTheOrigin) {
  FakeEngineContext engine;
  for (EngineContext* context : {static_cast<EngineContext*>(&engine), static_cast<EngineContext*>(nullptr)}) {
    MeshSized object(context, "NoSuchMesh");
    object.SetPosition(Vec3(5, 6, 1));
    EXPECT_EQ(object.GetMeshName(), "NoSuchMesh");
    EXPECT_FALSE(object.localBox.IsEmpty());
    EXPECT_EQ(object.localBox.GetSize(), Vec3(0, 0, 0));
    const BoundingBox bounds = object.GetBounds();
    EXPECT_NEAR(bounds.GetMin().x, 5.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetMax().y, 6.0f, 1e-5f);
    EXPECT_NEAR(bounds.GetMax().z, 1.0f, 1e-5f);
  }
}

// Unlike the zero-size box above, an empty local box adds no extent, and the bounds are the single
// point at the position.
TEST(GameObject, AnEmptyLocalBoxBoundsThePositionOnly) {
  GameObject object(kObjectTrigger, nullptr);
  ASSERT_TRUE(object.localBox.IsEmpty());
  object.SetPosition(Vec3(-3, 4, 2));
  const BoundingBox bounds = object.GetBounds();
  EXPECT_NEAR(bounds.GetMin().x, -3.0f, 1e-5f);
  EXPECT_NEAR(bounds.GetMax().x, -3.0f, 1e-5f);
  EXPECT_NEAR(bounds.GetMin().z, 2.0f, 1e-5f);
  EXPECT_NEAR(bounds.GetMax().z, 2.0f, 1e-5f);
}

TEST(GameObject, BoundsAreTheWorldBoxOfTheTurnedLocalBox) {
  FakeEngineContext engine;
  BoundingBox box;
  box.Set(-1, -0.5f, -2, 2, 1, 4);  // object space: 2 wide, 1 high, 4 deep
  engine.meshBounds["Terminal"] = box;
  MeshSized object(&engine, "Terminal");
  EXPECT_EQ(object.localBox.GetMin(), box.GetMin());
  // Facing +x with up +z: depth runs along x, width along y, height along z.
  object.SetLookAt(Vec3(10, 20, 0), Vec3(11, 20, 0), Vec3(0, 0, 1));
  const BoundingBox bounds = object.GetBounds();
  // Worked: the depth of 4 runs along x, centred on x 10, giving 8 to 12. The width of 2 lies
  // along y and the height of 1 along z.
  EXPECT_NEAR(bounds.GetMin().x, 8.0f, 1e-4f);
  EXPECT_NEAR(bounds.GetMax().x, 12.0f, 1e-4f);
  EXPECT_NEAR(bounds.GetSize().y, 2.0f, 1e-4f);
  EXPECT_NEAR(bounds.GetSize().z, 1.0f, 1e-4f);
  // GetWorldBox keeps the local min and max and marks its corners valid. GetCollisionBox matches
  // GetBounds exactly.
  const BoundingBox worldBox = object.GetWorldBox();
  EXPECT_EQ(worldBox.GetMin(), box.GetMin());  // min and max stay local
  EXPECT_TRUE(worldBox.CornersValid());
  const BoundingBox collision = object.GetCollisionBox();
  EXPECT_EQ(collision.GetMin(), bounds.GetMin());
  EXPECT_EQ(collision.GetMax(), bounds.GetMax());
}

}  // namespace
