// Edit field logic and default look.
#include "engine/gui/Edit.h"

#include <algorithm>

#include "engine/interfaces/IRenderer.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISystem.h"

namespace {

// Only ASCII digits count; the locale is not consulted.
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ================================================================ construction

Edit::Edit(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Control(x, y, width, height, id) {
  SetName("Edit");
  Style = style;
  Flags |= gui_flag::kFocusTarget;
  TextAlignment = 13;
  // A multi-line field gets a vertical bar 20 pixels wide at the right and a horizontal bar 20
  // pixels high along the bottom. Both are placed inside the client rectangle computed from the
  // edge bits at this point.
  if ((Style & edit_style::kMultiLine) != 0) {
    RecomputeClientRect();
    const Rect client = GetClientRect();
    vbar_ = new DefaultScrollbar(client.right - 20, 0, 20, client.bottom - 20, 0, kEditVerticalBarId);
    hbar_ = new DefaultScrollbar(0, client.bottom - 20, client.right, 20, kScrollbarHorizontal,
                                 kEditHorizontalBarId);
    for (Scrollbar* bar : {vbar_, hbar_}) {
      // Marking the bars and all their parts with kClickKeepsFocus means clicking them leaves the
      // focus on the field.
      bar->Flags |= gui_flag::kClickKeepsFocus;
      for (Component* part : bar->Children()) part->Flags |= gui_flag::kClickKeepsFocus;
      AddChild(bar);
      // The field listens to both bars; OnEvent turns their scroll positions into the first row
      // and column.
      bar->AddListener(this);
    }
  }
  // Changing no bits still runs the horizontal bar sizing in Edit::SetStyle for the style given at
  // construction.
  SetStyle(0, 0);
  RecomputeClientRect();
}

Edit::~Edit() {
  // Listeners are removed only from bars that are still children.
  if (HasChild(vbar_)) vbar_->RemoveListener(this);
  if (HasChild(hbar_)) hbar_->RemoveListener(this);
}

uint32_t Edit::SetStyle(uint32_t bits, uint32_t mask) {
  const uint32_t style = Control::SetStyle(bits, mask);
  if (hbar_ != nullptr && HasChild(hbar_))
    hbar_->SetSize(hbar_->Width, (Style & edit_style::kWordWrap) != 0 ? 0 : 20);
  return style;
}

// ================================================================ geometry helpers

int32_t Edit::LineHeight() const {
  // Without a font the line height is 20. It is never below 1, so callers that divide by it never
  // divide by zero.
  const int32_t h = font_ != nullptr ? font_->GetTextHeight("") : 20;
  return h > 0 ? h : 1;
}

int32_t Edit::TextTop() const {
  if ((Style & edit_style::kMultiLine) != 0) return 0;
  // A single line is centred vertically in the client area, for example (30-16)/2 = 7. Multi-line
  // text starts at the top.
  return (clientRect_.Height() - LineHeight()) / 2;
}

int32_t Edit::ClampedColumn(int32_t row, int32_t column) const {
  if (row < 0 || row >= static_cast<int32_t>(lines_.size())) return 0;
  // The column is clamped to 0..line length; a row that does not exist gives 0.
  return std::clamp(column, 0, static_cast<int32_t>(lines_[row].size()));
}

// The result is the pixel distance from firstCol_ to the column, summing each character's width
// plus the font spacing. A column at or left of firstCol_ gives 0.
int32_t Edit::ColumnOffset(int32_t row, int32_t column) const {
  if (font_ == nullptr || row < 0 || row >= static_cast<int32_t>(lines_.size())) return 0;
  const std::string& line = lines_[row];
  const int32_t end = ClampedColumn(row, column);
  const int32_t spacing = font_->GetSpacing();
  int32_t sum = 0;
  for (int32_t i = std::max(firstCol_, 0); i < end; ++i)
    sum += font_->GetTextWidth(std::string(1, line[i])) + spacing;
  return sum;
}

void Edit::SetCaret(int32_t column, int32_t row) {
  caretRow_ = std::clamp(row, 0, static_cast<int32_t>(lines_.size()) - 1);
  caretCol_ = ClampedColumn(caretRow_, column);
  UpdateCaretX(false);
}

// Follow mode moves the first column in steps of three; both walks are bounded by the
// caret column, so a field narrower than two characters cannot loop forever.
void Edit::UpdateCaretX(bool noScroll) {
  // These flags record work done without a font, so TakeDefaultsOf can redo it once a font
  // arrives.
  caretWithoutFont_ = font_ == nullptr;
  if (font_ == nullptr) {
    caretX_ = 0;
    return;
  }
  caretRow_ = std::clamp(caretRow_, 0, static_cast<int32_t>(lines_.size()) - 1);
  caretCol_ = ClampedColumn(caretRow_, caretCol_);
  const bool follow = (Style & edit_style::kFollowCaret) != 0 && !noScroll;
  if (follow) {
    while (caretCol_ < firstCol_) firstCol_ -= 3;
    if (firstCol_ < 0) firstCol_ = 0;
  }
  int32_t sum = ColumnOffset(caretRow_, caretCol_);
  if (follow) {
    // The limit keeps two 'W' widths free at the right. Each step moves the first column right by
    // 3, but never past the caret.
    const int32_t limit = Width - 2 * font_->GetTextWidth("W");
    while (sum >= limit && firstCol_ < caretCol_) {
      firstCol_ = std::min(firstCol_ + 3, caretCol_);
      sum = ColumnOffset(caretRow_, caretCol_);
    }
  }
  // The alignment's start x is added, so caretX_ is in client coordinates.
  caretX_ = sum + TextPosition(lines_[caretRow_], TextAlignment).x;
}

void Edit::UpdateScrollbars() {
  rowsWithoutFont_ = font_ == nullptr;
  const int32_t hbarHeight = hbar_ != nullptr ? hbar_->Height : 0;
  // Visible rows are the client height minus the horizontal bar, divided by the line height, and
  // at least 1. For example, (200-20)/16 = 11.
  visibleRows_ = std::max(1, (clientRect_.Height() - hbarHeight) / LineHeight());
  if (hbar_ != nullptr) hbar_->SetRange(0, 2000, 0);
  if (vbar_ != nullptr) {
    const int32_t count = static_cast<int32_t>(lines_.size());
    // With 30 lines and 11 visible rows the bar ranges over 0..19. With fewer lines than rows the
    // maximum stays 0.
    const int32_t maximum = std::max(0, count - visibleRows_);
    vbar_->SetRange(0, maximum, visibleRows_);
  }
}

void Edit::FollowCaretRow() {
  // The scroll moves only as far as needed to keep the caret row within [firstRow_,
  // firstRow_+visibleRows_). For example, 10 visible rows and caret row 15 give a first row of 6.
  if (caretRow_ < firstRow_) firstRow_ = caretRow_;
  if (caretRow_ >= firstRow_ + visibleRows_) firstRow_ = caretRow_ - visibleRows_ + 1;
  if (firstRow_ < 0) firstRow_ = 0;
}

// ================================================================ text operations

void Edit::InsertText(int32_t column, int32_t row, const std::string& text, bool escapes) {
  row = std::clamp(row, 0, static_cast<int32_t>(lines_.size()) - 1);
  column = ClampedColumn(row, column);
  // The line is split at the column. Inserted text extends the head, the tail is put back after
  // the last inserted line, and the caret ends between the two.
  const std::string kept = lines_[row].substr(column);
  lines_[row].erase(column);
  size_t cur = static_cast<size_t>(row);
  // newLine inserts after the current line and makes the new one current.
  auto newLine = [&](std::string content) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(cur) + 1, std::move(content));
    ++cur;
  };
  const int32_t vbarWidth = vbar_ != nullptr ? vbar_->Width : 0;
  // Wrapping that was asked for but skipped for lack of a font is flagged, so TakeDefaultsOf can
  // lay the text out again.
  if ((Style & edit_style::kWordWrap) != 0 && font_ == nullptr && !text.empty()) wrapWithoutFont_ = true;
  for (size_t i = 0; i < text.size(); ++i) {
    // A negative maxLength_ means no limit. The limit is per line, and once the current line
    // reaches it the rest of the text is dropped.
    if (maxLength_ >= 0 && static_cast<int32_t>(lines_[cur].size()) >= maxLength_) break;
    if ((Style & edit_style::kWordWrap) != 0 && font_ != nullptr && !lines_[cur].empty()) {
      const int32_t usable = clientRect_.Width() - vbarWidth;
      // Before each character, a line within one 'W' of the usable width (client minus vertical
      // bar) is broken. Its last word moves to a new line, or an empty line is started when it has
      // no blank.
      if (font_->GetTextWidth(lines_[cur]) >= usable - font_->GetTextWidth("W")) {
        const size_t blank = lines_[cur].rfind(' ');
        std::string moved;
        if (blank != std::string::npos) {
          moved = lines_[cur].substr(blank + 1);
          lines_[cur].erase(blank);
        }
        newLine(std::move(moved));
      }
    }
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    // Control characters other than '\n' are dropped, so "\r\n" gives a single break.
    if (ch >= 32) {
      // With escapes, a backslash followed by 'n' makes a line break, and a backslash followed by
      // any other character adds that character. A final lone backslash stays as text.
      if (escapes && ch == '\\' && i + 1 < text.size()) {
        const char next = text[++i];
        if (next == 'n')
          newLine(std::string());
        else
          lines_[cur] += next;
        continue;
      }
      lines_[cur] += static_cast<char>(ch);
    } else if (ch == '\n') {
      newLine(std::string());
    }
  }
  caretCol_ = static_cast<int32_t>(lines_[cur].size());
  lines_[cur] += kept;
  caretRow_ = static_cast<int32_t>(cur);
  UpdateCaretX(false);
  UpdateScrollbars();
  if ((Style & edit_style::kFollowCaret) != 0) FollowCaretRow();
}

void Edit::SelectionBounds(int32_t& sc, int32_t& sr, int32_t& ec, int32_t& er) const {
  // The anchor and caret are ordered into start and end in document order, then clamped to
  // existing rows and columns.
  const bool anchorFirst =
      anchorRow_ < caretRow_ || (anchorRow_ == caretRow_ && anchorCol_ < caretCol_);
  sc = anchorFirst ? anchorCol_ : caretCol_;
  sr = anchorFirst ? anchorRow_ : caretRow_;
  ec = anchorFirst ? caretCol_ : anchorCol_;
  er = anchorFirst ? caretRow_ : anchorRow_;
  const int32_t last = static_cast<int32_t>(lines_.size()) - 1;
  sr = std::clamp(sr, 0, last);
  er = std::clamp(er, 0, last);
  sc = ClampedColumn(sr, sc);
  ec = ClampedColumn(er, ec);
}

bool Edit::HasSelection() const {
  // An anchor of -1,-1 means no selection, and so does an anchor equal to the caret.
  if (anchorCol_ == -1 && anchorRow_ == -1) return false;
  return anchorCol_ != caretCol_ || anchorRow_ != caretRow_;
}

std::string Edit::GetSelectedText() const {
  if (!HasSelection()) return std::string();
  int32_t sc, sr, ec, er;
  SelectionBounds(sc, sr, ec, er);
  // Rows are joined with '\n' here, while GetCaption joins them with "\r\n".
  if (sr == er) return lines_[sr].substr(sc, ec - sc);
  std::string text = lines_[sr].substr(sc);
  for (int32_t r = sr + 1; r < er; ++r) {
    text += '\n';
    text += lines_[r];
  }
  text += '\n';
  text.append(lines_[er], 0, static_cast<size_t>(ec));
  return text;
}

void Edit::ReplaceSelection(const std::string& text) {
  if (!HasSelection()) return;
  int32_t sc, sr, ec, er;
  SelectionBounds(sc, sr, ec, er);
  if (sr == er) {
    lines_[sr].erase(sc, ec - sc);
  } else {
    // The line breaks inside the selection go with it: the rest of the last line joins the
    // first, so a cut followed by a paste gives back the text it started from.
    lines_[sr].erase(sc);
    lines_[sr] += lines_[er].substr(ec);
    lines_.erase(lines_.begin() + sr + 1, lines_.begin() + er + 1);
  }
  caretCol_ = sc;
  caretRow_ = sr;
  // Clearing the anchor leaves no selection. InsertText then places the caret after the new text,
  // or at the start when the text is empty.
  ClearAnchor();
  InsertText(sc, sr, text, false);
  caretCol_ = ClampedColumn(caretRow_, caretCol_);
  UpdateCaretX(false);
  UpdateScrollbars();
}

void Edit::SetSelection(int32_t startColumn, int32_t startRow, int32_t endColumn, int32_t endRow) {
  const int32_t count = static_cast<int32_t>(lines_.size());
  // All four values at -1 select everything, with the caret at the end of the last line. Otherwise
  // the selection changes only when both rows exist and each column is inside its line; a column
  // equal to the line length is refused.
  if (startColumn == -1 && startRow == -1 && endColumn == -1 && endRow == -1) {
    anchorCol_ = 0;
    anchorRow_ = 0;
    caretRow_ = count - 1;
    caretCol_ = static_cast<int32_t>(lines_[caretRow_].size());
  } else if (startRow >= 0 && startRow < count && endRow >= 0 && endRow < count && startColumn >= 0 &&
             endColumn >= 0 && startColumn < static_cast<int32_t>(lines_[startRow].size()) &&
             endColumn < static_cast<int32_t>(lines_[endRow].size())) {
    anchorCol_ = startColumn;
    anchorRow_ = startRow;
    caretCol_ = endColumn;
    caretRow_ = endRow;
  }
  UpdateCaretX(false);
}

bool Edit::StartOrClearSelection(bool extend) {
  // Extending with no selection anchors at the caret, except on an empty line. Not extending while
  // a selection exists clears it and returns true, so callers skip the move and the first
  // unshifted arrow only collapses the selection.
  if (extend && !HasSelection()) {
    if (!lines_[caretRow_].empty()) {
      anchorCol_ = caretCol_;
      anchorRow_ = caretRow_;
    }
  } else if (!extend && HasSelection()) {
    ClearAnchor();
    return true;
  }
  return false;
}

std::string Edit::GetCaption() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines_[i];
  }
  return text;
}

void Edit::SetCaption(const std::string& text) {
  // The component receives the address of the text with the caption message, and the lines are
  // then rebuilt from it.
  Send(gui_msg::kSetCaption, 0, 0, reinterpret_cast<intptr_t>(&text));
  LayOutText(text);
}

// All lines, scroll and selection state are reset before the text is inserted again. Without
// follow mode the caret stays on the row InsertText ended on, but at column 0.
void Edit::LayOutText(const std::string& text) {
  wrapWithoutFont_ = false;
  lines_.assign(1, std::string());
  caretCol_ = caretRow_ = 0;
  ClearAnchor();
  firstRow_ = firstCol_ = 0;
  InsertText(0, 0, text, false);
  if ((Style & edit_style::kFollowCaret) == 0) {
    caretCol_ = 0;
    UpdateCaretX(false);
  }
}

// A null pointer is treated as an empty caption.
void Edit::SetCaption(const char* text) { SetCaption(std::string(text != nullptr ? text : "")); }

void Edit::TakeDefaultsOf(GUIManagerBase& gui) {
  Control::TakeDefaultsOf(gui);
  // Nothing needs redoing while there is still no font. A full layout is done only when wrapping
  // was skipped; otherwise only the caret x and the row count are recomputed.
  if (font_ == nullptr) return;
  if (wrapWithoutFont_) {
    LayOutText(GetCaption());
    return;
  }
  if (caretWithoutFont_) UpdateCaretX(false);
  if (rowsWithoutFont_) {
    UpdateScrollbars();
    if ((Style & edit_style::kFollowCaret) != 0) FollowCaretRow();
  }
}

void Edit::Update(float seconds) {
  blink_ += seconds;
  while (blink_ >= 1.0f) blink_ -= 1.0f;
}

bool Edit::GetCaretRect(Rect& out) {
  out = Rect{};
  // The rectangle is empty and the result false when the field is disabled, unfocused or in the
  // hidden half of the blink.
  if (!IsEnabled() || !HasFocus()) return false;
  if (blink_ > 0.5f) return false;
  const int32_t lh = LineHeight();
  const int32_t top =
      (Style & edit_style::kMultiLine) != 0 ? lh * (caretRow_ - firstRow_) : TextTop();
  // The caret is 2 pixels wide and one line high, in client coordinates. In a multi-line field its
  // top is counted from firstRow_.
  out = Rect{caretX_, top, caretX_ + 2, top + lh};
  return true;
}

// ================================================================ keys and characters

bool Edit::HandleKey(const GUIMessage& message) {
  const bool ctrl = (message.value & kGuiModCtrl) != 0;
  const bool shift = (message.value & kGuiModShift) != 0;
  const bool multi = (Style & edit_style::kMultiLine) != 0;
  const int32_t lastRow = static_cast<int32_t>(lines_.size()) - 1;
  const int32_t lineLength = static_cast<int32_t>(lines_[caretRow_].size());
  auto moved = [&]() {
    UpdateCaretX(false);
    UpdateScrollbars();
  };
  switch (message.key) {
    case kKeyX:
      // Letters count only with Ctrl. A plain X, C or V returns false, so it can arrive as a
      // character instead.
      if (!ctrl) return false;
      if (HasSelection()) {
        GUISystem().SetClipboardText(GetSelectedText());
        ReplaceSelection(std::string());
        Changed();
      }
      return true;
    case kKeyC:
      if (!ctrl) return false;
      if (HasSelection()) GUISystem().SetClipboardText(GetSelectedText());
      return true;
    case kKeyV: {
      if (!ctrl) return false;
      std::string text = GUISystem().GetClipboardText();
      // The filter also applies to pasted text, dropping each character it does not list.
      if (!filter_.empty()) {
        std::string kept;
        for (char c : text)
          if (filter_.find(c) != std::string::npos) kept += c;
        text = kept;
      }
      // A field of one line has nowhere to put a line break.
      if (!multi) text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }), text.end());
      if (HasSelection())
        ReplaceSelection(text);
      else
        InsertText(caretCol_, caretRow_, text, false);
      Changed();
      return true;
    }
    case kKeyPadHome:
    case kKeyHome:
      // Home acts only when the caret is not already there; Ctrl+Home also goes to row 0. With
      // Shift the selection is anchored or kept and the caret still moves, extending it.
      if (ctrl ? caretRow_ != 0 : caretCol_ != 0) {
        if (!StartOrClearSelection(shift)) {
          caretCol_ = 0;
          firstCol_ = 0;
          if (ctrl) {
            caretRow_ = 0;
            firstRow_ = 0;
          }
        }
        moved();
      }
      return true;
    case kKeyPadEnd:
    case kKeyEnd:
      // End mirrors Home: to the end of the line, or with Ctrl to the end of the last line.
      if (ctrl ? caretRow_ != lastRow : caretCol_ != lineLength) {
        if (!StartOrClearSelection(shift)) {
          if (ctrl) caretRow_ = lastRow;
          caretCol_ = static_cast<int32_t>(lines_[caretRow_].size());
          if (ctrl && multi) FollowCaretRow();
        }
        moved();
      }
      return true;
    case kKeyPadLeft:
    case kKeyLeftArrow:
      if (caretCol_ > 0) {
        if (!StartOrClearSelection(shift)) --caretCol_;
        moved();
      }
      return true;
    case kKeyPadRight:
    case kKeyRightArrow:
      if (caretCol_ < lineLength) {
        if (!StartOrClearSelection(shift)) ++caretCol_;
        moved();
      }
      return true;
    case kKeyPadUp:
    case kKeyUpArrow:
      // Up and Down return false even when handled, so HandleMessage also passes them to
      // Control::HandleMessage.
      if (multi) {
        if (!StartOrClearSelection(shift) && caretRow_ > 0) {
          --caretRow_;
          caretCol_ = ClampedColumn(caretRow_, caretCol_);
          FollowCaretRow();
        }
        moved();
      }
      return false;
    case kKeyPadDown:
    case kKeyDownArrow:
      if (multi) {
        if (!StartOrClearSelection(shift) && caretRow_ < lastRow) {
          ++caretRow_;
          caretCol_ = ClampedColumn(caretRow_, caretCol_);
          FollowCaretRow();
        }
        moved();
      }
      return false;
    case kKeyPadDelete:
    case kKeyDelete:
      // Delete removes the selection, or the character after the caret, or at the end of a line
      // joins the next line onto it.
      if (HasSelection()) {
        ReplaceSelection(std::string());
        Changed();
      } else if (caretCol_ < lineLength) {
        lines_[caretRow_].erase(caretCol_, 1);
        moved();
        Changed();
      } else if (caretRow_ < lastRow) {
        lines_[caretRow_] += lines_[caretRow_ + 1];
        lines_.erase(lines_.begin() + caretRow_ + 1);
        moved();
        Changed();
      }
      return true;
    case kKeyBackspace:
      if (HasSelection()) {
        ReplaceSelection(std::string());
        Changed();
      } else if (caretCol_ > 0) {
        lines_[caretRow_].erase(caretCol_ - 1, 1);
        --caretCol_;
        moved();
        Changed();
      }
      return true;
    case kKeyEnter:
    case kKeyPadEnter: {
      const bool removed = HasSelection();
      if (removed) ReplaceSelection(std::string());
      // With kEnterEvent, Enter sends a notification instead of breaking the line. A multi-line
      // field splits at the caret, and a single-line field only removes any selection.
      if ((Style & edit_style::kEnterEvent) != 0) {
        if (removed) Changed();
        Notify(gui_evt::kEnterPressed);
      } else if (multi) {
        const std::string rest = lines_[caretRow_].substr(caretCol_);
        lines_[caretRow_].erase(caretCol_);
        lines_.insert(lines_.begin() + caretRow_ + 1, rest);
        ++caretRow_;
        caretCol_ = 0;
        FollowCaretRow();
        moved();
        Changed();
      } else if (removed) {
        Changed();
      }
      return true;
    }
    default:
      return false;
  }
}

bool Edit::HandleChar(const GUIMessage& message) {
  const uint16_t code = message.key;
  // Arrow keys also arrive as characters; they move, they never type. Left and Right are
  // kept here so that they do not move the focus out of the field.
  if (code == kKeyLeftArrow || code == kKeyRightArrow) return true;
  if (code == kKeyUpArrow || code == kKeyDownArrow)
    return (Style & edit_style::kMultiLine) != 0;
  // Other control codes are not handled here and go on to the base class.
  if (code < 32) return false;
  unsigned char ch = static_cast<unsigned char>(code & 0xFF);
  // A character the filter rejects returns false, so the message travels on.
  if (!filter_.empty() && filter_.find(static_cast<char>(ch)) == std::string::npos) return false;
  const bool noMinus = (Style & edit_style::kNoMinus) != 0;
  // Integer fields take digits, plus a minus at column 0 unless kNoMinus is set. A refused
  // character is still consumed.
  if ((Style & edit_style::kInteger) != 0) {
    const bool ok = IsDigit(ch) || (ch == '-' && caretCol_ == 0 && !noMinus);
    if (!ok) return true;
  } else if ((Style & edit_style::kDecimal) != 0) {
    // Decimal fields allow one point per line.
    const bool hasPoint = lines_[caretRow_].find('.') != std::string::npos;
    const bool ok = IsDigit(ch) || (ch == '.' && !hasPoint) || (ch == '-' && caretCol_ == 0 && !noMinus);
    if (!ok) return true;
  }
  // The length limit is checked only without a selection, since replacing a selection can shorten
  // the line.
  if (!HasSelection() && maxLength_ >= 0 &&
      static_cast<int32_t>(lines_[caretRow_].size()) >= maxLength_)
    return true;
  // Case conversion covers ASCII letters only.
  if ((Style & edit_style::kUpperCase) != 0) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<unsigned char>(ch - 'a' + 'A');
  } else if ((Style & edit_style::kLowerCase) != 0) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
  }
  const std::string text(1, static_cast<char>(ch));
  if (HasSelection())
    ReplaceSelection(text);
  else
    InsertText(caretCol_, caretRow_, text, false);
  UpdateCaretX(false);
  UpdateScrollbars();
  Changed();
  return true;
}

// ================================================================ mouse

void Edit::MoveCaretToPoint(Point p) {
  const int32_t lh = LineHeight();
  const int32_t offset = p.y - TextTop();
  // A point above the text keeps the current row, and so does a point below the last line.
  if (offset >= 0) {
    // Rows count from the first one shown, so a scrolled field puts the caret where it was
    // clicked.
    const int32_t shownFrom = (Style & edit_style::kMultiLine) != 0 ? firstRow_ : 0;
    const int32_t row = shownFrom + offset / lh;
    if (row < static_cast<int32_t>(lines_.size())) caretRow_ = row;
  }
  const std::string& line = lines_[caretRow_];
  const int32_t startX = TextPosition(line, TextAlignment).x;
  const int32_t length = static_cast<int32_t>(line.size());
  // Character widths are walked from firstCol_, and the caret goes to the nearer boundary. With
  // 10-pixel characters from x 0, a click at 16 falls in the second character past its middle,
  // giving column 2. Past the end gives the line length, and without a font the column is kept.
  int32_t column = length;
  if (font_ == nullptr || p.x < startX) {
    column = font_ == nullptr ? caretCol_ : 0;
  } else {
    const int32_t spacing = font_->GetSpacing();
    int32_t x = startX;
    for (int32_t i = std::max(firstCol_, 0); i < length; ++i) {
      const int32_t w = font_->GetTextWidth(std::string(1, line[i])) + spacing;
      if (p.x < x + w) {
        column = p.x > x + w / 2 ? i + 1 : i;
        break;
      }
      x += w;
    }
  }
  caretCol_ = ClampedColumn(caretRow_, column);
  // A drag anchors at its first caret placement after the press, and only on a non-empty line.
  if (mouseSelecting_ && !line.empty() && anchorCol_ == -1 && anchorRow_ == -1) {
    anchorCol_ = caretCol_;
    anchorRow_ = caretRow_;
  }
  UpdateCaretX(false);
}

bool Edit::OnEvent(const GUIEvent& event) {
  if (event.code != gui_evt::kScrollPosition) return false;
  if (event.sender == vbar_) {
    // The vertical bar sets the first row, clamped to existing lines. The horizontal bar sets the
    // first column and recomputes the caret x with noScroll, so follow mode does not move it back.
    // The event is never consumed.
    firstRow_ = std::clamp(static_cast<int32_t>(event.p1), 0, static_cast<int32_t>(lines_.size()) - 1);
  } else if (event.sender == hbar_) {
    firstCol_ = std::max(0, static_cast<int32_t>(event.p1));
    UpdateCaretX(true);
  }
  return false;
}

bool Edit::HandleMessage(const GUIMessage& message) {
  const int32_t type = message.type;
  // Only input is swallowed while hidden: size, move, enable and destroy notices still apply.
  if (gui_msg::IsInputMessage(type) && !IsVisible()) return true;
  const bool usable = IsEnabled() && !IsDead();
  const bool readOnly = (Style & edit_style::kReadOnly) != 0;
  switch (type) {
    case gui_msg::kKeyDown:
      if (usable && !readOnly && HandleKey(message)) return true;
      break;
    case gui_msg::kChar:
      if (usable && !readOnly && HandleChar(message)) return true;
      break;
    case gui_msg::kButton1Down:
      // A press on a scrollbar does not start a selection. A press on the text clears the
      // selection and captures the mouse for the drag.
      if (usable && FindChildAt(Point{message.x, message.y}, false, true) == nullptr) {
        ClearAnchor();
        CaptureMouse();
        mouseSelecting_ = true;
      }
      break;
    case gui_msg::kButton1Up:
    case gui_msg::kBorderButton1Up:
      // The release ends the drag, and an anchor left without a selection is dropped.
      if (mouseSelecting_ || GetRoot()->GetCaptureHolder() == this) {
        if (GetRoot()->GetCaptureHolder() == this) ReleaseCapture();
        mouseSelecting_ = false;
        if (!HasSelection()) ClearAnchor();
      }
      break;
    case gui_msg::kMouseMove:
      // Dragging moves the caret only while button 1 is held.
      if ((message.buttons & 1) != 0 && usable) {
        Point p{message.x, message.y};
        // While the field holds the mouse its messages come in frame coordinates.
        if (GetRoot()->GetCaptureHolder() == this) {
          const Point origin = GetClientOrigin();
          p.x -= origin.x;
          p.y -= origin.y;
        } else if (FindChildAt(p, false, true) != nullptr) {
          break;
        }
        MoveCaretToPoint(p);
      }
      break;
    case gui_msg::kWheel:
      if (vbar_ != nullptr) return vbar_->HandleMessage(message);
      break;
    case gui_msg::kSetSize: {
      // The base class applies the new size first, so the client rectangle is current when the
      // bars are moved inside it.
      const bool result = Control::HandleMessage(message);
      if (vbar_ != nullptr && hbar_ != nullptr) {
        const Rect client = GetClientRect();
        vbar_->Move(client.right - vbar_->Width, 0);
        vbar_->SetSize(vbar_->Width, client.bottom - hbar_->Height);
        hbar_->Move(0, client.bottom - hbar_->Height);
        hbar_->SetSize(client.right - vbar_->Width, hbar_->Height);
        UpdateScrollbars();
      }
      return result;
    }
    default:
      break;
  }
  return Control::HandleMessage(message);
}

// ================================================================ DefaultEdit

DefaultEdit::DefaultEdit(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
    : Edit(x, y, width, height, style, id) {
  TextAlignment = (Style & edit_style::kMultiLine) != 0 ? 17 : 13;
  // Only the sunken bit is changed by this call.
  SetEdge(gui_edge::kSunken, gui_edge::kSunken);
}

void DefaultEdit::TakeDefaultsOf(GUIManagerBase& gui) {
  Edit::TakeDefaultsOf(gui);
  // Unless the face colour is the control's own, it is the GUI's face colour when disabled and the
  // window colour otherwise.
  if (HasOwnColor(gui_color::kButtonFace)) return;
  const bool disabled = (Flags & gui_flag::kDisabled) != 0;
  colors_[gui_color::kButtonFace] = disabled ? gui.GetColor(gui_color::kButtonFace) : colors_[gui_color::kWindow];
}

bool DefaultEdit::HandleMessage(const GUIMessage& message) {
  // Enabling or disabling sets the face again, over one that was set; outside a GUI that waits
  // for the GUI it joins.
  if (message.type == gui_msg::kEnable) {
    // A non-zero value means enabling, which gives the window colour. Outside a GUI the current
    // face is kept until TakeDefaultsOf.
    const uint32_t face = gui_ == nullptr              ? colors_[gui_color::kButtonFace]
                          : message.value != 0         ? GetColor(gui_color::kWindow)
                                                       : gui_->GetColor(gui_color::kButtonFace);
    SetTakenColor(gui_color::kButtonFace, face);
  }
  return Edit::HandleMessage(message);
}

void DefaultEdit::DrawAt(IRenderer& renderer, int32_t x, int32_t y) {
  renderer.SetBlendMode(kBlendCustom);
  renderer.SetTexture(0, nullptr);
  Rect caret;
  if (GetCaretRect(caret))
    renderer.FillRect(x + caret.left, y + caret.top, caret.right - caret.left,
                       caret.bottom - caret.top, GetColor(gui_color::kWindowText));
  const int32_t lh = LineHeight();
  const Rect client = GetClientRect();
  // The number of rows drawn comes from the client height divided by the line height, at least 1.
  const int32_t shown = std::max(1, client.bottom / lh);
  const int32_t top = TextTop();
  const bool selection = HasSelection();
  int32_t sc = 0, sr = 0, ec = 0, er = 0;
  if (selection) SelectionBounds(sc, sr, ec, er);
  // The vertical bits are kept, multi-line is dropped and alignment is forced to left, because
  // each segment's x is worked out here.
  const uint32_t align = (TextAlignment & ~gui_align::kMultiLine & gui_align::kVMask) | gui_align::kLeft;
  const int32_t count = static_cast<int32_t>(lines_.size());
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t row = firstRow_ + i;
    if (row < 0 || row >= count) break;
    const std::string& line = lines_[row];
    const int32_t length = static_cast<int32_t>(line.size());
    // Drawing starts at the first visible column, clamped to the line length.
    const int32_t from = std::min(std::max(firstCol_, 0), length);
    const int32_t lineTop = top + i * lh;
    const int32_t startX = TextPosition(line, TextAlignment).x;
    int32_t selFrom = length, selTo = length;
    if (selection && row >= sr && row <= er) {
      selFrom = row == sr ? sc : 0;
      selTo = row == er ? ec : length;
      // The selection is clamped to the visible part of the row before its highlight is filled.
      selFrom = std::clamp(selFrom, from, length);
      selTo = std::clamp(selTo, selFrom, length);
      if (selTo > selFrom) {
        const int32_t x0 = startX + ColumnOffset(row, selFrom);
        const int32_t x1 = startX + ColumnOffset(row, selTo);
        renderer.FillRect(x + x0, y + lineTop, x1 - x0, lh, GetManagerColor(gui_color::kHighlight));
      }
    }
    auto segment = [&](int32_t a, int32_t b, uint32_t colour) {
      if (b <= a) return;
      // Each segment's rectangle starts at its first column's x and reaches to the client's right
      // edge.
      Rect r{startX + ColumnOffset(row, a), lineTop, client.right, lineTop + lh};
      DrawText(renderer, x, y, line.substr(a, b - a), align, colour, &r);
    };
    segment(from, selFrom, GetColor(gui_color::kWindowText));
    segment(selFrom, selTo, GetColor(gui_color::kHighlightText));
    segment(selTo, length, GetColor(gui_color::kWindowText));
  }
}

Prototype* DefaultEdit::Clone() const {
  // Only geometry, style, id, control state, filter, length limit and lines are copied. Caret,
  // selection and scroll positions start fresh.
  auto* copy = new DefaultEdit(X, Y, Width, Height, Style, ID);
  CopyControlStateTo(*copy);
  copy->filter_ = filter_;
  copy->maxLength_ = maxLength_;
  copy->lines_ = lines_;
  return copy;
}
