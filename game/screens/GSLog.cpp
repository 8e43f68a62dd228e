// The log-book viewer.
#include "game/screens/GSLog.h"

#include <algorithm>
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
#include "game/screens/ScreenKit.h"
#include "game/shell/GameContext.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"

namespace {
ClassRegistrar<GSLog> g_registrar("GSLog");

constexpr float kSwayDegrees = 5.0f;
constexpr float kSwayRate = 0.17453292f;
}  // namespace

GSLog::GSLog() { SetName("GSLog"); }

void GSLog::PlaceCamera() {
  camera_.SetLookAt(Vec3(0.0f, 0.4f, 0.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  camera_.Roll(90.0f + kSwayDegrees * std::sin(swayTime_ * kSwayRate));
}

void GSLog::Init() {
  playerData_ = screen_kit::HandedObject<PlayerData>(*this, "PlayerData", "GSLog");
  logData_ = screen_kit::HandedObject<Extradata>(*this, "ExtraData", "GSLog");
  swayTime_ = 0.0f;
  lines_.clear();
  if (playerData_ == nullptr || logData_ == nullptr) {
    logData_ = nullptr;
    screen_kit::PostPop(*this);
    return;
  }
  PlaceCamera();
  EngineContext* engine = Engine();
  WrapText(engine != nullptr ? engine->Font("Big") : nullptr, logData_->text,
           Rect{0, 0, kTextWidth, kTextHeight}, lines_);
}

void GSLog::Update(float elapsed) {
  EngineContext* engine = Engine();
  IInput* input = engine != nullptr ? engine->Input() : nullptr;
  if (input != nullptr) {
    GameContext* game = GameContext::Of(*this);
    const bool use = game != nullptr && input->WasKeyPressed(game->Settings().bindings[kBindFire]);
    if (input->WasKeyPressed(kKeyEscape) || use) screen_kit::PostPop(*this);
  }
  PlaceCamera();
  swayTime_ += elapsed;
}

void GSLog::Render(IRenderer* renderer) {
  EngineContext* engine = Engine();
  if (renderer == nullptr || engine == nullptr || logData_ == nullptr) return;
  renderer->SetBlendMode(kBlendOpaque);
  renderer->Clear(kClearDepthOnly, 1.0f);
  const float height = static_cast<float>(std::max(1, renderer->GetHeight()));
  renderer->SetTransform(kTransformProjection,
                         matrix4::Perspective(45.0f, static_cast<float>(renderer->GetWidth()) / height, 0.1f, 100.0f));
  renderer->SetTransform(kTransformView, camera_.GetViewMatrix());
  matrix4 identity;
  identity.SetIdentity();
  renderer->SetTransform(kTransformWorld, identity);
  renderer->SetRenderState(kRenderStateNoDepth, 0);
  renderer->SetRenderState(kRenderStateNoLighting, 0);
  renderer->SetTexture(0, nullptr);
  if (const intptr_t book = engine->VertexBuffer("Diary")) renderer->DrawVertexBuffer(book);

  renderer->SetBlendMode(kBlendAlpha);
  renderer->SetRenderState(kRenderStateNoLighting, 1);
  renderer->SetRenderState(kRenderStateNoDepth, 1);
  PositionedObject page;
  page.SetLookAt(Vec3(0.0f, -24.0f, -8.0f), Vec3(0.0f, -23.0f, -8.0f), Vec3(1.0f, 0.0f, 0.0f));
  renderer->SetTransform(kTransformWorld, page.GetTransform());
  IFont* font = engine->Font("Big");
  if (font == nullptr) return;
  const Vec3 scale(0.04f, 0.04f, 0.04f);
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t colour = pass == 0 ? 0xFF202020 : 0xFF00FF00;
    for (size_t k = 0; k < lines_.size(); ++k) {
      const Vec3 at(2.1f - 0.1f * pass, -8.7f - 0.1f * pass + 0.6f * static_cast<float>(k), 0.0f);
      renderer->DrawText3D(font, at, lines_[k], scale, colour);
    }
  }
}
