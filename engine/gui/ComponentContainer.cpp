// The child list, deferred deletion, searches, the focus walk, coordinates and event
// delivery of the tree's nodes; the routing of mouse messages is in ComponentRouting.cpp.
#include "engine/gui/ComponentContainer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"

// ---------------------------------------------------------------- child list and deletion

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
  // A component's children join its GUI once their parent is set (Component::AddChild).
  if (GUIManagerBase* gui = AsGUI()) c->JoinGUI(*gui);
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
    } else if (GUIManagerBase* manager = root->AsGUI()) {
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
  // Taken out, it is under the pointer no more.
  if (hoverChild_ == c) SetHoverChild(nullptr);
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

// ---------------------------------------------------------------- searches and the focus walk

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
    if (!c->IsVisible()) {
      if (c == current) seen = true;
      continue;
    }
    // A stop is taken as it is, disabled or not (TakeFocus refuses a disabled one; the
    // manager's Tab sets it); a disabled container is a stop of its own too, never searched.
    const bool stop = (c->Flags & gui_flag::kFocusTarget) != 0;
    if (stop || !c->IsEnabled()) {
      if (stop && seen) return c;
      if (c == current) seen = true;
      continue;
    }
    // A subtree without a stop of its own hands back `current`, which is no result here:
    // Tab would stay where it is beside every panel of labels.
    Component* inner = c->NextFocusTarget(current, backwards);
    if (inner != nullptr && inner != current) return inner;
  }
  for (Component* c : order) {
    if ((c->Flags & gui_flag::kFocusTarget) != 0 && c->IsVisible() && c->IsEnabled()) return c;
  }
  return current;
}

// Only the root keeps a focus (the GUIManager overrides both).
void ComponentContainer::SetFocus(Component*) {}

Component* ComponentContainer::GetFocus() { return nullptr; }

// ---------------------------------------------------------------- coordinates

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

// ---------------------------------------------------------------- event delivery

bool ComponentContainer::DispatchEvent(Component* sender, int32_t senderId, int32_t code,
                                       intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
  if (sender == nullptr) return false;
  const GUIEvent event{code, senderId, p1, p2, p3, p4, sender};
  auto it = sender->handlers_.find(code);
  if (it != sender->handlers_.end()) {
    // A copy: a callback may register further handlers while this list is walked.
    const auto handlers = it->second;
    for (const GUIHandler& handler : handlers) handler(event);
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
