// TarnixApp: the engine's application object.
//
// One object per process owns the main window, the frame loop, the stack of game states,
// the console, the core services and the four plug-in interfaces. The game derives its own
// class and makes one global object of it, so the constructor runs during static
// initialisation and registers the core services ("GlobalRegistry", "GlobalQueue",
// "ImageLoader", "SubclassManager", "AssetLoader", "Logger").
//
// The class is split over several files by topic: TarnixApp.cpp (life, loop, shutdown),
// TarnixAppWindow.cpp (window procedure, console, command line), TarnixAppPlugins.cpp
// (plug-in loaders), TarnixAppStates.cpp (state events), TarnixAppAssets.cpp (asset objects
// and lookups by name).
//
// Timing: the loop counts whole microseconds (a step is 50,000) so that stepping is exact;
// tests replace the clock with SetClock.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/CommandConsole.h"
#include "engine/app/EngineContext.h"
#include "engine/app/GlobalRegistry.h"
#include "engine/app/Logger.h"
#include "engine/app/StateStack.h"
#include "engine/app/SubclassManager.h"
#include "engine/assets/Asset.h"
#include "engine/assets/MissingAssetNames.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/core/EventQueue.h"
#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/ImageSection.h"
#include "engine/interfaces/PluginInterface.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformWindow.h"

class IRenderer;
class IInput;
class ISound;
class IMusic;
class IFont;
class XMesh;

class TarnixApp : public StateStack, public EventListener<AppEvent> {
 public:
  using Clock = uint64_t (*)();
  static constexpr uint64_t kStepMicroseconds = 50000;
  static constexpr int32_t kMaxStepsPerFrame = 20;

  TarnixApp();
  ~TarnixApp() override;

  // ------------------------------------------------------------ the application's hooks
  // Start-up after the window exists; false ends Run at once (no loop, no shutdown).
  virtual bool Init();
  // Called on WM_DESTROY.
  virtual void Shutdown() {}
  virtual int32_t Run();
  // Only while a real renderer runs.
  virtual void Render(IRenderer& renderer) = 0;
  virtual void Update(float elapsedSeconds) = 0;
  // The application's own per-step hook.
  virtual void Tick() {}
  virtual platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);

  // The window class's procedure: routes to the application through the subclass chain.
  static platform::LRESULT StaticWindowProc(platform::WindowHandle window, uint32_t message,
                                            platform::WPARAM wParam, platform::LPARAM lParam);
  // The process's application object once its window took it (WM_NCCREATE), else null.
  static TarnixApp* Current();

  // ------------------------------------------------------------ window
  bool CreateAppWindow(uint32_t style, int32_t clientWidth, int32_t clientHeight,
                       const std::string& title, int32_t loadingBitmapId, int32_t iconId,
                       int32_t menuId);
  void PaintLoadingScreen();
  platform::WindowHandle GetWindow() const { return window_; }
  // Destroys a window that is still open after Run (a failed start-up) without running the
  // application's hooks, as the end of the process would.
  void DiscardWindow();
  void SetCursorVisible(bool visible);
  void SetCursorClip(const platform::Rect& clientRect);
  // The mouse confinement in screen coordinates; empty when the mouse is free. The rectangle
  // SetCursorClip takes lies on the renderer's screen and is stretched as its picture is.
  const platform::Rect& CursorClip() const { return clipRect_; }

  // ------------------------------------------------------------ plug-ins
  // Each is the plug-in, or its stand-in (NullRenderer, NullInputDevice, NullSoundDevice,
  // NullMusicPlayer) while none runs: from construction on, and whenever one is missing, fails
  // to start or is unloaded.
  IRenderer& GetRenderer() const { return *renderer_; }
  ISound& GetSound() const { return *sound_; }
  IMusic& GetMusic() const { return *music_; }
  IInput& GetInput() const { return *input_; }
  // Whether a plug-in of `kind` runs rather than its stand-in. Only what cannot do without one
  // asks: start-up (no renderer, no game; a line for a missing input or music plug-in), the
  // frame's drawing, the window's own painting, and the game's music, which remembers no track
  // that nothing plays.
  bool PluginRuns(PluginKind kind) const;
  // Each unloads the current plug-in first; null `fileName` only unloads and leaves the
  // stand-in. A file name from the console must be a plain name in the program folder (no path).
  // Once start-up has started a renderer (StartRenderer), a renderer that SwitchRenderer loads
  // is started too, on the same window with the same screen and in the same window mode, and
  // the states and the GUI make again what the last one took; without that, a loaded renderer
  // that never started would keep the last picture on the window for good. One that does not
  // load or start leaves the window's own painting and says so on the console.
  IRenderer* SwitchRenderer(const char* fileName);
  // Starts a loaded renderer on the main window with a client of width x height, handing it
  // the process's services as every plug-in gets them; false when it does not start. The
  // screen it was started with is the one a later switch starts the next renderer with.
  bool StartRenderer(IRenderer& renderer, int32_t width, int32_t height, int32_t bits);
  ISound* SwitchSound(const char* fileName);
  IMusic* SwitchMusic(const char* fileName);
  IInput* SwitchInput(const char* fileName);

  // ------------------------------------------------------------ assets
  bool CreateAssetObjects();
  void DestroyAssetObjects();
  ::Texture* Texture(const std::string& name);
  // A name the project lacks is remembered (MissingAssetNames, up to kRememberedMissingSections
  // of them) and costs no second search. The first kNamedMissingSections missing names are
  // logged, then one line says no more are.
  ImageSection Section(const std::string& name);
  static constexpr uint32_t kNamedMissingSections = 20;
  static constexpr size_t kRememberedMissingSections = 4096;
  // The asset project's image section names in name order; none without a loader.
  std::vector<std::string> SectionNames();
  IFont* Font(const std::string& name);
  SoundSample* Sound(const std::string& name);
  XMesh* Mesh(const std::string& name);
  BoundingBox MeshBounds(const std::string& name);
  intptr_t VertexBuffer(const std::string& name);
  const std::vector<Animation>& Animations() const { return animations_; }

  // ------------------------------------------------------------ console, command line
  void ToggleConsole();
  void DrawConsole();
  void ParseCommandLine();
  bool OnAppEvent(const AppEvent& event);
  bool OnEvent(const AppEvent& event) override { return OnAppEvent(event); }
  CommandConsole& Console() { return console_; }
  bool IsConsoleOpen() const { return consoleOpen_; }
  const std::string& ConsoleInput() const { return consoleInput_; }
  const std::string& CommandLine() const { return commandLine_; }
  const std::vector<std::string>& Arguments() const { return arguments_; }
  GlobalRegistry& Registry() { return registry_; }
  Logger& GetLogger() { return logger_; }

  // Told of plug-in switches (EngineContext.h); observers are not owned.
  void AddPluginObserver(PluginObserver* observer);
  void RemovePluginObserver(PluginObserver* observer);

  // ------------------------------------------------------------ events and states
  void OnStateEvent(const QueueEvent& event);
  EventBroadcaster<AppEvent>& AppEvents() { return appEvents_; }
  EventBroadcaster<DeviceEvent>& DeviceEvents() { return deviceEvents_; }

  // ------------------------------------------------------------ the loop's parts
  // One frame: fixed steps, input poll, screenshot key, updates, event dispatch, drawing.
  void RunFrame();
  // Sets both clocks to now (the start of the loop).
  void ResetClocks();
  // Announces the shutdown, pops every state, unloads the plug-ins in order, releases the
  // asset project and destroys the window. Runs once; later calls do nothing.
  void RunShutdownSequence();
  void SetClock(Clock clock) { clock_ = clock; }
  // Whether RunFrame draws (on by default). A scripted run that steers by the game's state, not
  // by its pixels, draws only the frames it wants to see.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  int32_t ExitCode() const { return exitCode_; }
  bool QuitRequested() const { return quit_; }
  void RequestQuit(int32_t exitCode) {
    exitCode_ = exitCode;
    quit_ = true;
  }
  bool IsActive() const { return active_; }
  uint64_t GameTimeMicroseconds() const { return gameTimeUs_; }
  uint64_t LastFrameMicroseconds() const { return lastFrameUs_; }

 protected:
  // Replaces the engine context the states see (an application's own, extending
  // EngineContext); it lives as long as the application, states' last Exit included.
  void UseContext(std::unique_ptr<EngineContext> context);
  // Draws one frame with the renderer when BeginScene allows it.
  void DrawFrame();
  void SetProjectPath(const std::string& path) { projectPath_ = path; }
  // A switch at run time has started `renderer`: the application sets on it what its own
  // start-up set on the first one (before the states and the GUI hear of it).
  virtual void RendererRestarted(IRenderer& /*renderer*/) {}
  // Alt+Enter has switched the renderer's full screen (or tried to: its state tells which): an
  // application that keeps the player's window mode takes it from there, so that what it shows
  // and stores agrees with the screen.
  virtual void FullscreenSwitched(IRenderer& /*renderer*/) {}

  // Plug-in objects, never null (the stand-ins when none runs); tests put fakes here directly
  // (no library is then freed) and the stand-ins back.
  IRenderer* renderer_;
  ISound* sound_;
  IMusic* music_;
  IInput* input_;

 private:
  class StateEventListener : public QueueListener {
   public:
    explicit StateEventListener(TarnixApp* app) : app_(app) {}
    void OnEvent(const QueueEvent& event) override { app_->OnStateEvent(event); }

   private:
    TarnixApp* app_;
  };

  static void SetCurrent(TarnixApp* app);
  void HandleStateRequest(const QueueEvent& event, bool push);
  void OnConsoleLine(const std::string& line);
  void OnCopyData(platform::LPARAM lParam);
  void OnConsoleChar(uint32_t character);
  void PaintWithoutRenderer();
  void DrawConsoleOnWindow();
  void FireDisplaySize();
  void UnloadPlugins();
  void UnloadRenderer();
  // Starts the renderer a run-time switch loaded on the screen of the last start; false (the
  // renderer unloaded again) when it does not start.
  bool RestartRenderer(IRenderer& renderer, const char* fileName, bool fullscreen);
  void TellRendererCame();
  void UnloadSound();
  void UnloadMusic();
  void UnloadInput();
  void RepaintWindow();

  // Each notice goes to a copy of the list: an observer may remove itself.
  template <class Notice>
  void TellPluginObservers(Notice notice) {
    const std::vector<PluginObserver*> observers = pluginObservers_;
    for (PluginObserver* observer : observers) notice(*observer);
  }

  std::unique_ptr<EngineContext> context_;
  std::vector<PluginObserver*> pluginObservers_;
  CommandConsole console_;
  GlobalRegistry registry_;
  EventBroadcaster<AppEvent> appEvents_;
  StateEventListener queueListener_{this};
  EventBroadcaster<DeviceEvent> deviceEvents_;
  std::string windowClassName_ = "TarnixWndClass";
  std::string projectPath_;
  int32_t changeId_ = 0;
  int32_t pushId_ = 0;
  int32_t popId_ = 0;
  int32_t shutdownId_ = 0;
  Logger logger_;
  platform::WindowHandle window_ = nullptr;
  uint64_t lastFrameUs_ = 0;
  uint64_t gameTimeUs_ = 0;
  int32_t exitCode_ = 0;
  int32_t screenshotCounter_ = 0;
  bool drawing_ = true;
  std::string commandLine_;
  std::string consoleInput_;
  bool active_ = false;
  SubclassManager subclassManager_;
  std::vector<std::string> arguments_;
  int32_t iconId_ = 0;
  int32_t loadingBitmapId_ = 0;
  IFont* consoleFont_ = nullptr;
  platform::Rect clipRect_;   // as applied: stretched over the client, in screen coordinates
  platform::Rect askedClip_;  // as asked, on the renderer's screen
  bool consoleOpen_ = false;
  bool quit_ = false;
  bool shutdownDone_ = false;
  // The screen start-up started the renderer with; a renderer switched in later gets it too.
  struct RendererScreen {
    bool started = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
  };
  RendererScreen rendererScreen_;
  platform::DynamicLibrary rendererLibrary_;
  platform::DynamicLibrary soundLibrary_;
  platform::DynamicLibrary musicLibrary_;
  platform::DynamicLibrary inputLibrary_;
  platform::CursorHandle arrowCursor_ = nullptr;
  bool cursorVisible_ = true;
  std::vector<Animation> animations_;
  // The lines of failed asset lookups already logged: each is logged once.
  std::set<std::string> reportedLookups_;
  MissingAssetNames missingSections_{kNamedMissingSections, kRememberedMissingSections};
  void ReportMissingSection(const std::string& name);
  Clock clock_ = &platform::MonotonicMicroseconds;
};

// The application as game code sees it (EngineContext.h), over any interface that extends
// EngineContext: the game's own context adds its part on top of this one
// (game/shell/GameContext.h).
template <class Interface = EngineContext>
class TarnixAppContext : public Interface {
 public:
  explicit TarnixAppContext(TarnixApp* app) : app_(app) {}
  IRenderer& Renderer() const override { return app_->GetRenderer(); }
  IInput& Input() const override { return app_->GetInput(); }
  ISound& SoundDevice() const override { return app_->GetSound(); }
  IMusic& Music() const override { return app_->GetMusic(); }
  ::Texture* Texture(const std::string& name) override { return app_->Texture(name); }
  ImageSection Section(const std::string& name) override { return app_->Section(name); }
  std::vector<std::string> SectionNames() override { return app_->SectionNames(); }
  IFont* Font(const std::string& name) override { return app_->Font(name); }
  SoundSample* Sound(const std::string& name) override { return app_->Sound(name); }
  XMesh* Mesh(const std::string& name) override { return app_->Mesh(name); }
  BoundingBox MeshBounds(const std::string& name) override { return app_->MeshBounds(name); }
  intptr_t VertexBuffer(const std::string& name) override { return app_->VertexBuffer(name); }
  const std::vector<Animation>& Animations() const override { return app_->Animations(); }
  GlobalRegistry& Registry() override { return app_->Registry(); }
  CEventQueue& Events() override { return CEventQueue::Instance(); }
  void AddPluginObserver(PluginObserver* observer) override { app_->AddPluginObserver(observer); }
  void RemovePluginObserver(PluginObserver* observer) override { app_->RemovePluginObserver(observer); }

 protected:
  TarnixApp* app_;
};

