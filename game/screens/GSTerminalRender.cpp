// The terminal's drawing: the frame, then what the mode shows beside its page's controls.
#include "game/screens/GSTerminal.h"

#include "engine/graphics/Viewport.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screens/ScreenFrame.h"

namespace {
// Colours of the card-choice greeting (kGreeting), of the "Offline" label and an empty tank's
// outline (kOffline), of a tank's fill bar (kTankFill), and of a non-empty tank's outline
// (kTankFrame).
constexpr uint32_t kGreeting = 0xFF36AF00u;
constexpr uint32_t kOffline = 0xFF8F1A00u;
constexpr uint32_t kTankFill = 0xFF148700u;
constexpr uint32_t kTankFrame = 0xFF00FF00u;

struct Notice {
  int32_t y;
  const char* text;
};
constexpr Notice kOutOfOrder[] = {{200, "Welcome to TechCorp Online 2.1"},
                                  {260, "This terminal is currently"},
                                  {300, "out of order."},
                                  {340, "We apologize for the inconvinience."}};
// Same greeting and closing line as the out-of-order notice; only the two middle lines differ.
constexpr Notice kLowEnergy[] = {{200, "Welcome to TechCorp Online 2.1"},
                                 {260, "Low Energy detected!"},
                                 {300, "Please reactivate generators."},
                                 {340, "We apologize for the inconvinience."}};
}  // namespace

// Until Init has built the pages (ready), nothing is drawn, not even the frame. The frame goes
// down opaque, then the mode's text is alpha-blended over it. kTerminalChoices and
// kTerminalMessage fall to the default case and add nothing here beyond the frame.
void GSTerminal::Render(IRenderer& renderer) {
  EngineContext& engine = Engine();
  if (!ready) return;
  ScreenFrame::Draw(renderer, engine);
  renderer.SetBlendMode(kBlendAlpha);
  IFont* big = engine.Font("Big");
  switch (mode) {
    case kTerminalCardChoice:
      DrawCardChoice(renderer, big);
      break;
    case kTerminalCodeEntry:
    case kTerminalLogin:
      // The system name line appears only when it is non-empty; LoadScript fills it from a script
      // that has a login.
      if (!systemName.empty()) screen_kit::DrawCentredLine(renderer, big, 200, systemName);
      screen_kit::DrawCentredLine(renderer, big, 300, "Please enter your code");
      break;
    case kTerminalOutOfOrder:
      for (const Notice& line : kOutOfOrder) screen_kit::DrawCentredLine(renderer, big, line.y, line.text);
      break;
    case kTerminalLowEnergy:
      for (const Notice& line : kLowEnergy) screen_kit::DrawCentredLine(renderer, big, line.y, line.text);
      break;
    case kTerminalText:
      DrawText(renderer, big);
      break;
    case kTerminalTanks:
      DrawTanks(renderer);
      break;
    default:
      break;
  }
}

void GSTerminal::DrawCardChoice(IRenderer& renderer, IFont* big) {
  EngineContext& engine = Engine();
  screen_kit::DrawCentredText(renderer, big, 400, 200, "Welcome to TechCorp Terminal", kGreeting);
  screen_kit::DrawCentredText(renderer, big, 400, 300, "The news of the Universe!", kGreeting);
  if (playerData == nullptr) return;
  IFont* small = engine.Font("GUI.Default");
  // Up to kCardSlots cards are drawn, in the map's iteration order. Slot i sits at x 100 + 160 *
  // i, giving 100, 260, 420, 580 and 740. A card whose section is missing still gets its code
  // text.
  int32_t i = 0;
  for (const auto& [code, card] : playerData->cards) {
    if (i >= kCardSlots) break;
    const int32_t x = 100 + 160 * i;
    renderer.SetBlendMode(kBlendOpaque);
    // Cash cards take "Card.1" and every other type takes "Card.2". The image is drawn opaque and
    // the code alpha-blended.
    const ImageSection section = engine.Section(card.type == kCardCash ? "Card.1" : "Card.2");
    if (!section.IsEmpty()) renderer.DrawSection(x, 500, section, kColourWhite, -1, -1);
    renderer.SetBlendMode(kBlendAlpha);
    const std::string text = CardCodeText(card.code);
    if (!text.empty()) screen_kit::DrawCardCode(renderer, small, x, 500, text);
    ++i;
  }
}

void GSTerminal::DrawText(IRenderer& renderer, IFont* big) {
  if (big == nullptr) return;
  Viewport saved;
  // Clips to a 664 x 400 area at (48, 48) and restores the previous viewport at the end.
  renderer.GetViewport(saved);
  Viewport text = saved;
  text.x = 48;
  text.y = 48;
  text.width = 664;
  text.height = 400;
  renderer.SetViewport(text);
  const int32_t offset = scrollOffset < 0 ? 0 : scrollOffset;
  const size_t first = static_cast<size_t>(offset / kTextLinePitch);
  int32_t y = 60 - offset % kTextLinePitch;
  for (int32_t row = 0; row < kTextRows; ++row) {
    const size_t line = first + static_cast<size_t>(row);
    if (line < textLines.size()) {
      renderer.DrawText(big, 51, y + 1, textLines[line], screen_kit::kShadowColour);
      renderer.DrawText(big, 50, y, textLines[line], screen_kit::kTextColour);
    }
    // y advances even past the last line, so rows below the text stay empty.
    y += kTextLinePitch;
  }
  renderer.SetViewport(saved);
}

void GSTerminal::DrawTanks(IRenderer& renderer) {
  EngineContext& engine = Engine();
  IFont* big = engine.Font("Big");
  for (int32_t k = 0; k < terminal_energy::kSectorCount; ++k) {
    if (big != nullptr)
      renderer.DrawText(big, 200, 155 + 40 * k, terminal_energy::kTankSectors[k].name, kColourWhite);
    if (tankValues[k] == 0) screen_kit::DrawCentredText(renderer, big, 500, 158 + 40 * k, "Offline", kOffline);
  }
  renderer.SetBlendMode(kBlendCustom);
  renderer.SetTexture(0, nullptr);
  for (int32_t k = 0; k < terminal_energy::kSectorCount; ++k) {
    const int32_t y = 150 + 40 * k;
    const int32_t value = tankValues[k];
    // The fill is value * 200 / kFullTank pixels wide, truncated. A full tank fills the 200-pixel
    // frame; a zero tank gets a zero-width fill and an outline in kOffline.
    renderer.FillRect(400, y, value * 200 / terminal_energy::kFullTank, 30, kTankFill);
    const uint32_t frame = value != 0 ? kTankFrame : kOffline;
    renderer.FillRect(400, y, 200, 1, frame);
    renderer.FillRect(400, y + 29, 200, 1, frame);
    renderer.FillRect(400, y, 1, 30, frame);
    renderer.FillRect(599, y, 1, 30, frame);
  }
}
