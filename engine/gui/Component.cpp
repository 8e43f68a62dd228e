// A component's place in the tree, its state and flags, its plain operations and its own
// handling of the messages that its children left. Caption layout, layout attributes and
// cloning live in CaptionLayout.cpp, ComponentXML.cpp and ComponentClone.cpp.
#include "engine/gui/Component.h"

#include <algorithm>
#include <climits>

#include "engine/gui/CaptionLayout.h"
#include "engine/gui/GUIManager.h"

namespace {

// Owner chains are short; the bound only protects against a chain that loops.
constexpr int kMaxOwnerSteps = 256;

}  // namespace

int32_t ClampToInt32(int64_t value) {
  // Saturates instead of wrapping: 3,000,000,000 gives INT32_MAX.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// ---------------------------------------------------------------- construction and place in the tree

Component::Component(int32_t id) : ID(id) {
  SetName("Component");
  // Derives the client rectangle from the borders and splits the caption into it.
  RecomputeClientRect();
}

Component::Component(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id)
    : X(x), Y(y), Width(width), Height(height), ID(id) {
  SetName("Component");
  RecomputeClientRect();
}

Component::Component(int32_t x, int32_t y, int32_t width, int32_t height,
                     const std::string& caption, int32_t id)
    : X(x), Y(y), Width(width), Height(height), Caption(caption), ID(id) {
  SetName("Component");
  RecomputeClientRect();
}

Component::~Component() {
  captionLines_.clear();
  handlers_.clear();
  // Internal tables are emptied first, so nothing later in destruction runs a handler or queued
  // message of this object.
  EventListener<GUIMessage>::queue.clear();
  // Listeners (a hot tip on its target, a composite on its parts) must not keep a pointer
  // to a component that goes without having been queued for deletion.
  if (!IsDead()) {
    GUIEvent event;
    event.code = gui_evt::kDestroying;
    event.senderId = ID;
    event.sender = this;
    Fire(event);
  }
  RemoveAllListeners();

  // A copy, since queueing the children for deletion changes `children_`.
  const std::vector<Component*> children = children_;
  for (Component* c : children) DestroyChildLater(c);
  FlushDeletions();
  // Children that were not in the list of pending deletions (already dead elsewhere).
  while (!children_.empty()) delete children_.front();

  ForgetSubtree(this, false);
  // Detached from its tree, it may still be what its GUI points to (Component::RemoveChild
  // clears nothing on the root).
  if (gui_ != nullptr) gui_->Unregister(this);
  // Unlinks from the parent's list, which is what lets a parent's delete loop advance.
  if (parentContainer_ != nullptr) parentContainer_->EraseChild(this);
  parentContainer_ = nullptr;
  parent_ = nullptr;
}

void Component::AddChild(Component* c) {
  // Null and duplicate children are ignored.
  if (c == nullptr || HasChild(c)) return;
  ComponentContainer::AddChild(c);
  // The container's AddChild may not have adopted it. Only when it did is the child wired up here.
  if (c->parentContainer_ != this) return;
  c->parent_ = this;
  // An existing owner is kept. Otherwise the parent becomes the owner.
  if (c->owner_ == nullptr) c->owner_ = this;
  if (gui_ != nullptr) c->JoinGUI(*gui_);
}

void Component::JoinGUI(GUIManagerBase& gui) {
  // Registration and defaults happen only on a change of GUI.
  if (gui_ != &gui) {
    if (gui_ != nullptr) gui_->Unregister(this);
    gui_ = &gui;
    gui.Register(this);
    TakeDefaultsOf(gui);
  }
  // The children are always walked, on a copy in case `children_` changes during the calls.
  const std::vector<Component*> children = children_;
  for (Component* c : children) c->JoinGUI(gui);
}

void Component::RemoveChild(Component* c) {
  if (!HasChild(c)) return;
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  // Also dropped from the pending deletions, so this container holds it in no list afterwards.
  pendingDeletions_.erase(std::remove(pendingDeletions_.begin(), pendingDeletions_.end(), c),
                          pendingDeletions_.end());
  // The hover pointer belongs to this container; it must not outlive the child's membership.
  // Taken out, the child is under the pointer no more: one moved to another container (the
  // options screen's tabs travel with the page) would stay hovered there for good.
  if (hoverChild_ == c) SetHoverChild(nullptr);
  // The modal pointer is cleared like the hover pointer, for the same reason.
  if (modalChild_ == c) modalChild_ = nullptr;
  c->parent_ = nullptr;
  c->parentContainer_ = nullptr;
}

void Component::DeleteAllChildren() {
  while (!children_.empty()) {
    Component* c = children_.front();
    ForgetSubtree(c, false);
    // Deleting a child unlinks it, so `front()` moves on each pass.
    delete c;  // unlinks itself
  }
  pendingDeletions_.clear();
}

// ---------------------------------------------------------------- state seen through the ancestors and owners

bool Component::IsEnabled() const {
  // Disabled or dead anywhere up the parent chain means disabled.
  for (const Component* c = this; c != nullptr; c = c->parent_)
    if ((c->Flags & (gui_flag::kDisabled | gui_flag::kDead)) != 0) return false;
  return true;
}

bool Component::IsShown() const {
  for (const Component* c = this; c != nullptr; c = c->parent_)
    if (!c->IsVisible()) return false;
  return true;
}

bool Component::Contains(const Component* c) const {
  // True for this component itself and for any descendant through `parent_`.
  for (; c != nullptr; c = c->parent_)
    if (c == this) return true;
  return false;
}

// Walks the owner chain; at each step it tests the component and all its parents against `other`.
// The next step is the owner, or the parent's owner when there is none. Example: a component whose
// parent is the root but whose owner is C is related to C at the second step.
bool Component::IsRelatedTo(const Component* other) const {
  if (other == nullptr) return false;
  const Component* c = this;
  for (int step = 0; c != nullptr && step < kMaxOwnerSteps; ++step) {
    for (const Component* a = c; a != nullptr; a = a->parent_)
      if (a == other) return true;
    const Component* next = c->owner_;
    if (next == nullptr && c->parent_ != nullptr) next = c->parent_->owner_;
    // A self-owned component would loop forever, and longer cycles are cut off at kMaxOwnerSteps.
    if (next == c) break;
    c = next;
  }
  return false;
}

// ---------------------------------------------------------------- plain operations

bool Component::Send(int32_t type, int32_t x, int32_t y, intptr_t value) {
  GUIMessage message;
  message.type = type;
  message.x = x;
  message.y = y;
  message.value = value;
  // Handled synchronously; returns whether some handler took the message.
  return HandleMessage(message);
}

// These go through messages, so overrides of HandleMessage see every move, resize, and enable.
void Component::Move(int32_t x, int32_t y) { Send(gui_msg::kSetPosition, x, y); }
void Component::Resize(int32_t w, int32_t h) { Send(gui_msg::kSetSize, w, h); }
void Component::ResizeOuter(int32_t w, int32_t h) { Send(gui_msg::kSetOuterSize, w, h); }
void Component::Enable(bool flag) { Send(gui_msg::kEnable, 0, 0, flag ? 1 : 0); }

void Component::ReleaseCaptureIfInside() {
  ComponentContainer* root = GetRoot();
  // Releases only when the capture holder is this component or a descendant.
  if (root != this && root->GetCaptureHolder() != nullptr && Contains(root->GetCaptureHolder()))
    root->ReleaseCapture();
}

void Component::Show(bool flag) {
  if (flag) {
    Flags &= ~gui_flag::kHidden;
    return;
  }
  Flags |= gui_flag::kHidden;
  ReleaseCaptureIfInside();
  ComponentContainer* root = GetRoot();
  Component* focus = root->GetFocus();
  // Hiding hands the focus to the parent container's next target when the focus is here or in
  // something related to it.
  if (focus != nullptr && (focus == this || focus->IsRelatedTo(this)) && parentContainer_ != nullptr) {
    if (Component* next = parentContainer_->NextFocusTarget(focus, false)) next->TakeFocus();
  }
}

void Component::TakeFocus() {
  // Without a container or while disabled, the focus stays where it is.
  if (parentContainer_ == nullptr || !IsEnabled()) return;
  GetRoot()->SetFocus(this);
}

void Component::CaptureMouse() {
  ComponentContainer* root = GetRoot();
  // A root never captures itself.
  if (root == this) return;
  root->SetCapture(this);
}

void Component::SetEdge(uint32_t bits, uint32_t mask) {
  Edge = (Edge & ~mask) | bits;
  // Resending the size recomputes the client rectangle with the new border widths.
  Send(gui_msg::kSetSize, Width, Height);
}

void Component::SetColor(int index, uint32_t argb) {
  if (index < 0 || index >= kComponentColorCount) return;
  colors_[index] = argb;
  // The bit marks the colour as set on this component. SetTakenColor stores a colour but clears
  // the bit.
  ownColors_ |= uint64_t{1} << index;
}

void Component::SetTakenColor(int index, uint32_t argb) {
  if (index < 0 || index >= kComponentColorCount) return;
  colors_[index] = argb;
  ownColors_ &= ~(uint64_t{1} << index);
}

uint32_t Component::GetColor(int index) const {
  // An out-of-range index reads 0.
  return (index >= 0 && index < kComponentColorCount) ? colors_[index] : 0;
}

void Component::AddHandler(int32_t code, const GUIHandler& handler) {
  // Uncallable handlers and duplicates for the same code are ignored.
  if (!handler.IsCallable()) return;
  auto& list = handlers_[code];
  if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
}

Rect Component::GetRootRect() {
  int32_t x = X;
  int32_t y = Y;
  // Adds each ancestor's position and client origin. Example: X=5 in a parent at X=100 whose
  // client origin is 2 gives x=107.
  for (Component* a = parent_; a != nullptr; a = a->parent_) {
    const Point origin = a->GetClientOrigin();
    x += a->X + origin.x;
    y += a->Y + origin.y;
  }
  return Rect{x, y, x + Width, y + Height};
}

// ---------------------------------------------------------------- overridable operations

Component* Component::FindByID(int32_t id) { return FindChildByID(id); }

void Component::NotifyListeners(int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  // Hands the event straight to DispatchEvent. Notify goes through PostEvent and is skipped when
  // dead.
  DispatchEvent(this, ID, code, p1, p2, p3, p4);
}

void Component::Notify(int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (IsDead()) return;
  PostEvent(this, ID, code, p1, p2, p3, p4);
}

std::string Component::GetCaption() const { return Caption; }

uint32_t Component::SetStyle(uint32_t bits, uint32_t mask) {
  // Returns the new style. Resending the size refreshes the client rectangle for styles that
  // change borders.
  Style = (Style & ~mask) | bits;
  Send(gui_msg::kSetSize, Width, Height);
  return Style;
}

void Component::SetFlags(uint32_t bits, uint32_t mask) { Flags = (Flags & ~mask) | bits; }

void Component::SetTextAlignment(uint32_t bits) {
  TextAlignment = bits;
  // Re-splits with the current client rectangle.
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

void Component::AdjustRectByBorder(Point& size, bool grow) {
  // Sides 3 and 4 widen the rectangle, and sides 1 and 6 heighten it. Example: with Edge 4 every
  // side is 2, so growing adds 4 to each.
  const int32_t dx = GetBorderWidth(3) + GetBorderWidth(4);
  const int32_t dy = GetBorderHeight(1) + GetBorderHeight(6);
  size.x += grow ? dx : -dx;
  size.y += grow ? dy : -dy;
}

void Component::RecomputeClientRect() {
  // In the component's own coordinates, inset by the borders. The caption is re-split to the new
  // width.
  clientRect_ = Rect{GetBorderWidth(3), GetBorderHeight(1), Width - GetBorderWidth(4),
                     Height - GetBorderHeight(6)};
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

void Component::Update(float) {}

bool Component::IsPointInClient(Point p) {
  const Rect client = GetClientRect();
  // `p` is relative to the client origin.
  return p.x >= 0 && p.x < client.right && p.y >= 0 && p.y < client.bottom;
}

bool Component::IsHovered() { return (Flags & gui_flag::kHovered) != 0; }

bool Component::IsPointInside(Point p) { return p.x >= 0 && p.x < Width && p.y >= 0 && p.y < Height; }

void Component::SetCaption(const std::string& text) {
  // Passes the string's address in `value`. It is read synchronously while handling kSetCaption,
  // so the temporary stays alive.
  Send(gui_msg::kSetCaption, 0, 0, reinterpret_cast<intptr_t>(&text));
}

void Component::SetCaption(const char* text) { SetCaption(std::string(text != nullptr ? text : "")); }

int32_t Component::GetBorderWidth(int) {
  // The side is not used: edge bit 2 gives 1, otherwise bits 1 or 4 give 2, otherwise 1.
  if ((Edge & 2) != 0) return 1;
  if ((Edge & (1 | 4)) != 0) return 2;
  return 1;
}

int32_t Component::GetBorderHeight(int side) { return GetBorderWidth(side); }

void Component::SetFont(IFont* font) {
  font_ = font;
  // The caption is re-split with the new font's widths.
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

// ---------------------------------------------------------------- own message handling

bool Component::HandleMessage(const GUIMessage& message) {
  if (IsDead()) return false;
  const int32_t type = message.type;
  // A disabled component drops input messages but still takes the others, such as size or enable.
  if (!IsEnabled() && gui_msg::IsInputMessage(type)) return false;
  // RouteMessage gets the message first. Only what it leaves falls to the handling below.
  if (RouteMessage(message)) return true;

  const bool dragged = (Flags & gui_flag::kDragged) != 0;
  const Point origin = GetClientOrigin();
  switch (type) {
    case gui_msg::kMouseEntered:
      Notify(gui_evt::kMouseEntered);
      return false;
    case gui_msg::kMouseLeft:
      Notify(gui_evt::kMouseLeft);
      return false;
    case gui_msg::kMouseMove:
      if (dragged) return false;
      // Message coordinates are client-relative, so the origin is added back for the outer-box
      // test.
      if (!IsHovered() && IsPointInside(Point{message.x + origin.x, message.y + origin.y})) {
        Flags |= gui_flag::kHovered;
        GUIMessage entered = message;
        entered.type = gui_msg::kMouseEntered;
        HandleMessage(entered);
      }
      Notify(gui_evt::kMouseMoved, message.x, message.y, message.buttons, message.value);
      return false;
    case gui_msg::kButton1Down:
      if (dragged) return false;
      Notify(gui_evt::kButton1Down, message.x, message.y, message.buttons, message.value);
      // A click on no child takes the focus, unless kClickKeepsFocus is set, and is consumed. A
      // click on a child is left to that child.
      if (FindChildAt(Point{message.x, message.y}, false, false) == nullptr) {
        if ((Flags & gui_flag::kClickKeepsFocus) == 0) TakeFocus();
        return true;
      }
      return false;
    case gui_msg::kButton1Up:
      if (!dragged) Notify(gui_evt::kButton1Up, message.x, message.y, message.buttons, message.value);
      return false;
    case gui_msg::kBorderMove: {
      if (dragged) return false;
      if (!IsHovered()) {
        Flags |= gui_flag::kHovered;
        GUIMessage entered = message;
        entered.type = gui_msg::kMouseEntered;
        // Border coordinates are outer, so the synthesised enter message is shifted into client
        // coordinates.
        entered.x = message.x - origin.x;
        entered.y = message.y - origin.y;
        HandleMessage(entered);
      }
      if (message.buttons != 0 && (Flags & gui_flag::kClickKeepsFocus) == 0) TakeFocus();
      // The first press of button 1 on a draggable border starts a drag. The press point is kept
      // in root coordinates, and the root remembers the dragged component.
      if ((message.buttons & 1) != 0 && (Flags & gui_flag::kDraggable) != 0 &&
          (Flags & gui_flag::kDragged) == 0) {
        Flags |= gui_flag::kDragged;
        Point p{message.x, message.y};
        PointToRoot(p, this);
        dragOffset_ = p;
        ComponentContainer* root = GetRoot();
        if (root != this) root->dragged_ = this;
        return true;
      }
      return false;
    }
    case gui_msg::kButton2Down:
      if (dragged) return false;
      Notify(gui_evt::kButton2Down, message.x, message.y, message.buttons, message.value);
      if (FindChildAt(Point{message.x, message.y}, false, false) == nullptr &&
          (Flags & gui_flag::kClickKeepsFocus) == 0)
        TakeFocus();
      return false;
    case gui_msg::kButton2Up:
      if (!dragged) Notify(gui_evt::kButton2Up, message.x, message.y, message.buttons, message.value);
      return false;
    case gui_msg::kKeyDown:
      Notify(gui_evt::kKeyDown, message.key);
      return false;
    case gui_msg::kKeyUp:
      Notify(gui_evt::kKeyUp, message.key);
      return false;
    case gui_msg::kChar:
      Notify(gui_evt::kChar, message.key);
      return false;
    case gui_msg::kFocusLost:
      NotifyListeners(gui_evt::kFocusLost);
      return false;
    case gui_msg::kSetSize:
      Width = message.x;
      Height = message.y;
      // The client rectangle and caption lines follow every size change.
      RecomputeClientRect();
      return true;
    case gui_msg::kSetPosition:
      X = message.x;
      Y = message.y;
      NotifyListeners(gui_evt::kMoved, message.x, message.y);
      return true;
    case gui_msg::kDestroying:
      Notify(gui_evt::kDestroying);
      return false;
    case gui_msg::kEnable:
      if (message.value != 0) {
        Flags &= ~gui_flag::kDisabled;
      } else {
        Flags |= gui_flag::kDisabled;
        ReleaseCaptureIfInside();
      }
      return false;
    case gui_msg::kSetOuterSize: {
      Point size{message.x, message.y};
      // The requested size is the inside. With 2-pixel borders, 100 by 20 becomes 104 by 24.
      AdjustRectByBorder(size, true);
      Width = size.x;
      Height = size.y;
      RecomputeClientRect();
      return true;
    }
    case gui_msg::kSetCaption: {
      const auto* text = reinterpret_cast<const std::string*>(message.value);
      // A null pointer clears the caption.
      Caption = text != nullptr ? *text : std::string();
      SplitCaption(Caption, clientRect_, captionLines_, false);
      return true;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------- caption layout

void Component::SplitLines(const std::string& text, std::vector<std::string>& lines) const {
  CaptionLayout::SplitAtBreaks(text, lines);
}

Rect Component::SplitCaption(const std::string& text, const Rect& rect,
                             std::vector<std::string>& lines, bool measure) {
  // Built on each call with the component's current font, so a font change shows at the next
  // split.
  return CaptionLayout(font_).Split(text, rect, lines, measure);
}

Point Component::TextPosition(const std::string& text, uint32_t bits, const Rect* rect) {
  // Without a rectangle the client rectangle is used.
  return CaptionLayout(font_).Position(text, bits, rect != nullptr ? *rect : GetClientRect());
}
