// Routing of mouse messages down the tree: the root's drag and capture holder first, then
// the child under the pointer, in its client coordinates or, over its border, as the border
// messages in its frame coordinates. Keeps the hover child and tells the capture changes.
#include "engine/gui/ComponentContainer.h"

#include "engine/gui/Component.h"

// A plain container handles a message only by routing it to its children; a derived handler can
// call RouteMessage first and act on what no child took.
bool ComponentContainer::HandleMessage(const GUIMessage& message) { return RouteMessage(message); }

// Only the child that loses the hover is told, with kMouseLeft, and only if it still carries the
// hovered flag.
void ComponentContainer::SetHoverChild(Component* c) {
  if (c == hoverChild_) return;
  Component* old = hoverChild_;
  hoverChild_ = c;
  if (old != nullptr && old->IsHovered()) {
    old->Flags &= ~gui_flag::kHovered;
    old->Send(gui_msg::kMouseLeft);
  }
}

// Moves the root point into the holder's frame, sets or clears its hover flag as the pointer
// crosses its edge, then passes the message on in frame coordinates; it always returns true, so
// the capture holder takes every routed mouse message.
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
  // The kMouseEntered handler may have released or moved the capture, and then the holder gets no
  // message.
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
  // Only the root keeps a drag and a capture holder; inner containers go straight to routing by
  // position.
  if (parentContainer_ == nullptr) {
    if (dragged_ != nullptr) {
      if (type != gui_msg::kMouseMove) return true;
      Component* d = dragged_;
      if (message.buttons == 0) {
        d->Flags &= ~gui_flag::kDragged;
        dragged_ = nullptr;
        return true;
      }
      // Example: X 100, drag offset 10, pointer at 115 gives wantX 105; if Move keeps X at 102,
      // the offset becomes 115 + (102 - 105) = 112, so the grab point stays where the component
      // could not follow.
      const int32_t wantX = d->X + message.x - d->dragOffset_.x;
      const int32_t wantY = d->Y + message.y - d->dragOffset_.y;
      d->Move(wantX, wantY);
      d->dragOffset_ = Point{message.x + (d->X - wantX), message.y + (d->Y - wantY)};
      return true;
    }
    // A holder that was disabled or hidden loses the capture before it can take this message.
    if (captureHolder_ != nullptr && (!captureHolder_->IsEnabled() || !captureHolder_->IsShown()))
      ReleaseCapture();
    if (captureHolder_ != nullptr &&
        (type == gui_msg::kMouseMove || type == gui_msg::kWheel || type == gui_msg::kButton1Down ||
         type == gui_msg::kButton1Up || type == gui_msg::kButton2Down ||
         type == gui_msg::kButton2Up))
      return RouteToCaptureHolder(message);
  }
  // The range check depends on the order of the gui_msg values; any other type is left unhandled.
  if (type < gui_msg::kMouseLeft || type > gui_msg::kButton2Up) return false;
  // On kMouseLeft the hover child is cleared and told, and the result is false so the caller can
  // handle the leave itself.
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
  // A click outside the modal child is dropped and the hover is left unchanged.
  if (IsBlockedByModal(child)) return false;
  SetHoverChild(child);
  if (child == nullptr) return false;
  const Point frame{message.x - child->X, message.y - child->Y};
  const Point origin = child->GetClientOrigin();
  const Point client{frame.x - origin.x, frame.y - origin.y};
  GUIMessage routed = message;
  // Over the child's border, wheel messages are dropped and the rest become border messages in
  // frame coordinates; these always count as handled.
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

// Capture lives on the root; a null component releases it.
void ComponentContainer::SetCapture(Component* c) {
  if (c == nullptr) {
    ReleaseCapture();
    return;
  }
  ComponentContainer* root = GetRoot();
  Component* old = root->captureHolder_;
  root->captureHolder_ = c;
  if (old != nullptr && old != c) old->NotifyListeners(gui_evt::kCaptureLost, reinterpret_cast<intptr_t>(c));
  // The old holder's kCaptureLost handler may have taken the capture again, so kCaptureGained is
  // sent only if c still holds it.
  if (root->captureHolder_ == c) c->NotifyListeners(gui_evt::kCaptureGained);
}

void ComponentContainer::ReleaseCapture() {
  ComponentContainer* root = GetRoot();
  Component* holder = root->captureHolder_;
  // The holder is cleared before it is told, so its kCaptureLost handler already sees no capture.
  root->captureHolder_ = nullptr;
  if (holder != nullptr) holder->NotifyListeners(gui_evt::kCaptureLost, 0);
}
