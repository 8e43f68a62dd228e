// GUI manager: input translation, focus, the update and draw walks, clipping.
#include "engine/gui/GUIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/app/RendererAssetNames.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/graphics/Viewport.h"
#include "engine/gui/Control.h"
#include "engine/platform/PlatformWindow.h"

namespace {

// Platform colours are ORed with a full alpha byte so they draw opaque.
constexpr uint32_t kOpaque = 0xFF000000u;

// Edges that only touch do not overlap: with x0 = 0, x1 = 10 and r.left = 10, x1 > r.left fails.
bool Overlaps(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& r) {
  return x0 < r.right && x1 > r.left && y0 < r.bottom && y1 > r.top;
}

// Gives an inverted rectangle when the two do not meet; the draw walk calls it only after Overlaps
// has held for both rectangles.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

}  // namespace

// ================================================================ GUIManagerBase

GUIManagerBase::GUIManagerBase() {
  // Slots 0 to 24 take the system colour of the same index.
  for (int i = 0; i <= 24; ++i) colors_[i] = platform::SystemColor(i) | kOpaque;
  // Slots 25 to 29 take the system colour one index higher, so system colour 25 is never copied.
  for (int i = 25; i <= 29; ++i) colors_[i] = platform::SystemColor(i + 1) | kOpaque;
  colors_[gui_color::kWhite] = 0xFFFFFFFFu;
  colors_[gui_color::kBlack] = 0xFF000000u;
  colors_[gui_color::kPlainWindowText] = platform::SystemColor(platform::COLOR_WINDOWTEXT) | kOpaque;
  // Zero, alpha included, unlike every other slot filled here.
  colors_[gui_color::kHotText] = 0;
}

GUIManagerBase::~GUIManagerBase() {
  // Whoever listened may be gone by now (the manager lives until process exit).
  RemoveAllListeners();
  if (engine_ != nullptr) engine_->RemovePluginObserver(this);
  engine_ = nullptr;
  DetachInput();
  if (windowFrame_ != nullptr) windowFrame_->RemoveListener(this);
  windowFrame_ = nullptr;
  // The loop runs over a copy, so it stays valid whatever DestroyChildLater does to children_.
  const std::vector<Component*> children = children_;
  for (Component* c : children) DestroyChildLater(c);
  FlushDeletions();
  focus_ = nullptr;
  // Members outside the tree (detached, or parts kept aside) outlive it: they belong to no GUI.
  for (Component* c : members_) c->gui_ = nullptr;
  members_.clear();
}

// An index outside the table gives 0.
uint32_t GUIManagerBase::GetColor(int index) const {
  return (index >= 0 && index < kComponentColorCount) ? colors_[index] : 0;
}

void GUIManagerBase::SetColor(int index, uint32_t argb) {
  if (index >= 0 && index < kComponentColorCount) colors_[index] = argb;
}

// Drops every pointer the manager keeps to c, and its held-asset notes, so none of them dangles
// once c is gone.
void GUIManagerBase::Unregister(Component* c) {
  members_.erase(c);
  heldAssets_.erase(c);
  if (focus_ == c) focus_ = nullptr;
  if (captureHolder_ == c) captureHolder_ = nullptr;
  if (dragged_ == c) dragged_ = nullptr;
  if (hoverChild_ == c) hoverChild_ = nullptr;
  if (modalChild_ == c) modalChild_ = nullptr;
}

// ---------------------------------------------------------------- services

void GUIManagerBase::AttachInput(IInput* input) {
  // Attaching the input already attached does nothing, so the listener is not removed and added
  // again.
  if (input == input_) return;
  DetachInput();
  input_ = input;
  if (input_ != nullptr) input_->AddListener(this);
}

void GUIManagerBase::DetachInput() {
  if (input_ != nullptr) input_->RemoveListener(this);
  input_ = nullptr;
}

void GUIManagerBase::AttachWindowFrame(Service* service) {
  // Only a service that broadcasts DeviceEvent is taken; anything else, or the frame already
  // attached, is ignored.
  auto* frame = dynamic_cast<EventBroadcaster<DeviceEvent>*>(service);
  if (frame == nullptr || frame == windowFrame_) return;
  if (windowFrame_ != nullptr) windowFrame_->RemoveListener(this);
  windowFrame_ = frame;
  windowFrame_->AddListener(this);
}

void GUIManagerBase::OnServiceAdded(const std::string& name, Service* service) {
  if (name == "WindowFrame") AttachWindowFrame(service);
}

namespace {

using HeldAsset = GUIManagerBase::HeldAsset;

// Places past the index of any list of sections hold the sections kept by id.
constexpr int64_t kSectionIdPlaces = int64_t{1} << 32;

// Takes every font and texture out of one holder, noting the assets among them. Places noted
// when an earlier renderer went, which hold nothing now, keep their note.
class TakeOutWalk : public RendererObjectWalk {
 public:
  TakeOutWalk(const RendererAssetNames* names, std::vector<HeldAsset>& held) : names_(names), held_(held) {}

  // A font is noted at place 0, so each holder has at most one font note.
  void Font(IFont*& font) override {
    if (font == nullptr) return;
    Note(true, 0, names_ != nullptr ? names_->FontName(font) : nullptr);
    font = nullptr;
  }
  void Texture(int64_t place, ::Texture*& texture) override {
    if (texture == nullptr) return;
    Note(false, place, names_ != nullptr ? names_->TextureName(texture) : nullptr);
    texture = nullptr;
  }

 private:
  // Any older note of the same kind and place is removed first. Without a name (no table given, or
  // the table does not know the asset) no new note is made, so PutBackRendererObjects leaves that
  // place empty.
  void Note(bool font, int64_t place, const std::string* name) {
    std::erase_if(held_, [&](const HeldAsset& h) { return h.font == font && h.place == place; });
    if (name != nullptr) held_.push_back(HeldAsset{font, place, *name});
  }

  const RendererAssetNames* names_;
  std::vector<HeldAsset>& held_;
};

// Puts the noted assets back into their places as the engine has them now.
class PutBackWalk : public RendererObjectWalk {
 public:
  PutBackWalk(EngineContext& engine, const std::vector<HeldAsset>& held) : engine_(engine), held_(held) {}

  // Every font note assigns, but TakeOutWalk keeps at most one per holder, so the font is set at
  // most once.
  void Font(IFont*& font) override {
    for (const HeldAsset& h : held_)
      if (h.font) font = engine_.Font(h.name);
  }
  // Textures are matched by place, so each goes back to the slot it was taken from.
  void Texture(int64_t place, ::Texture*& texture) override {
    for (const HeldAsset& h : held_)
      if (!h.font && h.place == place) texture = engine_.Texture(h.name);
  }

 private:
  EngineContext& engine_;
  const std::vector<HeldAsset>& held_;
};

}  // namespace

void GUIManagerBase::WalkDefaultRendererObjects(RendererObjectWalk& walk) {
  walk.Font(defaultFont_);
  for (size_t i = 0; i < defaultSections_.size(); ++i) walk.Texture(static_cast<int64_t>(i), defaultSections_[i].texture);
  // Sections kept by id sit at 2^32 plus the id, so they never meet a list index: id 5 is place
  // 4294967301.
  for (auto& [id, section] : defaultSectionMap_) walk.Texture(kSectionIdPlaces + id, section.texture);
}

void GUIManagerBase::TakeOutRendererObjects(const RendererAssetNames* names) {
  // Members outside the tree (parts a control keeps aside, components detached for later)
  // hold the renderer's objects as well as those in it.
  for (Component* c : members_) {
    // operator[] makes an entry for each holder; those that end up with no notes are erased below.
    TakeOutWalk walk(names, heldAssets_[c]);
    c->WalkRendererObjects(walk);
  }
  TakeOutWalk walk(names, heldAssets_[this]);
  WalkDefaultRendererObjects(walk);
  std::erase_if(heldAssets_, [](const auto& entry) { return entry.second.empty(); });
}

// Without an engine nothing is put back, yet the notes are still cleared, so those assets are not
// restored later.
void GUIManagerBase::PutBackRendererObjects() {
  if (engine_ != nullptr) {
    for (Component* c : members_) {
      const auto it = heldAssets_.find(c);
      if (it == heldAssets_.end()) continue;
      PutBackWalk walk(*engine_, it->second);
      c->WalkRendererObjects(walk);
    }
    const auto own = heldAssets_.find(this);
    if (own != heldAssets_.end()) {
      PutBackWalk walk(*engine_, own->second);
      WalkDefaultRendererObjects(walk);
    }
  }
  heldAssets_.clear();
}

void GUIManagerBase::UseEngine(EngineContext* engine) {
  if (engine == engine_) return;
  // OnEngineGoing takes out every asset without names and clears the notes, so nothing from the
  // old engine is put back later.
  if (engine_ != nullptr) {
    engine_->RemovePluginObserver(this);
    OnEngineGoing();
  }
  engine_ = engine;
  if (engine_ == nullptr) return;
  engine_->AddPluginObserver(this);
  // Input comes from the new engine.
  AttachInput(&engine_->Input());
}

// The names are passed so PutBackRendererObjects can look the same assets up again by name.
void GUIManagerBase::OnRendererGoing(IRenderer* renderer, const RendererAssetNames& names) {
  // The renderer's library is still loaded now; after this, it may not be.
  TakeOutRendererObjects(&names);
  // The stored renderer is forgotten only when it is the one going.
  if (renderer_ == renderer) renderer_ = nullptr;
}

void GUIManagerBase::OnRendererCame(IRenderer* /*renderer*/) {
  // The renderer to draw with is handed over before each Render.
  PutBackRendererObjects();
}

void GUIManagerBase::OnInputGoing(IInput* input) {
  // Another input going leaves the attached one in place.
  if (input_ != nullptr && input_ == input) DetachInput();
}

void GUIManagerBase::OnInputCame(IInput* input) { AttachInput(input); }

void GUIManagerBase::OnEngineGoing() {
  // With no name table, every font and texture is cleared and no note is made.
  TakeOutRendererObjects(nullptr);
  heldAssets_.clear();
  renderer_ = nullptr;
  DetachInput();
  engine_ = nullptr;
}

void GUIManagerBase::OnServiceRemoved(const std::string& name, Service* service) {
  // The frame is released only when the removed service is the very frame attached.
  if (name == "WindowFrame" && windowFrame_ != nullptr &&
      dynamic_cast<EventBroadcaster<DeviceEvent>*>(service) == windowFrame_) {
    windowFrame_->RemoveListener(this);
    windowFrame_ = nullptr;
  }
}

void GUIManagerBase::OnAttach() {
  if (environment == nullptr) return;
  // Picks up a frame already registered; OnServiceAdded attaches one that comes later.
  if (Service* frame = environment->GetService("WindowFrame")) AttachWindowFrame(frame);
}

void GUIManagerBase::OnDetach() {
  DetachInput();
  if (windowFrame_ != nullptr) windowFrame_->RemoveListener(this);
  windowFrame_ = nullptr;
}

bool GUIManagerBase::OnEvent(const DeviceEvent& event) {
  if (event.type == kDeviceEventDisplaySize) OnDisplayResize(event.a, event.b);
  // Returning false leaves the event to any other listeners.
  return false;
}

// ---------------------------------------------------------------- input

bool GUIManagerBase::TranslateInput(const InputEvent& event) {
  // Every event, translated or not, is reported as taken; the result of HandleMessage is not used.
  GUIMessage message;
  switch (event.type) {
    case kInputEventMouse:
      message.type = gui_msg::kMouseMove;
      message.buttons = static_cast<uint32_t>(event.c);
      // The event carries x in b and y in a, with the button bits in c.
      message.x = event.b;
      message.y = event.a;
      break;
    case kInputEventWheelUp:
    case kInputEventWheelDown:
      message.type = gui_msg::kWheel;
      message.value = event.type == kInputEventWheelUp ? 1 : -1;
      message.buttons = static_cast<uint32_t>(event.c);
      message.x = event.b;
      message.y = event.a;
      break;
    case kInputEventKeyDown:
    case kInputEventKeyUp:
      message.type = event.type == kInputEventKeyDown ? gui_msg::kKeyDown : gui_msg::kKeyUp;
      message.key = static_cast<uint16_t>(event.a);
      message.value = event.c;
      break;
    case kInputEventChar:
      message.type = gui_msg::kChar;
      // Only the low 16 bits of the character code are kept.
      message.key = static_cast<uint16_t>(event.c & 0xFFFF);
      break;
    default:
      return true;
  }
  HandleMessage(message);
  return true;
}

namespace {

// Destroyed, or inside something destroyed: it leaves at the next update.
bool IsGoing(const Component* c) {
  for (; c != nullptr; c = c->GetParent())
    if ((c->Flags & gui_flag::kDead) != 0) return true;
  return false;
}

}  // namespace

// The focus itself must be visible and no ancestor may be disabled, dead or hidden; the focus's
// own enabled state is checked by the caller.
bool GUIManagerBase::FocusCanTakeKeys(Component* focus) const {
  if (focus == nullptr || !focus->IsVisible()) return false;
  for (Component* a = focus->GetParent(); a != nullptr; a = a->GetParent())
    if ((a->Flags & (gui_flag::kDisabled | gui_flag::kDead | gui_flag::kHidden)) != 0) return false;
  return true;
}

Component* GUIManagerBase::TabStopAfter(Component* focus, bool backwards) {
  // From inside a hidden or disabled panel its own stops would keep the focus in there: the
  // whole GUI is searched instead, which passes such panels over.
  Component* next = nullptr;
  Component* panel = focus->GetParent();
  ComponentContainer* parent = focus->GetParentContainer();
  // The container's own stops are used when there is no parent component, or when that parent is
  // both shown and enabled.
  if (parent != nullptr && (panel == nullptr || (panel->IsShown() && panel->IsEnabled())))
    next = parent->NextFocusTarget(focus, backwards);
  // When the container has no next stop, the search covers the whole GUI.
  if (next == nullptr) next = NextFocusTarget(focus, backwards);
  return next;
}

// Tab arrives as a key-down and the arrows as character messages. A false result means there was
// no other target, so the caller treats the key as not handled.
bool GUIManagerBase::MoveFocusByKey(const GUIMessage& message, Component* focus) {
  if (message.type == gui_msg::kKeyDown && message.key == kKeyTab) {
    const bool backwards = input_ != nullptr && input_->IsShiftDown();
    Component* next = TabStopAfter(focus, backwards);
    if (next == nullptr || next == focus) return false;
    SetFocus(next);
    return true;
  }
  const uint16_t key = message.key;
  if (message.type == gui_msg::kChar &&
      (key == kKeyUpArrow || key == kKeyLeftArrow || key == kKeyRightArrow || key == kKeyDownArrow)) {
    // The search starts from the manager's own children, over the whole tree.
    Component* target = MoveFocusInDirection(this, focus, key);
    if (target == nullptr || target == focus) return false;
    SetFocus(target);
    return true;
  }
  return false;
}

bool GUIManagerBase::HandleMessage(const GUIMessage& message) {
  // While input is blocked every message is swallowed.
  if (inputBlocked_) return true;
  const int32_t type = message.type;
  const bool isKey = type == gui_msg::kKeyDown || type == gui_msg::kKeyUp || type == gui_msg::kChar;
  Component* focus = focus_;
  // With no focus, or a focus on its way out, key messages fall through to routing below.
  if (isKey && focus != nullptr && !IsGoing(focus)) {
    if (!FocusCanTakeKeys(focus) || !focus->IsEnabled()) {
      // A focus that cannot be seen or used takes no keys, but Tab and the arrows still lead
      // away from it: with them swallowed too, the keyboard alone could never leave (Tab onto
      // the save screen's disabled button would end all typing until a click).
      MoveFocusByKey(message, focus);
      return true;
    }
    // Tab goes to the manager before the focus sees it, so a focused control gets Tab only when no
    // other stop exists.
    if (type == gui_msg::kKeyDown && message.key == kKeyTab && MoveFocusByKey(message, focus)) return true;
    if (focus->HandleMessage(message)) return true;
    // The focus did not take the arrow itself (an edit field moves its caret with it).
    return type == gui_msg::kChar && MoveFocusByKey(message, focus_);
  }

  if (type == gui_msg::kMouseMove) {
    const uint32_t old = lastButtons_;
    const uint32_t now = message.buttons;
    // Stored first: a handler that sends the root a move of its own must not see the same
    // press again.
    lastButtons_ = now;
    GUIMessage derived = message;
    // Button changes are found by the changed bits: old 0 and now 1 gives bit 0 set, so a
    // Button1Down is routed before the move itself.
    if (((old ^ now) & 1) != 0) {
      derived.type = (now & 1) != 0 ? gui_msg::kButton1Down : gui_msg::kButton1Up;
      RouteMessage(derived);
    }
    if (((old ^ now) & 2) != 0) {
      derived.type = (now & 2) != 0 ? gui_msg::kButton2Down : gui_msg::kButton2Up;
      RouteMessage(derived);
    }
  }
  return RouteMessage(message);
}

// focus_ is cleared before the old focus hears of its loss, so its handlers see no focus; each
// event carries the other component as its value.
void GUIManagerBase::SetFocus(Component* c) {
  if (c == focus_) return;
  Component* old = focus_;
  focus_ = nullptr;
  if (old != nullptr) {
    old->Flags &= ~gui_flag::kFocused;
    old->Send(gui_msg::kFocusLost);
    PostEvent(old, old->ID, gui_evt::kFocusLost, reinterpret_cast<intptr_t>(c));
  }
  // A null target leaves nothing focused.
  if (c == nullptr) return;
  focus_ = c;
  c->Flags |= gui_flag::kFocused;
  c->Send(gui_msg::kFocusGained);
  PostEvent(c, c->ID, gui_evt::kFocusGained, reinterpret_cast<intptr_t>(old));
}

// Angles are measured counter-clockwise from the right, with dy negated because screen y grows
// downward. A centre 60 pixels straight above gives dx 0, dy -60, angle 90, a match for the up
// arrow, at squared distance 3600.
Component* GUIManagerBase::MoveFocusInDirection(ComponentContainer* container, Component* current,
                                                uint16_t key) {
  if (container == nullptr || container->Children().empty()) return nullptr;
  float target = 0.0f;
  switch (key) {
    case kKeyUpArrow: target = 90.0f; break;
    case kKeyLeftArrow: target = 180.0f; break;
    case kKeyDownArrow: target = 270.0f; break;
    default: target = 0.0f; break;
  }
  const Rect from = current != nullptr ? current->GetRootRect() : Rect{};
  const int32_t fromX = from.left + (from.right - from.left) / 2;
  const int32_t fromY = from.top + (from.bottom - from.top) / 2;
  // Only candidates whose squared distance is below 100000, about 316 pixels, can win.
  float best = 100000.0f;
  Component* winner = nullptr;
  const std::vector<Component*> children = container->Children();
  for (Component* child : children) {
    // Hidden controls are passed over; a disabled one is a candidate as it is.
    if (!child->IsVisible()) continue;
    Component* candidate = child;
    // An enabled child that is not a focus target is searched as a container; a disabled one is
    // weighed as it stands.
    if ((child->Flags & gui_flag::kFocusTarget) == 0 && child->IsEnabled()) {
      candidate = MoveFocusInDirection(child, current, key);
      if (candidate == nullptr) continue;
    }
    if (candidate == current) continue;
    const Rect r = candidate->GetRootRect();
    const int32_t dx = r.left + (r.right - r.left) / 2 - fromX;
    const int32_t dy = r.top + (r.bottom - r.top) / 2 - fromY;
    const float distance = static_cast<float>(dx) * static_cast<float>(dx) +
                           static_cast<float>(dy) * static_cast<float>(dy);
    float angle = std::atan2(static_cast<float>(-dy), static_cast<float>(dx)) * 57.29578f;
    while (angle < 0.0f) angle += 360.0f;
    const float diff = std::fabs(angle - target);
    // A diff of 315 or more catches the wrap: target 0 with angle 350 gives diff 350, accepted.
    if ((diff <= 45.0f || diff >= 315.0f) && distance < best) {
      best = distance;
      winner = candidate;
    }
  }
  // With no winner the current component comes back, which callers read as no move.
  return winner != nullptr ? winner : current;
}

// ---------------------------------------------------------------- tree operations

void GUIManagerBase::Destroy(Component* c) {
  if (c == nullptr) return;
  // The component is disabled and hidden at once; it is deleted later by its container, or by the
  // manager for a top-level component.
  c->Send(gui_msg::kEnable, 0, 0, 0);
  c->Show(false);
  ComponentContainer* parent = c->GetParentContainer();
  (parent != nullptr ? parent : this)->DestroyChildLater(c);
}

void GUIManagerBase::DestroyByID(int32_t id) {
  if (Component* c = FindChildByID(id)) Destroy(c);
}

void GUIManagerBase::UpdateTree(Component* c, float seconds) {
  c->Update(seconds);
  // Each child is checked again before its update, since an earlier update may have removed it;
  // queued messages are handled after the children.
  const std::vector<Component*> children = c->Children();
  for (Component* child : children)
    if (c->HasChild(child)) UpdateTree(child, seconds);
  c->ProcessMessages();
}

void GUIManagerBase::Update(float seconds) {
  elapsed_ = seconds;
  const std::vector<Component*> children = children_;
  for (Component* c : children)
    if (HasChild(c)) UpdateTree(c, seconds);
  // Deletions wait until the whole walk is done, so nothing is freed while the walk still holds
  // it.
  FlushDeletions();
}

void GUIManagerBase::OnDisplayResize(int32_t width, int32_t height) {
  // The client area keeps its origin and takes the new size.
  clientRect_.right = clientRect_.left + width;
  clientRect_.bottom = clientRect_.top + height;
  struct Walk {
    // Each component gets the new size before its children do.
    static void Send(Component* c, int32_t w, int32_t h) {
      c->Send(gui_msg::kDisplaySize, w, h);
      const std::vector<Component*> children = c->Children();
      for (Component* child : children)
        if (c->HasChild(child)) Send(child, w, h);
    }
  };
  const std::vector<Component*> children = children_;
  for (Component* c : children)
    if (HasChild(c)) Walk::Send(c, width, height);
}

// ---------------------------------------------------------------- clip stack

void GUIManagerBase::PushClip(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ox, int32_t oy) {
  clipStack_.push_back(Rect{x, y, x + w, y + h});
  offsetStack_.push_back(Point{ox, oy});
}

// Outputs are left untouched when a stack is empty, which is why callers set them to zero first.
void GUIManagerBase::GetClip(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t& ox,
                             int32_t& oy) {
  if (!clipStack_.empty()) {
    const Rect& r = clipStack_.back();
    x = r.left;
    y = r.top;
    w = r.right - r.left;
    h = r.bottom - r.top;
  }
  if (!offsetStack_.empty()) {
    ox = offsetStack_.back().x;
    oy = offsetStack_.back().y;
  }
}

// The top entry is handed back to the renderer before it is removed, so a pop restores what the
// matching push saved.
void GUIManagerBase::PopClip() {
  if (!clipStack_.empty()) {
    const Rect r = clipStack_.back();
    SetClipRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    clipStack_.pop_back();
  }
  if (!offsetStack_.empty()) {
    const Point p = offsetStack_.back();
    SetDrawOffset(p.x, p.y);
    offsetStack_.pop_back();
  }
}

// ---------------------------------------------------------------- draw walk

void GUIManagerBase::DrawBackgroundOf(Component* c) {
  if (auto* control = dynamic_cast<Control*>(c)) control->DrawBackground(*this);
}

void GUIManagerBase::DrawComponent(Component* c) {
  if (c == nullptr || !c->IsVisible()) return;
  if (auto* control = dynamic_cast<Control*>(c)) control->Draw(*this);
  DrawChildren(c);
}

void GUIManagerBase::DrawChildren(Component* p) {
  PushCurrentClip();
  int32_t cx = 0, cy = 0, cw = 0, ch = 0, ox = 0, oy = 0;
  GetClip(cx, cy, cw, ch, ox, oy);
  // A zero-sized clip leaves no child to draw.
  if (cw == 0 || ch == 0) {
    // The pushed entry comes off again, so the stack stays balanced.
    PopClip();
    return;
  }
  const Rect clip{cx, cy, cx + cw, cy + ch};
  const Rect parentClient = p->GetClientRect();
  // The parent's client right and bottom serve as its width and height, placed at the draw offset.
  const Rect parentArea{ox, oy, ox + parentClient.right, oy + parentClient.bottom};
  const std::vector<Component*> children = p->Children();
  for (Component* c : children) {
    if (!p->HasChild(c)) continue;
    // Children are updated here as well as in the update walk.
    c->Update(elapsed_);
    if (!c->IsVisible()) continue;
    const int32_t x0 = c->X + ox;
    const int32_t y0 = c->Y + oy;
    const int32_t x1 = x0 + c->Width;
    const int32_t y1 = y0 + c->Height;
    // The frame and background are clipped to the child's outer rectangle; the client area below
    // is clipped on its own, both within the current clip and the parent's client area.
    if (Overlaps(x0, y0, x1, y1, clip) && Overlaps(x0, y0, x1, y1, parentArea)) {
      const Rect r = Intersect(Intersect(Rect{x0, y0, x1, y1}, clip), parentArea);
      SetClipRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      SetDrawOffset(x0, y0);
      if (!nothingVisible_) DrawBackgroundOf(c);
    }
    const Point origin = c->GetClientOrigin();
    const Rect client = c->GetClientRect();
    const int32_t x = c->X + origin.x + ox;
    const int32_t y = c->Y + origin.y + oy;
    const int32_t xe = x + client.right;
    const int32_t ye = y + client.bottom;
    if (Overlaps(x, y, xe, ye, clip) && Overlaps(x, y, xe, ye, parentArea)) {
      const Rect r = Intersect(Intersect(Rect{x, y, xe, ye}, clip), parentArea);
      SetClipRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
      SetDrawOffset(x, y);
      if (!nothingVisible_) DrawComponent(c);
    }
  }
  PopClip();
  SetDrawOffset(ox, oy);
}

// ================================================================ GUIManager

GUIManager::GUIManager() { IEnvironment::Instance().SetService("GUI", this); }

GUIManager::~GUIManager() {
  // The service is removed only while it still names this manager.
  if (IEnvironment::Instance().GetService("GUI") == this) IEnvironment::Instance().RemoveService("GUI");
}

GUIManager& GUIManager::Instance() {
  // One manager, made on first use and kept until the process ends.
  static GUIManager manager;
  return manager;
}

void GUIManager::SetDrawOffset(int32_t x, int32_t y) { drawOffset_ = Point{x, y}; }

void GUIManager::PushCurrentClip() {
  PushClip(currentClip_.left, currentClip_.top, currentClip_.right - currentClip_.left,
           currentClip_.bottom - currentClip_.top, drawOffset_.x, drawOffset_.y);
}

void GUIManager::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  // Without a renderer nothing is visible, but the rectangle is still recorded for
  // PushCurrentClip.
  if (renderer_ == nullptr) {
    nothingVisible_ = true;
    currentClip_ = Rect{x, y, x + w, y + h};
    return;
  }
  // The renderer's whole viewport record is kept, depth range included; only the rectangle
  // changes.
  Viewport viewport;
  renderer_->GetViewport(viewport);
  const int32_t screenW = renderer_->GetWidth();
  const int32_t screenH = renderer_->GetHeight();
  // Clamped to the screen: x = -10 with w = 50 becomes x = 0, w = 40.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > screenW) w = screenW - x;
  if (y + h >= screenH) h = screenH - y;
  if (x > screenW) {
    x = screenW;
    w = 0;
  }
  if (y > screenH) {
    y = screenH;
    h = 0;
  }
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  // An empty rectangle leaves the viewport as it was and marks nothing as visible.
  if (w != 0 && h != 0) {
    viewport.x = static_cast<uint32_t>(x);
    viewport.y = static_cast<uint32_t>(y);
    viewport.width = static_cast<uint32_t>(w);
    viewport.height = static_cast<uint32_t>(h);
    renderer_->SetViewport(viewport);
    nothingVisible_ = false;
  } else {
    nothingVisible_ = true;
  }
  currentClip_ = Rect{x, y, x + w, y + h};
}

void GUIManager::Render() {
  if (renderer_ == nullptr) return;
  IRenderer* renderer = renderer_;
  renderer->SetRenderState(kRenderStateNoDepth, 1);
  renderer->SetBlendMode(kBlendOpaque);
  // The walk starts with the clip set to the whole screen.
  currentClip_ = Rect{0, 0, renderer->GetWidth(), renderer->GetHeight()};
  PushCurrentClip();
  int32_t cx = 0, cy = 0, cw = 0, ch = 0, ox = 0, oy = 0;
  GetClip(cx, cy, cw, ch, ox, oy);
  const std::vector<Component*> children = children_;
  for (Component* c : children) {
    if (!HasChild(c)) continue;
    c->Update(elapsed_);
    if (!c->IsVisible()) continue;
    // A top-level component is clipped only by the screen, through SetClipRect's clamping.
    SetClipRect(c->X + ox, c->Y + oy, c->Width, c->Height);
    SetDrawOffset(c->X + ox, c->Y + oy);
    if (!nothingVisible_) DrawBackgroundOf(c);
    const Point origin = c->GetClientOrigin();
    const Rect client = c->GetClientRect();
    const int32_t x = c->X + origin.x + ox;
    const int32_t y = c->Y + origin.y + oy;
    const int32_t w = client.right;
    const int32_t h = client.bottom;
    // Client areas that are empty or lie wholly left of or above the screen are skipped.
    if (w > 0 && h > 0 && x + w > 0 && y + h > 0) {
      SetClipRect(x, y, w, h);
      SetDrawOffset(x, y);
      if (!nothingVisible_) DrawComponent(c);
    }
  }
  PopClip();
  SetDrawOffset(ox, oy);
  // Components destroyed while drawing are freed only after the walk.
  FlushDeletions();
}
