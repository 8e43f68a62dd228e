// Edit field: one or several lines of text with a caret, a selection (mouse or Shift and the
// cursor keys), clipboard cut/copy/paste, a character filter, a maximum line length,
// number-only modes, forced letter case, read-only mode and, with several lines, scroll bars.
// Depends on: Control.h, Slider.h (scroll bars), GUISystem.h (clipboard).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/Control.h"
#include "engine/gui/Slider.h"

namespace edit_style {
inline constexpr uint32_t kDecimal = 0x1;
inline constexpr uint32_t kInteger = 0x2;
inline constexpr uint32_t kUpperCase = 0x4;
inline constexpr uint32_t kLowerCase = 0x8;
inline constexpr uint32_t kNoMinus = 0x10;
inline constexpr uint32_t kEnterEvent = 0x100;
inline constexpr uint32_t kMultiLine = 0x200;
inline constexpr uint32_t kReadOnly = 0x400;
inline constexpr uint32_t kWordWrap = 0x800;
inline constexpr uint32_t kFollowCaret = 0x1000;
}  // namespace edit_style

inline constexpr int32_t kEditVerticalBarId = 2000000;
inline constexpr int32_t kEditHorizontalBarId = 2000001;

class Edit : public Control {
 public:
  Edit(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);
  ~Edit() override;

  bool HandleMessage(const GUIMessage& message) override;
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;
  std::string GetCaption() const override;
  uint32_t SetStyle(uint32_t bits, uint32_t mask) override;
  void Update(float seconds) override;
  void SetCaption(const std::string& text) override;
  void SetCaption(const char* text) override;

  virtual void SetMaxLength(int32_t n) { maxLength_ = n; }
  virtual bool GetCaretRect(Rect& out);
  virtual void UpdateCaretX(bool noScroll);
  virtual std::string GetSelectedText() const;
  virtual bool HasSelection() const;
  virtual void SetSelection(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow);

  void SetFilter(const std::string& filter) { filter_ = filter; }
  const std::string& GetFilter() const { return filter_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int32_t CaretColumn() const { return caretCol_; }
  int32_t CaretRow() const { return caretRow_; }
  int32_t CaretX() const { return caretX_; }
  int32_t FirstColumn() const { return firstCol_; }
  int32_t FirstRow() const { return firstRow_; }
  Scrollbar* VerticalBar() const { return vbar_; }
  Scrollbar* HorizontalBar() const { return hbar_; }
  // Puts the caret at (column, row), both clamped to the text; no selection change.
  void SetCaret(int32_t column, int32_t row);

 protected:
  int32_t LineHeight() const;
  int32_t TextTop() const;
  // The caret column clamped into its line.
  int32_t ClampedColumn(int32_t row, int32_t column) const;
  // Pixel distance from the first shown column to `column` of `row`.
  int32_t ColumnOffset(int32_t row, int32_t column) const;
  void InsertText(int32_t column, int32_t row, const std::string& text, bool escapes);
  void ReplaceSelection(const std::string& text);
  bool StartOrClearSelection(bool extend);
  void UpdateScrollbars();
  void FollowCaretRow();
  void ClearAnchor() { anchorCol_ = anchorRow_ = -1; }
  void SelectionBounds(int32_t& sc, int32_t& sr, int32_t& ec, int32_t& er) const;
  bool HandleKey(const GUIMessage& message);
  bool HandleChar(const GUIMessage& message);
  void MoveCaretToPoint(Point p);
  void Changed() { Notify(gui_evt::kTextChanged); }
  // The text in lines from the start, caret at its end (with kFollowCaret) or at the start
  // of the last line, no selection, nothing scrolled.
  void LayOutText(const std::string& text);
  // What was laid out before the field had a font is laid out again in the GUI's.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

  bool mouseSelecting_ = false;
  std::string filter_;
  int32_t caretX_ = 0;
  int32_t anchorCol_ = -1;
  int32_t anchorRow_ = -1;
  int32_t maxLength_ = -1;
  int32_t firstCol_ = 0;
  int32_t firstRow_ = 0;
  int32_t caretCol_ = 0;
  int32_t caretRow_ = 0;
  int32_t visibleRows_ = 1;
  float blink_ = 0.0f;
  Scrollbar* hbar_ = nullptr;
  Scrollbar* vbar_ = nullptr;
  std::vector<std::string> lines_{std::string()};
  // Laid out without a font: the caret's place, the rows that fit, the wrapped lines.
  bool caretWithoutFont_ = false;
  bool rowsWithoutFont_ = false;
  bool wrapWithoutFont_ = false;
};

class DefaultEdit : public Edit {
 public:
  DefaultEdit(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

  bool HandleMessage(const GUIMessage& message) override;
  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;

 protected:
  // The face is the window colour, the GUI's button face while the field is disabled.
  void TakeDefaultsOf(GUIManagerBase& gui) override;
};
