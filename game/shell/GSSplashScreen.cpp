// The splash screen.
#include "game/shell/GSSplashScreen.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/StringUtil.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "game/shell/StateNames.h"

namespace {
ClassRegistrar<GSSplashScreen> g_registrar(state_name::kSplashScreen);

constexpr const char* kPrompt = "Press any key to continue";
constexpr int32_t kSkipKeys[] = {kKeyEscape, kKeySpace,        kKeyEnter,       kKeyPadEnter,
                                 kKeySleep,  kKeyMouseButton1, kKeyMouseButton2};
}  // namespace

GSSplashScreen::GSSplashScreen() : picture_(std::make_unique<TiledImage>()) { SetName(state_name::kSplashScreen); }
// A clone never shares the original's tiles: both would hand the same textures back to the
// renderer. It starts without a picture and loads its own in Init.
GSSplashScreen::GSSplashScreen(const GSSplashScreen& other)
    : GameState(other), EventListener<GUIEvent>(), timer_(other.timer_),
      framesDrawn_(other.framesDrawn_), counting_(other.counting_), picture_(std::make_unique<TiledImage>()) {}
GSSplashScreen::~GSSplashScreen() = default;

IRenderer& GSSplashScreen::CurrentRenderer() const { return RendererOf(Engine()); }

void GSSplashScreen::Init() {
  timer_ = 0.0f;
  framesDrawn_ = 0;
  counting_ = false;
  leave_.Rearm();
  attachedRenderer_ = &CurrentRenderer();
  picture_->Attach(attachedRenderer_, nullptr);
  CutPicture();
}

void GSSplashScreen::CutPicture() {
  // A renderer without a screen (the stand-in while none runs) makes no textures: the picture
  // is not even read for it, and no failure is logged.
  if (attachedRenderer_->GetWidth() <= 0) return;
  // A missing picture leaves the screen without it; the state still works.
  picture_->Load(AppPath("images\\splash800x600.png"), 256, 256);
}

void GSSplashScreen::FollowRenderer() {
  IRenderer* current = &CurrentRenderer();
  if (current == attachedRenderer_) return;
  // The tiles' textures went with the old renderer's library: they are forgotten, never
  // handed back to it.
  picture_->Attach(nullptr, nullptr);
  AttachPicture(*current);
}

void GSSplashScreen::AttachPicture(IRenderer& renderer) {
  picture_ = std::make_unique<TiledImage>();
  attachedRenderer_ = &renderer;
  picture_->Attach(&renderer, nullptr);
  CutPicture();
}

void GSSplashScreen::OnRendererGoing(IRenderer& renderer) {
  if (&renderer == attachedRenderer_) picture_->ReleaseTextures();
}

// A renderer loaded from the same library may stand where the last one stood: its address
// does not tell that the tiles are gone.
void GSSplashScreen::OnRendererCame(IRenderer& renderer) {
  picture_->Attach(nullptr, nullptr);
  AttachPicture(renderer);
}

void GSSplashScreen::Exit() {
  FollowRenderer();
  picture_->ReleaseTextures();
}

void GSSplashScreen::Render(IRenderer& renderer) {
  if (framesDrawn_ < 5) ++framesDrawn_;
  FollowRenderer();
  renderer.SetBlendMode(kBlendOpaque);
  picture_->Draw(&renderer, 0, 0);
  renderer.SetBlendMode(kBlendAlphaTest);
  EngineContext* engine = Engine();
  IFont* font = engine != nullptr ? engine->Font("Big") : nullptr;
  if (font == nullptr) return;
  const int32_t width = font->GetTextWidth(kPrompt);
  renderer.DrawText(font, (800 - width) / 2, 565, kPrompt, 0xFF404040);
}

void GSSplashScreen::Update(float elapsed) {
  EngineContext* engine = Engine();
  if (framesDrawn_ > 2) {
    // The first update that finds three frames drawn carries the time of the frame before it,
    // in which the third was drawn, and of every window paint since the last update: the first
    // pictures, slow to make, come out of such paints. Five seconds of showing the picture are
    // counted from the next update on.
    if (counting_)
      timer_ += elapsed;
    else
      counting_ = true;
    if (timer_ >= kShowSeconds) leave_.Change(*this, state_name::kMenu);
  }
  if (engine == nullptr) return;
  // Without an input plug-in no key goes down: the splash simply runs its five seconds.
  for (int32_t code : kSkipKeys) {
    if (engine->Input().WasKeyPressed(code)) {
      timer_ = kShowSeconds;
      break;
    }
  }
}
