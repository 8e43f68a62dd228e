// GameApp: start-up, settings, item list, music cross-fade and the per-frame GUI hooks.
#include "game/shell/GameApp.h"

#include <algorithm>
#include <cstdio>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/gui/GUIManager.h"
#include "game/shell/GSSplashScreen.h"
#include "game/shell/ItemListReader.h"
#include "game/shell/OptionsReader.h"

namespace {

enum class OptionsFile { kMissing, kOpened };

// The last bytes of the file at `path` without trailing blanks (and without the zero bytes of
// a UTF-16 text), as far as `count` reaches; kMissing when it cannot be opened.
OptionsFile ReadTail(const std::string& path, uint32_t count, std::string* tail) {
  FileStream stream(path, kStreamRead);
  if (!stream.IsOpen()) return OptionsFile::kMissing;
  const uint64_t size = stream.Size();
  const uint32_t take = size < count ? static_cast<uint32_t>(size) : count;
  std::string bytes(take, '\0');
  if (take > 0 && stream.Seek(-static_cast<int64_t>(take), kSeekEnd) >= 0)
    bytes.resize(stream.Read(bytes.data(), take));
  stream.Close();
  tail->clear();
  for (char c : bytes)
    if (c != '\0') *tail += c;
  while (!tail->empty() && static_cast<unsigned char>(tail->back()) <= ' ') tail->pop_back();
  return OptionsFile::kOpened;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

XMLElement* AddChild(XMLElement* parent, const char* name, const std::string& text) {
  auto* child = new XMLElement(name, text);
  parent->AddChild(child);
  return child;
}

}  // namespace

const char* GameApp::BindingName(int32_t action) {
  return action >= 0 && action < kBindingCount ? kDefaultBindings[action].action : "";
}

GameApp::GameApp(GUIManager& gui, SaveGameAccess& saveGames) : gui_(gui) {
  auto context = std::make_unique<Context>(this, saveGames);
  context_ = context.get();
  UseContext(std::move(context));
  SetProjectPath(AppPath("orbitane.assetproject"));
}

GameApp::~GameApp() {
  gui_.RemoveListener(this);
  // The GUI outlives the game: it must not keep the engine's plug-ins past this point.
  if (&gui_.Engine() == context_) gui_.UseEngine(nullptr);
}

// ---------------------------------------------------------------- start-up

bool GameApp::Init() {
  // A run that ended in the middle of a write left its temporary file beside the target.
  AtomicFileStream::RemoveLeftovers(ProgramFolder());
  AtomicFileStream::RemoveLeftovers(AppPath("savegames"));
  AtomicFileStream::RemoveLeftovers(AppPath("data"));  // the editor's world files
  if (!CreateAssetObjects()) return false;
  const std::string rendererFile = PluginFile("gfxmodule.dll");
  SwitchRenderer(rendererFile.c_str());
  if (!PluginRuns(PluginKind::kRenderer)) {
    LogError("GameApp::Init No renderer: %s cannot be loaded, the program ends", rendererFile.c_str());
    return false;
  }
  IRenderer& renderer = GetRenderer();
  if (!StartRenderer(renderer, 800, 600, 16)) {
    LogError("GameApp::Init The renderer does not start, the program ends");
    return false;
  }
  UseGameRendering(renderer);

  SwitchInput(PluginFile("ctlmodule.dll").c_str());
  SwitchSound(PluginFile("sfxmodule.dll").c_str());
  SwitchMusic(PluginFile("musmodule.dll").c_str());
  if (!PluginRuns(PluginKind::kInput)) Log("GameApp::Init No input plug-in: keys and mouse do nothing");
  if (!PluginRuns(PluginKind::kMusic)) Log("GameApp::Init No music plug-in: the game runs without music");

  gui_.AddListener(this);
  UseGameLooks(gui_, *Engine());

  SetDefaultBindings();
  const GameSettings fresh;
  Settings().MouseSensitivityWalkX = fresh.MouseSensitivityWalkX;
  Settings().MouseSensitivityWalkY = fresh.MouseSensitivityWalkY;
  Settings().MouseSensitivityFlightX = fresh.MouseSensitivityFlightX;
  Settings().MouseSensitivityFlightY = fresh.MouseSensitivityFlightY;
  Settings().MusicVolume = fresh.MusicVolume;
  Settings().FXVolume = fresh.FXVolume;
  LoadOptions();
  GetSound().SetVolume(Settings().FXVolume, kVolumeEffects);
  GetMusic().SetVolume(Settings().MusicVolume);

  LoadItems(AppPath("data\\items.xml"));

  ShowDisplaySettings(renderer);

  PushStateAndInit(new GSSplashScreen());
  return true;
}

void GameApp::UseGameRendering(IRenderer& renderer) {
  renderer.SetRenderState(kRenderStateMinFilter, kFilterLinear);
  renderer.SetRenderState(kRenderStateMagFilter, kFilterLinear);
  renderer.SetRenderState(kRenderStateMipFilter, kFilterNone);
  RenderDefaults defaults;
  defaults.flags = 0;
  defaults.ambient = 0xFF808080;
  renderer.SetDefaults(defaults);
}

void GameApp::ShowDisplaySettings(IRenderer& renderer) {
  if (renderer.IsFullscreen() != Settings().Fullscreen) renderer.ToggleFullscreen();
  if (renderer.GetVSync() != Settings().VSync) renderer.SetVSync(Settings().VSync);
}

// While no renderer runs the stand-in has no display: the options show the settings' mode.
DisplayMode GameApp::Context::Display() {
  return DisplayMode(Renderer(), settings, game_->PluginRuns(PluginKind::kRenderer));
}

void GameApp::UseGameLooks(GUIManager& gui, EngineContext& engine) {
  gui.UseEngine(&engine);
  gui.SetDefaultFont(engine.Font("GUI.Default"));
  gui.SetColor(gui_color::kButtonFace, 0xFF76BAE5);
  gui.SetColor(gui_color::kButtonHighlight, 0xFF76BAE5);
  gui.SetColor(gui_color::kDarkShadow3D, 0xFF2E7AAD);
  gui.SetColor(gui_color::kLight3D, 0xFF9CDDFE);
}

std::string GameApp::PluginFile(const char* fileName) const { return AppPath("%s", fileName); }

void GameApp::SetDefaultBindings() {
  // The order of the calls is the order the codes are listed in, not the action order.
  static const int32_t kOrder[kBindingCount] = {kBindLeft, kBindRight, kBindUp,        kBindDown,     kBindAdvance,
                                                kBindFire, kBindLand,  kBindQuickSave, kBindQuickLoad};
  for (int32_t action : kOrder) {
    const int32_t code = kDefaultBindings[action].code;
    Settings().bindings[action] = GetInput().MakeBinding(code);
  }
}

void GameApp::RendererRestarted(IRenderer& renderer) {
  // What start-up set on the first renderer, but the window mode: the switch keeps the one the
  // window had.
  UseGameRendering(renderer);
  if (renderer.GetVSync() != Settings().VSync) renderer.SetVSync(Settings().VSync);
}

void GameApp::FullscreenSwitched(IRenderer& renderer) { Settings().Fullscreen = renderer.IsFullscreen(); }

bool GameApp::OnEvent(const AppEvent& event) {
  if (event.type == kAppEventRendererSwitched) {
    // A renderer switch takes its fonts with it: the GUI must not draw with the old one. A
    // renderer that started in its place has given the GUI its own already.
    if (!PluginRuns(PluginKind::kRenderer)) gui_.SetDefaultFont(nullptr);
  }
  return OnAppEvent(event);
}

// ---------------------------------------------------------------- frame hooks

void GameApp::Shutdown() {
  SaveOptions();
  PopAllStates();
}

void GameApp::Render(IRenderer& renderer) {
  renderer.Clear(kClearColour, 1.0f);
  RenderStates(renderer);
  gui_.SetRenderer(renderer);
  gui_.OnDisplayResize(renderer.GetWidth(), renderer.GetHeight());
  gui_.Render();
}

void GameApp::Update(float elapsed) {
  gui_.Update(elapsed);
  if (!fading_) return;
  IMusic& music = GetMusic();
  const float volume = static_cast<float>(Settings().MusicVolume);
  if (fadeTime_ < 1.0f && fadeTime_ + elapsed >= 1.0f) {
    fadeTime_ += elapsed;
    if (!currentMusic_.empty()) {
      music.Load(ToNativePath(AppPath("data\\%s", currentMusic_.c_str())));
      SetMusicVolume((fadeTime_ - 1.0f) * volume);
      music.Play(1);
    } else {
      music.Stop();
      music.SetVolume(0);
      fading_ = false;
    }
    return;
  }
  fadeTime_ += elapsed;
  if (fadeTime_ >= 2.0f) {
    fading_ = false;
    music.SetVolume(Settings().MusicVolume);
  } else if (fadeTime_ < 1.0f) {
    SetMusicVolume((1.0f - fadeTime_) * volume);
  } else {
    SetMusicVolume((fadeTime_ - 1.0f) * volume);
  }
}

void GameApp::SetMusicVolume(float volume) {
  // The music volume is options.dat's as it stands, any 32-bit number; a step of the fade
  // may carry it past what an integer holds, which it is held to (truncated toward zero).
  constexpr float kLowest = -2147483648.0f, kHighest = 2147483520.0f;  // the floats inside int32
  GetMusic().SetVolume(static_cast<int32_t>(std::clamp(volume, kLowest, kHighest)));
}

void GameApp::Tick() { TickTopState(); }

void GameApp::PlayMusic(const std::string& name, bool immediately) {
  // Without a music plug-in the request is not even remembered: nothing plays, nothing fades.
  if (!PluginRuns(PluginKind::kMusic)) return;
  if (name == currentMusic_) return;
  currentMusic_ = name;
  if (immediately) {
    IMusic& music = GetMusic();
    music.Load(ToNativePath(AppPath("data\\%s", name.c_str())));
    music.SetVolume(Settings().MusicVolume);
    music.Play(1);
    return;
  }
  fading_ = true;
  fadeTime_ = 0.0f;
}

// ---------------------------------------------------------------- options.dat

void GameApp::LoadOptions() { LoadOptionsFrom(AppPath("options.dat")); }
bool GameApp::SaveOptions() { return SaveOptionsTo(AppPath("options.dat")); }

// The XML reader is lenient: it takes a file cut short for a whole one. A file the game wrote
// ends with the closing tag of "Options" (or is one empty "Options" tag); one that does not,
// or that is not XML at all, was damaged, and is kept aside before it is written over.
void GameApp::LoadOptionsFrom(const std::string& path) {
  if (damagedOptionsPath_ == path) damagedOptionsPath_.clear();
  std::string tail;
  if (ReadTail(path, 64, &tail) == OptionsFile::kMissing) return;  // the defaults stay
  XML document;
  const bool parsed = document.LoadFile(path, kOptionsFileLimits);
  XMLElement* options = parsed ? document.FindElement(kOptionsElement) : nullptr;
  const bool whole = options != nullptr &&
                     (EndsWith(tail, "</Options>") || (options->Children().empty() && EndsWith(tail, "/>")));
  if (!whole) {
    damagedOptionsPath_ = path;
    LogWarning("GameApp::LoadOptions %s could not be read whole: it is kept as %s.bad before it is written over",
               path.c_str(), path.c_str());
  }
  if (options != nullptr) ReadOptions(*options, Settings());
}

bool GameApp::KeepDamagedOptions(const std::string& path) const {
  const std::string kept = path + ".bad";
  if (std::rename(ToNativePath(path).c_str(), ToNativePath(kept).c_str()) != 0) {
    LogError("GameApp::SaveOptions cannot keep the damaged %s as %s: it is not written over", path.c_str(),
             kept.c_str());
    return false;
  }
  LogWarning("GameApp::SaveOptions kept the damaged %s as %s", path.c_str(), kept.c_str());
  damagedOptionsPath_.clear();
  return true;
}

bool GameApp::SaveOptionsTo(const std::string& path) const {
  // What the player wrote into a file that could not be read whole must not be lost.
  if (damagedOptionsPath_ == path && !KeepDamagedOptions(path)) return false;
  XML document;
  auto* options = new XMLElement(kOptionsElement);
  document.AddElement(options);
  for (const SettingField& field : kSettingFields) AddChild(options, field.name, SettingText(Settings(), field));
  XMLElement* controls = AddChild(options, kControlsElement, "");
  for (int32_t i = 0; i < kBindingCount; ++i) {
    XMLElement* binding = AddChild(controls, kBindingElement, BindingText(Settings().bindings[i]));
    binding->SetAttribute(kBindingActionAttribute, kDefaultBindings[i].action);
  }
  // The XML writer goes through a temporary file and a rename: a failed save loses nothing.
  return document.SaveFile(path);
}

// ---------------------------------------------------------------- items.xml

void GameApp::LoadItems(const std::string& path) { ReadItems(path, items); }

void GameApp::ReadItems(const std::string& path, ItemList& items) {
  items.clear();
  XML document;
  if (!document.LoadFile(path)) {
    Log("Error parsing items.xml!");
    return;
  }
  ReadItemList(document, items);
}

void GameApp::Context::SetCursorClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  platform::Rect clip;
  clip.left = left;
  clip.top = top;
  clip.right = right;
  clip.bottom = bottom;
  game_->SetCursorClip(clip);
}
