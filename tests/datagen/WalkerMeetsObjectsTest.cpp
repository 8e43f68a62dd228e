// A walker meets what the data set stands on its floors, by the game's own walking and picking
// (the Walking part of play on a scene that holds a data-set world, its meshes and their
// bounds, as the game loads them):
//   - every kind of object that stands in the walker's way stops a walker that comes straight
//     at it, before the walker gets into it - by itself, or by the decoration it stands on;
//   - every kind that is used shows its hint (is the picked object) once the walker has come up
//     against it: looking straight ahead, a little up or down, for the kinds that stand at eye
//     level, and looking at it for the kinds that lie on a table;
//   - a door is met, and opens to the card it asks for, as soon as a walker pushing at its gap
//     is stopped - in the middle of the gap or to one side of it, where the wall beside the
//     gap holds the walker.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Stream.h"
#include "engine/graphics/XMeshFile.h"
#include "game/play/GSGame.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/GameHooks.h"
#include "game/world/objects/Mechanics.h"
#include "game/world/objects/Player.h"
#include "tests/support/FakeEngineContext.h"
#include "tests/support/FakePlugins.h"

namespace {

const std::string kProgramFolder = ORBITANE_BIN_DIR;
const char* const kWorlds[] = {"WORLD", "ALPHA", "BETA", "DELTA", "EPSILON"};

constexpr float kFrameSeconds = 0.05f;
// How far from an object's point a walk toward it starts, and how long it may take.
constexpr float kStartDistance = 1.0f;
constexpr int kMostFrames = 80;
constexpr float kDegrees = 3.14159265f / 180.0f;

float Flat(const Vec3& v, const Vec3& along) { return v.x * along.x + v.y * along.y; }

// The program folder's meshes, as the game's asset lookups answer them: the objects' boxes come
// from their bounds, picking from their faces.
class DataSetEngine : public FakeEngineContext {
 public:
  DataSetEngine() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kProgramFolder + "/meshes", error)) {
      auto mesh = std::make_unique<XMesh>();
      if (entry.path().extension() != ".mesh" || !XMeshFile::Load(entry.path().string(), *mesh)) continue;
      const std::string name = entry.path().stem().string();
      meshes[name] = mesh.get();
      meshBounds[name] = mesh->GetBounds();
      owned_.push_back(std::move(mesh));
    }
  }

 private:
  std::vector<std::unique_ptr<XMesh>> owned_;
};

class WalkerMeetsObjects : public ::testing::Test, public GameHooks {
 protected:
  void SetUp() override { ASSERT_NE(engine.meshes.count("Switch"), 0u) << "no meshes in " << kProgramFolder; }

  // A fresh game on the named world of the data set; every contact the world raises is kept,
  // and handed on to the game's own contact rules.
  void Enter(const std::string& name) {
    walker = nullptr;
    game = std::make_unique<GSGame>();
    World& world = game->Scene().world;
    world.SetEngine(&engine);
    FileStream in;
    ASSERT_TRUE(in.Open(kProgramFolder + "/data/" + name + ".dat", kStreamRead)) << name;
    ASSERT_TRUE(world.Load(in)) << name;
    world.SetGameHooks(this);
  }
  void OnContact(GameObject* a, GameObject* b) override {
    if (a == walker) touched.insert(b);
    game->Interactions().OnContact(a, b);
  }

  World& world() { return game->Scene().world; }

  std::vector<GameObject*> Objects(int32_t type, const char* deco = nullptr) {
    std::vector<GameObject*> found;
    world().ForEachSectorObject([&](Sector&, GameObject& object) {
      if (object.type != type) return;
      if (deco != nullptr && object.GetMeshName() != deco) return;
      found.push_back(&object);
    });
    return found;
  }

  // A walker on the floor at `feet`, looking along `heading`, under control; false when it
  // cannot stand there (a wall or an object takes the place).
  bool PlaceWalker(Vec3 feet, const Vec3& heading) {
    if (walker != nullptr) world().RemoveObject(walker);
    std::unique_ptr<GameObject> made = CreateObject(kObjectPlayer, &engine);
    made->SetLookAt(feet, feet + heading, Walking::kStandUp);
    walker = world().AddObject(std::move(made));
    walker->SetZ(world().FloorHeightAt(feet));
    PlayScene& scene = game->Scene();
    scene.controlled = scene.playerData.player = walker;
    world().SetPlayer(walker);
    scene.shipMode = false;
    const bool free = !world().BoxCollides(walker, walker->GetBounds());
    touched.clear();
    game->Walk().PlaceCameraAtEyes();
    return free;
  }

  // Walks forward until the walker has stood still for `stillFrames` frames; the frames it
  // walked. The world is not stepped, so that no enemy stirs: only `rising`, a door, moves on
  // as the world's step would move it.
  int WalkUntilStopped(int stillFrames = 2, GameObject* rising = nullptr) {
    input.held.insert(settings.bindings[kBindUp]);
    int frames = 0;
    for (int still = 0; frames < kMostFrames && still < stillFrames; ++frames) {
      const Vec3 before = walker->GetPosition();
      if (rising != nullptr) rising->Update(world(), kFrameSeconds);
      game->Walk().Update(kFrameSeconds, input, settings);
      still = (walker->GetPosition() - before).Length() < 1e-4f ? still + 1 : 0;
    }
    input.held.erase(settings.bindings[kBindUp]);
    return frames;
  }

  // The object under the crosshair, the view pitched by `degrees` (up is positive) or aimed
  // at a point: the pick of a frame looks along the view the frame before left.
  GameObject* PickedLooking(float degrees) {
    auto* player = static_cast<Player*>(walker);
    player->viewPitch = -degrees;  // the view angle grows downward, as the mouse moves down
    game->Walk().PlaceCameraAtEyes();
    game->Walk().Update(kFrameSeconds, input, settings);
    return game->Scene().picked;
  }
  GameObject* PickedLookingAt(const Vec3& point, float degreesAbove = 0.0f) {
    const Vec3 eyes = walker->GetPosition() + Vec3(0.0f, 0.0f, Walking::kEyeHeight);
    const Vec3 to = point - eyes;
    return PickedLooking(std::atan2(to.z, std::hypot(to.x, to.y)) / kDegrees + degreesAbove);
  }

  // A decoration the object stands on or in (a table, a footing): one whose box holds the
  // object's point, seen from above.
  static bool Holds(const GameObject& decoration, const GameObject& object) {
    if (decoration.type != kObjectDeco || &decoration == &object) return false;
    const Vec3 at = object.GetPosition();
    const BoundingBox box = decoration.GetCollisionBox();
    return at.x >= box.GetMin().x && at.x <= box.GetMax().x && at.y >= box.GetMin().y && at.y <= box.GetMax().y;
  }
  GameObject* Support(const GameObject& object) {
    GameObject* support = nullptr;
    world().ForEachSectorObject([&](Sector&, GameObject& other) {
      if (Holds(other, object)) support = &other;
    });
    return support;
  }

  // What stopped the walk: the object itself, or a decoration it stands on or in.
  bool StoppedBy(const GameObject& object) {
    for (const GameObject* other : touched)
      if (other == &object || Holds(*other, object)) return true;
    return false;
  }

  DataSetEngine engine;
  std::unique_ptr<GSGame> game;
  GameObject* walker = nullptr;
  std::set<const GameObject*> touched;
  fakes::ScriptedInput input;
  GameSettings settings;
};

// ---------------------------------------------------------------- standing objects

enum class Use {
  kNone,       // stands in the way, is not used
  kEyeLevel,   // used looking straight ahead at it
  kOnATable,   // used looking down at it on its table
};

struct Kind {
  const char* what;
  int32_t type;
  const char* mesh;  // for decorations: which one
  Use use;
  int minimumInData;  // how many the data set has at least, so that the case is not empty
};

const Kind kKinds[] = {
    {"table", kObjectDeco, "Table", Use::kNone, 6},
    {"shop", kObjectShop, nullptr, Use::kEyeLevel, 1},
    {"switch", kObjectSwitch, nullptr, Use::kEyeLevel, 23},
    {"health station", kObjectHealthStation, nullptr, Use::kEyeLevel, 5},
    {"lift button", kObjectLiftButton, nullptr, Use::kEyeLevel, 3},
    {"terminal", kObjectTerminal, nullptr, Use::kEyeLevel, 8},
    {"ATM", kObjectATM, nullptr, Use::kEyeLevel, 1},
    {"Jake", kObjectJake, nullptr, Use::kNone, 1},
    {"turret", kObjectTurret, nullptr, Use::kNone, 3},
    {"card", kObjectCard, nullptr, Use::kOnATable, 2},
    {"log book", kObjectDiary, nullptr, Use::kOnATable, 4},
    {"data disc", kObjectDisc, nullptr, Use::kNone, 3},  // lies on a table; using it does nothing
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.what; }

class StandingObjectTest : public WalkerMeetsObjects, public ::testing::WithParamInterface<Kind> {};

// The ways a walker comes at an object: from its front, the side it is used from; a table,
// which has no front, from every side where one can stand.
std::vector<Vec3> Approaches(const GameObject& object, const Kind& kind) {
  Vec3 front = object.GetDirection();
  front.z = 0.0f;
  front = front.Normalized();
  if (kind.type != kObjectDeco) return {front};
  return {Vec3(1.0f, 0.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)};
}

TEST_P(StandingObjectTest, StopsAWalkerThatComesAtItAndShowsItsHintFromThere) {
  const Kind& kind = GetParam();
  int seen = 0;
  for (const char* name : kWorlds) {
    Enter(name);
    for (GameObject* object : Objects(kind.type, kind.mesh)) {
      ++seen;
      const Vec3 at = object->GetPosition();
      int met = 0;
      for (const Vec3& side : Approaches(*object, kind)) {
        SCOPED_TRACE(testing::Message() << name << ": " << kind.what << " at (" << at.x << ", " << at.y << ", " << at.z
                                        << ") come at from (" << side.x << ", " << side.y << ")");
        // Whatever lies on a table is come at from beyond the table's edge.
        const GameObject* support = kind.use == Use::kOnATable || kind.type == kObjectDisc ? Support(*object) : nullptr;
        const float beyond = support != nullptr ? std::fmax(0.0f, Flat(support->GetPosition() - at, side)) : 0.0f;
        const Vec3 start = Vec3(at.x, at.y, 0.0f) + side * (kStartDistance + beyond);
        if (!PlaceWalker(start, side * -1.0f)) {
          // A table against a wall or beside another table: nobody comes from there.
          ASSERT_EQ(kind.type, kObjectDeco) << "the spot in front is taken";
          continue;
        }
        ++met;
        const int frames = WalkUntilStopped();
        const Vec3 stood = walker->GetPosition();
        ASSERT_LT(frames, kMostFrames) << "the walker never stopped";
        EXPECT_TRUE(StoppedBy(*object)) << "walked on to (" << stood.x << ", " << stood.y << ")";
        EXPECT_GT(Flat(stood - at, side), 0.0f) << "the walker came out beyond it, at (" << stood.x << ", "
                                                << stood.y << ")";
        EXPECT_FALSE(walker->GetBounds().Intersects(object->GetCollisionBox()))
            << "the walker stands inside it, at (" << stood.x << ", " << stood.y << ")";
        if (kind.use == Use::kEyeLevel) {
          for (float degrees : {0.0f, -10.0f, 10.0f})
            EXPECT_EQ(PickedLooking(degrees), object) << "no hint looking " << degrees << " degrees up, from ("
                                                      << stood.x << ", " << stood.y << ")";
        } else if (kind.use == Use::kOnATable) {
          const BoundingBox box = object->GetBounds();
          for (float aside : {0.0f, -1.0f, 1.0f})
            EXPECT_EQ(PickedLookingAt((box.GetMin() + box.GetMax()) * 0.5f, aside), object)
                << "no hint looking " << aside << " degrees up from its middle, from (" << stood.x << ", " << stood.y
                << ")";
        }
      }
      EXPECT_GT(met, 0) << name << ": nobody can come at the " << kind.what << " at (" << at.x << ", " << at.y << ")";
    }
  }
  EXPECT_GE(seen, kind.minimumInData) << "the data set stands fewer of them than the case counts on";
}

INSTANTIATE_TEST_SUITE_P(DataSet, StandingObjectTest, ::testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) {
                           std::string name;
                           for (const char* c = info.param.what; *c != '\0'; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// ---------------------------------------------------------------- doors

// Every door of the station, walked into from either side, square in the middle of its gap
// and to either side of the middle, as far as the walker's box still meets the gap: by the
// frame the walker is held, it has met the door, and a door that asks for a card the walker
// carries is on its way up (one held by a story variable says at once that it is locked).
TEST_F(WalkerMeetsObjects, ADoorWalkedIntoOpensAtOnceWhereverTheWalkerPushesAtItsGap) {
  int doors = 0;
  for (const char* name : kWorlds) {
    Enter(name);
    std::vector<Vec3> places;
    for (GameObject* door : Objects(kObjectDoor)) places.push_back(door->GetPosition());
    for (const Vec3& at : places) {
      ++doors;
      for (float side : {-1.0f, 1.0f})
        for (int step = -9; step <= 9; ++step) {
          const float offset = 0.05f * static_cast<float>(step);
          Enter(name);
          Door* door = nullptr;
          for (GameObject* candidate : Objects(kObjectDoor))
            if ((candidate->GetPosition() - at).Length() < 1e-4f) door = static_cast<Door*>(candidate);
          ASSERT_NE(door, nullptr);
          const std::string& key = door->requiredCard.code;
          SCOPED_TRACE(testing::Message() << name << ": door \"" << key << "\" at (" << at.x << ", " << at.y
                                          << ") from side " << side << ", " << offset << " off its middle");
          const bool byCard = key.rfind("Switch", 0) != 0;
          if (byCard) game->Scene().playerData.cards[key] = CardInfo{kCardKey, key, 0};
          Vec3 across = door->GetDirection();
          across.z = 0.0f;
          across = across.Normalized();
          const Vec3 along(-across.y, across.x, 0.0f);
          ASSERT_TRUE(PlaceWalker(at + across * (side * 1.5f) + along * offset, across * -side));
          ASSERT_LT(WalkUntilStopped(1, door), kMostFrames) << "the walker is never held";
          EXPECT_EQ(touched.count(door), 1u) << "held at (" << walker->GetX() << ", " << walker->GetY()
                                             << ") without meeting the door";
          if (byCard) {
            EXPECT_TRUE(door->opening || door->open) << "the door stays shut";
          } else {
            EXPECT_FALSE(game->Scene().messages.empty()) << "no word that the door is locked";
          }
        }
    }
  }
  EXPECT_GE(doors, 3);
}

}  // namespace
