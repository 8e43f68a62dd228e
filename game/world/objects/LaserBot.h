// `LaserBot` (25): patrols a path of waypoint segments read from its extradata, and once it
// sees the walking player - at once on reaching a waypoint, after 1.5 seconds of sight while
// walking - stops, faces him and fires pairs of shots until it loses sight of him.
#pragma once

#include <cstdint>
#include <vector>

#include "game/world/GameObject.h"

class LaserBot : public GameObject {
 public:
  // Absolute tile coordinates.
  struct Segment {
    int32_t fromX = 0, fromY = 0, toX = 0, toY = 0;
    bool operator==(const Segment& other) const = default;
  };
  enum Mode : int32_t { kPatrol = 0, kInactive = 2, kAttack = 3 };

  static constexpr float kWalkSpeed = 2.0f;        // units / s
  static constexpr float kSightToAttack = 1.5f;    // seconds of sight while walking
  static constexpr float kFireInterval = 1.0f;
  // A waypoint step read from the text is held to this many tiles per axis.
  static constexpr int32_t kMaximumStep = 1024;

  explicit LaserBot(EngineContext* engine);

  // Patrol mode; the path from the extradata text, one "dx,dy" step per line from the spawn tile.
  void OnLoaded(World& world) override;
  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  std::vector<Segment> path;
  uint32_t segmentIndex = 0;
  int32_t mode = kInactive;
  float fireTimer = 0.0f;
  float progress = 0.0f;    // units walked along the current segment
  float sightTimer = 0.0f;  // seconds of continuous sight while walking

 private:
  void Patrol(World& world, float seconds);
  void Attack(World& world, float seconds);
  void BeginAttack(const GameObject& player);
  void FaceSegment();
  void FireAt(World& world, const GameObject& player);
};
