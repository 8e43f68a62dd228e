// The GUI manager: the one root of the component tree, registered as the service "GUI".
//
// It turns the input device's events into GUIMessages, owns the keyboard focus with Tab and
// arrow-key navigation, keeps the colour table, default font and default skin sections that
// controls take when they join it, knows the components that belong to it (so that one deleted
// outside the tree leaves no pointer behind), runs the update walk and the draw walk with a
// stack of clip rectangles and draw offsets, and deletes components queued for deletion.
//
// Depends on: Component.h, the renderer and input interfaces, EngineContext. The application
// hands the GUI its engine (UseEngine): the GUI listens to the engine's input plug-in, drops
// every renderer object when the renderer goes, and follows input switches; the renderer
// pointer itself is handed over before each Render. The window frame is still found as the
// service "WindowFrame".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/app/EngineContext.h"
#include "engine/interfaces/IInput.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/core/Service.h"
#include "engine/graphics/ImageSection.h"
#include "engine/gui/Component.h"

class IFont;
class IRenderer;

using WindowFrameListener = EventListener<DeviceEvent>;

class GUIManagerBase : public ComponentContainer,
                       public InputListener,
                       public Service,
                       public WindowFrameListener,
                       public PluginObserver {
 public:
  GUIManagerBase();
  ~GUIManagerBase() override;

  GUIManagerBase* AsGUI() override { return this; }

  bool HandleMessage(const GUIMessage& message) override;
  void SetFocus(Component* c) override;
  Component* GetFocus() override { return focus_; }

  virtual void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void SetDrawOffset(int32_t x, int32_t y) = 0;
  virtual void PushCurrentClip() = 0;
  virtual void PushClip(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy);
  virtual void PopClip();
  virtual void GetClip(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& ox, int32_t& oy);
  virtual void DestroyByID(int32_t id);
  virtual void Destroy(Component* c);
  virtual void DrawComponent(Component* c);
  virtual void DrawChildren(Component* p);

  // Device events from the input plug-in; always true.
  bool TranslateInput(const InputEvent& event);
  bool OnEvent(const InputEvent& event) override { return TranslateInput(event); }
  bool OnEvent(const DeviceEvent& event) override;
  bool OnEvent(const GUIEvent&) override { return false; }

  void Update(float seconds);
  void OnDisplayResize(int32_t width, int32_t height);
  Component* MoveFocusInDirection(ComponentContainer* container, Component* current, uint16_t key);

  // The engine whose plug-ins the GUI follows and whose asset sections the game's controls
  // draw. Null detaches: the GUI forgets every renderer object and leaves the input device.
  void UseEngine(EngineContext* engine);
  EngineContext* Engine() const { return engine_; }

  // PluginObserver: the engine's plug-in switches. A renderer that goes takes every font and
  // texture out of the components and the defaults; the ones that are assets of the project
  // come back, made by the next renderer, when one comes.
  void OnRendererGoing(IRenderer* renderer, const RendererAssetNames& names) override;
  void OnRendererCame(IRenderer* renderer) override;
  // An asset a component or the GUI itself held when the renderer went, by its place there.
  struct HeldAsset {
    bool font;
    int64_t place;  // of a texture (RendererObjectWalk)
    std::string name;
  };
  void OnInputGoing(IInput* input) override;
  void OnInputCame(IInput* input) override;
  void OnEngineGoing() override;

  // Service: follows "WindowFrame".
  void OnServiceAdded(const std::string& name, Service* service) override;
  void OnServiceRemoved(const std::string& name, Service* service) override;
  void OnAttach() override;
  void OnDetach() override;

  // ---- tables and defaults that controls take when they join this GUI
  uint32_t GetColor(int index) const;
  void SetColor(int index, uint32_t argb);
  IFont* GetDefaultFont() const { return defaultFont_; }
  void SetDefaultFont(IFont* font) { defaultFont_ = font; }
  std::vector<ImageSection>& DefaultSections() { return defaultSections_; }
  std::map<int32_t, ImageSection>& DefaultSectionMap() { return defaultSectionMap_; }

  IRenderer* GetRenderer() const { return renderer_; }
  void SetRenderer(IRenderer* renderer) { renderer_ = renderer; }
  IInput* GetInput() const { return input_; }
  Point GetDrawOffset() const { return drawOffset_; }
  const Rect& GetCurrentClip() const { return currentClip_; }
  bool IsNothingVisible() const { return nothingVisible_; }
  size_t ClipDepth() const { return clipStack_.size(); }

  // ---- the components that belong to this GUI (Component::JoinGUI)
  void Register(Component* c) { members_.insert(c); }
  // c leaves: the GUI forgets it as a member and as focus, capture holder, dragged, hovered or
  // modal child, without telling anybody (it is going away or joining another GUI).
  void Unregister(Component* c);
  void ForgetFocus() { focus_ = nullptr; }

 protected:
  void AttachInput(IInput* input);
  void DetachInput();
  void AttachWindowFrame(Service* service);
  // Takes the renderer's fonts and textures out of every component and default, noting in
  // heldAssets_ the assets that `names` knows (none without names).
  void TakeOutRendererObjects(const RendererAssetNames* names);
  // Puts the noted assets back as the engine has them now.
  void PutBackRendererObjects();
  // The GUI's own defaults as a component's places are walked: the font, the default
  // sections by index, the section map by id.
  void WalkDefaultRendererObjects(RendererObjectWalk& walk);
  void UpdateTree(Component* c, float seconds);
  void DrawBackgroundOf(Component* c);
  // Keys go to the focus when it and its ancestors can take them.
  bool FocusCanTakeKeys(Component* focus) const;
  // Where Tab leads from the focus (the focus itself when nowhere else).
  Component* TabStopAfter(Component* focus, bool backwards);
  // Tab (key down) and the arrow characters move the focus; true when it moved.
  bool MoveFocusByKey(const GUIMessage& message, Component* focus);

  std::vector<Rect> clipStack_;
  std::vector<Point> offsetStack_;
  float elapsed_ = 0.0f;
  IFont* defaultFont_ = nullptr;
  IInput* input_ = nullptr;
  bool nothingVisible_ = false;
  uint32_t colors_[kComponentColorCount] = {};
  Component* focus_ = nullptr;
  Rect currentClip_;
  std::vector<ImageSection> defaultSections_;
  std::map<int32_t, ImageSection> defaultSectionMap_;
  Point drawOffset_;
  IRenderer* renderer_ = nullptr;
  EngineContext* engine_ = nullptr;
  EventBroadcaster<DeviceEvent>* windowFrame_ = nullptr;
  std::unordered_set<Component*> members_;
  // By member, or this manager for its defaults; kept until a renderer comes, however many go
  // before.
  std::unordered_map<const void*, std::vector<HeldAsset>> heldAssets_;
};

class GUIManager : public GUIManagerBase {
 public:
  static GUIManager& Instance();

  void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void SetDrawOffset(int32_t x, int32_t y) override;
  void PushCurrentClip() override;
  virtual void Render();

  ~GUIManager() override;

 private:
  GUIManager();
};
