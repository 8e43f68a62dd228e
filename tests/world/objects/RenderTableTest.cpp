// What every textured-mesh object draws first: its texture on stage 0 (or none) and its mesh;
// and the sizes of the explosion sprites.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/objects/Explosions.h"
#include "world/objects/ObjectTestSupport.h"

namespace {

using objecttest::ObjectEngine;

// Only the first two recorded calls are checked; an object may draw more after them. An empty
// texture name expects a null texture on stage 0 and no texture request at all. Each case gets a
// new engine, so the requests and the buffer numbers that DrawOf gives belong to that object
// alone.
TEST(RenderTable, EachObjectDrawsItsMeshWithItsTexture) {
  struct Case {
    int32_t type;
    const char* texture;  // "" = none
    const char* mesh;
  };
  const Case cases[] = {
      {kObjectDoor, "Sections.1", "Door"},
      {kObjectGate, "Sections.1", "Gate"},
      {kObjectSwitch, "Switch", "Switch"},
      {kObjectLiftButton, "LiftButton", "LiftButton"},
      {kObjectLight, "Light", "Light"},
      {kObjectEnemyBase, "Turret", "Enemy.Base"},
      {kObjectTurret, "Turret", "Turret"},
      {kObjectCeilingTurret, "Turret", "CeilTurret"},
      {kObjectGuardian, "", "Enemy.Guardian"},
      {kObjectFighter, "", "Enemy.Fighter"},
      {kObjectLaserBot, "LaserBot", "LaserBot"},
      {kObjectJake, "", "Jake"},
      {kObjectPlayerShot, "", "Player.Shot"},
      {kObjectEnemyShot, "", "Player.Shot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ObjectEngine engine;
    std::unique_ptr<GameObject> object = CreateObject(c.type, &engine);
    ASSERT_NE(object, nullptr);
    object->Render(engine.recordingRenderer);
    // The empty string has a terminating zero as its first character, so this tells whether a
    // texture name was given.
    const bool textured = *c.texture != 0;
    // Guards the indexing of the first two calls below.
    ASSERT_GE(engine.recordingRenderer.calls.size(), 2u);
    EXPECT_EQ(engine.recordingRenderer.calls[0], textured ? "SetTexture(0,tex)" : "SetTexture(0,null)");
    EXPECT_EQ(engine.recordingRenderer.calls[1], engine.DrawOf(c.mesh));
    EXPECT_EQ(engine.textureRequests, textured ? std::vector<std::string>{c.texture} : std::vector<std::string>{});
  }
}

// The two explosion types differ in half size, 0.2 and 0.5, and both ask for the "Explosion"
// texture.
TEST(RenderTable, ExplosionSpritesHaveTheirHalfSizes) {
  struct Case {
    int32_t type;
    const char* quad;  // the corners (-s, s, 0), (s, s, 0), (-s, -s, 0), (s, -s, 0)
  };
  const Case cases[] = {
      {kObjectExplosion, "DrawQuad3D((-0.2,0.2,0),(0.2,0.2,0),(-0.2,-0.2,0),(0.2,-0.2,0),"},
      {kObjectBigExplosion, "DrawQuad3D((-0.5,0.5,0),(0.5,0.5,0),(-0.5,-0.5,0),(0.5,-0.5,0),"},
  };
  for (const Case& c : cases) {
    ObjectEngine engine;
    std::unique_ptr<GameObject> explosion = CreateObject(c.type, &engine);
    ASSERT_NE(explosion, nullptr);
    explosion->Render(engine.recordingRenderer);
    bool drawn = false;
    for (const std::string& call : engine.recordingRenderer.calls)
      if (call.rfind(c.quad, 0) == 0) drawn = true;
    EXPECT_TRUE(drawn) << c.type;
    EXPECT_EQ(engine.textureRequests, std::vector<std::string>{"Explosion"}) << c.type;
  }
}

}  // namespace
