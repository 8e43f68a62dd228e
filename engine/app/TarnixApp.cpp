// TarnixApp: construction, window creation, the main loop and the shutdown sequence.
#include "engine/app/TarnixApp.h"

#include <algorithm>
#include <vector>

#include "engine/app/RendererAssetNames.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/core/EventNames.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/Service.h"
#include "engine/core/StringUtil.h"
#include "engine/assets/AssetLoader.h"
#include "engine/graphics/ImageLoader.h"

namespace {

// The application object the window procedure reaches; set on WM_NCCREATE.
TarnixApp* g_currentApp = nullptr;

// Removes `name` only while it still names `service`: a name that another object holds
// (a duplicate registration was refused) is not ours to remove.
void RemoveServiceIfOwned(const std::string& name, Service* service) {
  IEnvironment& environment = IEnvironment::Instance();
  if (service != nullptr && environment.GetService(name) == service) environment.RemoveService(name);
}

platform::LRESULT MainAppHandler(void* userData, platform::WindowHandle, uint32_t message,
                                 platform::WPARAM wParam, platform::LPARAM lParam) {
  return static_cast<TarnixApp*>(userData)->WindowProc(message, wParam, lParam);
}

}  // namespace

TarnixApp* TarnixApp::Current() { return g_currentApp; }
void TarnixApp::SetCurrent(TarnixApp* app) { g_currentApp = app; }

// ---------------------------------------------------------------- construction

TarnixApp::TarnixApp()
    : renderer_(&NullRenderer::Instance()),
      sound_(&NullSoundDevice::Instance()),
      music_(&NullMusicPlayer::Instance()),
      input_(&NullInputDevice::Instance()),
      context_(std::make_unique<TarnixAppContext<>>(this)) {
  SetEngine(context_.get());
  // A file-size limit must refuse a write (a screenshot, the options), not end the program.
  platform::IgnoreFileSizeSignal();
  IEnvironment& environment = IEnvironment::Instance();
  environment.SetService("GlobalRegistry", &registry_);
  environment.SetService("GlobalQueue", static_cast<Service*>(&CEventQueue::Instance()));
  environment.SetService("ImageLoader", &ImageLoader::Instance());
  environment.SetService("SubclassManager", &subclassManager_);
  environment.SetService("AssetLoader", &AssetLoader::Instance());
  environment.SetService("Logger", &logger_);

  CEventQueue& queue = CEventQueue::Instance();
  changeId_ = queue.RegisterEvent(event_name::kChangeState);
  pushId_ = queue.RegisterEvent(event_name::kPushState);
  popId_ = queue.RegisterEvent(event_name::kPopState);
  shutdownId_ = queue.RegisterEvent(event_name::kShutDown);
  queue.AddListener(&queueListener_);
}

TarnixApp::~TarnixApp() {
  // An application that never ran still holds plug-ins: they leave the registry and are
  // stopped while their code is still loaded.
  UnloadPlugins();
  TellPluginObservers([](PluginObserver& o) { o.OnEngineGoing(); });
  pluginObservers_.clear();

  CEventQueue& queue = CEventQueue::Instance();
  queue.RemoveListener(&queueListener_);
  for (int32_t id : {changeId_, pushId_, popId_, shutdownId_}) queue.UnregisterEvent(id);

  RemoveServiceIfOwned("GlobalRegistry", &registry_);
  RemoveServiceIfOwned("GlobalQueue", static_cast<Service*>(&CEventQueue::Instance()));
  RemoveServiceIfOwned("ImageLoader", &ImageLoader::Instance());
  RemoveServiceIfOwned("SubclassManager", &subclassManager_);
  RemoveServiceIfOwned("AssetLoader", &AssetLoader::Instance());
  // The logger is a member: it must not stay registered after its owner is gone.
  RemoveServiceIfOwned("Logger", &logger_);

  // The window procedure must not reach a destroyed object. A window still open here (a
  // start-up that failed) is the platform's to free: at process exit its tables may
  // already be gone, so the program discards it before returning from main.
  if (g_currentApp == this) g_currentApp = nullptr;
  PopAllStates();
}

bool TarnixApp::Init() { return CreateAssetObjects(); }

// ---------------------------------------------------------------- window

bool TarnixApp::CreateAppWindow(uint32_t style, int32_t clientWidth, int32_t clientHeight,
                                const std::string& title, int32_t loadingBitmapId, int32_t iconId,
                                int32_t /*menuId*/) {
  loadingBitmapId_ = loadingBitmapId;
  iconId_ = iconId;

  platform::WindowParams params;
  params.className = windowClassName_;
  params.title = title;
  params.clientWidth = clientWidth;
  params.clientHeight = clientHeight;
  params.style = style | platform::WS_CAPTION;
  params.procedure = &TarnixApp::StaticWindowProc;
  params.createParams = this;
  platform::WindowHandle made = platform::CreateAppWindow(params);
  // WM_NCCREATE stored the handle already; a window refused after that is gone, and the
  // loop must not take its handle for a live one.
  window_ = made;
  if (made != nullptr) subclassManager_.AddHandler("MainApp", this, &MainAppHandler);

  if (!projectPath_.empty()) {
    if (auto* loader = IEnvironment::Instance().Get<AssetLoader>("AssetLoader")) {
      if (!loader->LoadProject(projectPath_))
        LogError("TarnixApp::CreateAppWindow Cannot read the asset project %s", projectPath_.c_str());
    }
  }
  return window_ != nullptr;
}

void TarnixApp::PaintLoadingScreen() {
  if (window_ == nullptr) return;
  // The paint still pending from showing the window goes first, so that it cannot fill
  // the client black over the loading text afterwards.
  platform::UpdateWindow(window_);
  platform::Rect client;
  platform::GetClientRect(window_, &client);
  // No bitmap resources exist here: the loading picture is always the text form.
  platform::FillWindowRect(window_, client, 0x000000);
  platform::DrawWindowText(window_, client, "loading...", 0xFFFFFF,
                           platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_CENTER);
  platform::ValidateRect(window_);
}

void TarnixApp::DiscardWindow() {
  if (window_ == nullptr) return;
  // Messages of the dying window go to the default handling only: no application hook runs.
  if (g_currentApp == this) g_currentApp = nullptr;
  platform::DestroyWindow(window_);
  window_ = nullptr;
}

void TarnixApp::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  platform::SetCursor(visible ? platform::ArrowCursor() : nullptr);
}

void TarnixApp::SetCursorClip(const platform::Rect& clientRect) {
  askedClip_ = clientRect;
  clipRect_ = clientRect;
  if (platform::IsRectEmpty(clipRect_)) {
    platform::ClipCursor(nullptr);
    return;
  }
  // The renderer stretches its screen over the window's client area (full screen on a larger
  // display), so a confinement asked on the screen is stretched the same way; otherwise the
  // pointer would stay in the client's corner the size of the screen.
  platform::Rect client;
  platform::GetClientRect(window_, &client);
  const int64_t screenWidth = renderer_->GetWidth();  // none while no renderer runs
  const int64_t screenHeight = renderer_->GetHeight();
  if (screenWidth > 0 && screenHeight > 0 && client.Width() > 0 && client.Height() > 0) {
    const auto across = [&](int32_t x) { return static_cast<int32_t>(x * int64_t{client.Width()} / screenWidth); };
    const auto down = [&](int32_t y) { return static_cast<int32_t>(y * int64_t{client.Height()} / screenHeight); };
    clipRect_ = platform::Rect{across(clipRect_.left), down(clipRect_.top), across(clipRect_.right),
                               down(clipRect_.bottom)};
  }
  platform::Point origin;
  platform::ClientToScreen(window_, &origin);
  clipRect_.left += origin.x;
  clipRect_.right += origin.x;
  clipRect_.top += origin.y;
  clipRect_.bottom += origin.y;
  platform::ClipCursor(&clipRect_);
}

void TarnixApp::RepaintWindow() {
  if (window_ != nullptr) platform::InvalidateRect(window_);
}

// ---------------------------------------------------------------- the loop

int32_t TarnixApp::Run() {
  ParseCommandLine();
  PaintLoadingScreen();
  console_.Print("TarnixApp Solvan 1.0 InitInstance done");
  appEvents_.AddListener(this);
  if (!Init()) {
    Log("TarnixApp::Run Initialisation failed, the program ends");
    // Not left to the destructor: the application is a global, and a plug-in's own objects
    // are statics of its library made after it, so at exit they are gone first.
    UnloadPlugins();
    return exitCode_;
  }
  ResetClocks();

  while (window_ != nullptr) {
    platform::Message message;
    if (active_) {
      // A WM_QUIT taken here ends only the pumping; the handle tells when to stop.
      while (platform::PeekMessage(&message, true)) {
        if (message.message == platform::WM_QUIT) break;
        platform::DispatchMessage(message);
      }
      if (window_ != nullptr) RunFrame();
    } else {
      if (platform::GetMessage(&message, 50) == 0) break;
      if (message.message != platform::WM_NULL &&
          !platform::IsDialogMessage(message.window, message))
        platform::DispatchMessage(message);
    }
    if (quit_) RunShutdownSequence();
  }

  UnloadPlugins();
  // The WM_QUIT posted on destruction has done its work; a later run starts clean.
  platform::ClearMessageQueue();
  return exitCode_;
}

void TarnixApp::ResetClocks() {
  const uint64_t now = clock_();
  lastFrameUs_ = now;
  gameTimeUs_ = now;
}

void TarnixApp::RunFrame() {
  const uint64_t now = clock_();
  uint64_t elapsedUs = now - lastFrameUs_;
  // Signed: with the console open game time may run ahead of the clock.
  int64_t lagUs = static_cast<int64_t>(now) - static_cast<int64_t>(gameTimeUs_);

  if (consoleOpen_) {
    elapsedUs = 0;
    lastFrameUs_ = now;
    gameTimeUs_ = now;
  }

  int32_t steps = 0;
  while (lagUs >= static_cast<int64_t>(kStepMicroseconds)) {
    if (++steps > kMaxStepsPerFrame) {
      gameTimeUs_ = now;  // the backlog is dropped
      break;
    }
    TickTopState();
    Tick();
    appEvents_.ProcessListenerQueues();
    lagUs -= static_cast<int64_t>(kStepMicroseconds);
    gameTimeUs_ += kStepMicroseconds;
  }
  lastFrameUs_ = now;

  const float elapsed = static_cast<float>(static_cast<double>(elapsedUs) / 1e6);
  input_->Update(elapsed);

  // Only a running renderer counts its screenshots.
  if (PluginRuns(PluginKind::kRenderer) && input_->WasKeyPressed(kKeyF3)) {
    ++screenshotCounter_;
    renderer_->SaveScreenshot(ToNativePath(AppPath("shot%d.tga", screenshotCounter_)));
  }

  UpdateStates(elapsed);
  Update(elapsed);
  appEvents_.ProcessListenerQueues();
  CEventQueue::Instance().Dispatch();
  if (drawing_) DrawFrame();
}

void TarnixApp::DrawFrame() {
  if (!PluginRuns(PluginKind::kRenderer) || !renderer_->BeginScene()) return;
  Render(*renderer_);
  if (consoleOpen_) DrawConsole();
  renderer_->EndScene();
  renderer_->Present();
}

// ---------------------------------------------------------------- shutdown

void TarnixApp::RunShutdownSequence() {
  if (shutdownDone_) return;
  shutdownDone_ = true;

  appEvents_.Fire(AppEvent(kAppEventShuttingDown, 0, 0));
  PopAllStates();
  DestroyAssetObjects();
  UnloadPlugins();

  IEnvironment& environment = IEnvironment::Instance();
  if (auto* loader = environment.Get<AssetLoader>("AssetLoader")) {
    loader->ReleaseAll();
    environment.RemoveService("AssetLoader");
  }

  if (window_ != nullptr) platform::DestroyWindow(window_);
  // Whatever the platform did, the loop ends now.
  window_ = nullptr;
}

void TarnixApp::UseContext(std::unique_ptr<EngineContext> context) {
  if (context == nullptr) return;
  context_ = std::move(context);
  SetEngine(context_.get());
}

void TarnixApp::AddPluginObserver(PluginObserver* observer) {
  if (observer == nullptr) return;
  if (std::find(pluginObservers_.begin(), pluginObservers_.end(), observer) == pluginObservers_.end())
    pluginObservers_.push_back(observer);
}

void TarnixApp::RemovePluginObserver(PluginObserver* observer) {
  pluginObservers_.erase(std::remove(pluginObservers_.begin(), pluginObservers_.end(), observer),
                         pluginObservers_.end());
}

bool TarnixApp::PluginRuns(PluginKind kind) const {
  switch (kind) {
    case PluginKind::kRenderer: return renderer_ != &NullRenderer::Instance();
    case PluginKind::kInput: return input_ != &NullInputDevice::Instance();
    case PluginKind::kSound: return sound_ != &NullSoundDevice::Instance();
    case PluginKind::kMusic: return music_ != &NullMusicPlayer::Instance();
  }
  return false;
}

void TarnixApp::UnloadPlugins() {
  UnloadRenderer();
  UnloadSound();
  UnloadMusic();
  UnloadInput();
}

void TarnixApp::UnloadRenderer() {
  if (PluginRuns(PluginKind::kRenderer)) {
    // Told while the renderer still runs: the states give back what they made with it, and
    // whoever keeps its fonts and textures notes which assets they are.
    const std::vector<GameState*> states = States();
    for (GameState* state : states) state->OnRendererGoing(*renderer_);
    const AssetLoader* loader = IEnvironment::Instance().Get<AssetLoader>("AssetLoader");
    const RendererAssetNames names = loader != nullptr ? RendererAssetNames::Of(*loader) : RendererAssetNames();
    TellPluginObservers([this, &names](PluginObserver& o) { o.OnRendererGoing(renderer_, names); });
    // A renderer is stopped before it is released, so that it gives back its assets.
    renderer_->Shutdown();
    renderer_->Release();
    RemoveServiceIfOwned("Renderer", renderer_);
    renderer_ = &NullRenderer::Instance();
  }
  consoleFont_ = nullptr;
  rendererLibrary_.Close();
}

void TarnixApp::UnloadSound() {
  if (PluginRuns(PluginKind::kSound)) {
    RemoveServiceIfOwned("Sound", sound_);
    sound_->Shutdown();
    sound_ = &NullSoundDevice::Instance();
  }
  soundLibrary_.Close();
}

void TarnixApp::UnloadMusic() {
  if (PluginRuns(PluginKind::kMusic)) {
    music_->Shutdown();
    RemoveServiceIfOwned("Music", music_);
    music_ = &NullMusicPlayer::Instance();
  }
  musicLibrary_.Close();
}

void TarnixApp::UnloadInput() {
  if (PluginRuns(PluginKind::kInput)) {
    TellPluginObservers([this](PluginObserver& o) { o.OnInputGoing(input_); });
    RemoveServiceIfOwned("Input", input_);
    input_->Shutdown();
    input_ = &NullInputDevice::Instance();
  }
  inputLibrary_.Close();
}
