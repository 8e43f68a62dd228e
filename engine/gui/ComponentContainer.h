// ComponentContainer: the part of the tree every node shares, the root included. It owns the
// ordered child list, queues children for deletion until the next flush, routes mouse
// messages down to the child under the pointer (with capture, drag and modal children on
// the root), converts points between root, frame and client coordinates, walks the focus
// targets and delivers GUIEvents to the root's listeners, the sender's callbacks and the
// sender's own listeners.
//
// Depends on: GUITypes.h and the event pair (engine/core/EventBroadcaster.h). The nodes it
// holds are Components (Component.h); the root that owns the focus is the GUIManager.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"

class Component;
class GUIManagerBase;

class ComponentContainer : public EventBroadcaster<GUIEvent>, public EventListener<GUIEvent> {
 public:
  ComponentContainer();
  ComponentContainer(const ComponentContainer&) = delete;
  ComponentContainer& operator=(const ComponentContainer&) = delete;
  ~ComponentContainer() override;

  virtual void AddChild(Component* c);
  virtual void RemoveChild(Component* c);
  virtual void RemoveAllChildren();
  virtual void DestroyChildLater(Component* c);
  virtual void DestroyChildren(bool hiddenOnly);
  virtual void ToggleChildrenVisibility();
  virtual void SetInputEnabled(bool enabled);
  virtual ComponentContainer* GetRoot();
  virtual void SetModal(Component* c);
  virtual bool IsBlockedByModal(Component* c);
  virtual bool DispatchEvent(Component* sender, int32_t senderId, int32_t code, intptr_t p1 = 0,
                             intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
  virtual void PostEvent(Component* sender, int32_t senderId, int32_t code, intptr_t p1 = 0,
                         intptr_t p2 = 0, intptr_t p3 = 0, intptr_t p4 = 0);
  virtual bool HandleMessage(const GUIMessage& message);
  virtual void SetCapture(Component* c);
  virtual void ReleaseCapture();
  virtual void PointToClient(Point& p, Component* c);
  virtual void PointToComponent(Point& p, Component* c);
  virtual void RectToRoot(Rect& r, Component* c);
  virtual void PointToRoot(Point& p, Component* c);
  virtual Rect GetClientRect();
  virtual Point GetClientOrigin();
  virtual void SetFocus(Component* c);
  virtual Component* GetFocus();
  // The GUI manager when this container is one (the root of a GUI), else null.
  virtual GUIManagerBase* AsGUI() { return nullptr; }

  // The container's own GUIEvent listener slot answers false.
  bool OnEvent(const GUIEvent& event) override;

  // First child, depth first in child order, with that ID; dead subtrees are skipped.
  Component* FindChildByID(int32_t id);
  Component* FindChildAt(Point p, bool recursive, bool skipTransparent);
  Component* NextFocusTarget(Component* current, bool backwards);
  // Runs the deletions queued here and below.
  void FlushDeletions();

  const std::vector<Component*>& Children() const { return children_; }
  bool HasChild(const Component* c) const;
  ComponentContainer* GetParentContainer() const { return parentContainer_; }
  Component* GetHoverChild() const { return hoverChild_; }
  Component* GetCaptureHolder() const { return captureHolder_; }
  Component* GetDragged() const { return dragged_; }
  bool IsInputEnabled() const { return !inputBlocked_; }

  // Clears every reference the root holds to c or to a component inside it (focus,
  // capture, drag, hover, modal child), so a subtree can go without leaving them behind.
  // With notify the focus and capture holders are told as on an ordinary change.
  void ForgetSubtree(Component* c, bool notify);

 protected:
  friend class Component;

  // Routing of mouse messages to the children (the first step of every handler).
  bool RouteMessage(const GUIMessage& message);
  bool RouteToCaptureHolder(const GUIMessage& message);
  void SetHoverChild(Component* c);
  void EraseChild(Component* c);
  // One pass of FindChildAt: the children dropped over the others, or the rest.
  Component* FindChildAtIn(Point p, bool recursive, bool skipTransparent, bool droppedOnly);

  Component* hoverChild_ = nullptr;
  ComponentContainer* parentContainer_ = nullptr;
  Component* captureHolder_ = nullptr;
  Component* modalChild_ = nullptr;
  Rect clientRect_;
  bool inputBlocked_ = false;
  uint32_t lastButtons_ = 0;
  Component* dragged_ = nullptr;
  std::vector<Component*> children_;
  std::vector<Component*> pendingDeletions_;
};
