// What CreateObject makes of every type number: class, flags, layer, health, mesh and box.
#include <gtest/gtest.h>

#include <set>

#include "support/LogCapture.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using objecttest::ObjectEngine;

constexpr float kMeshHalf = 0.25f;  // every mesh of the fake engine is a cube of this half size

// One row per type number: IsFree, interactive, render layer, starting health, mesh name, and the
// expected local box and interaction range. When meshSized is set, boxMin and boxMax hold the fake
// cube's bounds.
struct Expected {
  int32_t type;
  bool free;
  bool interactive;
  int32_t layer;
  int32_t health;
  const char* mesh;
  bool meshSized;     // box = the mesh's bounds
  Vec3 boxMin, boxMax;  // otherwise; min above max means an empty box
  float range;
};

// kNone and kNoneMax have min above max and stand for an empty box. kM and kMMax are the bounds of
// every fake mesh cube.
const Vec3 kNone(1, 1, 1), kNoneMax(-1, -1, -1);
const Vec3 kM(-kMeshHalf, -kMeshHalf, -kMeshHalf), kMMax(kMeshHalf, kMeshHalf, kMeshHalf);

// The rows run from 1 to 30 in type order. Rows with an empty mesh name are never registered as
// meshes.
const Expected kTable[] = {
    {1, false, true, 0, 100, "Player.Box", false, {-0.2f, -0.2f, 0}, {0.2f, 0.4f, 0.4f}, 50.0f},
    {2, false, false, 0, 25, "Ship", false, {-0.4f, -0.4f, -0.4f}, {0.4f, 0.4f, 0.4f}, 1.0f},
    {3, false, true, 0, 0, "Card", true, kM, kMMax, 1.0f},
    {4, false, false, 0, 0, "Door", true, kM, kMMax, 1.0f},
    {5, false, false, 0, 1, "Enemy.Guardian", true, kM, kMMax, 1.0f},
    {6, true, false, 4, 0, "Player.Shot", false, {-0.025f, -0.025f, -0.025f}, {0.025f, 0.025f, 0.025f}, 1.0f},
    {7, true, false, 4, 0, "Player.Shot", false, {-0.025f, -0.025f, -0.025f}, {0.025f, 0.025f, 0.025f}, 1.0f},
    {8, true, false, 2, 0, "", false, kNone, kNoneMax, 1.0f},
    {9, false, true, 0, 0, "ATM", true, kM, kMMax, 1.0f},
    {10, false, true, 0, 0, "LiftButton", true, kM, kMMax, 0.6f},
    {11, false, true, 0, 0, "Terminal", true, kM, kMMax, 1.0f},
    {12, false, false, 0, 500, "Turret", true, kM, kMMax, 1.0f},
    {13, false, true, 0, 0, "Diary", true, kM, kMMax, 1.0f},
    {14, false, true, 0, 0, "Disc", true, kM, kMMax, 1.0f},
    {15, false, false, 0, 10, "Enemy.Base", true, kM, kMMax, 1.0f},
    {16, false, false, 0, 0, "", false, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
    {17, false, true, 0, 0, "Shop", true, kM, kMMax, 1.0f},
    {18, false, false, 0, 0, "", false, {0, 0, 0}, {1, 1, 1}, 1.0f},
    {19, false, false, 0, 0, "Jake", true, kM, kMMax, 1.0f},
    {20, false, false, 0, 0, "Gate", true, kM, kMMax, 1.0f},
    {21, false, false, 3, 0, "", false, {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}, 1.0f},
    {22, false, false, 0, 0, "", false, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
    {23, false, false, 0, 0, "Light", true, kM, kMMax, 1.0f},
    {24, false, false, 0, 5, "Enemy.Fighter", true, kM, kMMax, 1.0f},
    {25, false, false, 0, 10, "LaserBot", true, kM, kMMax, 1.0f},
    {26, false, false, 0, 10, "CeilTurret", true, kM, kMMax, 1.0f},
    {27, false, false, 2, 0, "", false, {0, 0, 0}, {1, 1, 1}, 1.0f},
    {28, false, true, 0, 0, "Switch", true, kM, kMMax, 0.4f},
    {29, true, false, 2, 0, "", false, kNone, kNoneMax, 1.0f},
    {30, false, true, 0, 0, "HealthStation", true, kM, kMMax, 0.4f},
};

// The engine is function-static and shared by every test that calls this. Each call registers a
// cube of half size kMeshHalf for every mesh-sized row, so CreateObject can take the box from the
// mesh bounds.
ObjectEngine& EngineWithMeshes() {
  static ObjectEngine engine;
  for (const Expected& e : kTable)
    if (e.meshSized) engine.AddBoxMesh(e.mesh, kMeshHalf);
  return engine;
}

TEST(ObjectTable, EveryTypeIsMadeAsItsClassSays) {
  ObjectEngine& engine = EngineWithMeshes();
  for (const Expected& e : kTable) {
    // Labels any failure inside the loop with the row's type number.
    SCOPED_TRACE(e.type);
    std::unique_ptr<GameObject> object = CreateObject(e.type, &engine);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->type, e.type);
    EXPECT_EQ(object->IsFree(), e.free);
    EXPECT_EQ(object->interactive != 0, e.interactive);
    EXPECT_EQ(object->renderLayer, e.layer);
    EXPECT_EQ(object->GetHealth(), e.health);
    EXPECT_EQ(object->GetMeshName(), e.mesh);
    EXPECT_FLOAT_EQ(object->interactionRange, e.range);
    // A min above max in the row means the object's box must be empty rather than compared corner
    // by corner.
    if (e.boxMin.x > e.boxMax.x) {
      EXPECT_TRUE(object->localBox.IsEmpty());
    } else {
      EXPECT_TRUE(objecttest::Near(object->localBox.GetMin(), e.boxMin));
      EXPECT_TRUE(objecttest::Near(object->localBox.GetMax(), e.boxMax));
    }
  }
}

// 0 and 31 sit one step outside the accepted range. CreateObject returns null, and the log line
// names the refused number.
TEST(ObjectTable, NumbersOutsideOneToThirtyAreRefusedWithTheLogLine) {
  for (int32_t type : {0, 31}) {
    LogCapture capture;
    EXPECT_EQ(CreateObject(type, nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Trying to create unsupported object " + std::to_string(type))) << type;
  }
}

TEST(ObjectTable, WithoutAnEngineMeshSizedObjectsGetAZeroBoxAtTheirOrigin) {
  std::unique_ptr<GameObject> turret = CreateObject(kObjectTurret, nullptr);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->localBox.GetMin(), Vec3(0, 0, 0));
  EXPECT_EQ(turret->localBox.GetMax(), Vec3(0, 0, 0));
  // The stand-in engine has no mesh: the only buffer drawn is none at all.
  fakes::RecordingRenderer renderer;
  turret->Render(renderer);
  for (const std::string& call : renderer.calls) {
    // rfind with start position 0 only matches "Draw" at the front, so only draw calls are
    // checked, whatever their name.
    if (call.rfind("Draw", 0) == 0) {
      EXPECT_EQ(call, "DrawVertexBuffer(0)");
    }
  }
}

// The loop runs from kFirstObjectType to kLastObjectType, so every type the factory accepts is
// checked, not just the four turned ones.
TEST(ObjectTable, ObjectsThatFacePlusXDoSoWithUpZ) {
  // Only these four turn themselves to +x with up +z; every other kind keeps the positioned
  // object's first pose, facing +z with up +y, until it is placed.
  const std::set<int32_t> facingPlusX = {kObjectTurret, kObjectCeilingTurret, kObjectCard, kObjectTerminal};
  for (int32_t type = kFirstObjectType; type <= kLastObjectType; ++type) {
    std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
    ASSERT_NE(object, nullptr);
    const bool plusX = facingPlusX.count(type) == 1;
    EXPECT_EQ(object->GetDirection(), plusX ? Vec3(1, 0, 0) : Vec3(0, 0, 1)) << type;
    EXPECT_EQ(object->GetUp(), plusX ? Vec3(0, 0, 1) : Vec3(0, 1, 0)) << type;
  }
}

// Compares against a default-constructed PositionedObject rather than literal vectors, so the
// check follows that class's starting pose. It skips the same four types that turn themselves to
// +x.
TEST(ObjectTable, EveryOtherObjectKeepsThePositionedObjectsPose) {
  const PositionedObject defaults;
  for (int32_t type = 1; type <= 30; ++type) {
    if (type == kObjectTurret || type == kObjectCeilingTurret || type == kObjectCard || type == kObjectTerminal)
      continue;
    std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetDirection(), defaults.GetDirection()) << type;
    EXPECT_EQ(object->GetUp(), defaults.GetUp()) << type;
  }
}

}  // namespace
