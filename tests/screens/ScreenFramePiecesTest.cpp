// The frame that the shop, the cash machine and the terminal draw around the screen: its eight
// pieces, where each stands and the sizes it is drawn in, in white, in drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/GSATM.h"
#include "game/screens/GSShop.h"
#include "game/screens/GSTerminal.h"
#include "game/screens/ScreenFrame.h"
#include "tests/screens/ScreenTestSupport.h"

namespace {

struct Piece {
  const char* section;
  int32_t x, y, width, height;  // -1: the section's own size
};
// The side pieces are passed as 48 wide and 504 tall, so that the frame closes around the
// 800 by 600 screen with 48-pixel edges (the renderer takes the first size as the width).
constexpr Piece kPieces[] = {
    {"Screen.Corner.LO", 0, 0, -1, -1},    {"Screen.Corner.RO", 752, 0, -1, -1},
    {"Screen.Corner.LU", 0, 552, -1, -1},  {"Screen.Corner.RU", 752, 552, -1, -1},
    {"Screen.Top", 48, 0, 704, -1},        {"Screen.Bottom", 48, 552, 704, 48},
    {"Screen.Left", 0, 48, 48, 504},       {"Screen.Right", 752, 48, 48, 504},
};

class ScreenFramePieces : public ScreenTest {
 protected:
  ScreenFramePieces() {
    // Each piece a section of its own, told apart by where it lies in the texture.
    for (size_t i = 0; i < std::size(kPieces); ++i)
      game.sections[kPieces[i].section] = ImageSection(&texture, static_cast<int32_t>(i) * 8, 0, 48, 48);
  }
  // The calls one frame should make: opaque blending, then each piece.
  static std::vector<std::string> ExpectedCalls() {
    std::vector<std::string> calls = {"SetBlendMode(1)"};
    for (size_t i = 0; i < std::size(kPieces); ++i) {
      const Piece& p = kPieces[i];
      calls.push_back("DrawSection(" + std::to_string(p.x) + "," + std::to_string(p.y) + ",tex," +
                      std::to_string(i * 8) + ",0,48,48,0xFFFFFFFF," + std::to_string(p.width) + "," +
                      std::to_string(p.height) + ")");
    }
    return calls;
  }
  std::vector<std::string> FirstCalls(size_t count) const {
    const std::vector<std::string>& calls = game.recordingRenderer.calls;
    return std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(std::min(count, calls.size())));
  }

  fakes::FakeTexture texture{128, 64, 6};
};

TEST_F(ScreenFramePieces, TheFrameDrawsItsEightPiecesInWhiteInOrder) {
  ScreenFrame::Draw(game.recordingRenderer, game);
  EXPECT_EQ(game.recordingRenderer.calls, ExpectedCalls());
}

TEST_F(ScreenFramePieces, EveryFramedScreenBeginsItsPictureWithTheFrame) {
  player.cards["1111"] = CardInfo{kCardCash, "1111", 5};
  Extradata terminalRecord;
  terminalRecord.param1 = 0;  // out of order
  Extradata shopRecord;
  shopRecord.param1 = 1;  // out of order
  GSATM atm;
  GSTerminal terminal;
  GSShop shop;
  struct Case {
    const char* name;
    GameState* state;
    Extradata* record;
  };
  const Case cases[] = {{"GSATM", &atm, nullptr}, {"GSTerminal", &terminal, &terminalRecord}, {"GSShop", &shop, &shopRecord}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(*c.state, c.record);
    game.recordingRenderer.ClearCalls();
    c.state->Render(*game.renderer);
    EXPECT_EQ(FirstCalls(1 + std::size(kPieces)), ExpectedCalls());
    c.state->Exit();
  }
}

}  // namespace
