/*
 * Plays the intro in three phases that Update advances on phaseTime_ and Render draws one at a
 * time. In the warp, five SkyBand stripes sweep out mirrored above and below the middle, and a
 * flash closes the phase at 13 seconds. In the radio, lines_ is used up from the front: each line
 * is typed at 100 characters a second and kept for LineSeconds. The arrival flash follows, and
 * then the game is requested. Tick raises speed_, which scales how fast the bands' angles grow.
 */
#include "game/frontend/GSIntro.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/ClassFactory.h"
#include "engine/gui/TextWrap.h"
#include "engine/interfaces/IRenderer.h"
#include "game/frontend/SequenceInput.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSIntro with the class factory under its state name.
ClassRegistrar<GSIntro> g_registrar(state_name::kIntro);

constexpr float kPi = std::numbers::pi_v<float>;
using screen_kit::kArrivalFlash;
using screen_kit::kWarpBandColours;
using screen_kit::kWarpFlash;

// Puts alpha, clamped to 0..255, in the top byte over the colour's low 24 bits. For example, t
// 10.5 gives (10.5 - 10) * 255 = 127.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) {
  return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | (rgb & 0xFFFFFF);
}

// A translucent untextured veil over the whole frame.
void Veil(IRenderer& renderer, uint32_t argb) {
  renderer.SetBlendMode(kBlendTranslucent);
  renderer.SetTexture(0, nullptr);
  renderer.FillRect(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, argb);
}

// An opaque full-screen fill with the custom blend, for the peak of a flash.
void Solid(IRenderer& renderer, uint32_t argb) {
  renderer.SetBlendMode(kBlendCustom);
  renderer.FillRect(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, argb);
}
}  // namespace

GSIntro::GSIntro() { SetName(state_name::kIntro); }

void GSIntro::Init() {
  phase_ = kWarp;
  phaseTime_ = 0.0f;
  speed_ = 1.0f;
  leave_.Rearm();
  // The bands start π/8 apart in angle, and their countdowns of 0, 1.5, 3, 4.5 and 6 seconds make
  // them appear one after another.
  bands_ = {{kWarpBandColours[0], 0.0f, 0.0f},
            {kWarpBandColours[1], kPi / 8.0f, 1.5f},
            {kWarpBandColours[2], kPi / 4.0f, 3.0f},
            {kWarpBandColours[3], 3.0f * kPi / 8.0f, 4.5f},
            {kWarpBandColours[4], kPi / 2.0f, 6.0f}};
  lines_ = {{"This last warp jump was different..."},
            {"Looks like i finally arrived at home."},
            {"ISC 74\nRequesting permission to land. I return from my rescue mission Omega."},
            {"ISC 74!\nDo you read me?"}};
}

// "This last warp jump was different..." has 36 characters, so it stays 3 + 0.36 = 3.36 seconds.
float GSIntro::LineSeconds(const RadioLine& line) {
  return 3.0f + 0.01f * static_cast<float>(line.text.size());
}

void GSIntro::RequestGame() {
  leave_.Change(*this, state_name::kGame);
}

void GSIntro::Update(float elapsed) {
  if (SequenceSkipPressed(*this)) RequestGame();
  phaseTime_ += elapsed;
  switch (phase_) {
    case kWarp:
      for (SkyBand& band : bands_) {
        band.angle += elapsed * speed_;
        // The countdown stops at 0, and RenderWarp draws a band only when its countdown is exactly
        // 0.
        if (band.countdown > 0.0f) band.countdown = std::max(0.0f, band.countdown - elapsed);
      }
      if (phaseTime_ >= kWarpSeconds) {
        phase_ = kRadio;
        phaseTime_ = 0.0f;
      }
      break;
    case kRadio:
      if (!lines_.empty()) {
        if (phaseTime_ >= LineSeconds(lines_.front())) {
          // Erasing the front makes the next line current and restarts its typing from the first
          // character.
          lines_.erase(lines_.begin());
          phaseTime_ = 0.0f;
        }
      } else if (phaseTime_ >= kRadioPauseSeconds) {
        phase_ = kArrival;
        phaseTime_ = 0.0f;
      }
      break;
    case kArrival:
      if (phaseTime_ >= kArrivalSeconds) RequestGame();
      break;
  }
}

void GSIntro::Render(IRenderer& renderer) {
  switch (phase_) {
    case kWarp:
      RenderWarp(renderer);
      break;
    case kRadio:
      RenderRadio(renderer);
      break;
    case kArrival:
      RenderArrival(renderer);
      break;
  }
}

void GSIntro::RenderWarp(IRenderer& renderer) const {
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  const float t = phaseTime_;
  // Bands stop at 11 s, when the flash is solid and covers the screen.
  if (t < 11.0f) {
    renderer.SetBlendMode(kBlendCustom);
    for (const SkyBand& band : bands_) {
      if (band.countdown != 0.0f) continue;
      // b is the angle in degrees wrapped to 0..90. At b 0, c is 289 and d is 300: a stripe 11
      // high at y 289. At b 60, c is 77 and d is 150: 73 high. Each stripe widens as it moves up,
      // then starts again.
      const float b = std::fmod(band.angle * 180.0f / kPi, 90.0f);
      const int32_t c = static_cast<int32_t>(std::cos((b + 15.0f) * kPi / 180.0f) * 300.0f);
      const int32_t d = static_cast<int32_t>(std::cos(b * kPi / 180.0f) * 300.0f);
      renderer.FillRect(0, c, screen_kit::kScreenWidth, d - c, band.colour);
      // The same stripe, mirrored from the bottom edge.
      renderer.FillRect(0, screen_kit::kScreenHeight - 1 - d, screen_kit::kScreenWidth, d - c, band.colour);
    }
  }
  // The flash's alpha rises over 10..11 s, it is solid over 11..12, and it falls over 12..13, the
  // end of the warp.
  if (t >= 10.0f && t < 11.0f) {
    Veil(renderer, WithAlpha(kWarpFlash, static_cast<int32_t>((t - 10.0f) * 255.0f)));
  } else if (t >= 11.0f && t < 12.0f) {
    Solid(renderer, kWarpFlash);
  } else if (t >= 12.0f && t < 13.0f) {
    Veil(renderer, WithAlpha(kWarpFlash, static_cast<int32_t>((13.0f - t) * 255.0f)));
  }
}

void GSIntro::RenderRadio(IRenderer& renderer) const {
  if (lines_.empty()) return;
  IFont* font = SequenceFont(*this, "Big");
  if (font == nullptr) return;
  renderer.SetBlendMode(kBlendAlpha);
  const std::string& text = lines_.front().text;
  std::vector<std::string> wrapped;
  // The text is wrapped to the 600-wide box at (100, 100), and each wrapped line sits kLineStep 30
  // below the last.
  WrapText(font, text, Rect{kTextLeft, kTextTop, kTextLeft + kTextWidth, kTextTop}, wrapped);
  const float length = static_cast<float>(text.size());
  size_t shown = text.size();
  if (length > 0.0f)
    shown = std::min(text.size(), static_cast<size_t>(std::max(0.0f, phaseTime_ / (0.01f * length) * length)));
  for (size_t i = 0; i < wrapped.size(); ++i) {
    const int32_t y = kTextTop + kLineStep * static_cast<int32_t>(i);
    // Whole wrapped lines are drawn while shown exceeds their length, and shown is spent on them.
    // The line where it runs out is cut to what is left, and the loop stops there.
    if (shown > wrapped[i].size()) {
      renderer.DrawText(font, kTextLeft, y, wrapped[i], screen_kit::kRadioText);
      shown -= wrapped[i].size();
      continue;
    }
    renderer.DrawText(font, kTextLeft, y, wrapped[i].substr(0, shown), screen_kit::kRadioText);
    break;
  }
}

void GSIntro::RenderArrival(IRenderer& renderer) const {
  const float t = phaseTime_;
  if (t < 0.5f) {
    // Alpha 2t * 255 reaches 255 at 0.5 s, and the flash is solid until 0.75 s. Then (1.25 - t) *
    // 510 falls from 255 to 0 at 1.25 s, and the screen stays clear until kArrivalSeconds 3.
    Veil(renderer, WithAlpha(kArrivalFlash, static_cast<int32_t>(t * 2.0f * 255.0f)));
  } else if (t < 0.75f) {
    Solid(renderer, kArrivalFlash);
  } else if (t < 1.25f) {
    Veil(renderer, WithAlpha(kArrivalFlash, static_cast<int32_t>((1.25f - t) * 510.0f)));
  }
}
