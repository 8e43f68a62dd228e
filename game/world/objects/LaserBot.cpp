/*
 * Runs a robot that walks a loop of tile segments built from its extradata text and switches to
 * shooting at the player. OnLoaded builds the path from the spawn tile. Update hands each frame to
 * Patrol or Attack according to mode. Patrol moves the robot along the current segment and watches
 * line of sight. Attack keeps the robot facing the player and fires a pair of shots each interval
 * until sight is lost, then returns it to its segment.
 */
#include "game/world/objects/LaserBot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/StringUtil.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/World.h"
#include "game/world/objects/ObjectSupport.h"
#include "game/world/objects/Shots.h"

namespace {

// Bounds a parsed step: "5000,-3" becomes a step of (1024, -3).
int32_t ClampStep(int64_t step) {
  return static_cast<int32_t>(std::clamp<int64_t>(step, -LaserBot::kMaximumStep, LaserBot::kMaximumStep));
}

}  // namespace

LaserBot::LaserBot(EngineContext* engine) : GameObject(kObjectLaserBot, engine) {
  SetMesh("LaserBot");
  SetHealth(10);
}

void LaserBot::OnLoaded(World& world) {
  // The mode starts inactive, so Update drives nothing but the base update until the robot has
  // been loaded.
  mode = kPatrol;
  // A second load must not walk the path twice.
  path.clear();
  segmentIndex = 0;
  progress = 0.0f;

  std::vector<std::string> lines;
  SplitString(lines, world.GetExtradata(extradataId).text, '\n');
  // Each segment starts where the previous one ended. With spawn (2, 2), the lines "3,0" and
  // "0,-1" give (2,2)->(5,2) and (5,2)->(5,1).
  int32_t x = spawnTileX;
  int32_t y = spawnTileY;
  for (const std::string& line : lines) {
    const size_t comma = line.find(',');
    // A line without a comma, such as an empty trailing line, adds no segment.
    if (comma == std::string::npos) continue;
    const int32_t dx = ClampStep(StringToInt(line.substr(0, comma), 10));
    const int32_t dy = ClampStep(StringToInt(line.substr(comma + 1), 10));
    // Held inside the i32 range, however many steps run the same way.
    const int32_t nx = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + dx, INT32_MIN, INT32_MAX));
    const int32_t ny = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + dy, INT32_MIN, INT32_MAX));
    path.push_back({x, y, nx, ny});
    x = nx;
    y = ny;
  }
}

void LaserBot::Render(IRenderer& renderer) {
  if (meshName.empty()) return;
  DrawMesh(renderer, "LaserBot");
}

bool LaserBot::Update(World& world, float seconds) {
  const bool moved = GameObject::Update(world, seconds);
  if (mode == kPatrol)
    Patrol(world, seconds);
  else if (mode == kAttack)
    Attack(world, seconds);
  return moved;
}

void LaserBot::FaceSegment() {
  // An empty path, or an index past its end, leaves the facing as it is.
  if (segmentIndex >= path.size()) return;
  const Segment& s = path[segmentIndex];
  objects::FaceDirection(*this, Vec3(static_cast<float>(s.toX - s.fromX), static_cast<float>(s.toY - s.fromY), 0.0f));
}

void LaserBot::BeginAttack(const GameObject& player) {
  mode = kAttack;
  fireTimer = 0.0f;
  objects::FaceHorizontally(*this, player.GetPosition() - GetPosition());
}

void LaserBot::Patrol(World& world, float seconds) {
  if (segmentIndex >= path.size()) return;
  const Segment& s = path[segmentIndex];
  // Waypoints are tile centres: the segment (3,4)->(3,7) runs from (3.5, 4.5) to (3.5, 7.5), 3
  // units long, which takes 1.5 s at 2 units a second.
  const Vec3 from(static_cast<float>(s.fromX) + 0.5f, static_cast<float>(s.fromY) + 0.5f, 0.0f);
  const Vec3 to(static_cast<float>(s.toX) + 0.5f, static_cast<float>(s.toY) + 0.5f, 0.0f);
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float walked = progress + kWalkSpeed * seconds;
  GameObject* player = world.Player();

  // A segment of no length ("0,0") counts as reached at once: nothing to divide by.
  if (length < walked || !(length > 0.0f)) {
    SetPosition(to.x, to.y, GetZ());
    if (world.HasLineOfSight(*this, player)) {
      BeginAttack(*player);
    } else {
      segmentIndex = static_cast<uint32_t>((segmentIndex + 1) % path.size());
      progress = 0.0f;
      FaceSegment();
    }
    return;
  }

  // The aim is recomputed from the segment start each frame rather than added up, so the robot
  // does not drift off the line.
  const float t = walked / length;
  const Vec3 aim(from.x + dx * t, from.y + dy * t, GetZ());
  const Vec3 before = GetPosition();
  // A blocked move puts the robot back where it stood and leaves progress unchanged, so it tries
  // the same stretch on the next frame.
  if (world.MoveObject(this, aim - before))
    progress = walked;
  else
    SetPosition(before.x, before.y, GetZ());

  if (world.HasLineOfSight(*this, player)) {
    // Sight is timed only while the robot walks; any frame without sight sets the count back to
    // zero.
    sightTimer += seconds;
    if (sightTimer >= kSightToAttack) BeginAttack(*player);
  } else {
    sightTimer = 0.0f;
  }
}

void LaserBot::Attack(World& world, float seconds) {
  GameObject* player = world.Player();
  if (player) objects::FaceHorizontally(*this, player->GetPosition() - GetPosition());
  // While the timer is above zero it only counts down; no shot is fired.
  if (fireTimer > 0.0f) {
    fireTimer -= seconds;
    return;
  }
  // Adding the interval keeps the overshoot: a timer at -0.02 becomes 0.98, which keeps the firing
  // rate steady.
  fireTimer += kFireInterval;
  if (player) FireAt(world, *player);
  // Sight is checked after firing, so the robot fires one last pair before it goes back to its
  // patrol segment.
  if (!world.HasLineOfSight(*this, player)) {
    mode = kPatrol;
    FaceSegment();
  }
}

void LaserBot::FireAt(World& world, const GameObject& player) {
  const Vec3 direction = player.GetPosition() - GetPosition();
  // Two shots come from 0.2 above the robot's origin, 0.2 to its left and to its right, both aimed
  // along the line from the robot to the player.
  for (float side : {-0.2f, 0.2f}) {
    std::unique_ptr<GameObject> object = CreateObject(kObjectEnemyShot, &Engine());
    auto* shot = dynamic_cast<Shot*>(object.get());
    // If the factory gives something other than a Shot, no further shots are made.
    if (!shot) return;
    shot->game = world.Hooks();
    shot->SetPosition(GetPosition() + Vec3(0.0f, 0.0f, 0.2f) + GetRight(side));
    objects::FaceDirection(*shot, direction);
    shot->properties.SetInt("Power", 5);
    shot->speedFactor = 40.0f;
    world.AddObject(std::move(object));
  }
}
