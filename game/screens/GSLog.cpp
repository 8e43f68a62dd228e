// The log-book viewer.
#include "game/screens/GSLog.h"

#include <cmath>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/graphics/Matrix4.h"
#include "engine/gui/TextWrap.h"
#include "engine/graphics/PositionedObject.h"
#include "engine/graphics/Vec3.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"

namespace {
ClassRegistrar<GSLog> g_registrar(state_name::kLog);

constexpr float kSwayDegrees = 5.0f;
constexpr float kSwayRate = 0.17453292f;
const Vec3 kEye(0.0f, 0.4f, 0.0f);
// The plane the text is written on, far behind the book and drawn over it: its x runs along
// the world's +z and its y along the world's +x, which the viewer's rolled camera shows to the
// right and down the screen. The renderer lays text in space out as on the screen, its lines
// along +y, so line k of pass p (0 the shadow, 1 the green text) at
// (kTextLeft - kShadowStep p, kTextTop - kShadowStep p + kLinePitch k) stands upright, each
// line below the one before.
const Vec3 kPagePosition(0.0f, -24.0f, -8.0f);
const Vec3 kPageTarget(0.0f, -23.0f, -8.0f);
const Vec3 kPageUp(1.0f, 0.0f, 0.0f);
constexpr float kTextLeft = 2.1f;
constexpr float kTextTop = -8.7f;
constexpr float kLinePitch = 0.6f;
constexpr float kShadowStep = 0.1f;
// The text's size in space per pixel of the font.
constexpr float kTextScale = 0.04f;
}  // namespace

GSLog::GSLog() { SetName(state_name::kLog); }

void GSLog::PlaceCamera() {
  camera_.SetLookAt(kEye, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  camera_.Roll(90.0f + kSwayDegrees * std::sin(swayTime_ * kSwayRate));
}

void GSLog::Init() {
  // The player's record is only kept: a viewer without it shows the log all the same.
  playerData_ = Objects().Get<PlayerData>("PlayerData");
  logData_ = screen_kit::HandedObject<const Extradata>(*this, "ExtraData", "GSLog");
  swayTime_ = 0.0f;
  leave_.Rearm();
  lines_.clear();
  if (logData_ == nullptr) {
    leave_.Pop(*this);
    return;
  }
  PlaceCamera();
  EngineContext* engine = Engine();
  WrapText(engine != nullptr ? engine->Font("Big") : nullptr, logData_->text,
           Rect{0, 0, kTextWidth, kTextHeight}, lines_);
}

void GSLog::Update(float elapsed) {
  IInput& input = InputOf(Engine());
  GameContext* game = GameContext::Of(*this);
  const bool use = game != nullptr && input.WasKeyPressed(game->Settings().bindings[kBindFire]);
  if (input.WasKeyPressed(kKeyEscape) || use) leave_.Pop(*this);
  PlaceCamera();
  swayTime_ += elapsed;
}

void GSLog::Render(IRenderer& renderer) {
  EngineContext* engine = Engine();
  if (engine == nullptr || logData_ == nullptr) return;
  renderer.SetBlendMode(kBlendOpaque);
  renderer.Clear(kClearDepthOnly, 1.0f);
  screen_kit::UsePerspective(renderer);
  renderer.SetTransform(kTransformView, camera_.GetViewMatrix());
  matrix4 identity;
  identity.SetIdentity();
  renderer.SetTransform(kTransformWorld, identity);
  renderer.SetRenderState(kRenderStateNoDepth, 0);
  renderer.SetRenderState(kRenderStateNoLighting, 0);
  renderer.SetTexture(0, nullptr);
  if (const intptr_t book = engine->VertexBuffer("Diary")) renderer.DrawVertexBuffer(book);

  renderer.SetBlendMode(kBlendAlpha);
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateNoDepth, 1);
  IFont* font = engine->Font("Big");
  if (font == nullptr) return;
  PositionedObject page;
  page.SetLookAt(kPagePosition, kPageTarget, kPageUp);
  renderer.SetTransform(kTransformWorld, page.GetTransform());
  const Vec3 scale(kTextScale, kTextScale, kTextScale);
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t colour = pass == 0 ? screen_kit::kLogBookShadow : screen_kit::kLogBookText;
    const float shadow = kShadowStep * static_cast<float>(pass);
    for (size_t k = 0; k < lines_.size(); ++k) {
      const Vec3 at(kTextLeft - shadow, kTextTop - shadow + kLinePitch * static_cast<float>(k), 0.0f);
      renderer.DrawText3D(font, at, lines_[k], scale, colour);
    }
  }
}
