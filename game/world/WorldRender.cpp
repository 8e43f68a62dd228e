// Drawing the world around the camera: the sectors' ready vertex buffers, the floor and
// ceiling planes, then the objects layer by layer with each layer's render states.
//
// Only the 5 x 5 sectors around a point ahead of the camera are considered, so that sectors
// behind the viewer drop out first; nothing is built or looked up per block while drawing.
#include <cmath>

#include "engine/app/EngineContext.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageSection.h"
#include "engine/graphics/Matrix4.h"
#include "engine/interfaces/IRenderer.h"
#include "game/world/GameObject.h"
#include "game/world/World.h"

namespace {

// How far ahead of the camera the centre of the drawn sectors lies, and how many sectors on
// each side of it are drawn.
constexpr float kViewAhead = 32.0f;
constexpr int32_t kSectorReach = 2;
constexpr float kSectorSize = 16.0f;

struct SectorRange {
  int32_t firstX, firstY, lastX, lastY;
};

SectorRange RangeAround(const Camera& camera) {
  const TilePos centre = WorldToTilePos(camera.GetPosition() + camera.GetDirection() * kViewAhead);
  return SectorRange{centre.sectorX - kSectorReach, centre.sectorY - kSectorReach, centre.sectorX + kSectorReach,
                     centre.sectorY + kSectorReach};
}

void DrawBatches(IRenderer& renderer, const SectorBatchMap& batches) {
  for (const auto& [texture, buffer] : batches) {
    renderer.SetTexture(0, texture);
    renderer.DrawVertexBuffer(buffer);
  }
}

// The frame of the animated textures: four per second of the clock, laid out 2 x 2 a quarter
// of the texture apart.
matrix4 AnimationFrameTransform(float clock) {
  const float scaled = clock * 4.0f;
  // A clock outside its range (never made by the update) shows frame 0 rather than converting
  // an unrepresentable value.
  const int32_t frame = (std::isfinite(scaled) && std::fabs(scaled) < 1.0e9f) ? static_cast<int32_t>(scaled) & 3 : 0;
  matrix4 transform;
  transform.At(2, 0) = 0.25f * static_cast<float>(frame & 1);
  transform.At(2, 1) = 0.25f * static_cast<float>(frame >> 1);
  return transform;
}

}  // namespace

void World::Render(const Camera& camera, IRenderer& r) {
  const SectorRange range = RangeAround(camera);

  // Block batches, each sector under its own translation.
  for (int32_t x = range.firstX; x <= range.lastX; ++x) {
    for (int32_t y = range.firstY; y <= range.lastY; ++y) {
      const Sector* sector = FindSector(x, y);
      if (sector == nullptr) continue;
      r.SetTransform(kTransformWorld, matrix4::Translation(static_cast<float>(x) * kSectorSize,
                                                           static_cast<float>(y) * kSectorSize, 0.0f));
      r.SetRenderState(kRenderStateNoLighting, 0);
      r.SetBlendMode(kBlendOpaque);
      DrawBatches(r, sector->opaqueBatches);
      r.SetBlendMode(kBlendAlphaTest);
      DrawBatches(r, sector->alphaBatches);
      if (!sector->animatedBatches.empty()) {
        r.SetRenderState(kRenderStateTextureTransform, kTextureTransformOn);
        r.SetTransform(kTransformTexture0, AnimationFrameTransform(animationClock_));
        DrawBatches(r, sector->animatedBatches);
        r.SetRenderState(kRenderStateTextureTransform, kTextureTransformOff);
      }
    }
  }

  // The world's floor and ceiling under and over every sector square of the range.
  r.SetTransform(kTransformWorld, matrix4());
  r.SetBlendMode(kBlendOpaque);
  const ImageSection floor = Engine().Section("Floor");
  for (int32_t x = range.firstX; x <= range.lastX; ++x) {
    for (int32_t y = range.firstY; y <= range.lastY; ++y) {
      const float x0 = static_cast<float>(x) * kSectorSize, x1 = static_cast<float>(x + 1) * kSectorSize;
      const float y0 = static_cast<float>(y) * kSectorSize, y1 = static_cast<float>(y + 1) * kSectorSize;
      r.DrawQuad3D(Vec3(x0, y0, kWorldFloorZ), Vec3(x1, y0, kWorldFloorZ), Vec3(x0, y1, kWorldFloorZ),
                   Vec3(x1, y1, kWorldFloorZ), floor, kColourWhite);
      r.DrawQuad3D(Vec3(x0, y0, kWorldCeilingZ), Vec3(x0, y1, kWorldCeilingZ), Vec3(x1, y0, kWorldCeilingZ),
                   Vec3(x1, y1, kWorldCeilingZ), floor, kColourWhite);
    }
  }

  // Objects, layer by layer.
  auto layer = [&](int32_t which) { RenderLayer(r, which, range.firstX, range.firstY, range.lastX, range.lastY); };
  r.SetBlendMode(kBlendOpaque);
  layer(kLayerOrdinary);
  r.SetRenderState(kRenderStateNoLighting, 1);
  layer(kLayerShots);
  r.SetRenderState(kRenderStateNoLighting, 0);
  r.SetBlendMode(kBlendAlpha);
  layer(1);  // the layer between shots and explosions
  r.SetRenderState(kRenderStateNoDepthWrite, 1);
  layer(kLayerExplosions);
  r.SetBlendMode(kBlendAdditive);
  r.SetRenderState(kRenderStateNoLighting, 1);
  layer(kLayerBlinking);
  r.SetRenderState(kRenderStateNoDepthWrite, 0);
}

void World::RenderLayer(IRenderer& renderer, int32_t layer, int32_t firstSectorX, int32_t firstSectorY,
                        int32_t lastSectorX, int32_t lastSectorY) {
  auto draw = [&](GameObject& object) {
    if (object.renderLayer != layer) return;
    renderer.SetTransform(kTransformWorld, object.GetTransform());
    object.Render(renderer);
  };
  // An object's Render may spawn or remove objects; the walk keeps the lists steady meanwhile.
  ForEachFreeObject(draw);
  for (int32_t x = firstSectorX; x <= lastSectorX; ++x)
    for (int32_t y = firstSectorY; y <= lastSectorY; ++y)
      if (Sector* sector = FindSector(x, y)) ForEachObjectOf(*sector, draw);
}
