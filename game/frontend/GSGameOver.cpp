/*
 * Runs the game-over scene in two phases of Deco letters, which Init builds and Exit frees. In the
 * sweep the two words slide along x past each other. After kSweepSeconds the letters are rebuilt
 * for the fly-in, where they move along z from opposite ends for exactly kFlyInSeconds of travel.
 * Each letter's freeObject holds its word, which gives its direction of motion: +1 for GAME, -1
 * for OVER. A veil fades out over kVeilSeconds across both phases.
 */
#include "game/frontend/GSGameOver.h"

#include <algorithm>

#include "engine/app/ClassFactory.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Palette.h"
#include "engine/interfaces/IRenderer.h"
#include "game/frontend/SequenceInput.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSGameOver with the class factory under its state name.
ClassRegistrar<GSGameOver> g_registrar(state_name::kGameOver);

constexpr const char* kGame = "GAME";
constexpr const char* kOver = "OVER";
}  // namespace

GSGameOver::GSGameOver() { SetName(state_name::kGameOver); }

GSGameOver::GSGameOver(const GSGameOver& other)
    : GameState(other), fade_(other.fade_), camera_(other.camera_), phase_(other.phase_),
      phaseTime_(other.phaseTime_), flownSeconds_(other.flownSeconds_), leave_(other.leave_) {}

GSGameOver::~GSGameOver() = default;

void GSGameOver::Init() {
  fade_ = kVeilSeconds;
  phase_ = kSweep;
  phaseTime_ = 0.0f;
  flownSeconds_ = 0.0f;
  leave_.Rearm();
  MakeSweepLetters();
  // The camera sits above the letters at y 9.68, looking down -y with +z as up, so a letter's z
  // decides its height on screen.
  camera_.SetLookAt(Vec3(0.7734375f, 9.67578125f, -4.1015625f), Vec3(0.7734375f, 8.67578125f, -4.1015625f),
                    Vec3(0, 0, 1));
}

void GSGameOver::Exit() { letters_.clear(); }

void GSGameOver::MakeLetter(char letter, uint8_t word, const Vec3& position, const Vec3& target) {
  auto deco = std::make_unique<Deco>(&Engine());
  // Each letter is a Deco turned to face its target, drawn with the mesh "Title." plus the letter,
  // e.g. "Title.G".
  deco->SetLookAt(position, target, Vec3(0, 1, 0));
  deco->meshName = std::string("Title.") + letter;
  // freeObject carries the word; WordOf reads it back to pick the direction.
  deco->freeObject = word;
  letters_.push_back(std::move(deco));
}

void GSGameOver::MakeSweepLetters() {
  letters_.clear();
  for (int i = 0; i < 4; ++i) {
    // GAME starts at x -66 and OVER at 66. At 20 units a second in opposite directions for 5
    // seconds, each travels 100 units, so GAME's first letter ends at 34 and OVER's at -34, having
    // crossed.
    const float x = 9.4f * static_cast<float>(i) - 66.0f;
    MakeLetter(kGame[i], kWordGame, Vec3(x, -1, -2), Vec3(x, -1, 1));
  }
  for (int i = 0; i < 4; ++i) {
    const float x = 9.4f * static_cast<float>(i) + 66.0f;
    MakeLetter(kOver[i], kWordOver, Vec3(x, 1, -2), Vec3(x, 1, 1));
  }
}

void GSGameOver::MakeFlyInLetters() {
  letters_.clear();
  for (int i = 0; i < 4; ++i) {
    // Both words span x -3.3 to 3.3, so they end stacked. The 40 units of a 2-second flight at
    // kSpeed bring GAME from z -39.5 to 0.5 and OVER from 35.5 to -4.5.
    const float x = 2.2f * static_cast<float>(i) - 3.3f;
    MakeLetter(kGame[i], kWordGame, Vec3(x, -2, -39.5f), Vec3(x, -2, -36.5f));
  }
  for (int i = 0; i < 4; ++i) {
    const float x = 2.2f * static_cast<float>(i) - 3.3f;
    MakeLetter(kOver[i], kWordOver, Vec3(x, -2, 35.5f), Vec3(x, -2, 38.5f));
  }
}

void GSGameOver::Update(float elapsed) {
  if (SequenceSkipPressed(*this)) {
    leave_.Change(*this, state_name::kMenu);
    return;
  }
  // fade_ runs down to 0 and stops there; at 0 Render draws no veil.
  if (fade_ > 0.0f) fade_ = std::max(0.0f, fade_ - elapsed);
  phaseTime_ += elapsed;
  if (phase_ == kSweep && phaseTime_ >= kSweepSeconds) {
    phase_ = kFlyIn;
    phaseTime_ = 0.0f;
    flownSeconds_ = 0.0f;
    // The new letters replace the sweep letters, and flownSeconds_ restarts so the fly-in gets its
    // full 2 seconds.
    MakeFlyInLetters();
  }
  // phaseTime_ is held at kFlyInSeconds so it stays bounded while the scene waits for a skip.
  if (phase_ == kFlyIn && phaseTime_ >= kFlyInSeconds) phaseTime_ = kFlyInSeconds;

  // The fly-in ends where the words stand, however long the frames are: moved by whole frame
  // steps, one slow frame (a software renderer under load) carried both words past the edges
  // of the picture, where they stayed.
  float flight = 0.0f;
  if (phase_ == kFlyIn) {
    // flight is this frame's share of what is left. With 1.9 s flown and a 0.5 s frame, only 0.1 s
    // is moved; once 2 s is flown it is 0 and the letters stay.
    flight = std::clamp(elapsed, 0.0f, kFlyInSeconds - flownSeconds_);
    flownSeconds_ += flight;
  }
  for (const std::unique_ptr<Deco>& letter : letters_) {
    const float direction = WordOf(*letter) == kWordGame ? 1.0f : -1.0f;
    if (phase_ == kSweep)
      letter->Move(direction * kSpeed * elapsed, 0, 0);
    else if (flight > 0.0f)
      letter->Move(0, 0, direction * kSpeed * flight);
  }
}

void GSGameOver::Render(IRenderer& renderer) {
  // Render sets its whole transform and render state every frame, instead of relying on Init.
  renderer.SetTransform(kTransformView, camera_.GetViewMatrix());
  screen_kit::UsePerspective(renderer);
  matrix4 identity;
  identity.SetIdentity();
  renderer.SetTransform(kTransformWorld, identity);
  renderer.SetBlendMode(kBlendCustom);
  renderer.SetRenderState(kRenderStateNoLighting, 1);

  // Scaling(1, 1, 2) is combined with each letter's own transform to double the z scale.
  const matrix4 stretch = matrix4::Scaling(1, 1, 2);
  for (const std::unique_ptr<Deco>& letter : letters_) {
    renderer.SetTransform(kTransformWorld, stretch * letter->GetTransform());
    letter->Render(renderer);
  }

  if (fade_ > 0.0f) {
    renderer.SetRenderState(kRenderStateNoLighting, 1);
    renderer.SetBlendMode(kBlendTranslucent);
    renderer.SetTexture(0, nullptr);
    // The weight fade_ * 127.5 falls from 255 at the 2 seconds of kVeilSeconds to 0.
    const uint32_t veil =
        BlendColor(screen_kit::kGameOverFade, screen_kit::kGameOverFadeClear, static_cast<int>(fade_ * 127.5f));
    renderer.FillRect(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, veil);
  }
}
