// Component tree, routing, focus traversal, deferred deletion, event delivery, caption
// layout and XML attributes of components.
#include "engine/gui/Component.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/interfaces/IRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/gui/GUIManager.h"

namespace {

// Layouts may not make a component larger than this on either axis.
constexpr int32_t kMaxLayoutSize = 16384;
// Owner chains are short; the bound only protects against a chain that loops.
constexpr int kMaxOwnerSteps = 256;

std::string Decimal(int64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
  return buffer;
}

}  // namespace

int32_t ClampToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// ================================================================ ComponentContainer

ComponentContainer::ComponentContainer() = default;

ComponentContainer::~ComponentContainer() {
  // A Component has already emptied its lists in its own destructor; this only runs for
  // containers that are not components.
  const std::vector<Component*> children = children_;
  for (Component* c : children) DestroyChildLater(c);
  FlushDeletions();
}

bool ComponentContainer::HasChild(const Component* c) const {
  return c != nullptr && std::find(children_.begin(), children_.end(), c) != children_.end();
}

void ComponentContainer::AddChild(Component* c) {
  if (c == nullptr) return;
  if (c->parentContainer_ != nullptr) {
    LogError("Component already has parent!");
    return;
  }
  c->parentContainer_ = this;
  children_.push_back(c);
  c->Send(gui_msg::kAdded);
}

void ComponentContainer::EraseChild(Component* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  pendingDeletions_.erase(std::remove(pendingDeletions_.begin(), pendingDeletions_.end(), c),
                          pendingDeletions_.end());
  if (hoverChild_ == c) hoverChild_ = nullptr;
  if (modalChild_ == c) modalChild_ = nullptr;
}

void ComponentContainer::ForgetSubtree(Component* c, bool notify) {
  if (c == nullptr) return;
  ComponentContainer* root = GetRoot();
  Component* focus = root->GetFocus();
  if (focus != nullptr && c->Contains(focus)) {
    if (notify) {
      root->SetFocus(nullptr);
    } else if (auto* manager = dynamic_cast<GUIManagerBase*>(root)) {
      manager->ForgetFocus();
    }
  }
  if (root->captureHolder_ != nullptr && c->Contains(root->captureHolder_)) {
    if (notify) {
      root->ReleaseCapture();
    } else {
      root->captureHolder_ = nullptr;
    }
  }
  if (root->dragged_ != nullptr && c->Contains(root->dragged_)) {
    root->dragged_->Flags &= ~gui_flag::kDragged;
    root->dragged_ = nullptr;
  }
  if (root->hoverChild_ != nullptr && c->Contains(root->hoverChild_)) root->hoverChild_ = nullptr;
  if (root->modalChild_ != nullptr && c->Contains(root->modalChild_)) root->modalChild_ = nullptr;
}

void ComponentContainer::RemoveChild(Component* c) {
  if (!HasChild(c)) return;
  ForgetSubtree(c, true);
  if (hoverChild_ == c) hoverChild_ = nullptr;
  if (modalChild_ == c) modalChild_ = nullptr;
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  pendingDeletions_.erase(std::remove(pendingDeletions_.begin(), pendingDeletions_.end(), c),
                          pendingDeletions_.end());
  c->parent_ = nullptr;
  c->parentContainer_ = nullptr;
  c->Send(gui_msg::kRemoved);
}

void ComponentContainer::RemoveAllChildren() {
  for (Component* c : children_) {
    ForgetSubtree(c, true);
    c->parent_ = nullptr;
    c->parentContainer_ = nullptr;
  }
  hoverChild_ = nullptr;
  modalChild_ = nullptr;
  children_.clear();
  pendingDeletions_.clear();
}

void ComponentContainer::DestroyChildLater(Component* c) {
  if (c == nullptr || c->IsDead() || !HasChild(c)) return;
  c->Send(gui_msg::kDestroying);
  // Focus, capture and drag may lie anywhere inside c, not only on c itself.
  ForgetSubtree(c, true);
  if (modalChild_ == c) modalChild_ = nullptr;
  if (hoverChild_ == c) hoverChild_ = nullptr;
  c->RemoveAllListeners();
  pendingDeletions_.push_back(c);
  const std::vector<Component*> grandChildren = c->children_;
  for (Component* g : grandChildren) c->DestroyChildLater(g);
  c->Flags |= gui_flag::kDead;
}

void ComponentContainer::FlushDeletions() {
  std::vector<Component*> pending;
  pending.swap(pendingDeletions_);
  for (Component* c : pending) {
    // The component unlinks itself from this container in its destructor.
    if (HasChild(c)) delete c;
  }
  const std::vector<Component*> remaining = children_;
  for (Component* c : remaining)
    if (HasChild(c)) c->FlushDeletions();
}

void ComponentContainer::DestroyChildren(bool hiddenOnly) {
  const std::vector<Component*> children = children_;
  for (Component* c : children)
    if (!hiddenOnly || !c->IsVisible()) DestroyChildLater(c);
}

void ComponentContainer::ToggleChildrenVisibility() {
  const std::vector<Component*> children = children_;
  for (Component* c : children) c->Show(!c->IsVisible());
}

void ComponentContainer::SetInputEnabled(bool enabled) { inputBlocked_ = !enabled; }

ComponentContainer* ComponentContainer::GetRoot() {
  ComponentContainer* c = this;
  while (c->parentContainer_ != nullptr) c = c->parentContainer_;
  return c;
}

void ComponentContainer::SetModal(Component* c) { modalChild_ = c; }

bool ComponentContainer::IsBlockedByModal(Component* c) {
  return c != nullptr && modalChild_ != nullptr && c != modalChild_ && !c->IsRelatedTo(modalChild_);
}

bool ComponentContainer::DispatchEvent(Component* sender, int32_t senderId, int32_t code,
                                       intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (sender == nullptr) return false;
  const GUIEvent event{code, senderId, p1, p2, p3, p4, sender};
  auto it = sender->handlers_.find(code);
  if (it != sender->handlers_.end()) {
    // A copy: a callback may register further handlers while this list is walked.
    const auto handlers = it->second;
    for (const auto& [userData, callback] : handlers) callback(userData, event);
  }
  return sender->Fire(event);
}

void ComponentContainer::PostEvent(Component* sender, int32_t senderId, int32_t code, intptr_t p1,
                                   intptr_t p2, intptr_t p3, intptr_t p4) {
  if (sender == nullptr || sender->IsDead()) return;
  ComponentContainer* root = GetRoot();
  // A detached component is its own root: its listeners hear the event once.
  if (root != sender) root->Fire(GUIEvent{code, senderId, p1, p2, p3, p4, sender});
  DispatchEvent(sender, senderId, code, p1, p2, p3, p4);
}

bool ComponentContainer::OnEvent(const GUIEvent&) { return false; }

bool ComponentContainer::HandleMessage(const GUIMessage& message) { return RouteMessage(message); }

void ComponentContainer::SetHoverChild(Component* c) {
  if (c == hoverChild_) return;
  Component* old = hoverChild_;
  hoverChild_ = c;
  if (old != nullptr && old->IsHovered()) {
    old->Flags &= ~gui_flag::kHovered;
    old->Send(gui_msg::kMouseLeft);
  }
}

bool ComponentContainer::RouteToCaptureHolder(const GUIMessage& message) {
  Component* holder = captureHolder_;
  Point p{message.x, message.y};
  PointToComponent(p, holder);
  if (holder->IsPointInside(p)) {
    if (!holder->IsHovered()) {
      holder->Flags |= gui_flag::kHovered;
      const Point origin = holder->GetClientOrigin();
      GUIMessage entered;
      entered.type = gui_msg::kMouseEntered;
      entered.buttons = message.buttons;
      entered.x = p.x - origin.x;
      entered.y = p.y - origin.y;
      holder->HandleMessage(entered);
    }
  } else if (holder->IsHovered()) {
    holder->Flags &= ~gui_flag::kHovered;
    holder->Send(gui_msg::kMouseLeft);
  }
  if (captureHolder_ == holder) {
    GUIMessage converted = message;
    converted.x = p.x;
    converted.y = p.y;
    holder->HandleMessage(converted);
  }
  return true;
}

bool ComponentContainer::RouteMessage(const GUIMessage& message) {
  if (inputBlocked_) return true;
  const int32_t type = message.type;
  if (parentContainer_ == nullptr) {
    if (dragged_ != nullptr) {
      if (type != gui_msg::kMouseMove) return true;
      Component* d = dragged_;
      if (message.buttons == 0) {
        d->Flags &= ~gui_flag::kDragged;
        dragged_ = nullptr;
        return true;
      }
      const int32_t wantX = d->X + message.x - d->dragOffset_.x;
      const int32_t wantY = d->Y + message.y - d->dragOffset_.y;
      d->Move(wantX, wantY);
      d->dragOffset_ = Point{message.x + (d->X - wantX), message.y + (d->Y - wantY)};
      return true;
    }
    if (captureHolder_ != nullptr && (!captureHolder_->IsEnabled() || !captureHolder_->IsShown()))
      ReleaseCapture();
    if (captureHolder_ != nullptr &&
        (type == gui_msg::kMouseMove || type == gui_msg::kWheel || type == gui_msg::kButton1Down ||
         type == gui_msg::kButton1Up || type == gui_msg::kButton2Down ||
         type == gui_msg::kButton2Up))
      return RouteToCaptureHolder(message);
  }
  if (type < gui_msg::kMouseLeft || type > gui_msg::kButton2Up) return false;
  if (type == gui_msg::kMouseLeft) {
    Component* old = hoverChild_;
    hoverChild_ = nullptr;
    if (old != nullptr) {
      old->Flags &= ~gui_flag::kHovered;
      old->Send(gui_msg::kMouseLeft);
    }
    return false;
  }
  if (type == gui_msg::kBorderMove) return false;

  Component* child = FindChildAt(Point{message.x, message.y}, false, true);
  if (IsBlockedByModal(child)) return false;
  SetHoverChild(child);
  if (child == nullptr) return false;
  const Point frame{message.x - child->X, message.y - child->Y};
  const Point origin = child->GetClientOrigin();
  const Point client{frame.x - origin.x, frame.y - origin.y};
  GUIMessage routed = message;
  if (!child->IsPointInClient(client)) {
    if (type == gui_msg::kWheel) return false;
    switch (type) {
      case gui_msg::kMouseMove: routed.type = gui_msg::kBorderMove; break;
      case gui_msg::kButton1Down: routed.type = gui_msg::kBorderButton1Down; break;
      case gui_msg::kButton1Up: routed.type = gui_msg::kBorderButton1Up; break;
      case gui_msg::kButton2Down: routed.type = gui_msg::kBorderButton2Down; break;
      default: routed.type = gui_msg::kBorderButton2Up; break;
    }
    routed.x = frame.x;
    routed.y = frame.y;
    child->HandleMessage(routed);
    return true;
  }
  routed.x = client.x;
  routed.y = client.y;
  return child->HandleMessage(routed);
}

void ComponentContainer::SetCapture(Component* c) {
  if (c == nullptr) {
    ReleaseCapture();
    return;
  }
  ComponentContainer* root = GetRoot();
  Component* old = root->captureHolder_;
  root->captureHolder_ = c;
  if (old != nullptr && old != c) old->NotifyListeners(gui_evt::kCaptureLost, reinterpret_cast<intptr_t>(c));
  if (root->captureHolder_ == c) c->NotifyListeners(gui_evt::kCaptureGained);
}

void ComponentContainer::ReleaseCapture() {
  ComponentContainer* root = GetRoot();
  Component* holder = root->captureHolder_;
  root->captureHolder_ = nullptr;
  if (holder != nullptr) holder->NotifyListeners(gui_evt::kCaptureLost, 0);
}

void ComponentContainer::PointToClient(Point& p, Component* c) {
  for (Component* a = c; a != nullptr; a = a->parent_) {
    const Point origin = a->GetClientOrigin();
    p.x -= a->X + origin.x;
    p.y -= a->Y + origin.y;
  }
}

void ComponentContainer::PointToComponent(Point& p, Component* c) {
  if (c == nullptr) return;
  p.x -= c->X;
  p.y -= c->Y;
  for (Component* a = c->parent_; a != nullptr; a = a->parent_) {
    const Point origin = a->GetClientOrigin();
    p.x -= a->X + origin.x;
    p.y -= a->Y + origin.y;
  }
}

// A frame point of c becomes a root point: c's own position, then for every ancestor its
// position and client origin (c's position is relative to its parent's client area).
void ComponentContainer::PointToRoot(Point& p, Component* c) {
  if (c == nullptr) return;
  p.x += c->X;
  p.y += c->Y;
  for (Component* a = c->parent_; a != nullptr; a = a->parent_) {
    const Point origin = a->GetClientOrigin();
    p.x += a->X + origin.x;
    p.y += a->Y + origin.y;
  }
}

void ComponentContainer::RectToRoot(Rect& r, Component* c) {
  Point p{0, 0};
  PointToRoot(p, c);
  r.left += p.x;
  r.right += p.x;
  r.top += p.y;
  r.bottom += p.y;
}

Rect ComponentContainer::GetClientRect() {
  return Rect{0, 0, clientRect_.right - clientRect_.left, clientRect_.bottom - clientRect_.top};
}

Point ComponentContainer::GetClientOrigin() { return Point{clientRect_.left, clientRect_.top}; }

void ComponentContainer::SetFocus(Component*) {}

Component* ComponentContainer::GetFocus() { return nullptr; }

Component* ComponentContainer::FindChildByID(int32_t id) {
  for (Component* c : children_) {
    if (c->IsDead()) continue;
    if (c->ID == id) return c;
    if (Component* found = c->FindChildByID(id)) return found;
  }
  return nullptr;
}

// Earlier children win over later ones although later ones are drawn on top; only a list
// dropped over the others (a combo box's, added last) is tested first, so that a panel
// beneath it cannot take its clicks.
Component* ComponentContainer::FindChildAt(Point p, bool recursive, bool skipTransparent) {
  for (bool droppedPass : {true, false}) {
    if (Component* hit = FindChildAtIn(p, recursive, skipTransparent, droppedPass)) return hit;
  }
  return nullptr;
}

Component* ComponentContainer::FindChildAtIn(Point p, bool recursive, bool skipTransparent, bool droppedOnly) {
  for (Component* c : children_) {
    if (((c->Flags & gui_flag::kDroppedOver) != 0) != droppedOnly) continue;
    if (!c->IsVisible()) continue;
    if (skipTransparent && (c->Flags & gui_flag::kMouseTransparent) != 0) continue;
    const Point frame{p.x - c->X, p.y - c->Y};
    if (!c->IsPointInside(frame)) continue;
    if (!recursive) return c;
    const Point origin = c->GetClientOrigin();
    Component* deeper = c->FindChildAt(Point{frame.x - origin.x, frame.y - origin.y}, true,
                                       skipTransparent);
    return deeper != nullptr ? deeper : c;
  }
  return nullptr;
}

// Disabled and hidden components are never stops: the walk passes over them, so Tab cannot
// land on a control that then refuses the focus.
Component* ComponentContainer::NextFocusTarget(Component* current, bool backwards) {
  if (children_.empty()) return nullptr;
  std::vector<Component*> order = children_;
  if (backwards) std::reverse(order.begin(), order.end());
  bool seen = false;
  for (Component* c : order) {
    if (c == current) {
      seen = true;
      continue;
    }
    if (!c->IsVisible() || !c->IsEnabled()) continue;
    if ((c->Flags & gui_flag::kFocusTarget) != 0) {
      if (seen) return c;
      continue;
    }
    // A subtree without a stop of its own hands back `current`, which is no result here.
    Component* inner = c->NextFocusTarget(current, backwards);
    if (inner != nullptr && inner != current) return inner;
  }
  for (Component* c : order) {
    if ((c->Flags & gui_flag::kFocusTarget) != 0 && c->IsVisible() && c->IsEnabled()) return c;
  }
  return current;
}

// ================================================================ Component

Component::Component(int32_t id) : ID(id) {
  SetName("Component");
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

  const std::vector<Component*> children = children_;
  for (Component* c : children) DestroyChildLater(c);
  FlushDeletions();
  // Children that were not in the list of pending deletions (already dead elsewhere).
  while (!children_.empty()) delete children_.front();

  ForgetSubtree(this, false);
  if (GUIManagerBase* manager = GUIManagerBase::Existing()) manager->ForgetComponent(this);
  if (parentContainer_ != nullptr) parentContainer_->EraseChild(this);
  parentContainer_ = nullptr;
  parent_ = nullptr;
}

void Component::AddChild(Component* c) {
  if (c == nullptr || HasChild(c)) return;
  ComponentContainer::AddChild(c);
  if (c->parentContainer_ != this) return;
  c->parent_ = this;
  if (c->owner_ == nullptr) c->owner_ = this;
}

void Component::RemoveChild(Component* c) {
  if (!HasChild(c)) return;
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
  pendingDeletions_.erase(std::remove(pendingDeletions_.begin(), pendingDeletions_.end(), c),
                          pendingDeletions_.end());
  // The hover pointer belongs to this container; it must not outlive the child's membership.
  if (hoverChild_ == c) hoverChild_ = nullptr;
  if (modalChild_ == c) modalChild_ = nullptr;
  c->parent_ = nullptr;
  c->parentContainer_ = nullptr;
}

void Component::DeleteAllChildren() {
  while (!children_.empty()) {
    Component* c = children_.front();
    ForgetSubtree(c, false);
    delete c;  // unlinks itself
  }
  pendingDeletions_.clear();
}

bool Component::IsEnabled() const {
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
  for (; c != nullptr; c = c->parent_)
    if (c == this) return true;
  return false;
}

bool Component::IsRelatedTo(const Component* other) const {
  if (other == nullptr) return false;
  const Component* c = this;
  for (int step = 0; c != nullptr && step < kMaxOwnerSteps; ++step) {
    for (const Component* a = c; a != nullptr; a = a->parent_)
      if (a == other) return true;
    const Component* next = c->owner_;
    if (next == nullptr && c->parent_ != nullptr) next = c->parent_->owner_;
    if (next == c) break;
    c = next;
  }
  return false;
}

bool Component::Send(int32_t type, int32_t x, int32_t y, intptr_t value) {
  GUIMessage message;
  message.type = type;
  message.x = x;
  message.y = y;
  message.value = value;
  return HandleMessage(message);
}

void Component::Move(int32_t x, int32_t y) { Send(gui_msg::kSetPosition, x, y); }
void Component::Resize(int32_t w, int32_t h) { Send(gui_msg::kSetSize, w, h); }
void Component::ResizeOuter(int32_t w, int32_t h) { Send(gui_msg::kSetOuterSize, w, h); }
void Component::Enable(bool flag) { Send(gui_msg::kEnable, 0, 0, flag ? 1 : 0); }

void Component::ReleaseCaptureIfInside() {
  ComponentContainer* root = GetRoot();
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
  if (focus != nullptr && (focus == this || focus->IsRelatedTo(this)) && parentContainer_ != nullptr) {
    if (Component* next = parentContainer_->NextFocusTarget(focus, false)) next->TakeFocus();
  }
}

void Component::TakeFocus() {
  if (parentContainer_ == nullptr || !IsEnabled()) return;
  GetRoot()->SetFocus(this);
}

void Component::CaptureMouse() {
  ComponentContainer* root = GetRoot();
  if (root == this) return;
  root->SetCapture(this);
}

void Component::SetEdge(uint32_t bits, uint32_t mask) {
  Edge = (Edge & ~mask) | bits;
  Send(gui_msg::kSetSize, Width, Height);
}

void Component::SetColor(int index, uint32_t argb) {
  if (index >= 0 && index < kComponentColorCount) colors_[index] = argb;
}

uint32_t Component::GetColor(int index) const {
  return (index >= 0 && index < kComponentColorCount) ? colors_[index] : 0;
}

void Component::AddHandler(int32_t code, void* userData, GUIEventCallback callback) {
  if (callback == nullptr) return;
  auto& list = handlers_[code];
  const auto pair = std::make_pair(userData, callback);
  if (std::find(list.begin(), list.end(), pair) == list.end()) list.push_back(pair);
}

Rect Component::GetRootRect() {
  int32_t x = X;
  int32_t y = Y;
  for (Component* a = parent_; a != nullptr; a = a->parent_) {
    const Point origin = a->GetClientOrigin();
    x += a->X + origin.x;
    y += a->Y + origin.y;
  }
  return Rect{x, y, x + Width, y + Height};
}

Component* Component::FindByID(int32_t id) { return FindChildByID(id); }

void Component::NotifyListeners(int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  DispatchEvent(this, ID, code, p1, p2, p3, p4);
}

void Component::Notify(int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (IsDead()) return;
  PostEvent(this, ID, code, p1, p2, p3, p4);
}

std::string Component::GetCaption() const { return Caption; }

uint32_t Component::SetStyle(uint32_t bits, uint32_t mask) {
  Style = (Style & ~mask) | bits;
  Send(gui_msg::kSetSize, Width, Height);
  return Style;
}

void Component::SetFlags(uint32_t bits, uint32_t mask) { Flags = (Flags & ~mask) | bits; }

void Component::SetTextAlignment(uint32_t bits) {
  TextAlignment = bits;
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

void Component::AdjustRectByBorder(Point& size, bool grow) {
  const int32_t dx = GetBorderWidth(3) + GetBorderWidth(4);
  const int32_t dy = GetBorderHeight(1) + GetBorderHeight(6);
  size.x += grow ? dx : -dx;
  size.y += grow ? dy : -dy;
}

void Component::RecomputeClientRect() {
  clientRect_ = Rect{GetBorderWidth(3), GetBorderHeight(1), Width - GetBorderWidth(4),
                     Height - GetBorderHeight(6)};
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

void Component::Update(float) {}

bool Component::IsPointInClient(Point p) {
  const Rect client = GetClientRect();
  return p.x >= 0 && p.x < client.right && p.y >= 0 && p.y < client.bottom;
}

bool Component::IsHovered() { return (Flags & gui_flag::kHovered) != 0; }

bool Component::IsPointInside(Point p) { return p.x >= 0 && p.x < Width && p.y >= 0 && p.y < Height; }

void Component::SetCaption(const std::string& text) {
  Send(gui_msg::kSetCaption, 0, 0, reinterpret_cast<intptr_t>(&text));
}

void Component::SetCaption(const char* text) { SetCaption(std::string(text != nullptr ? text : "")); }

int32_t Component::GetBorderWidth(int) {
  if ((Edge & 2) != 0) return 1;
  if ((Edge & (1 | 4)) != 0) return 2;
  return 1;
}

int32_t Component::GetBorderHeight(int side) { return GetBorderWidth(side); }

void Component::SetFont(IFont* font) {
  font_ = font;
  SplitCaption(Caption, clientRect_, captionLines_, false);
}

bool Component::HandleMessage(const GUIMessage& message) {
  if (IsDead()) return false;
  const int32_t type = message.type;
  if (!IsEnabled() && gui_msg::IsInputMessage(type)) return false;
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
        entered.x = message.x - origin.x;
        entered.y = message.y - origin.y;
        HandleMessage(entered);
      }
      if (message.buttons != 0 && (Flags & gui_flag::kClickKeepsFocus) == 0) TakeFocus();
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
      AdjustRectByBorder(size, true);
      Width = size.x;
      Height = size.y;
      RecomputeClientRect();
      return true;
    }
    case gui_msg::kSetCaption: {
      const auto* text = reinterpret_cast<const std::string*>(message.value);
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
  lines.clear();
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (ch == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      lines.push_back(line);
      line.clear();
      ++i;
    } else if (ch >= 32) {
      line += static_cast<char>(ch);
    }
  }
  if (!line.empty()) lines.push_back(line);
}

Rect Component::SplitCaption(const std::string& text, const Rect& rect,
                             std::vector<std::string>& lines, bool measure) {
  lines.clear();
  if (font_ == nullptr) return Rect{};
  const int32_t width = rect.right - rect.left;
  std::string copy = text;
  size_t p = 0;
  while (!copy.empty()) {
    if (p >= copy.size()) {
      lines.push_back(copy);
      break;
    }
    const unsigned char ch = static_cast<unsigned char>(copy[p]);
    if (ch == '\n' || (ch == '\\' && p + 1 < copy.size() && copy[p + 1] == 'n')) {
      lines.push_back(copy.substr(0, p));
      copy.erase(0, p + (ch == '\n' ? 1 : 2));
      p = 0;
      continue;
    }
    if (ch < 32) {
      copy.erase(p, 1);
      continue;
    }
    // The line so far plus this character; a line always keeps its first character, so a
    // rectangle of no width still makes progress (one character per line).
    if (p > 0 && font_->GetTextWidth(copy.substr(0, p + 1)) > width) {
      size_t blank = 0;
      for (size_t i = p; i >= 1; --i) {
        if (copy[i] == ' ') {
          blank = i;
          break;
        }
      }
      if (blank > 0) {
        lines.push_back(copy.substr(0, blank));
        copy.erase(0, blank + 1);
      } else {
        lines.push_back(copy.substr(0, p));
        copy.erase(0, p);
      }
      p = 0;
      continue;
    }
    ++p;
  }
  if (!measure) return Rect{};
  int32_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font_->GetTextWidth(line));
  const int32_t lineHeight = font_->GetTextHeight("");
  return Rect{0, 0, widest, static_cast<int32_t>(lines.size()) * lineHeight};
}

Point Component::TextPosition(const std::string& text, uint32_t bits, const Rect* rect) {
  if (font_ == nullptr) return rect != nullptr ? Point{rect->left, rect->top} : Point{0, 0};
  const int32_t w = font_->GetTextWidth(text);
  const int32_t h = font_->GetTextHeight(text);
  const Rect r = rect != nullptr ? *rect : GetClientRect();
  Point p;
  switch (bits & gui_align::kHMask) {
    case gui_align::kHCentre: p.x = r.left + (r.right - r.left - w) / 2; break;
    case gui_align::kRight: p.x = r.right - w; break;
    default: p.x = r.left; break;
  }
  switch (bits & gui_align::kVMask) {
    case gui_align::kVCentre: p.y = r.top + (r.bottom - r.top - h) / 2; break;
    case gui_align::kBottom: p.y = r.bottom - h; break;
    default: p.y = r.top; break;
  }
  return p;
}

// ---------------------------------------------------------------- XML

void Component::LoadFromXML(const XMLElement& element) {
  auto number = [&](const char* name) { return ClampToInt32(StringToInt(element.Attribute(name))); };
  auto size = [&](const char* name) { return std::clamp(number(name), 0, kMaxLayoutSize); };
  Send(gui_msg::kSetPosition, number("X"), number("Y"));
  Send(gui_msg::kSetSize, size("Width"), size("Height"));
  SetCaption(element.Attribute("Caption"));
  ID = number("ID");
  HottipID = number("HottipID");
  SetEdge(static_cast<uint32_t>(number("Edge")), 0xFFFFFFFFu);
  SetStyle(static_cast<uint32_t>(number("Style")), 0xFFFFFFFFu);
  // Focus, hover, drag and dead bits belong to the running toolkit, not to a layout.
  Flags = (Flags & ~gui_flag::kPublicMask) |
          (static_cast<uint32_t>(number("Flags")) & gui_flag::kPublicMask);
  TextAlignment = static_cast<uint32_t>(number("TextAlignment"));
}

void Component::SaveToXML(XMLElement& element) {
  element.SetAttribute("ID", Decimal(ID));
  element.SetAttribute("HottipID", Decimal(HottipID));
  if (element.Attribute("Class").empty()) element.SetAttribute("Class", GetName());
  element.SetAttribute("X", Decimal(X));
  element.SetAttribute("Y", Decimal(Y));
  element.SetAttribute("Width", Decimal(Width));
  element.SetAttribute("Height", Decimal(Height));
  element.SetAttribute("Caption", Caption);
  element.SetAttribute("Edge", Decimal(static_cast<int32_t>(Edge)));
  element.SetAttribute("Style", Decimal(static_cast<int32_t>(Style)));
  element.SetAttribute("Flags", Decimal(static_cast<int32_t>(Flags & gui_flag::kPublicMask)));
  element.SetAttribute("TextAlignment", Decimal(static_cast<int32_t>(TextAlignment)));
}

// ---------------------------------------------------------------- Clone

void Component::CopyStateTo(Component& target) const {
  target.SetName(GetName());
  target.X = X;
  target.Y = Y;
  target.Width = Width;
  target.Height = Height;
  target.Edge = Edge;
  target.Style = Style;
  // Run-time state (focus, hover, drag, dead) does not travel to a copy.
  target.Flags = Flags & gui_flag::kPublicMask;
  target.Caption = Caption;
  target.ID = ID;
  target.HottipID = HottipID;
  target.TextAlignment = TextAlignment;
  std::copy(std::begin(colors_), std::end(colors_), std::begin(target.colors_));
  target.font_ = font_;
  target.handlers_ = handlers_;
  target.captionLines_ = captionLines_;
  target.clientRect_ = clientRect_;
}

Prototype* Component::Clone() const {
  auto* copy = new Component(ID);
  CopyStateTo(*copy);
  return copy;
}
