// EngineContext: the one way game code reaches the engine.
//
// It hands out the four plug-ins, the asset project's objects by name, the engine's named
// variables, the named-event queue (names in engine/core/EventNames.h) and notices of
// plug-in switches. Game states get it from GameState::Engine(); world objects from the
// world they live in; the GUI from GUIManagerBase::UseEngine. The game's settings come on
// top of it through GameContext (game/shell/GameContext.h: GameContext::Of(state)), which
// the game's application hands out in its place. Nothing else in game code looks services
// up by name, reaches for a singleton or casts a state's owner.
//
// Every plug-in accessor answers a plug-in: while none runs (a library missing, refused or
// unloaded, a test without one) its stand-in (NullRenderer, NullInputDevice, NullSoundDevice,
// NullMusicPlayer in the contract headers) draws, hears and plays nothing and answers every
// question with a neutral value, so game code calls it untested.
// Asset lookups answer null or an empty value for a name the project lacks, and log it.
//
// The application implements it (TarnixAppContext in TarnixApp.h, set on the state stack
// with SetEngine; an application of its own replaces it with TarnixApp::UseContext); tests
// hand in a fake of their own (tests/support/FakeEngineContext.h, FakeGameContext.h). The interface is abstract, so code
// that uses it links without the application.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/ImageSection.h"

class IRenderer;
class IInput;
class ISound;
class IMusic;
class IFont;
class SoundSample;
class XMesh;
class GlobalRegistry;
class CEventQueue;
class RendererAssetNames;
struct Animation;

// Told of plug-in switches, so that whoever keeps a plug-in's objects (fonts, textures,
// a listener on the input device) lets go of them while the plug-in's library is still
// loaded, and takes them again from the plug-in that comes next. Called on the main thread,
// from inside the switch.
class PluginObserver {
 public:
  virtual ~PluginObserver() = default;
  // The renderer goes: it still runs, so what was made with it can be given back; it is
  // stopped and its library unloaded next. `names` tells which asset each of its fonts and
  // textures is, for taking the same asset again from the renderer that comes.
  virtual void OnRendererGoing(IRenderer* /*renderer*/, const RendererAssetNames& /*names*/) {}
  // A renderer loaded at run time has started on the window and made the project's assets.
  virtual void OnRendererCame(IRenderer* /*renderer*/) {}
  // The input plug-in is stopped and unloaded next.
  virtual void OnInputGoing(IInput* /*input*/) {}
  // A new input plug-in has started.
  virtual void OnInputCame(IInput* /*input*/) {}
  // The engine itself goes; every plug-in goes with it.
  virtual void OnEngineGoing() {}
};

class EngineContext {
 public:
  virtual ~EngineContext() = default;

  // ------------------------------------------------------------ plug-ins
  virtual IRenderer& Renderer() const = 0;
  virtual IInput& Input() const = 0;
  virtual ISound& SoundDevice() const = 0;
  virtual IMusic& Music() const = 0;

  // ------------------------------------------------------------ assets by name
  virtual ::Texture* Texture(const std::string& name) = 0;
  virtual ImageSection Section(const std::string& name) = 0;
  // The names of the image sections the project holds, in name order (the editor lists them
  // to pick from). A context without a project (a tool's) keeps this default and lists none.
  virtual std::vector<std::string> SectionNames() { return {}; }
  virtual IFont* Font(const std::string& name) = 0;
  virtual SoundSample* Sound(const std::string& name) = 0;
  virtual XMesh* Mesh(const std::string& name) = 0;
  virtual BoundingBox MeshBounds(const std::string& name) = 0;
  virtual intptr_t VertexBuffer(const std::string& name) = 0;
  virtual const std::vector<Animation>& Animations() const = 0;

  // ------------------------------------------------------------ settings and events
  // The engine's named text variables (console "set", the log viewer's "[set]").
  virtual GlobalRegistry& Registry() = 0;
  virtual CEventQueue& Events() = 0;

  // ------------------------------------------------------------ plug-in switches
  // An observer stays registered until removed or until OnEngineGoing. A context whose
  // plug-ins never change (a tool's, a test's) keeps these defaults and tells nobody.
  virtual void AddPluginObserver(PluginObserver* /*observer*/) {}
  virtual void RemovePluginObserver(PluginObserver* /*observer*/) {}
};

// The plug-ins of `engine`, or their stand-ins where there is none (a state on no stack, a world
// a tool made): code that may run without an engine calls them untested too.
IRenderer& RendererOf(const EngineContext* engine);
IInput& InputOf(const EngineContext* engine);
ISound& SoundOf(const EngineContext* engine);
IMusic& MusicOf(const EngineContext* engine);
