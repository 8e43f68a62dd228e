// The game context of a state on no game's stack.
#include "game/shell/NullGameContext.h"

#include "engine/app/NullEngineContext.h"
#include "engine/gui/GUIManager.h"

NullGameContext& NullGameContext::Instance() {
  // The object is made with new on the first call and never deleted, so no destructor runs at
  // process end. Later calls return the same object.
  static NullGameContext& game = *new NullGameContext;
  return game;
}

namespace {
EngineContext& Engine() { return NullEngineContext::Instance(); }
}  // namespace

IRenderer& NullGameContext::Renderer() const { return Engine().Renderer(); }
IInput& NullGameContext::Input() const { return Engine().Input(); }
ISound& NullGameContext::SoundDevice() const { return Engine().SoundDevice(); }
IMusic& NullGameContext::Music() const { return Engine().Music(); }
::Texture* NullGameContext::Texture(const std::string& name) { return Engine().Texture(name); }
ImageSection NullGameContext::Section(const std::string& name) { return Engine().Section(name); }
IFont* NullGameContext::Font(const std::string& name) { return Engine().Font(name); }
SoundSample* NullGameContext::Sound(const std::string& name) { return Engine().Sound(name); }
XMesh* NullGameContext::Mesh(const std::string& name) { return Engine().Mesh(name); }
BoundingBox NullGameContext::MeshBounds(const std::string& name) { return Engine().MeshBounds(name); }
intptr_t NullGameContext::VertexBuffer(const std::string& name) { return Engine().VertexBuffer(name); }
const std::vector<Animation>& NullGameContext::Animations() const { return Engine().Animations(); }
GlobalRegistry& NullGameContext::Registry() { return Engine().Registry(); }
CEventQueue& NullGameContext::Events() { return Engine().Events(); }

GUIManager& NullGameContext::GUI() { return GUIManager::Unseen(); }

// False, where the GameContext default passes true, makes the mode answer from settings_. That is
// the same object Settings() returns, so a change made there shows here.
DisplayMode NullGameContext::Display() { return DisplayMode(Renderer(), settings_, false); }
