// Explosions: short-lived camera-facing sprites cut from the 4 x 4 sheet "Explosion". They live
// on their life timer (the base update removes them) and play the sheet backwards, the frame
// counting down with the life left.
#pragma once

#include "game/world/GameObject.h"

class ExplosionSprite : public GameObject {
 public:
  // Replaces the world matrix with a billboard at the object's position.
  void Render(IRenderer& renderer) override;
  // trunc(life x frames per second), never below 0 (a life just run out must not index the
  // sheet backwards).
  int32_t Frame() const;

 protected:
  ExplosionSprite(int32_t objectType, EngineContext* engine, float life, float halfSize, float framesPerSecond);

 private:
  float halfSize_;
  float framesPerSecond_;
};

class Explosion : public ExplosionSprite {
 public:
  explicit Explosion(EngineContext* engine);  // 0.25 s, half size 0.2
};

class BigExplosion : public ExplosionSprite {
 public:
  explicit BigExplosion(EngineContext* engine);  // 0.5 s, half size 0.5
};
