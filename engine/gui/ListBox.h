// List box (text items with user data, one or several columns, a vertical scroll bar) and
// list control (rows of cells under column headers, two scroll bars), with default looks.
// Both keep one selected and one hot entry, select with the mouse and the cursor keys and
// detect double clicks. Depends on: Control.h, Slider.h, GUISystem.h (clock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/Control.h"
#include "engine/gui/Slider.h"

namespace listbox_style {
// Style bits for ListBox; each is a distinct power of two, so they combine with OR and are changed
// through SetStyle with a mask.
inline constexpr uint32_t kMouseSelects = 1;
inline constexpr uint32_t kColumns = 2;
inline constexpr uint32_t kHideBar = 4;
inline constexpr uint32_t kNoHot = 8;
}  // namespace listbox_style

namespace listctrl_style {
// Style bits for ListCtrl, tested against Style; kHeader decides through HeaderTop whether the
// rows start below the header band.
inline constexpr uint32_t kMouseSelects = 1;
inline constexpr uint32_t kHeader = 2;
inline constexpr uint32_t kHideBar = 4;
}  // namespace listctrl_style

// One entry: the shown text plus an integer the caller attaches. A ListBox keeps one per item, a
// ListCtrl one per cell.
struct ListItem {
  std::string text;
  int32_t data = 0;
};

class ListBox : public Control {
 public:
  ListBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);
  ~ListBox() override;

  bool HandleMessage(const GUIMessage& message) override;
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;
  uint32_t SetStyle(uint32_t bits, uint32_t mask) override;

  virtual void Layout();
  virtual int32_t FindItem(const std::string& text) const;
  virtual void Select(int32_t index);
  virtual int32_t GetSelected() const { return selected_; }
  // The vector size is narrowed to int32_t to match the signed indices used throughout, where hot_
  // and selected_ start at -1.
  virtual int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  virtual int32_t AddItem(const std::string& text, int32_t data);
  virtual void Clear();
  virtual std::string GetItemText(int32_t index) const;
  virtual void SetItemText(int32_t index, const std::string& text);
  virtual void SetItemData(int32_t index, int32_t data);
  virtual int32_t GetItemData(int32_t index) const;
  virtual bool GetItemRect(int32_t index, Rect& out);
  virtual void GetItemsRect(Rect& out);
  virtual void SetItemSize(int32_t rowHeight, int32_t columnWidth);

  int32_t GetHot() const { return hot_; }
  int32_t GetFirstItem() const { return firstItem_; }
  int32_t GetColumns() const { return columns_; }
  int32_t GetRowHeight() const { return rowHeight_; }
  Scrollbar* GetScrollbar() const { return bar_; }

 protected:
  // Zero when no bar exists, so width arithmetic that subtracts it needs no null check of its own.
  int32_t BarWidth() const { return bar_ != nullptr ? bar_->Width : 0; }
  void ComputeColumns();
  void PlaceBar();
  int32_t RowsNeeded() const;
  void ScrollToRow(int32_t row);

  // Items in display order; the indices taken by Select, GetSelected and the item accessors point
  // into this vector.
  std::vector<ListItem> items_;
  int32_t visibleRows_ = 0;
  int32_t firstItem_ = 0;
  // -1 means no item is hot or selected; GetHot and GetSelected return these fields unchanged.
  int32_t hot_ = -1;
  int32_t selected_ = -1;
  int32_t columnWidth_ = 0;
  // Row height in pixels, 12 until SetItemSize gives another.
  int32_t rowHeight_ = 12;
  // At least one column by default, as GetColumns reports.
  int32_t columns_ = 1;
  // Time of the previous click, compared against the GUI clock to tell a double click from two
  // single ones.
  uint32_t lastClickTime_ = 0;
  // Null when there is no bar, which BarWidth and GetScrollbar both allow for.
  Scrollbar* bar_ = nullptr;
  bool armed_ = true;
};

class DefaultListBox : public ListBox {
 public:
  DefaultListBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id, uint32_t style);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

struct ListColumn {
  std::string caption;
  int32_t requested = -1;
  int32_t width = 0;
  int32_t x = 0;
  uint32_t alignment = 13;
};

class ListCtrl : public Control {
 public:
  ListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);
  ~ListCtrl() override;

  bool HandleMessage(const GUIMessage& message) override;
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;
  void SetFont(IFont* font) override;

  virtual void Layout();
  virtual int32_t AddColumn(const std::string& caption, int32_t width, uint32_t alignment);
  virtual void LayoutColumns();
  virtual int32_t FindRow(int32_t column, const std::string& text) const;
  virtual void Select(int32_t row);
  virtual int32_t GetSelected() const { return selected_; }
  virtual int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
  virtual int32_t AddRow(const std::string& text, int32_t data);
  virtual void ClearAll();
  virtual void ClearRows();
  virtual std::string GetCellText(int32_t row, int32_t column) const;
  virtual void SetCellText(int32_t row, int32_t column, const std::string& text);
  virtual void SetCellData(int32_t row, int32_t column, int32_t data);
  virtual int32_t GetCellData(int32_t row, int32_t column) const;
  virtual bool GetRowRect(int32_t row, Rect& out);
  virtual bool GetCellRect(int32_t row, int32_t column, Rect& out);
  virtual void GetRowsRect(Rect& out);
  virtual bool GetHeaderRect(int32_t column, Rect& out);

  const std::vector<ListColumn>& Columns() const { return columns_; }
  int32_t GetRowHeight() const { return rowHeight_; }
  int32_t GetHeaderHeight() const { return headerHeight_; }

 protected:
  // Rows start below the header only when kHeader is set; without it the header takes no space,
  // even though headerHeight_ keeps its value.
  int32_t HeaderTop() const { return (Style & listctrl_style::kHeader) != 0 ? headerHeight_ : 0; }
  int32_t RowsBottom() const;
  int32_t TotalWidth() const;
  void ScrollToRow(int32_t row);
  bool ValidCell(int32_t row, int32_t column) const;

  int32_t headerHeight_ = 12;
  // One inner vector per row, indexed by column as in GetCellText(row, column); ValidCell takes
  // the same pair of indices.
  std::vector<std::vector<ListItem>> rows_;
  std::vector<ListColumn> columns_;
  int32_t visibleRows_ = 0;
  int32_t selected_ = -1;
  int32_t hot_ = -1;
  int32_t firstRow_ = 0;
  int32_t rowHeight_ = 12;
  int32_t hOffset_ = 0;
  uint32_t lastClickTime_ = 0;
  // One bar per direction: vertical for rows, horizontal for the columns' width.
  Scrollbar* vbar_ = nullptr;
  Scrollbar* hbar_ = nullptr;
  bool armed_ = true;
};

class DefaultListCtrl : public ListCtrl {
 public:
  DefaultListCtrl(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};
