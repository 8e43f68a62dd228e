// One of each world object type, made by the object factory, standing alone in a small world
// and drawn by World::Render through the real renderer with the data set's meshes and
// textures, under the game's light: what draws shows where it stands, inside the screen and in
// the colours its textures give it; what must draw nothing leaves the frame as it was.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Matrix4.h"
#include "game/world/Extradata.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "pictures/WorldPictureFixture.h"

namespace {

// Where every object stands: inside sector (0, 0), facing +x.
const Vec3 kStand(8.0f, 8.0f, 0.0f);

class ObjectPicture : public WorldPictureFixture {
 protected:

  // The world as the game draws it: its light (GSGame's directional light in the world's
  // colours), a perspective view from `eye` on `target`, then World::Render.
  Picture DrawWorld(const Vec3& eye, const Vec3& target) {
    LightRecord light;
    light.kind = kLightDirectional;
    light.diffuse = world.DiffuseColour();
    light.ambient = world.AmbientColour();
    light.direction[0] = 1.0f;
    light.direction[1] = 1.2f;
    light.direction[2] = -3.0f;
    r->SetLight(0, light);
    camera.SetLookAt(eye, target, Vec3(0.0f, 0.0f, 1.0f));
    r->Clear(kClearColour, 1.0f);
    r->SetBlendMode(kBlendOpaque);
    r->SetTransform(kTransformView, camera.GetViewMatrix());
    r->SetTransform(kTransformProjection, projection);
    r->SetTransform(kTransformWorld, matrix4());
    for (int32_t state : {kRenderStateNoDepth, kRenderStateNoDepthWrite, kRenderStateNoLighting, kRenderStateNoFog})
      r->SetRenderState(state, 0);
    world.Render(camera, *r);
    return Picture::Read(kWidth, kHeight);
  }

  // The pixel a world point lands on.
  Rect Projected(const Vec3& point) const {
    const Vec3 ndc = (camera.GetViewMatrix() * projection).TransformPoint(point);
    const int x = int((ndc.x + 1.0f) * 0.5f * kWidth), y = int((1.0f - ndc.y) * 0.5f * kHeight);
    return Rect{x, y, x + 1, y + 1};
  }

  Camera camera;
  matrix4 projection = matrix4::Perspective(45.0f, float(kWidth) / float(kHeight), 0.1f, 100.0f);
};

std::string Describe(const Rect& box) {
  return std::to_string(box.left) + "," + std::to_string(box.top) + " - " + std::to_string(box.right) + "," +
         std::to_string(box.bottom);
}

TEST_F(ObjectPicture, EachTypeDrawsWhereItStandsInItsOwnColoursOrNothing) {
  enum Drawing { kNothing, kUntextured, kTextured };
  // The world steps every object before it first draws it: an explosion drawn at its full life
  // would show the cell past the end of its sheet.
  const auto kOneStep = [](GameObject& o, World& w) { o.Update(w, 0.02f); };
  const struct Case {
    int32_t type;
    const char* name;
    Drawing drawing;
    // What the world loader or the game-play state would have given the object.
    std::function<void(GameObject&, World&)> prepare;
    // A fault the picture shows that is not mended yet: the case is drawn and its picture
    // kept with ORBITANE_PICTURES=1, and the fault printed instead of checked.
    const char* knownFault = nullptr;
    // Framed by its mesh rather than its box: a shot's box is the speck its flight tests, its
    // drawn bolt reaches well beyond it.
    bool framedByMesh = false;
  } cases[] = {
      {kObjectPlayer, "Player", kNothing, nullptr},
      {kObjectPlayerShip, "PlayerShip", kTextured,
       [](GameObject& o, World&) { static_cast<PlayerShip&>(o).cockpitView = 0; }},  // seen from outside
      {kObjectCard, "Card", kTextured, nullptr},
      {kObjectDoor, "Door", kTextured, nullptr},
      {kObjectGuardian, "Guardian", kUntextured, nullptr},
      {kObjectPlayerShot, "PlayerShot", kUntextured, nullptr, nullptr, true},
      {kObjectEnemyShot, "EnemyShot", kUntextured, nullptr, nullptr, true},
      {kObjectExplosion, "Explosion", kTextured, kOneStep},
      {kObjectATM, "ATM", kTextured, nullptr},
      {kObjectLiftButton, "LiftButton", kTextured, nullptr},
      {kObjectTerminal, "Terminal", kTextured, nullptr},
      {kObjectTurret, "Turret", kTextured, nullptr},
      {kObjectDiary, "Diary", kUntextured, nullptr},
      {kObjectDisc, "Disc", kUntextured, nullptr},
      {kObjectEnemyBase, "EnemyBase", kTextured, nullptr},
      {kObjectDeco, "Deco", kTextured,
       [](GameObject& o, World& w) {  // a deco names its mesh and texture in its record
         Extradata record;
         record.text = "Table";
         o.extradataId = w.NewExtradataId();
         w.SetExtradata(o.extradataId, record);
       }},
      {kObjectShop, "Shop", kTextured, nullptr},
      {kObjectDeco, "ShopBase", kTextured,
       [](GameObject& o, World& w) {  // the footing the station's shop stands on
         Extradata record;
         record.text = "Shop.Base";
         o.extradataId = w.NewExtradataId();
         w.SetExtradata(o.extradataId, record);
       }},
      {kObjectTrigger, "Trigger", kNothing, nullptr},
      {kObjectJake, "Jake", kUntextured, nullptr},
      {kObjectGate, "Gate", kTextured, nullptr},
      {kObjectBlinkingLight, "BlinkingLight", kTextured, nullptr},
      {kObjectSound, "Sound", kNothing, nullptr},
      {kObjectLight, "Light", kTextured, nullptr},
      {kObjectFighter, "Fighter", kUntextured, nullptr},
      {kObjectLaserBot, "LaserBot", kTextured, nullptr},
      {kObjectCeilingTurret, "CeilingTurret", kTextured, nullptr},
      {kObjectShield, "Shield", kUntextured, nullptr},  // a translucent box in its own colour
      {kObjectSwitch, "Switch", kTextured, nullptr},
      {kObjectSwitch, "SwitchOff", kTextured,
       [](GameObject& o, World&) { static_cast<Switch&>(o).Toggle(true); }},  // its lever swung down
      {kObjectBigExplosion, "BigExplosion", kTextured, kOneStep},
      {kObjectHealthStation, "HealthStation", kTextured, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.Clear();
    std::unique_ptr<GameObject> made = CreateObject(c.type, &game);
    ASSERT_NE(made, nullptr);
    made->SetLookAt(kStand, kStand + Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    GameObject& object = *world.AddObject(std::move(made));
    if (c.prepare) c.prepare(object, world);
    object.OnLoaded(world);

    // The camera stands off its front, a little to the side and above, far enough for its
    // whole box to fit (a box of nothing, as the explosions have, counts as 0.4 across).
    BoundingBox bounds = object.GetBounds();
    if (c.framedByMesh) {
      BoundingBox mesh = game.MeshBounds(object.meshName);
      ASSERT_FALSE(mesh.IsEmpty());
      mesh.TransformCorners(object.GetTransform());
      for (int corner = 0; corner < 8; ++corner) bounds.AddPoint(mesh.GetCorner(corner));
    }
    const Vec3 centre = bounds.IsEmpty() ? object.GetPosition() : (bounds.GetMin() + bounds.GetMax()) * 0.5f;
    const Vec3 size = bounds.IsEmpty() ? Vec3(0.4f, 0.4f, 0.4f) : bounds.GetSize();
    const float across = std::max({size.x, size.y, size.z, 0.1f});
    const Vec3 eye = centre + Vec3(2.2f, -0.9f, 0.8f) * across;

    const Picture shot = DrawWorld(eye, centre);
    world.Clear();
    const Picture empty = DrawWorld(eye, centre);
    const Rect drawn = Difference(empty, shot).Bounds(NearColour(0xFFFFFF));
    if (c.knownFault != nullptr) {
      std::printf("known fault of %s: %s\n", c.name, c.knownFault);
      Show(shot, std::string("-") + c.name);
      continue;
    }
    if (c.drawing == kNothing) {
      EXPECT_TRUE(drawn.Empty()) << "something drawn at " << Describe(drawn);
      Show(shot, std::string("-") + c.name);
      continue;
    }
    if (drawn.Empty()) {
      ADD_FAILURE() << "nothing drawn";
      Show(shot, std::string("-") + c.name);
      continue;
    }
    const Rect inside{2, 2, kWidth - 2, kHeight - 2};
    EXPECT_TRUE(inside.Contains(drawn)) << "drawn at " << Describe(drawn) << ", past the screen's edge";
    const Rect at = Projected(centre);
    const Rect around{drawn.left - 4, drawn.top - 4, drawn.right + 4, drawn.bottom + 4};
    EXPECT_TRUE(around.Contains(at)) << "drawn at " << Describe(drawn) << ", standing at " << at.left << "," << at.top;
    EXPECT_GT(drawn.Width() * drawn.Height(), 400) << "a speck at " << Describe(drawn);

    // The colours of its pixels: never the missing-texture magenta, and for a textured object
    // not one flat white (a texture that did not load).
    const Picture changed = Difference(empty, shot);
    int pixels = 0, white = 0, magenta = 0;
    std::set<uint32_t> colours;
    for (int y = drawn.top; y < drawn.bottom; ++y) {
      for (int x = drawn.left; x < drawn.right; ++x) {
        if (changed.At(x, y) == 0) continue;
        const uint32_t seen = shot.At(x, y);
        ++pixels;
        colours.insert(seen);
        white += NearColour(0xFFFFFF, 12)(seen) ? 1 : 0;
        magenta += NearColour(0xFF00FF, 40)(seen) ? 1 : 0;
      }
    }
    EXPECT_GT(pixels, 200) << "hardly anything drawn";
    EXPECT_EQ(magenta, 0) << "of " << pixels << " pixels";
    if (c.drawing == kTextured) {
      EXPECT_LT(white * 2, pixels) << "mostly flat white";
      EXPECT_GE(colours.size(), 8u) << "one flat colour";
    }
    Show(shot, std::string("-") + c.name);
  }
}

}  // namespace
