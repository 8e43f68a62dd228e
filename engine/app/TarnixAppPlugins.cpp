// TarnixApp: loading and unloading the four plug-in libraries.
//
// Each loader prints its call to the console, unloads the current plug-in, loads the named
// library, asks its exported "GetInterface" for the interface object, starts and registers
// it, and announces the switch with an AppEvent. The platform's library loader maps the
// ".dll" names to the ".so" files beside the program.
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ISound.h"
#include "engine/app/TarnixApp.h"

namespace {

const char* Printable(const char* fileName) { return fileName ? fileName : "(none)"; }

// The interface object of an opened library, or null without "GetInterface".
template <class Fn>
auto InterfaceOf(const platform::DynamicLibrary& library) -> decltype(Fn()()) {
  if (!library.IsOpen()) return nullptr;
  auto entry = reinterpret_cast<Fn>(library.Symbol("GetInterface"));
  return entry != nullptr ? entry() : nullptr;
}

}  // namespace

IRenderer* TarnixApp::SwitchRenderer(const char* fileName) {
  console_.Print("SwitchRenderer %s", Printable(fileName));
  UnloadRenderer();
  if (fileName == nullptr) {
    RepaintWindow();
    appEvents_.Fire(AppEvent(kAppEventRendererSwitched, 0, 0));
    return nullptr;
  }
  if (rendererLibrary_.Open(fileName)) renderer_ = InterfaceOf<GetRendererInterfaceFn>(rendererLibrary_);
  if (renderer_ != nullptr)
    IEnvironment::Instance().SetService("Renderer", renderer_);
  else
    rendererLibrary_.Close();
  appEvents_.Fire(AppEvent(kAppEventRendererSwitched, 0, 0));
  return renderer_;
}

ISound* TarnixApp::SwitchSound(const char* fileName) {
  console_.Print("SwitchSound %s", Printable(fileName));
  UnloadSound();
  if (fileName == nullptr) {
    // Every caller uses the sound interface untested: the silent device stands in.
    sound_ = &NullSoundDevice::Instance();
    RepaintWindow();
    appEvents_.Fire(AppEvent(kAppEventSoundSwitched, 0, 0));
    return nullptr;
  }
  ISound* sound = nullptr;
  if (soundLibrary_.Open(fileName)) sound = InterfaceOf<GetSoundInterfaceFn>(soundLibrary_);
  if (sound == nullptr) {
    soundLibrary_.Close();
    return SwitchSound(nullptr);
  }
  sound_ = sound;
  if (!sound->Init(&IEnvironment::Instance(), window_, 16)) return SwitchSound(nullptr);
  IEnvironment::Instance().SetService("Sound", sound);
  appEvents_.Fire(AppEvent(kAppEventSoundSwitched, 0, 0));
  return sound_;
}

IMusic* TarnixApp::SwitchMusic(const char* fileName) {
  console_.Print("SwitchMusic %s", Printable(fileName));
  UnloadMusic();
  if (fileName == nullptr) return nullptr;
  IMusic* music = nullptr;
  if (musicLibrary_.Open(fileName)) music = InterfaceOf<GetMusicInterfaceFn>(musicLibrary_);
  if (music == nullptr) {
    musicLibrary_.Close();
    appEvents_.Fire(AppEvent(kAppEventMusicSwitched, 0, 0));
    return nullptr;
  }
  music_ = music;
  IEnvironment::Instance().SetService("Music", music);
  if (!music->Init(&IEnvironment::Instance(), window_)) return SwitchMusic(nullptr);
  appEvents_.Fire(AppEvent(kAppEventMusicSwitched, 0, 0));
  return music_;
}

IInput* TarnixApp::SwitchInput(const char* fileName) {
  console_.Print("SwitchInput %s", Printable(fileName));
  UnloadInput();
  if (fileName == nullptr) return nullptr;
  IInput* input = nullptr;
  if (inputLibrary_.Open(fileName)) input = InterfaceOf<GetInputInterfaceFn>(inputLibrary_);
  if (input == nullptr) {
    inputLibrary_.Close();
    return nullptr;
  }
  input_ = input;
  if (!input->Init(&IEnvironment::Instance(), window_)) return SwitchInput(nullptr);
  IEnvironment::Instance().SetService("Input", static_cast<Service*>(input));
  TellPluginObservers([input](PluginObserver& o) { o.OnInputCame(input); });
  appEvents_.Fire(AppEvent(kAppEventInputSwitched, 0, 0));
  return input_;
}
