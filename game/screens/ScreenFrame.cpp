// The in-game screens' frame.
#include "game/screens/ScreenFrame.h"

#include "engine/app/EngineContext.h"
#include "engine/graphics/ImageSection.h"
#include "engine/interfaces/IRenderer.h"

namespace {
constexpr int32_t kEdge = ScreenFrame::kEdge;
constexpr int32_t kRight = ScreenFrame::kScreenWidth - kEdge;    // 752
constexpr int32_t kBottom = ScreenFrame::kScreenHeight - kEdge;  // 552
constexpr int32_t kInnerWidth = ScreenFrame::kScreenWidth - 2 * kEdge;    // 704
constexpr int32_t kInnerHeight = ScreenFrame::kScreenHeight - 2 * kEdge;  // 504

// The side pieces are stretched down the screen's height, 48 wide: passing the bottom
// piece's (length, thickness) order to them would draw 504-wide bars across the screen.
constexpr std::array<ScreenFramePiece, 8> kPieces = {{
    {"Screen.Corner.LO", 0, 0, -1, -1},
    {"Screen.Corner.RO", kRight, 0, -1, -1},
    {"Screen.Corner.LU", 0, kBottom, -1, -1},
    {"Screen.Corner.RU", kRight, kBottom, -1, -1},
    {"Screen.Top", kEdge, 0, kInnerWidth, -1},
    {"Screen.Bottom", kEdge, kBottom, kInnerWidth, kEdge},
    {"Screen.Left", 0, kEdge, kEdge, kInnerHeight},
    {"Screen.Right", kRight, kEdge, kEdge, kInnerHeight},
}};
}  // namespace

const std::array<ScreenFramePiece, 8>& ScreenFrame::Pieces() { return kPieces; }

void ScreenFrame::Draw(IRenderer& renderer, EngineContext& engine) {
  renderer.SetBlendMode(kBlendOpaque);
  for (const ScreenFramePiece& piece : kPieces) {
    const ImageSection section = engine.Section(piece.section);
    if (section.IsEmpty()) continue;
    renderer.DrawSection(piece.x, piece.y, section, kColourWhite, piece.width, piece.height);
  }
}
