// Combo box logic and default look.
#include "engine/gui/ComboBox.h"

#include <algorithm>

#include "engine/interfaces/IInput.h"
#include "engine/gui/GUIManager.h"

// The edit takes all but the right 20 pixels, which the button fills. The list starts with no
// size, hidden, and outside the children until DropDown hands it to the root.
ComboBox::ComboBox(int32_t x, int32_t y, int32_t width, int32_t height, Component* owner, int32_t id)
    : Control(x, y, width, height, id), comboOwner_(owner) {
  SetName("ComboBox");
  Flags |= gui_flag::kFocusTarget;
  edit_ = new DefaultEdit(0, 0, width - 20, height, edit_style::kFollowCaret, 0);
  edit_->SetStyle(edit_style::kReadOnly, edit_style::kFollowCaret | edit_style::kReadOnly);
  button_ = new DefaultButton(width - 20, 0, 20, height, "V", 0, 0);
  list_ = new DefaultListBox(0, 0, 0, 0, 0, listbox_style::kMouseSelects | listbox_style::kHideBar);
  list_->SetCaption("ComboLBox");
  list_->Show(false);
  list_->SetEdge(gui_edge::kFlat, gui_edge::kSunken | gui_edge::kRaised);
  AddChild(edit_);
  AddChild(button_);
  edit_->AddListener(this);
  button_->AddListener(this);
  list_->AddListener(this);
  // Its own focus and capture losses close the list as well.
  AddListener(this);
}

// Detaches from the edit and button only while they are still children.
ComboBox::~ComboBox() {
  RemoveListener(this);
  if (HasChild(edit_)) edit_->RemoveListener(this);
  if (HasChild(button_)) button_->RemoveListener(this);
  if (list_ != nullptr) {
    list_->RemoveListener(this);
    // A dropped list is a top-level component of the root: it leaves the root and goes with
    // the combo box, so nothing reports to a deleted object.
    if (ComponentContainer* parent = list_->GetParentContainer()) parent->RemoveChild(list_);
    delete list_;
    list_ = nullptr;
  }
}

// Refuses while already dropped, while disarmed, or with no list. Clearing `armed_` means another
// drop needs a mouse move with no buttons held first (see HandleMessage).
void ComboBox::DropDown() {
  if (dropped_ || !armed_ || list_ == nullptr) return;
  ComponentContainer* root = GetRoot();
  // A combo box that is its own root has nowhere to drop the list.
  if (root == this) return;
  armed_ = false;
  dropped_ = true;
  root->AddChild(list_);
  // Hit-tested before the root's other children: the panel this combo box sits on was
  // added earlier and would otherwise take the clicks meant for the list.
  list_->Flags |= gui_flag::kDroppedOver;
  list_->SetOwner(this);
  list_->Show(true);
  list_->Enable(true);
  const Rect r = GetRootRect();
  // Just below the edit, in root coordinates.
  const int32_t top = r.top + GetClientOrigin().y + edit_->Height;
  list_->Move(r.left, top);
  // At least 1, so the division below cannot be by zero.
  const int32_t rowHeight = std::max(list_->GetRowHeight(), 1);
  int32_t height = list_->GetCount() * rowHeight;
  const int32_t rootBottom = root->GetClientRect().bottom;
  // Clips to whole rows above the root's bottom. Example: top 300, rootBottom 380, rowHeight 20
  // and 10 items: 200 becomes (80/20)*20 = 80, four rows. A root bottom of 0 or less leaves the
  // height unclipped.
  if (rootBottom > 0 && top + height > rootBottom)
    height = std::max(0, (rootBottom - top) / rowHeight) * rowHeight;
  // As wide as the combo box's client area. The outer-size message adds the list's own border.
  list_->ResizeOuter(GetClientRect().right, height);
  // With the focus on the list, losing it later reaches OnEvent and closes the list.
  list_->TakeFocus();
}

void ComboBox::TakeDefaultsOf(GUIManagerBase& gui) {
  Control::TakeDefaultsOf(gui);
  // The list is not a child while closed, so the children's walk in JoinGUI does not reach it.
  if (list_ != nullptr) list_->JoinGUI(gui);
}

void ComboBox::CloseUp() {
  if (!dropped_) return;
  dropped_ = false;
  ComponentContainer* root = GetRoot();
  root->SetModal(nullptr);
  if (list_ != nullptr) {
    if (root->HasChild(list_)) root->RemoveChild(list_);
    list_->Flags &= ~gui_flag::kDroppedOver;
    list_->Show(false);
  }
  // The pointer's place comes from the input device the GUI listens to.
  if (gui_ != nullptr) {
    IInput& input = gui_->GetInput();
    InputPoint p;
    input.GetMousePosition(p);
    GUIMessage move;
    move.type = gui_msg::kMouseMove;
    move.buttons = static_cast<uint32_t>(input.GetButtonState());
    move.x = p.x;
    move.y = p.y;
    root->HandleMessage(move);
  }
  // The focus returns to the combo box after the list closes.
  TakeFocus();
}

void ComboBox::Select(int32_t index) {
  if (list_ == nullptr) return;
  // While set, OnEvent ignores the list's selection events, so selecting from code neither
  // reselects nor closes the list.
  selecting_ = true;
  if (index != list_->GetSelected()) list_->Select(index);
  selecting_ = false;
  const int32_t selected = list_->GetSelected();
  // A negative selection empties the edit. The event carries the index and the item's data, or 0.
  edit_->SetCaption(selected < 0 ? std::string() : list_->GetItemText(selected));
  Notify(gui_evt::kComboSelection, selected, selected < 0 ? 0 : list_->GetItemData(selected));
}

int32_t ComboBox::AddItem(const std::string& text, int32_t data) {
  // -1 when the list has been destroyed.
  return list_ != nullptr ? list_->AddItem(text, data) : -1;
}

void ComboBox::Clear() {
  if (list_ != nullptr) list_->Clear();
  // The edit caption is emptied even when the list is gone.
  edit_->SetCaption(std::string());
}

std::string ComboBox::GetItemText(int32_t index) const {
  return list_ != nullptr ? list_->GetItemText(index) : std::string();
}

std::string ComboBox::GetSelectedText() const {
  return list_ != nullptr ? list_->GetItemText(list_->GetSelected()) : std::string();
}

void ComboBox::CloseIfLeftFor(intptr_t newHolder) {
  // The event parameter carries the new holder's pointer. A null holder leaves the list open.
  auto* holder = reinterpret_cast<Component*>(newHolder);
  if (holder != nullptr && !holder->IsRelatedTo(this)) CloseUp();
}

bool ComboBox::OnEvent(const GUIEvent& event) {
  if (event.sender == list_ && list_ != nullptr) {
    switch (event.code) {
      case gui_evt::kListSelection:
        if (!selecting_) {
          // A user's pick selects, closes, and disarms, so the same click does not drop the list
          // again.
          Select(static_cast<int32_t>(event.p1));
          CloseUp();
          armed_ = false;
        }
        break;
      case gui_evt::kFocusLost:
      case gui_evt::kCaptureLost:
        CloseIfLeftFor(event.p1);
        break;
      case gui_evt::kDestroying:
        // Something else is deleting the list (the root, while it was dropped).
        list_->RemoveListener(this);
        // The list is forgotten, so the destructor and the other methods skip it.
        list_ = nullptr;
        dropped_ = false;
        break;
      default:
        break;
    }
    // Events are never consumed here; the same holds for the return at the end.
    return false;
  }
  if (event.sender == button_ && event.code == gui_evt::kClicked) DropDown();
  // Focus reaching the edit, through a click or keyboard, drops the list.
  if (event.sender == edit_ && event.code == gui_evt::kFocusGained) DropDown();
  if (event.sender == this && (event.code == gui_evt::kFocusLost || event.code == gui_evt::kCaptureLost))
    CloseIfLeftFor(event.p1);
  return false;
}

bool ComboBox::HandleMessage(const GUIMessage& message) {
  switch (message.type) {
    case gui_msg::kMouseMove:
      // Only a move with no buttons held rearms dropping.
      if (message.buttons == 0) armed_ = true;
      break;
    case gui_msg::kWheel:
      // The wheel goes to the list while it is dropped.
      if (dropped_ && list_ != nullptr) return list_->HandleMessage(message);
      break;
    case gui_msg::kBorderButton1Down:
      if (dropped_ && IsEnabled()) CloseUp();
      break;
    case gui_msg::kButton1Down: {
      if (!IsEnabled() || IsDead()) break;
      // A click outside the client area closes the list and then still reaches
      // Control::HandleMessage.
      if (dropped_ && !IsPointInClient(Point{message.x, message.y})) {
        CloseUp();
        break;
      }
      // A click on the edit drops the list and is consumed.
      if (FindChildAt(Point{message.x, message.y}, true, false) == edit_) {
        DropDown();
        return true;
      }
      break;
    }
    case gui_msg::kEnable:
      // The list gets the enable state too, since it is not always a child.
      if (list_ != nullptr) list_->Enable(message.value != 0);
      edit_->Enable(message.value != 0);
      button_->Enable(message.value != 0);
      break;
    case gui_msg::kDestroying:
      CloseUp();
      break;
    default:
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultComboBox

DefaultComboBox::DefaultComboBox(int32_t x, int32_t y, int32_t width, int32_t height,
                                 Component* owner, int32_t id)
    : ComboBox(x, y, width, height, owner, id) {
  // Fixes the edit and button to 20-pixel height and the combo box to the edit's height. The edit
  // is disabled, so clicks land on the combo box itself.
  const Rect client = GetClientRect();
  edit_->Move(0, 0);
  edit_->Resize(client.right - 20, 20);
  edit_->Enable(false);
  button_->Move(client.right - 20, 0);
  button_->Resize(20, 20);
  const ImageSection empty;
  // Empties the list's standard sections 0 to 7.
  for (int i = 0; i < 8; ++i) list_->SetStandardSection(i, empty);
  Resize(Width, edit_->Height);
  LayOutParts();
}

void DefaultComboBox::TakeDefaultsOf(GUIManagerBase& gui) {
  ComboBox::TakeDefaultsOf(gui);
  const auto& defaults = gui.DefaultSectionMap();
  auto icon = defaults.find(kComboSectionButtonIcon);
  if (icon == defaults.end()) return;
  // The icon replaces the "V" caption. Without an icon, the text button stays.
  button_->SetSection(kButtonSectionIcon, icon->second);
  button_->SetCaption("");
}

void DefaultComboBox::SetFontAll(IFont* font) {
  SetFont(font);
  edit_->SetFont(font);
  button_->SetFont(font);
  if (list_ != nullptr) list_->SetFont(font);
  // Heights are reset to 20 pixels afterwards, whatever the new font's size.
  LayOutParts();
}

void DefaultComboBox::LayOutParts() {
  if (list_ != nullptr) list_->SetItemSize(20, 0);
  edit_->Resize(edit_->Width, 20);
  button_->Resize(20, 20);
  Resize(Width, edit_->Height);
}

Prototype* DefaultComboBox::Clone() const {
  auto* copy = new DefaultComboBox(X, Y, Width, Height, comboOwner_, ID);
  CopyControlStateTo(*copy);
  if (list_ != nullptr)
    for (int32_t i = 0; i < list_->GetCount(); ++i) copy->AddItem(list_->GetItemText(i), list_->GetItemData(i));
  return copy;
}
