/*
 * Gives both explosion sizes one sprite class that draws a single cell of the "Explosion" texture
 * sheet on a camera-facing quad. The constructor sets the life timer, the layer and the
 * free-object flag. Render asks Frame for the cell, and Frame reads the life still left, so the
 * picture changes as the timer runs down.
 */
#include "game/world/objects/Explosions.h"

#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/ObjectSupport.h"

namespace {

// Cells are 64 pixels square, four to a row: frame 6 lies in column 6 % 4 = 2 and row 6 / 4 = 1,
// at pixel (128, 64).
constexpr int32_t kCellPixels = 64;
constexpr int32_t kCellsPerRow = 4;

}  // namespace

ExplosionSprite::ExplosionSprite(int32_t objectType, EngineContext* engine, float life, float halfSize,
                                 float framesPerSecond)
    : GameObject(objectType, engine), halfSize_(halfSize), framesPerSecond_(framesPerSecond) {
  lifeTimer = life;
  freeObject = 1;
  renderLayer = kLayerExplosions;
}

int32_t ExplosionSprite::Frame() const {
  // With 0.1 s left at 64 frames a second, 6.4 truncates to frame 6.
  const float frame = lifeTimer * framesPerSecond_;
  // The negated test also sends a NaN product to frame 0.
  if (!(frame > 0.0f)) return 0;
  return static_cast<int32_t>(frame);
}

void ExplosionSprite::Render(IRenderer& renderer) {
  EngineContext& engine = Engine();
  // Lighting is switched off only for this draw and restored after the quad.
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetBlendMode(kBlendAlpha);

  const int32_t frame = Frame();
  const ImageSection section(engine.Texture("Explosion"), (frame % kCellsPerRow) * kCellPixels,
                             (frame / kCellsPerRow) * kCellPixels, kCellPixels, kCellPixels);
  matrix4 view;
  renderer.GetTransform(view, kTransformView);
  renderer.SetTransform(kTransformWorld, objects::BillboardMatrix(view, GetPosition()));
  const float s = halfSize_;
  renderer.DrawQuad3D(Vec3(-s, s, 0), Vec3(s, s, 0), Vec3(-s, -s, 0), Vec3(s, -s, 0), section, kColourWhite);

  renderer.SetRenderState(kRenderStateNoLighting, 0);
}

Explosion::Explosion(EngineContext* engine) : ExplosionSprite(kObjectExplosion, engine, 0.25f, 0.2f, 64.0f) {}

BigExplosion::BigExplosion(EngineContext* engine)
    : ExplosionSprite(kObjectBigExplosion, engine, 0.5f, 0.5f, 32.0f) {}
