// What a copy of a component carries: its public state, colours, font, handlers and caption
// lines, but no place in a tree.
#include <algorithm>
#include <iterator>

#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"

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
  target.ownColors_ = ownColors_;
  // The copy belongs to the original's GUI, whose defaults it carries.
  if (gui_ != nullptr && target.gui_ == nullptr) {
    target.gui_ = gui_;
    gui_->Register(&target);
  }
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
