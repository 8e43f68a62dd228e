// A fake engine for game code tests: the four recording plug-ins of FakePlugins.h, a small
// asset table the test fills by name (the section table also answers SectionNames), its own
// named variables and its own event queue.
//
// The plug-in pointers start at the fakes and may be set to another object; a missing plug-in
// is its stand-in (&NullRenderer::Instance(), &NullInputDevice::Instance() ...), as the
// application installs it. Plug-in switches are played with SwitchRendererOff, SwitchRendererOn
// and SwitchInputTo, which tell the registered observers as the application does (a switch to
// null leaves the stand-in). EventsOf lists what was posted under an event name (PostsOf its
// texts), for states that ask for a state change.
//
// FakeEngineContextOf<Interface> serves any interface that extends EngineContext (the
// game's GameContext); FakeEngineContext is the plain one.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/app/GlobalRegistry.h"
#include "engine/app/RendererAssetNames.h"
#include "engine/assets/Asset.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "tests/support/FakePlugins.h"

template <class Interface = EngineContext>
class FakeEngineContextOf : public Interface {
 public:
  FakeEngineContextOf() {
    for (const char* name : kRequests) events_.RegisterEvent(name);
    events_.AddListener(&recorder_);
  }
  ~FakeEngineContextOf() override {
    events_.RemoveListener(&recorder_);
    for (const char* name : kRequests) events_.UnregisterEvent(events_.FindEvent(name));
  }

  // ------------------------------------------------------------ what the test sets
  fakes::RecordingRenderer recordingRenderer;
  fakes::ScriptedInput scriptedInput;
  fakes::RecordingSound recordingSound;
  fakes::RecordingMusic recordingMusic;
  IRenderer* renderer = &recordingRenderer;
  IInput* input = &scriptedInput;
  ISound* sound = &recordingSound;
  IMusic* music = &recordingMusic;

  std::map<std::string, ::Texture*> textures;
  std::map<std::string, ImageSection> sections;
  std::map<std::string, IFont*> fonts;
  std::map<std::string, SoundSample*> sounds;
  std::map<std::string, XMesh*> meshes;
  std::map<std::string, BoundingBox> meshBounds;
  std::map<std::string, intptr_t> vertexBuffers;
  std::vector<Animation>* animations = nullptr;  // null: none

  // ------------------------------------------------------------ EngineContext
  IRenderer& Renderer() const override { return *renderer; }
  IInput& Input() const override { return *input; }
  ISound& SoundDevice() const override { return *sound; }
  IMusic& Music() const override { return *music; }
  ::Texture* Texture(const std::string& name) override { return Find(textures, name, nullptr); }
  ImageSection Section(const std::string& name) override { return Find(sections, name, ImageSection()); }
  std::vector<std::string> SectionNames() override {
    std::vector<std::string> names;
    for (const auto& entry : sections) names.push_back(entry.first);
    return names;
  }
  IFont* Font(const std::string& name) override { return Find(fonts, name, nullptr); }
  SoundSample* Sound(const std::string& name) override { return Find(sounds, name, nullptr); }
  XMesh* Mesh(const std::string& name) override { return Find(meshes, name, nullptr); }
  BoundingBox MeshBounds(const std::string& name) override { return Find(meshBounds, name, BoundingBox()); }
  intptr_t VertexBuffer(const std::string& name) override { return Find(vertexBuffers, name, intptr_t{0}); }
  const std::vector<Animation>& Animations() const override {
    static const std::vector<Animation> kNone;
    return animations != nullptr ? *animations : kNone;
  }
  GlobalRegistry& Registry() override { return registry_; }
  CEventQueue& Events() override { return events_; }
  void AddPluginObserver(PluginObserver* observer) override {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
      observers_.push_back(observer);
  }
  void RemovePluginObserver(PluginObserver* observer) override {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
  }

  // ------------------------------------------------------------ plug-in switches
  // The renderer goes as the application lets it go; `names` tells which asset each of its
  // fonts and textures is.
  void SwitchRendererOff(const RendererAssetNames& names = RendererAssetNames()) {
    IRenderer* going = renderer;
    for (PluginObserver* o : Observers()) o->OnRendererGoing(going, names);
    renderer = &NullRenderer::Instance();
  }
  // A renderer started at run time comes, its assets in the tables above (the test puts them there).
  void SwitchRendererOn(IRenderer* next) {
    renderer = next;
    for (PluginObserver* o : Observers()) o->OnRendererCame(next);
  }
  void SwitchInputTo(IInput* next) {
    if (input != &NullInputDevice::Instance())
      for (PluginObserver* o : Observers()) o->OnInputGoing(input);
    input = next != nullptr ? next : &NullInputDevice::Instance();
    if (next != nullptr)
      for (PluginObserver* o : Observers()) o->OnInputCame(input);
  }
  bool IsObserved(const PluginObserver* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
  }

  // ------------------------------------------------------------ posted events
  // The events posted under `name` so far, and their texts. The application's requests
  // (event_name::kChangeState ...) are registered from the start, others by the test.
  std::vector<QueueEvent> EventsOf(const std::string& name) {
    events_.Dispatch();
    std::vector<QueueEvent> posted;
    for (const QueueEvent& event : recorder_.events)
      if (event.id == events_.FindEvent(name)) posted.push_back(event);
    return posted;
  }
  std::vector<std::string> PostsOf(const std::string& name) {
    std::vector<std::string> texts;
    for (const QueueEvent& event : EventsOf(name)) texts.push_back(event.text);
    return texts;
  }

 private:
  static constexpr const char* kRequests[] = {event_name::kChangeState, event_name::kPushState,
                                               event_name::kPopState, event_name::kShutDown};

  struct Recorder : QueueListener {
    void OnEvent(const QueueEvent& event) override { events.push_back(event); }
    std::vector<QueueEvent> events;
  };

  template <class Map>
  static typename Map::mapped_type Find(const Map& map, const std::string& name,
                                        typename Map::mapped_type fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
  }
  std::vector<PluginObserver*> Observers() const { return observers_; }

  GlobalRegistry registry_;
  CEventQueue events_;
  Recorder recorder_;
  std::vector<PluginObserver*> observers_;
};

using FakeEngineContext = FakeEngineContextOf<>;
