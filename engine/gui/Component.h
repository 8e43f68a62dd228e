// Component: a node of the tree (ComponentContainer.h) that is also a rectangle with a
// border, caption, flags, colours and a font, and turns the messages it is handed into
// GUIEvents for the root's listeners, its own callbacks and its listeners.
//
// Its work is spread over units with one job each: Component.cpp (place in the tree, state,
// message handling), CaptionLayout (splitting and placing the caption), ComponentXML.cpp
// (layout attributes) and ComponentClone.cpp (what a copy carries).
//
// A component belongs to the GUI it was added under (the GUIManager at the root of its tree):
// it joins that GUI when it, or a parent, is added there, and stays its member after it is
// detached, until it joins another GUI or the GUI goes. Controls take their defaults from the
// GUI they join (Control.h); the GUI forgets a member that is deleted.
//
// Depends on: ComponentContainer.h, the class factory's Prototype, the renderer's IFont, the
// XML element. Drawing is not done here (Control.h); the root with focus, clipping and the
// walks is the GUIManager.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/ComponentContainer.h"
#include "engine/gui/GUIHandler.h"
#include "engine/gui/GUITypes.h"

class GUIManagerBase;
class IFont;
class Texture;
class XMLElement;

// A visit of the places where a component keeps the renderer's objects.
class RendererObjectWalk {
 public:
  virtual ~RendererObjectWalk() = default;
  virtual void Font(IFont*& font) = 0;
  // `place` tells the texture's place among the component's own; it stays the same while the
  // component lives.
  virtual void Texture(int64_t place, ::Texture*& texture) = 0;
};

inline constexpr int kComponentColorCount = gui_color::kCount;

class Component : public ComponentContainer, public Prototype, public EventListener<GUIMessage> {
 public:
  explicit Component(int32_t id = 0);
  Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
  Component(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
            int32_t id);
  ~Component() override;

  void AddChild(Component* c) override;
  void RemoveChild(Component* c) override;
  // Slot 3 of a component deletes its children at once.
  void RemoveAllChildren() override { DeleteAllChildren(); }
  void DeleteAllChildren();
  bool HandleMessage(const GUIMessage& message) override;

  virtual Component* FindByID(int32_t id);
  virtual void NotifyListeners(int32_t code, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0,
                               intptr_t p4 = 0);
  virtual void Notify(int32_t code, intptr_t p1 = 0, intptr_t p2 = 0, intptr_t p3 = 0,
                      intptr_t p4 = 0);
  virtual std::string GetCaption() const;
  virtual uint32_t SetStyle(uint32_t bits, uint32_t mask);
  virtual void SetFlags(uint32_t bits, uint32_t mask);
  virtual void SetTextAlignment(uint32_t bits);
  virtual void AdjustRectByBorder(Point& size, bool grow);
  virtual void RecomputeClientRect();
  virtual void Update(float seconds);
  virtual bool IsPointInClient(Point p);
  virtual bool IsHovered();
  virtual bool IsPointInside(Point p);
  virtual void SetCaption(const std::string& text);
  virtual void SetCaption(const char* text);
  virtual int32_t GetBorderWidth(int side);
  virtual int32_t GetBorderHeight(int side);
  virtual void LoadFromXML(const XMLElement& element);
  virtual void SaveToXML(XMLElement& element);
  virtual void SetFont(IFont* font);
  // Visits every place where this component keeps an object of the renderer (its font, the
  // textures of its sections): the GUI takes them out when the renderer goes, so that nothing
  // reaches into its library after it is unloaded, and puts the same assets back when
  // another renderer has made them.
  virtual void WalkRendererObjects(RendererObjectWalk& walk) { walk.Font(font_); }

  // The message queue's handler is the component's HandleMessage.
  bool OnEvent(const GUIMessage& message) override { return HandleMessage(message); }
  using ComponentContainer::OnEvent;

  Prototype* Clone() const override;

  // ---- plain operations
  void Move(int32_t x, int32_t y);
  void Resize(int32_t w, int32_t h);
  void ResizeOuter(int32_t w, int32_t h);
  void Enable(bool flag);
  void Show(bool flag);
  void TakeFocus();
  void CaptureMouse();
  void SetEdge(uint32_t bits, uint32_t mask);
  void SetColor(int index, uint32_t argb);
  uint32_t GetColor(int index) const;
  // Appends `handler` to the handlers of `code`; one that is there already is not added again.
  void AddHandler(int32_t code, const GUIHandler& handler);
  // A member function of `object`: AddHandler(gui_evt::kClicked, this, &CashScreen::OnWithdraw).
  template <class Object, class Method>
    requires std::is_member_function_pointer_v<Method>
  void AddHandler(int32_t code, Object* object, Method method) {
    AddHandler(code, GUIHandler(object, method));
  }
  // The plain form: `callback` gets `userData` back with the event.
  void AddHandler(int32_t code, void* userData, GUIEventCallback callback) {
    AddHandler(code, GUIHandler(userData, callback));
  }
  // The GUI this component belongs to, or null while it has joined none.
  GUIManagerBase* GUI() const { return gui_; }
  // Makes this component and everything below it members of `gui`. Adding under a GUI does
  // this; a composite control calls it for parts it keeps outside its children.
  void JoinGUI(GUIManagerBase& gui);
  void SetOwner(Component* owner) { owner_ = owner; }
  Component* GetOwner() const { return owner_; }
  Component* GetParent() const { return parent_; }
  Point GetPosition() const { return Point{X, Y}; }
  Point GetSize() const { return Point{Width, Height}; }
  Point GetDragOffset() const { return dragOffset_; }
  Rect GetFrameRect() const { return Rect{0, 0, Width, Height}; }
  Rect GetRootRect();
  bool IsVisible() const { return (Flags & (gui_flag::kHidden | gui_flag::kDead)) == 0; }
  bool IsEnabled() const;
  bool HasFocus() const { return (Flags & gui_flag::kFocused) != 0; }
  bool IsDead() const { return (Flags & gui_flag::kDead) != 0; }
  bool IsRelatedTo(const Component* other) const;
  // True when c is this component or lies inside it (by the parent member).
  bool Contains(const Component* c) const;
  // Visible with every ancestor visible.
  bool IsShown() const;
  // The caption layout in this component's font (CaptionLayout.h); without a rectangle the
  // text is placed in the client rectangle.
  Point TextPosition(const std::string& text, uint32_t bits, const Rect* rect = nullptr);
  // Splits text into lines that fit the rectangle's width (word wrap); with measure the
  // block's extent is returned.
  Rect SplitCaption(const std::string& text, const Rect& rect, std::vector<std::string>& lines,
                    bool measure);
  // Splits only at line feeds and at the two-character escape.
  void SplitLines(const std::string& text, std::vector<std::string>& lines) const;
  IFont* GetFont() const { return font_; }
  const std::string& CaptionText() const { return Caption; }
  // Appends a message for the update walk to deliver.
  void QueueMessage(const GUIMessage& message) { EventListener<GUIMessage>::queue.push_back(message); }
  void ProcessMessages() { EventListener<GUIMessage>::ProcessQueue(); }
  // Sends a message to itself.
  bool Send(int32_t type, int32_t x = 0, int32_t y = 0, intptr_t value = 0);

  uint32_t Edge = 0;
  uint32_t Style = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t Flags = 0;
  std::string Caption;
  int32_t ID = 0;
  int32_t HottipID = 0;
  uint32_t TextAlignment = 15;

 protected:
  friend class ComponentContainer;
  friend class GUIManagerBase;

  // Copies what Clone carries into a freshly built object of the same class.
  void CopyStateTo(Component& target) const;
  void ReleaseCaptureIfInside();
  // Called when the component joins a GUI other than the one it belonged to: a control takes
  // the GUI's defaults here (Control.h); a plain component takes none.
  virtual void TakeDefaultsOf(GUIManagerBase& /*gui*/) {}
  // Whether colour `index` was set on this component (SetColor) rather than taken from a GUI.
  bool HasOwnColor(int index) const {
    return index >= 0 && index < kComponentColorCount && (ownColors_ >> index & 1) != 0;
  }
  // Gives colour `index` the value the component works out from its GUI or state, which a later
  // GUI may work out again.
  void SetTakenColor(int index, uint32_t argb);

  Point dragOffset_;
  uint32_t colors_[kComponentColorCount] = {};
  uint64_t ownColors_ = 0;  // bit i: colour i was set on the component
  GUIManagerBase* gui_ = nullptr;
  Component* parent_ = nullptr;
  Component* owner_ = nullptr;
  std::map<int32_t, std::vector<GUIHandler>> handlers_;
  std::vector<std::string> captionLines_;
  IFont* font_ = nullptr;
};

// Clamps a 64-bit reading into the 32-bit range.
int32_t ClampToInt32(int64_t value);
