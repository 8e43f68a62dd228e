// The flying enemies and their nest: the `EnemyBase` (15) keeps one `Guardian` (5) alive two
// units above itself; the Guardian flies a square pattern, spins and fires at the player now
// and then; the `Fighter` (24), spawned by the game-play state, homes in on the ship and
// crashes into whatever it meets.
//
// A base keeps pointers to the guardians it spawned but owns none of them; each pointer goes
// with a token of the guardian's life, so the base never touches a guardian that was deleted
// without telling it (a world cleared, an object detached and deleted by its new owner).
#pragma once

#include <memory>
#include <vector>

#include "game/world/GameObject.h"

class EnemyBase : public GameObject {
 public:
  explicit EnemyBase(EngineContext* engine);

  void Render(IRenderer& renderer) override;
  // Base update; with no living child, spawns a Guardian two units above.
  bool Update(World& world, float seconds) override;
  // Message 1 (this one is removed): the children lose their owner. Message 2 (a child is
  // removed): it leaves the children list.
  void HandleEvent(int32_t message, Vec3& a, Vec3& b, GameObject* sender) override;

  // The living children, oldest first.
  std::vector<GameObject*> Children() const;

 protected:
  EnemyBase(int32_t objectType, EngineContext* engine, const char* mesh, int32_t health);

 private:
  struct Child {
    EnemyBase* object;
    std::weak_ptr<const int> life;
  };
  void ForgetDeadChildren();

  std::vector<Child> children_;
  // Expires with this object; what its owner checks before it touches it.
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

class Guardian : public EnemyBase {
 public:
  static constexpr float kPatternSeconds = 5.0f;
  static constexpr float kSpeed = 4.0f;
  static constexpr float kSpinRate = 80.0f;    // degrees / s about the world x axis
  static constexpr float kFireRange = 30.0f;

  explicit Guardian(EngineContext* engine);

  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

  int32_t patternState = 4;  // 4 only at first: a diagonal drift, then 1, 2, 3, 0, 1, ...
  float patternTimer = 0.0f;
  float fireTimer = 5.0f;

 private:
  Vec3 PatternVelocity() const;
};

class Fighter : public EnemyBase {
 public:
  static constexpr float kSightRange = 80.0f;
  static constexpr float kTurnRate = 20.0f;  // degrees / s
  static constexpr float kSpeed = 15.0f;
  static constexpr float kClimbStep = 0.02f;  // largest height change per update

  explicit Fighter(EngineContext* engine);

  void Render(IRenderer& renderer) override;
  bool Update(World& world, float seconds) override;

 private:
  void Crash(World& world);
};
