// TarnixApp: loading and unloading the four plug-in libraries.
//
// Each loader prints its call to the console, unloads the current plug-in, loads the named
// library, asks its exported "GetInterface" for the interface object, checks that the object
// is the kind and contract version asked for, starts and registers it, and announces the
// switch with an AppEvent. The platform's library loader maps the ".dll" names to the ".so"
// files beside the program. Every refusal is one log line with its reason; a refused library
// is treated as a missing one. Whatever is missing, refused, fails to start or is unloaded
// leaves its stand-in (NullRenderer, NullInputDevice, NullSoundDevice, NullMusicPlayer) in
// its place, so nobody tests a plug-in for null; the loaders still answer null then.
#include <string>
#include <vector>

#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/interfaces/PluginInterface.h"
#include "engine/app/TarnixApp.h"
#include "engine/core/Log.h"

namespace {

const char* Printable(const char* fileName) { return fileName ? fileName : "(none)"; }

// What a loader asks a library for.
struct PluginWanted {
  PluginKind kind;
  uint32_t version;
};

// "a sound plug-in", "an input plug-in".
std::string KindPhrase(uint32_t kind) {
  const std::string name = PluginKindName(kind);
  const bool vowel = name.find_first_of("aeiou") == 0;
  return (vowel ? "an " : "a ") + name + " plug-in";
}

// Opens `fileName` and returns its interface object when it is the plug-in wanted; otherwise
// closes the library, leaves the reason in `why` and returns null. Only the plain header of
// the object is read before its kind is known: nothing in a library of the wrong kind runs.
template <class Interface>
Interface* OpenPlugin(platform::DynamicLibrary& library, const char* fileName, PluginWanted wanted,
                      std::string* why) {
  if (!library.Open(fileName, why)) return nullptr;
  auto entry = reinterpret_cast<PluginEntry>(library.Symbol(kPluginEntryName));
  PluginInterface* object = entry != nullptr ? entry() : nullptr;
  const PluginIdentity identity = object != nullptr ? PluginInterface::IdentityAt(object) : PluginIdentity{};
  if (entry == nullptr) {
    *why = "no GetInterface";
  } else if (object == nullptr) {
    *why = "GetInterface gave no object";
  } else if (identity.magic != kPluginMagic) {
    *why = "not a plug-in of this engine";
  } else if (identity.kind != static_cast<uint32_t>(wanted.kind)) {
    *why = KindPhrase(identity.kind) + ", not " + KindPhrase(static_cast<uint32_t>(wanted.kind));
  } else if (identity.version != wanted.version) {
    *why = "contract version " + std::to_string(identity.version) + ", not " + std::to_string(wanted.version);
  } else {
    // Every interface has PluginInterface as its first base, at the start of the object.
    return static_cast<Interface*>(object);
  }
  library.Close();
  return nullptr;
}

void LogRefused(const char* operation, const char* fileName, const std::string& why, const char* then) {
  LogWarning("TarnixApp::%s refused %s: %s%s", operation, fileName, why.c_str(), then);
}

constexpr const char* kSilentStandsIn = "; the silent sound device stands in";

}  // namespace

IRenderer* TarnixApp::SwitchRenderer(const char* fileName) {
  console_.Print("SwitchRenderer %s", Printable(fileName));
  // A renderer loaded after start-up is started at once; the window leaves full screen with
  // the renderer that put it there, so that the next one finds it as it was and takes it back.
  const bool restart = fileName != nullptr && rendererScreen_.started;
  const bool fullscreen = restart && PluginRuns(PluginKind::kRenderer) && renderer_->IsFullscreen();
  if (fullscreen) renderer_->ToggleFullscreen();
  UnloadRenderer();
  if (fileName == nullptr) {
    RepaintWindow();
    appEvents_.Fire(AppEvent(kAppEventRendererSwitched, 0, 0));
    return nullptr;
  }
  std::string why;
  IRenderer* renderer =
      OpenPlugin<IRenderer>(rendererLibrary_, fileName, {PluginKind::kRenderer, kRendererContractVersion}, &why);
  if (renderer != nullptr) {
    renderer_ = renderer;
    IEnvironment::Instance().SetService("Renderer", renderer);
    if (restart && !RestartRenderer(*renderer, fileName, fullscreen)) renderer = nullptr;
  } else {
    LogRefused("SwitchRenderer", fileName, why, "");
    if (restart) {
      console_.Print("SwitchRenderer %s not loaded, no renderer runs: %s", fileName, why.c_str());
      RepaintWindow();
    }
  }
  appEvents_.Fire(AppEvent(kAppEventRendererSwitched, 0, 0));
  return renderer;
}

bool TarnixApp::StartRenderer(IRenderer& renderer, int32_t width, int32_t height, int32_t bits) {
  if (!renderer.Init(width, height, bits, window_, 0, &IEnvironment::Instance())) return false;
  rendererScreen_ = RendererScreen{true, width, height, bits};
  return true;
}

bool TarnixApp::RestartRenderer(IRenderer& renderer, const char* fileName, bool fullscreen) {
  if (!renderer.Init(rendererScreen_.width, rendererScreen_.height, rendererScreen_.bits, window_, 0,
                     &IEnvironment::Instance())) {
    LogRefused("SwitchRenderer", fileName, "Init failed", "");
    console_.Print("SwitchRenderer %s does not start, no renderer runs", fileName);
    // The failed renderer still gets its shutdown call; the window paints itself again.
    UnloadRenderer();
    RepaintWindow();
    return false;
  }
  if (fullscreen) renderer.ToggleFullscreen();
  RendererRestarted(renderer);
  TellRendererCame();
  // The confinement lies on the renderer's screen, stretched over the window as it is now.
  if (!platform::IsRectEmpty(clipRect_)) SetCursorClip(askedClip_);
  return true;
}

void TarnixApp::TellRendererCame() {
  IRenderer* renderer = renderer_;
  TellPluginObservers([renderer](PluginObserver& o) { o.OnRendererCame(renderer); });
  // A state may pop or push others while it makes its objects again: the walk holds a copy.
  const std::vector<GameState*> states = States();
  for (GameState* state : states) state->OnRendererCame(*renderer);
}

ISound* TarnixApp::SwitchSound(const char* fileName) {
  console_.Print("SwitchSound %s", Printable(fileName));
  UnloadSound();
  if (fileName == nullptr) {
    // The unload left the silent device in place.
    RepaintWindow();
    appEvents_.Fire(AppEvent(kAppEventSoundSwitched, 0, 0));
    return nullptr;
  }
  std::string why;
  ISound* sound = OpenPlugin<ISound>(soundLibrary_, fileName, {PluginKind::kSound, kSoundContractVersion}, &why);
  if (sound == nullptr) {
    LogRefused("SwitchSound", fileName, why, kSilentStandsIn);
    return SwitchSound(nullptr);
  }
  sound_ = sound;
  if (!sound->Init(&IEnvironment::Instance(), window_, 16)) {
    LogRefused("SwitchSound", fileName, "Init failed", kSilentStandsIn);
    return SwitchSound(nullptr);
  }
  IEnvironment::Instance().SetService("Sound", sound);
  appEvents_.Fire(AppEvent(kAppEventSoundSwitched, 0, 0));
  return sound_;
}

IMusic* TarnixApp::SwitchMusic(const char* fileName) {
  console_.Print("SwitchMusic %s", Printable(fileName));
  UnloadMusic();
  if (fileName == nullptr) return nullptr;
  std::string why;
  IMusic* music = OpenPlugin<IMusic>(musicLibrary_, fileName, {PluginKind::kMusic, kMusicContractVersion}, &why);
  if (music == nullptr) {
    LogRefused("SwitchMusic", fileName, why, "");
    appEvents_.Fire(AppEvent(kAppEventMusicSwitched, 0, 0));
    return nullptr;
  }
  music_ = music;
  IEnvironment::Instance().SetService("Music", music);
  if (!music->Init(&IEnvironment::Instance(), window_)) {
    LogRefused("SwitchMusic", fileName, "Init failed", "");
    return SwitchMusic(nullptr);
  }
  appEvents_.Fire(AppEvent(kAppEventMusicSwitched, 0, 0));
  return music_;
}

IInput* TarnixApp::SwitchInput(const char* fileName) {
  console_.Print("SwitchInput %s", Printable(fileName));
  UnloadInput();
  if (fileName == nullptr) return nullptr;
  std::string why;
  IInput* input = OpenPlugin<IInput>(inputLibrary_, fileName, {PluginKind::kInput, kInputContractVersion}, &why);
  if (input == nullptr) {
    LogRefused("SwitchInput", fileName, why, "");
    return nullptr;
  }
  input_ = input;
  if (!input->Init(&IEnvironment::Instance(), window_)) {
    LogRefused("SwitchInput", fileName, "Init failed", "");
    return SwitchInput(nullptr);
  }
  IEnvironment::Instance().SetService("Input", static_cast<Service*>(input));
  TellPluginObservers([input](PluginObserver& o) { o.OnInputCame(input); });
  appEvents_.Fire(AppEvent(kAppEventInputSwitched, 0, 0));
  return input_;
}
