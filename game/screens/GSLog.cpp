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
const Vec3 kEye(0.0f, 0.4f, 0.0f);
// The plane the text is written on, far behind the book and drawn over it.
const Vec3 kPagePosition(0.0f, -24.0f, -8.0f);
// The text's size in space per pixel of the font; smaller only when the lines do not fit.
constexpr float kTextScale = 0.04f;
constexpr float kShadowOffset = 0.1f;
// Space kept free along the page's edges, as a share of its height.
constexpr float kPageMargin = 0.06f;
}  // namespace

GSLog::GSLog() { SetName("GSLog"); }

void GSLog::PlaceCamera() {
  camera_.SetLookAt(kEye, Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f));
  camera_.Roll(90.0f + kSwayDegrees * std::sin(swayTime_ * kSwayRate));
}

void GSLog::Init() {
  playerData_ = screen_kit::HandedObject<PlayerData>(*this, "PlayerData", "GSLog");
  logData_ = screen_kit::HandedObject<const Extradata>(*this, "ExtraData", "GSLog");
  swayTime_ = 0.0f;
  closing_.Rearm();
  lines_.clear();
  if (playerData_ == nullptr || logData_ == nullptr) {
    logData_ = nullptr;
    closing_.Pop(*this);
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
    if (input->WasKeyPressed(kKeyEscape) || use) closing_.Pop(*this);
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
  IFont* font = engine->Font("Big");
  if (font == nullptr) return;
  // The renderer writes text in space along +x with its lines running down the -y axis. The
  // page's plane is turned so that its +y is up on the screen, and the lines step down it.
  PositionedObject page;
  page.SetLookAt(kPagePosition, kPagePosition - Vec3(0.0f, 1.0f, 0.0f), Vec3(-1.0f, 0.0f, 0.0f));
  renderer->SetTransform(kTransformWorld, page.GetTransform());
  const TextLayout layout = LayOut(*font, engine->MeshBounds("Diary"));
  const Vec3 scale(layout.scale, layout.scale, layout.scale);
  const float shadow = kShadowOffset * layout.scale / kTextScale;
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t colour = pass == 0 ? 0xFF202020 : 0xFF00FF00;
    for (size_t k = 0; k < lines_.size(); ++k) {
      const Vec3 at(layout.left - shadow * static_cast<float>(pass),
                    layout.top + shadow * static_cast<float>(pass) - layout.pitch * static_cast<float>(k), 0.0f);
      renderer->DrawText3D(font, at, lines_[k], scale, colour);
    }
  }
}

GSLog::TextLayout GSLog::LayOut(IFont& font, const BoundingBox& book) const {
  const float lineHeight = static_cast<float>(std::max(1, font.GetTextHeight("X")));
  int32_t widest = 1;
  for (const std::string& line : lines_) widest = std::max(widest, font.GetTextWidth(line));
  TextLayout layout;
  layout.scale = kTextScale;
  if (book.IsEmpty() || book.GetMax().y >= kEye.y) {
    // No book to measure: the text where a book of the usual size has its page.
    layout.left = 2.1f;
    layout.top = 8.7f;
    layout.pitch = lineHeight * layout.scale;
    return layout;
  }
  // The book's top seen from the eye, carried back onto the text's plane: there the page's
  // x runs along the world's z (from the plane's origin at z -8) and its y along the world's -x.
  const float carry = (kEye.y - kPagePosition.y) / (kEye.y - book.GetMax().y);
  const float left = book.GetMin().z * carry - kPagePosition.z, right = book.GetMax().z * carry - kPagePosition.z;
  const float top = -book.GetMin().x * carry, bottom = -book.GetMax().x * carry;
  const float margin = kPageMargin * (top - bottom);
  const float width = right - left - 2.0f * margin, height = top - bottom - 2.0f * margin;
  // All lines are shown: a long log is written smaller, never past the page.
  const float lines = static_cast<float>(std::max<size_t>(1, lines_.size()));
  layout.scale = std::min({kTextScale, width / static_cast<float>(widest), height / (lines * lineHeight)});
  layout.pitch = lineHeight * layout.scale;
  layout.left = std::max(left + margin, (left + right - static_cast<float>(widest) * layout.scale) * 0.5f);
  layout.top = top - margin;
  return layout;
}
