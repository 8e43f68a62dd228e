// List box and list control logic and default looks.
#include "engine/gui/ListBox.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/Viewport.h"
#include "engine/gui/CaptionLayout.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISystem.h"

namespace {

// The subtraction is unsigned, so it stays right when the tick counter wraps. For last 4294967290
// and now 10, the difference is 16.
bool IsDoubleClick(uint32_t lastClick) {
  IGUISystem& system = GUISystem();
  return system.TickCount() - lastClick <= system.DoubleClickTime();
}

// The wheel is handed to a scroll bar in the bar's own client coordinates.
bool PassWheel(Component* owner, Scrollbar* bar, const GUIMessage& message) {
  // The owner's message coordinates are shifted by the bar's position and client origin. For
  // message x 190, bar X 180 and origin 0, the bar sees 10.
  if (bar == nullptr) return false;
  GUIMessage converted = message;
  const Point origin = bar->GetClientOrigin();
  converted.x = message.x - bar->X - origin.x;
  converted.y = message.y - bar->Y - origin.y;
  (void)owner;
  return bar->HandleMessage(converted);
}

constexpr int32_t kNoMove = -2;

// Draws one cell of a list: a row shows one line of it, so the text stops at its first line
// break (the renderer would set the lines after it above and below the row, over the rows
// around), and of a long line only what the cell's width shows is looked at, so that a huge text
// costs a frame no more than the cell. A line wider than its cell is drawn with the renderer's
// clip cut to the cell (x, y: the screen position of the rectangles' origin), so that it runs
// into neither the next column nor the next row; the clip is given back afterwards.
void DrawCell(Control& list, IRenderer& renderer, int32_t x, int32_t y, const std::string& text, uint32_t alignment,
              uint32_t colour, const Rect& cell) {
  const CaptionLayout layout(list.GetFont());
  const size_t shown = layout.ShownLength(text, cell.right - cell.left);
  // find_first_of returns npos when there is no break, and std::min then keeps shown. For "ab\ncd"
  // with shown 5, length is 2 and the line is "ab".
  const size_t length = std::min(shown, std::string_view(text).substr(0, shown).find_first_of("\r\n"));
  const std::string line = length == text.size() ? text : text.substr(0, length);
  IFont* font = list.GetFont();
  // With no font to measure, or a line that fits, the text is drawn without touching the viewport.
  if (font == nullptr || font->GetTextWidth(line) <= cell.right - cell.left) {
    list.DrawText(renderer, x, y, line, alignment, colour, &cell);
    return;
  }
  Viewport outer;
  renderer.GetViewport(outer);
  // The cell is intersected with the current viewport in 64-bit, so position plus offset cannot
  // overflow. For outer 0,0,800,600, x 100 and cell 150..250, the clip is x 250, width 100.
  const int64_t left = std::max<int64_t>(int64_t{x} + cell.left, outer.x);
  const int64_t top = std::max<int64_t>(int64_t{y} + cell.top, outer.y);
  const int64_t right = std::min<int64_t>(int64_t{x} + cell.right, int64_t{outer.x} + outer.width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + cell.bottom, int64_t{outer.y} + outer.height);
  if (right <= left || bottom <= top) return;  // nothing of the cell is in view
  Viewport inner = outer;
  inner.x = static_cast<uint32_t>(left);
  inner.y = static_cast<uint32_t>(top);
  inner.width = static_cast<uint32_t>(right - left);
  inner.height = static_cast<uint32_t>(bottom - top);
  renderer.SetViewport(inner);
  list.DrawText(renderer, x, y, line, alignment, colour, &cell);
  // The saved viewport is restored so whatever is drawn after the cell is not clipped to it.
  renderer.SetViewport(outer);
}

// Where a navigation key moves the selection of a list of `count` entries: Up and Down go one
// row of `step` entries, Page Up and Page Down `page` entries. kNoMove for other keys, for an
// empty list and where the selection would stay.
int32_t NavigationTarget(int32_t key, int32_t selected, int32_t count, int32_t step, int32_t page) {
  if (count == 0) return kNoMove;
  const int32_t last = count - 1;
  switch (key) {
    case kKeyPadHome:
    // Home and End return kNoMove when the selection is already there, so the key goes on to the
    // base handler.
    case kKeyHome: return selected != 0 ? 0 : kNoMove;
    case kKeyPadEnd:
    case kKeyEnd: return selected != last ? last : kNoMove;
    case kKeyPadUp:
    case kKeyUpArrow:
      // With nothing selected, Up and Down both pick the first entry.
      if (selected < 0) return 0;
      return selected - step >= 0 ? selected - step : kNoMove;
    case kKeyPadDown:
    case kKeyDownArrow:
      if (selected < 0) return 0;
      // A step past either end is not cut short. With count 10, step 3 and selected 8, Down gives
      // 11, above last 9, so kNoMove.
      return selected + step <= last ? selected + step : kNoMove;
    case kKeyPadPageUp:
    // Page keys always return a target, even one equal to the current selection. With nothing
    // selected, Page Down counts from 0.
    case kKeyPageUp: return std::max(0, selected - page);
    case kKeyPadPageDown:
    case kKeyPageDown: return std::min(last, std::max(selected, 0) + page);
    default: return kNoMove;
  }
}

// The scroll position after a layout, moved so that the selected row (if any) is in view.
int32_t PositionShowingSelection(int32_t position, int32_t selectedRow, int32_t visibleRows) {
  if (selectedRow < 0) return position;
  if (selectedRow < position) position = selectedRow;
  // Example: position 5, 4 visible rows and selected row 12 give position 9, which shows rows 9 to
  // 12.
  if (selectedRow >= position + visibleRows) position = selectedRow - visibleRows + 1;
  return position;
}

// The first row of a view of `visibleRows` rows from `first`, moved just enough to show `row`; a
// view without a whole row moves only upward.
int32_t FirstRowShowing(int32_t first, int32_t row, int32_t visibleRows) {
  if (row < first) return row;
  if (visibleRows > 0 && row > first + visibleRows - 1) return row - visibleRows + 1;
  return first;
}

// A press on `entry` of a list that selects with the mouse. `clicked` runs between the
// selection and the double-click notice (the list control reports the row click there).
template <typename List, typename Clicked>
void SelectByClick(List& list, int32_t entry, int32_t selectedBefore, uint32_t& lastClickTime, Clicked clicked) {
  // A double click is a press on the entry that was already selected, within the system's
  // double-click time of the last press.
  const bool doubleClick = entry >= 0 && entry == selectedBefore && IsDoubleClick(lastClickTime);
  list.Select(entry);
  clicked();
  // The time is taken on every press, so a quick third press on the same entry counts as another
  // double click.
  lastClickTime = GUISystem().TickCount();
  if (doubleClick) list.Notify(gui_evt::kListDoubleClick, list.GetSelected());
}

// The messages both lists take alike: the mouse leaving, the wheel over the list, Up and Down as
// characters (they move the selection on key down and must not move the focus), and the keys
// that move the selection. True where the message is used up.
template <typename List>
bool TakeListMessage(List& list, const GUIMessage& message, bool overChild, Scrollbar* bar, int32_t& hot,
                     int32_t count, int32_t step, int32_t page) {
  switch (message.type) {
    case gui_msg::kMouseLeft:
      // Returning false lets the base handler see the mouse leaving as well.
      hot = -1;
      return false;
    case gui_msg::kWheel:
      // A wheel over a child is left to that child. The list passes the wheel to its bar only when
      // the list itself is hovered.
      return list.IsHovered() && !overChild && PassWheel(&list, bar, message);
    case gui_msg::kChar:
      // Up and Down characters are used up without action, so they move neither the selection nor
      // the focus.
      return gui_key::IsUpOrDownCharacter(message.key);
    case gui_msg::kKeyDown: {
      const int32_t target = NavigationTarget(message.key, list.GetSelected(), count, step, page);
      // When there is no move, the key goes on to the base handler.
      if (target == kNoMove) return false;
      list.Select(target);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// ================================================================ ListBox

ListBox::ListBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Control(x, y, width, height, id) {
  SetName("ListBox");
  Style = style;
  Flags |= gui_flag::kFocusTarget;
  // The vertical bar takes the rightmost 20 pixels of the client area and reports its scroll
  // position to the list.
  const Rect client = GetClientRect();
  bar_ = new DefaultScrollbar(client.right - 20, 0, 20, client.bottom, 0, id);
  AddChild(bar_);
  bar_->AddListener(this);
  // ComputeColumns runs first because Layout divides by columns_.
  ComputeColumns();
  Layout();
}

ListBox::~ListBox() {
  // The list stops listening only while bar_ is still its child.
  if (HasChild(bar_)) bar_->RemoveListener(this);
}

uint32_t ListBox::SetStyle(uint32_t bits, uint32_t mask) {
  const uint32_t style = Control::SetStyle(bits, mask);
  // Layout is skipped while bar_ is null.
  if (bar_ != nullptr) Layout();
  return style;
}

void ListBox::ComputeColumns() {
  const int32_t usable = GetClientRect().right - BarWidth();
  if ((Style & listbox_style::kColumns) != 0) {
    columnWidth_ = std::max(columnWidth_, 4);
    // Example: usable 300 and columnWidth_ 64 give 4 columns. Column width is at least 4, and
    // there is always at least 1 column.
    columns_ = std::max(1, usable / columnWidth_);
  } else {
    // Without kColumns there is a single column as wide as the usable area.
    columnWidth_ = usable;
    columns_ = 1;
  }
}

// Whole rows: a list whose items exactly fill its rows needs no further row.
int32_t ListBox::RowsNeeded() const {
  const int32_t count = GetCount();
  if (count == 0) return 0;
  // This is a ceiling division: 10 items in 4 columns need 3 rows, and 8 items need 2.
  return (count + columns_ - 1) / columns_;
}

void ListBox::PlaceBar() {
  if (bar_ == nullptr) return;
  const Rect client = GetClientRect();
  const int32_t fitting = client.bottom / std::max(rowHeight_, 1);
  const bool fits = RowsNeeded() <= fitting;
  // With kHideBar and every row fitting, the bar is given width 0 but still sits at the right
  // edge.
  const int32_t width = ((Style & listbox_style::kHideBar) != 0 && fits) ? 0 : 20;
  bar_->Move(client.right - width, 0);
  bar_->SetSize(width, client.bottom);
}

void ListBox::Layout() {
  if (bar_ == nullptr) return;
  const Rect client = GetClientRect();
  // rowHeight_ is kept at least 1 so the division below cannot be by zero.
  rowHeight_ = std::max(rowHeight_, 1);
  const int32_t fitting = client.bottom / rowHeight_;
  visibleRows_ = std::min(fitting, GetCount());
  PlaceBar();
  if ((Style & listbox_style::kColumns) == 0) columnWidth_ = client.right - BarWidth();
  const int32_t needed = RowsNeeded();
  if (needed <= fitting) {
    bar_->SetRange(0, 0, 0);
    firstItem_ = 0;
  } else {
    // Example: 25 items, 3 columns, client height 80, row height 16. fitting is 5 and needed is 9,
    // so the bar ranges over 0..4 with a page of 5.
    const int32_t maximum = needed - visibleRows_;
    bar_->SetRange(0, maximum, visibleRows_);
    const int32_t selectedRow = selected_ >= 0 ? selected_ / columns_ : -1;
    // The old first row is clamped into the new range, then moved just enough to keep the selected
    // row in view. firstItem_ then lands on the first item of that row.
    const int32_t position =
        PositionShowingSelection(std::clamp(firstItem_ / columns_, 0, maximum), selectedRow, visibleRows_);
    firstItem_ = position * columns_;
    bar_->SetPosition(position);
  }
}

void ListBox::ScrollToRow(int32_t row) {
  // The max guards the division while columns_ is 0.
  const int32_t first = firstItem_ / std::max(columns_, 1);
  const int32_t position = FirstRowShowing(first, row, visibleRows_);
  if (position != first) {
    firstItem_ = position * columns_;
    bar_->SetPosition(position);
  }
}

void ListBox::SetItemSize(int32_t rowHeight, int32_t columnWidth) {
  rowHeight_ = std::max(rowHeight, 1);
  // The column width is honoured only in kColumns style. Otherwise ComputeColumns sets it to the
  // usable width.
  if ((Style & listbox_style::kColumns) != 0) columnWidth_ = std::max(columnWidth, 4);
  ComputeColumns();
  Layout();
}

int32_t ListBox::FindItem(const std::string& text) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].text == text) return static_cast<int32_t>(i);
  return -1;
}

void ListBox::Select(int32_t index) {
  // -1 clears the selection and reports data 0. Any other index outside the list is ignored
  // without a notice.
  if (index == -1) {
    selected_ = -1;
    Notify(gui_evt::kListSelection, -1, 0);
    return;
  }
  if (index < 0 || index >= GetCount()) return;
  selected_ = index;
  ScrollToRow(index / columns_);
  // The notice goes out even when index was already selected, and carries the item's data.
  Notify(gui_evt::kListSelection, index, items_[index].data);
}

int32_t ListBox::AddItem(const std::string& text, int32_t data) {
  items_.push_back(ListItem{text, data});
  Layout();
  // The return value is the new item's index, always the last one.
  return GetCount() - 1;
}

void ListBox::Clear() {
  items_.clear();
  selected_ = hot_ = -1;
  firstItem_ = 0;
  Layout();
}

std::string ListBox::GetItemText(int32_t index) const {
  // An index outside the list gives an empty string, just as GetItemData below gives 0 and the
  // setters do nothing.
  return (index >= 0 && index < GetCount()) ? items_[index].text : std::string();
}

void ListBox::SetItemText(int32_t index, const std::string& text) {
  if (index >= 0 && index < GetCount()) items_[index].text = text;
}

void ListBox::SetItemData(int32_t index, int32_t data) {
  if (index >= 0 && index < GetCount()) items_[index].data = data;
}

int32_t ListBox::GetItemData(int32_t index) const {
  return (index >= 0 && index < GetCount()) ? items_[index].data : 0;
}

bool ListBox::GetItemRect(int32_t index, Rect& out) {
  if (index < firstItem_ || index >= GetCount()) return false;
  // The rectangle is relative to the first shown item. For firstItem_ 6, 3 columns, width 64 and
  // height 16, index 10 is column 1 of row 1: 64,16 to 128,32.
  const int32_t col = (index - firstItem_) % columns_;
  const int32_t row = (index - firstItem_) / columns_;
  out = Rect{col * columnWidth_, row * rowHeight_, (col + 1) * columnWidth_, (row + 1) * rowHeight_};
  // A row that starts inside the client height counts as visible even when it is cut off at the
  // bottom.
  return out.top < GetClientRect().bottom;
}

void ListBox::GetItemsRect(Rect& out) {
  const Rect client = GetClientRect();
  // The items' area excludes the bar's width at the right.
  out = Rect{0, 0, client.right - BarWidth(), client.bottom};
}

bool ListBox::OnEvent(const GUIEvent& event) {
  if (event.sender == bar_ && event.code == gui_evt::kScrollPosition)
    firstItem_ = columns_ * static_cast<int32_t>(event.p1);
  return false;
}

bool ListBox::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  if (IsDead()) return false;
  // A disabled list gets only the base handling for input.
  if (gui_msg::IsInputMessage(type) && !IsEnabled()) return Control::HandleMessage(message);
  const Point p{message.x, message.y};
  // For message types 3 to 9, a point over a child such as the bar makes the list ignore its own
  // mouse handling.
  const bool overChild = (type >= 3 && type <= 9) && FindChildAt(p, false, true) != nullptr;
  switch (type) {
    case gui_msg::kMouseMove: {
      if (overChild) break;
      // armed_ is set only once the buttons are released. A held button acts once, so dragging
      // across rows does not select each one.
      if (message.buttons == 0) armed_ = true;
      Rect area;
      GetItemsRect(area);
      if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom &&
          columnWidth_ > 0) {
        const int32_t col = p.x / columnWidth_;
        // Example: p (70,40), width 64, height 16, 3 columns, firstItem_ 6. That is column 1 of
        // row 2, entry 2*3 + 1 + 6 = 13.
        int32_t entry = (p.y / rowHeight_) * columns_ + col + firstItem_;
        // A point past the last column or item hits nothing. The click time is cleared so the next
        // press cannot count as a double click.
        if (col >= columns_ || entry >= GetCount()) {
          entry = -1;
          lastClickTime_ = 0;
        }
        hot_ = entry;
        if ((message.buttons & 1) != 0 && armed_) {
          armed_ = false;
          if ((Style & listbox_style::kMouseSelects) != 0) {
            SelectByClick(*this, entry, selected_, lastClickTime_, [] {});
            // The base still sees the press before it is reported as used up.
            Control::HandleMessage(message);
            return true;
          }
        }
      } else {
        hot_ = -1;
      }
      break;
    }
    case gui_msg::kSetSize:
    case gui_msg::kSetOuterSize: {
      const bool result = Control::HandleMessage(message);
      // The base applies the new size first. Bar placement, column count and layout then follow
      // from it.
      PlaceBar();
      ComputeColumns();
      Layout();
      return result;
    }
    default:
      // Up and Down move one row (columns_ entries), and page keys move a screenful.
      if (TakeListMessage(*this, message, overChild, bar_, hot_, GetCount(), columns_, columns_ * visibleRows_))
        return true;
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultListBox

DefaultListBox::DefaultListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id,
                               uint32_t style)
    : ListBox(x, y, width, height, style, id) {
  rowHeight_ = 16;
  SetEdge(gui_edge::kSunken, gui_edge::kSunken);
  // Resizing to its current size follows the edge change.
  Resize(Width, Height);
}

void DefaultListBox::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetTexture(0, nullptr);
  if ((Edge & gui_edge::kNoBackground) == 0) renderer.FillRect(x, y, Width, Height, GetColor(gui_color::kWindow));
  if (font_ == nullptr) return;
  const int32_t rowWidth = GetClientRect().right - BarWidth();
  const bool showHot = (Style & listbox_style::kNoHot) == 0;
  Rect r;
  // The selected band is drawn first, and the hot band over it. Both span the row's full width
  // left of the bar.
  if (GetItemRect(selected_, r)) renderer.FillRect(x, y + r.top, rowWidth, rowHeight_, GetColor(gui_color::kHighlight));
  if (showHot && GetItemRect(hot_, r)) renderer.FillRect(x, y + r.top, rowWidth, rowHeight_, GetColor(gui_color::kHotLight));
  renderer.SetBlendMode(kBlendAlphaTest);
  // The loop stops at the first item that has no rectangle, below the client area.
  for (int32_t i = firstItem_; i < GetCount(); ++i) {
    if (!GetItemRect(i, r)) break;
    const bool highlighted = i == selected_ || (showHot && i == hot_);
    // The cell is cut at the bar's left edge so the last column does not run under it.
    r.right = std::min(r.right, rowWidth);
    DrawCell(*this, renderer, x, y, items_[i].text, 13,
             highlighted ? GetColor(gui_color::kHighlightText) : GetColor(gui_color::kWindowText), r);
  }
}

Prototype* DefaultListBox::Clone() const {
  auto* copy = new DefaultListBox(X, Y, Width, Height, ID, Style);
  CopyControlStateTo(*copy);
  copy->rowHeight_ = rowHeight_;
  copy->columnWidth_ = columnWidth_;
  // Items are copied after the sizes; ComputeColumns and Layout then rebuild the bar range from
  // them.
  copy->items_ = items_;
  copy->ComputeColumns();
  copy->Layout();
  return copy;
}

// ================================================================ ListCtrl

ListCtrl::ListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Control(x, y, width, height, id) {
  SetName("ListCtrl");
  Style = style;
  Flags |= gui_flag::kFocusTarget;
  const Rect client = GetClientRect();
  // The vertical bar runs along the right edge. The horizontal bar runs along the bottom, ending
  // where the vertical bar begins.
  vbar_ = new DefaultScrollbar(client.right - 20, 0, 20, client.bottom, 0, id);
  hbar_ = new DefaultScrollbar(0, client.bottom - 20, client.right - 20, 20, kScrollbarHorizontal, id);
  for (Scrollbar* bar : {vbar_, hbar_}) {
    // The bars are taken out of focus traversal and start with empty ranges.
    bar->Flags &= ~gui_flag::kFocusTarget;
    bar->SetRange(0, 0, 0);
    AddChild(bar);
    bar->AddListener(this);
  }
  Layout();
}

ListCtrl::~ListCtrl() {
  // Each bar is unhooked only while it is still a child.
  if (HasChild(vbar_)) vbar_->RemoveListener(this);
  if (HasChild(hbar_)) hbar_->RemoveListener(this);
}

void ListCtrl::SetFont(IFont* font) {
  Control::SetFont(font);
  if (font != nullptr) {
    // The row height is measured on a fixed sample string, with 4 as the least. The header is 2
    // pixels taller.
    rowHeight_ = std::max(font->GetTextHeight("\xC4\xD6\xDC\xDFylgA0"), 4);
    headerHeight_ = rowHeight_ + 2;
  }
  Layout();
}

int32_t ListCtrl::RowsBottom() const {
  // The horizontal bar's height is taken off. LayoutColumns sets it to 0 while the columns fit.
  return clientRect_.Height() - (hbar_ != nullptr ? hbar_->Height : 0);
}

int32_t ListCtrl::TotalWidth() const {
  int32_t total = 0;
  for (const ListColumn& c : columns_) total += c.width;
  return total;
}

void ListCtrl::Layout() {
  if (vbar_ == nullptr || hbar_ == nullptr) return;
  const Rect client = GetClientRect();
  rowHeight_ = std::max(rowHeight_, 1);
  // Rows are counted against the horizontal bar's height from the previous column layout, because
  // LayoutColumns runs after this.
  const int32_t fitting = std::max(0, (RowsBottom() - HeaderTop()) / rowHeight_);
  const int32_t count = GetRowCount();
  visibleRows_ = std::min(fitting, count);
  const bool fits = count <= fitting;
  const int32_t barWidth = ((Style & listctrl_style::kHideBar) != 0 && fits) ? 0 : 20;
  vbar_->Move(client.right - barWidth, 0);
  vbar_->SetSize(barWidth, client.bottom);
  LayoutColumns();
  if (fits) {
    vbar_->SetRange(0, 0, 0);
    firstRow_ = 0;
  } else {
    const int32_t maximum = count - visibleRows_;
    // The page is at least 1 even when no whole row is visible.
    vbar_->SetRange(0, maximum, std::max(visibleRows_, 1));
    // The old first row is clamped into range, then moved just enough to keep the selected row in
    // view.
    const int32_t position = PositionShowingSelection(std::clamp(firstRow_, 0, maximum), selected_, visibleRows_);
    firstRow_ = position;
    vbar_->SetPosition(position);
  }
}

void ListCtrl::LayoutColumns() {
  if (vbar_ == nullptr || hbar_ == nullptr) return;
  const Rect client = GetClientRect();
  const int32_t usable = client.right - vbar_->Width;
  int32_t fixed = 0;
  for (const ListColumn& c : columns_)
    if (c.requested >= 0) fixed += c.requested;
  bool restTaken = false;
  int32_t x = 0;
  // Columns with a width of their own keep it. The first column with a negative width takes what
  // is left, and any later one gets 0. For usable 300 with 100, -1, 50, -1, the widths are 100,
  // 150, 50 and 0.
  for (ListColumn& c : columns_) {
    if (c.requested >= 0) {
      c.width = c.requested;
    } else if (!restTaken) {
      c.width = std::max(0, usable - fixed);
      restTaken = true;
    } else {
      c.width = 0;
    }
    c.x = x;
    x += c.width;
  }
  const int32_t excess = x - usable;
  // When the columns are wider than the usable area, the bar scrolls over the excess with a page
  // of the usable width. Otherwise it sits below the client area with no height.
  if (excess > 0) {
    hbar_->Move(0, client.bottom - 20);
    hbar_->SetSize(usable, 20);
    hbar_->SetRange(0, excess, usable);
  } else {
    hbar_->Move(0, client.bottom);
    hbar_->SetSize(usable, 0);
    hbar_->SetRange(0, 0, 0);
  }
  // The offset is clamped so that narrower columns never leave the view scrolled past their end.
  hOffset_ = std::clamp(hOffset_, 0, std::max(excess, 0));
}

void ListCtrl::ScrollToRow(int32_t row) {
  const int32_t position = FirstRowShowing(firstRow_, row, visibleRows_);
  if (position != firstRow_) {
    firstRow_ = position;
    vbar_->SetPosition(position);
  }
}

int32_t ListCtrl::AddColumn(const std::string& caption, int32_t width, uint32_t alignment) {
  ListColumn column;
  column.caption = caption;
  column.requested = width;
  column.alignment = alignment;
  columns_.push_back(column);
  // Each existing row gets an empty cell, so every row has as many cells as there are columns.
  for (auto& row : rows_) row.emplace_back();
  LayoutColumns();
  return static_cast<int32_t>(columns_.size()) - 1;
}

int32_t ListCtrl::FindRow(int32_t column, const std::string& text) const {
  // ValidCell guards the column index on each row before it is read.
  for (size_t r = 0; r < rows_.size(); ++r)
    if (ValidCell(static_cast<int32_t>(r), column) && rows_[r][column].text == text)
      return static_cast<int32_t>(r);
  return -1;
}

void ListCtrl::Select(int32_t row) {
  if (row == -1) {
    selected_ = -1;
    Notify(gui_evt::kListSelection, -1);
    return;
  }
  // Unlike ListBox::Select, choosing the row that is already selected sends no notice.
  if (row < 0 || row >= GetRowCount() || row == selected_) return;
  selected_ = row;
  ScrollToRow(row);
  Notify(gui_evt::kListSelection, row);
}

int32_t ListCtrl::AddRow(const std::string& text, int32_t data) {
  // A row needs at least one column: its text and data go into the first cell, and the other cells
  // start empty.
  if (columns_.empty()) return -1;
  std::vector<ListItem> row(columns_.size());
  row[0] = ListItem{text, data};
  rows_.push_back(std::move(row));
  Layout();
  return GetRowCount() - 1;
}

void ListCtrl::ClearRows() {
  rows_.clear();
  selected_ = hot_ = -1;
  firstRow_ = 0;
  Layout();
}

void ListCtrl::ClearAll() {
  // Clearing the columns goes through ClearRows so the selection, scrolling and layout are reset
  // too.
  columns_.clear();
  ClearRows();
}

bool ListCtrl::ValidCell(int32_t row, int32_t column) const {
  return row >= 0 && row < GetRowCount() && column >= 0 &&
         column < static_cast<int32_t>(rows_[row].size());
}

std::string ListCtrl::GetCellText(int32_t row, int32_t column) const {
  return ValidCell(row, column) ? rows_[row][column].text : std::string();
}

void ListCtrl::SetCellText(int32_t row, int32_t column, const std::string& text) {
  if (ValidCell(row, column)) rows_[row][column].text = text;
}

void ListCtrl::SetCellData(int32_t row, int32_t column, int32_t data) {
  if (ValidCell(row, column)) rows_[row][column].data = data;
}

int32_t ListCtrl::GetCellData(int32_t row, int32_t column) const {
  return ValidCell(row, column) ? rows_[row][column].data : 0;
}

bool ListCtrl::GetCellRect(int32_t row, int32_t column, Rect& out) {
  if (row < firstRow_ || row >= GetRowCount()) return false;
  if (column >= static_cast<int32_t>(columns_.size()) || column < -1) return false;
  // Column -1 stands for the whole row, starting at -hOffset_ and as wide as all the columns
  // together.
  const int32_t left = column >= 0 ? columns_[column].x - hOffset_ : -hOffset_;
  const int32_t width = column >= 0 ? columns_[column].width : TotalWidth();
  // Example: firstRow_ 3, row 5, row height 16 and HeaderTop 18 give top 50.
  const int32_t top = (row - firstRow_) * rowHeight_ + HeaderTop();
  out = Rect{left, top, left + width, top + rowHeight_};
  out.top = std::max(out.top, HeaderTop());
  out.bottom = std::min(out.bottom, RowsBottom());
  // The rectangle is cut to the rows' area. A row wholly outside it gives false.
  return out.bottom > out.top;
}

bool ListCtrl::GetRowRect(int32_t row, Rect& out) { return GetCellRect(row, -1, out); }

void ListCtrl::GetRowsRect(Rect& out) {
  out = Rect{0, HeaderTop(), GetClientRect().right - (vbar_ != nullptr ? vbar_->Width : 0), RowsBottom()};
}

bool ListCtrl::GetHeaderRect(int32_t column, Rect& out) {
  // Header rectangles exist only in kHeader style, and only for existing columns.
  if ((Style & listctrl_style::kHeader) == 0 || column < 0 ||
      column >= static_cast<int32_t>(columns_.size()))
    return false;
  const ListColumn& c = columns_[column];
  out = Rect{c.x - hOffset_, 0, c.x + c.width - hOffset_, headerHeight_};
  return true;
}

bool ListCtrl::OnEvent(const GUIEvent& event) {
  if (event.code != gui_evt::kScrollPosition) return false;
  // Negative positions from either bar are clamped to 0.
  if (event.sender == vbar_) firstRow_ = std::max(0, static_cast<int32_t>(event.p1));
  if (event.sender == hbar_) hOffset_ = std::max(0, static_cast<int32_t>(event.p1));
  return false;
}

bool ListCtrl::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  if (IsDead()) return false;
  // Only input is swallowed: a hidden, disabled list still takes size and enable notices.
  if (gui_msg::IsInputMessage(type) && (!IsVisible() && !IsEnabled())) return true;
  if (gui_msg::IsInputMessage(type) && !IsEnabled()) return Control::HandleMessage(message);
  const Point p{message.x, message.y};
  const bool overChild = (type >= 3 && type <= 9) && FindChildAt(p, false, true) != nullptr;
  switch (type) {
    case gui_msg::kMouseMove: {
      if (overChild) break;
      if (message.buttons == 0) armed_ = true;
      Rect area;
      GetRowsRect(area);
      if (p.x >= area.left && p.x < area.right && p.y >= area.top && p.y < area.bottom) {
        // Example: p.y 60, HeaderTop 18, row height 16 and firstRow_ 3 give row (42 / 16) + 3 = 5.
        int32_t row = (p.y - HeaderTop()) / rowHeight_ + firstRow_;
        int32_t column = -1;
        for (size_t i = 0; i < columns_.size(); ++i) {
          // Columns are searched in content coordinates, so the horizontal offset is added. column
          // stays -1 when no column is under the point.
          const int32_t cx = p.x + hOffset_;
          if (cx >= columns_[i].x && cx < columns_[i].x + columns_[i].width) {
            column = static_cast<int32_t>(i);
            break;
          }
        }
        if (row >= GetRowCount()) {
          row = -1;
          lastClickTime_ = 0;
        }
        hot_ = row;
        if ((message.buttons & 1) != 0 && armed_) {
          armed_ = false;
          if ((Style & listctrl_style::kMouseSelects) != 0) {
            // The row-click notice runs between the selection and the double-click notice.
            SelectByClick(*this, row, selected_, lastClickTime_, [&] { Notify(gui_evt::kListRowClick, row, column); });
            Control::HandleMessage(message);
            return true;
          }
          // Without kMouseSelects, a press still reports the row click and then goes on to the
          // base handler.
          Notify(gui_evt::kListRowClick, row, column);
        }
      } else {
        hot_ = -1;
      }
      break;
    }
    case gui_msg::kSetSize:
    case gui_msg::kSetOuterSize: {
      const bool result = Control::HandleMessage(message);
      Layout();
      return result;
    }
    case gui_msg::kKeyDown: {
      const bool enter = message.key == kKeyEnter || message.key == kKeyPadEnter;
      // Enter reports the selected row and is used up. Without a selection it falls through to the
      // shared keys.
      if (enter && GetRowCount() > 0 && selected_ >= 0) {
        Notify(gui_evt::kListEnter, selected_);
        return true;
      }
      [[fallthrough]];
    }
    default:
      // Up and Down move one row, and page keys move by the visible row count.
      if (TakeListMessage(*this, message, overChild, vbar_, hot_, GetRowCount(), 1, visibleRows_)) return true;
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultListCtrl

DefaultListCtrl::DefaultListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style,
                                 int32_t id)
    : ListCtrl(x, y, width, height, style, id) {
  SetEdge(gui_edge::kSunken, gui_edge::kSunken);
  // Layout runs again once the edges are set.
  Layout();
}

void DefaultListCtrl::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  Rect r;
  if ((Style & listctrl_style::kHeader) != 0) {
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (!GetHeaderRect(static_cast<int32_t>(i), r)) continue;
      // Headers are drawn first, each a filled box with its caption aligned inside it.
      renderer.FillRect(x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, GetColor(gui_color::kWindowFrame));
      DrawText(renderer, x, y, columns_[i].caption, columns_[i].alignment, GetColor(gui_color::kWindowText), &r);
    }
  }
  if (GetRowRect(selected_, r)) renderer.FillRect(x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, GetColor(gui_color::kHighlight));
  if (GetRowRect(hot_, r)) renderer.FillRect(x + r.left, y + r.top, r.right - r.left, r.bottom - r.top, GetColor(gui_color::kHotLight));
  // Each cell is drawn inside its column and its row, within the rows' area.
  Rect rows;
  GetRowsRect(rows);
  for (int32_t row = firstRow_; row < GetRowCount(); ++row) {
    Rect rowRect;
    // Drawing stops at the first row cut off at the bottom, so only whole rows are drawn.
    if (!GetRowRect(row, rowRect) || rowRect.bottom - rowRect.top < rowHeight_) break;
    // The selected colour wins over the hot colour.
    const uint32_t colour = row == selected_ ? GetColor(gui_color::kHighlightText) : (row == hot_ ? GetColor(gui_color::kHotText) : GetColor(gui_color::kWindowText));
    for (size_t c = 0; c < columns_.size(); ++c) {
      if (!GetCellRect(row, static_cast<int32_t>(c), r)) continue;
      // Cells are cut at the rows' area, so they do not run under the vertical bar.
      r.right = std::min(r.right, rows.right);
      DrawCell(*this, renderer, x, y, rows_[row][c].text, columns_[c].alignment, colour, r);
    }
  }
}

Prototype* DefaultListCtrl::Clone() const {
  auto* copy = new DefaultListCtrl(X, Y, Width, Height, Style, ID);
  CopyControlStateTo(*copy);
  copy->rowHeight_ = rowHeight_;
  copy->headerHeight_ = headerHeight_;
  copy->columns_ = columns_;
  copy->rows_ = rows_;
  // Layout runs LayoutColumns, which works the copied columns' widths and positions out again.
  copy->Layout();
  return copy;
}
