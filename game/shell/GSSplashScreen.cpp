// The splash screen.
#include "game/shell/GSSplashScreen.h"

#include "engine/app/ClassFactory.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/EventQueue.h"
#include "engine/core/StringUtil.h"

namespace {
ClassRegistrar<GSSplashScreen> g_registrar("GSSplashScreen");

constexpr const char* kPrompt = "Press any key to continue";
// Escape, Space, Enter, keypad Enter, 223, first and second mouse button.
constexpr int32_t kSkipKeys[] = {1, 57, 28, 156, 223, 216, 217};
}  // namespace

GSSplashScreen::GSSplashScreen() : picture_(std::make_unique<TiledImage>()) { SetName("GSSplashScreen"); }
// A clone never shares the original's tiles: both would hand the same textures back to the
// renderer. It starts without a picture and loads its own in Init.
GSSplashScreen::GSSplashScreen(const GSSplashScreen& other)
    : GameState(other), EventListener<GUIEvent>(), timer_(other.timer_),
      framesDrawn_(other.framesDrawn_), picture_(std::make_unique<TiledImage>()) {}
GSSplashScreen::~GSSplashScreen() = default;

TarnixApp* GSSplashScreen::App() const { return dynamic_cast<TarnixApp*>(GetOwner()); }

void GSSplashScreen::Init() {
  timer_ = 0.0f;
  framesDrawn_ = 0;
  TarnixApp* app = App();
  attachedRenderer_ = app ? app->GetRenderer() : nullptr;
  picture_->Attach(attachedRenderer_, nullptr);
  // A missing picture leaves the screen without it; the state still works.
  picture_->Load(AppPath("images\\splash800x600.png"), 256, 256);
}

void GSSplashScreen::FollowRenderer() {
  TarnixApp* app = App();
  IRenderer* current = app ? app->GetRenderer() : nullptr;
  if (current == attachedRenderer_) return;
  // The tiles' textures went with the old renderer's library: they are forgotten, never
  // handed back to it.
  picture_->Attach(nullptr, nullptr);
  picture_ = std::make_unique<TiledImage>();
  attachedRenderer_ = current;
  picture_->Attach(current, nullptr);
  if (current != nullptr) picture_->Load(AppPath("images\\splash800x600.png"), 256, 256);
}

void GSSplashScreen::Exit() {
  FollowRenderer();
  picture_->ReleaseTextures();
}

void GSSplashScreen::Render(IRenderer* renderer) {
  if (framesDrawn_ < 5) ++framesDrawn_;
  FollowRenderer();
  renderer->SetBlendMode(kBlendOpaque);
  picture_->Draw(renderer, 0, 0);
  renderer->SetBlendMode(kBlendAlphaTest);
  TarnixApp* app = App();
  IFont* font = app ? app->Font("Big") : nullptr;
  if (font == nullptr) return;
  const int32_t width = font->GetTextWidth(kPrompt);
  renderer->DrawText(font, (800 - width) / 2, 565, kPrompt, 0xFF404040);
}

void GSSplashScreen::Update(float elapsed) {
  if (framesDrawn_ > 2) {
    timer_ += elapsed;
    if (timer_ >= kShowSeconds) CEventQueue::Instance().Post("App.ChangeState", "GSMenu", 0, 0, 0, 0);
  }
  TarnixApp* app = App();
  IInput* input = app ? app->GetInput() : nullptr;
  // Without an input plug-in the splash simply runs its five seconds.
  if (input == nullptr) return;
  for (int32_t code : kSkipKeys) {
    if (input->WasKeyPressed(code)) {
      timer_ = kShowSeconds;
      break;
    }
  }
}
