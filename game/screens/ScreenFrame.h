// ScreenFrame: the 48-pixel frame that the in-game screens (terminal, shop, cash machine) draw
// around the 800 x 600 screen: four corners and four edges, eight sections of the asset
// project ("Screen.Corner.LO" ... "Screen.Right").
//
// Depends on: engine/interfaces/IRenderer.h, engine/app/EngineContext.h (sections by name).
// It draws only the frame; what lies inside is the screen's own business.
#pragma once

#include <array>
#include <cstdint>

#include "game/screenkit/ScreenDrawing.h"

class EngineContext;
class IRenderer;

struct ScreenFramePiece {
  const char* section;
  int32_t x;
  int32_t y;
  int32_t width;   // -1: the section's own width
  int32_t height;  // -1: the section's own height
};

class ScreenFrame {
 public:
  static constexpr int32_t kEdge = 48;
  static constexpr int32_t kScreenWidth = screen_kit::kScreenWidth;
  static constexpr int32_t kScreenHeight = screen_kit::kScreenHeight;

  // The eight pieces in drawing order; together they close around the screen.
  static const std::array<ScreenFramePiece, 8>& Pieces();

  // Blend mode opaque, then each piece in white. A section the project lacks is skipped
  // (the asset lookup logs it).
  static void Draw(IRenderer& renderer, EngineContext& engine);
};
