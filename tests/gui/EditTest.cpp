// Edit field: keys, selection, clipboard, filters, number modes, scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Edit.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

constexpr int kShift = static_cast<int>(kGuiModShift);
constexpr int kCtrl = static_cast<int>(kGuiModCtrl);

class EditTest : public GuiTest {
 protected:
  DefaultEdit* Make(uint32_t style, int width = 200, int height = 24) {
    auto* edit = new DefaultEdit(10, 10, width, height, style, 5);
    manager.AddChild(edit);
    edit->TakeFocus();
    return edit;
  }
};

TEST_F(EditTest, TypingRespectsTheMaximumLengthAndReplacesASelection) {
  DefaultEdit* edit = Make(0);
  edit->SetMaxLength(5);
  Type("abcdef");
  EXPECT_EQ(edit->GetCaption(), "abcde");
  edit->SetSelection(-1, -1, -1, -1);
  Type("Z");
  EXPECT_EQ(edit->GetCaption(), "Z");
  EXPECT_GE(recorder.Count(gui_evt::kTextChanged), 6u);
}

// The limit counts the characters of one line, however they come in, and a character it refuses
// changes nothing and tells nothing; -1 is no limit, 0 a field that takes none.
TEST_F(EditTest, TheLengthLimitHoldsEachLineHoweverTheTextComesIn) {
  enum How { kTyped, kPasted, kCaption };
  struct Case {
    const char* what;
    uint32_t style;
    int32_t limit;
    How how;
    std::string text;
    std::vector<std::string> lines;
    size_t changes;  // text-changed events
  };
  const std::string long300(300, 'q');
  const Case cases[] = {
      {"typed up to the limit", 0, 5, kTyped, "abcde", {"abcde"}, 5},
      {"typed past the limit", 0, 5, kTyped, "abcdefg", {"abcde"}, 5},
      {"a limit of one", 0, 1, kTyped, "ab", {"a"}, 1},
      {"a limit of none", 0, 0, kTyped, "ab", {""}, 0},
      {"no limit", 0, -1, kTyped, long300, {long300}, 300},
      {"pasted past the limit", 0, 5, kPasted, "abcdefgh", {"abcde"}, 1},
      {"a caption past the limit", 0, 5, kCaption, "abcdefgh", {"abcde"}, 0},
      {"a caption with a limit of none", 0, 0, kCaption, "ab", {""}, 0},
      {"each line of several", edit_style::kMultiLine, 3, kCaption, "ab\ncdef", {"ab", "cde"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefaultEdit* edit = Make(c.style, 200, (c.style & edit_style::kMultiLine) != 0 ? 100 : 24);
    edit->SetMaxLength(c.limit);
    recorder.Clear();
    if (c.how == kTyped) Type(c.text);
    if (c.how == kPasted) {
      system.clipboard = c.text;
      Key(kKeyV, kCtrl);
    }
    if (c.how == kCaption) edit->SetCaption(c.text);
    EXPECT_EQ(edit->Lines(), c.lines);
    EXPECT_EQ(recorder.Count(gui_evt::kTextChanged), c.changes);
    manager.Destroy(edit);
    manager.Update(0.0f);
  }
}

TEST_F(EditTest, FilterNumberModesAndCase) {
  struct Case {
    uint32_t style;
    std::string filter;
    std::string typed;
    std::string expect;
  };
  const Case cases[] = {
      {0, "abcdefghijklmnopqrstuvwxyz ", "a?b c", "ab c"},
      {edit_style::kInteger, "", "-12-3.4", "-1234"},
      {edit_style::kInteger | edit_style::kNoMinus, "", "-12", "12"},
      {edit_style::kDecimal, "", "-1.5.2", "-1.52"},
      {edit_style::kUpperCase, "", "abC", "ABC"},
      {edit_style::kLowerCase, "", "AbC", "abc"},
      {edit_style::kUpperCase | edit_style::kLowerCase, "", "ab", "AB"},
      {edit_style::kReadOnly, "", "abc", ""},
  };
  for (const Case& c : cases) {
    DefaultEdit* edit = Make(c.style);
    edit->SetFilter(c.filter);
    Type(c.typed);
    EXPECT_EQ(edit->GetCaption(), c.expect) << c.typed;
    manager.Destroy(edit);
    manager.Update(0.0f);
  }
}

TEST_F(EditTest, CharactersAreComparedAsUnsignedBytes) {
  DefaultEdit* edit = Make(0);
  edit->SetFilter("\xE9" "a");
  Char(0xE9);
  Char(0xE8);
  Char('a');
  EXPECT_EQ(edit->GetCaption(), "\xE9" "a");
}

TEST_F(EditTest, ArrowKeysNeverTypeAndKeepTheFocus) {
  DefaultEdit* edit = Make(0);
  auto* other = new DefaultEdit(10, 100, 200, 24, 0, 6);
  manager.AddChild(other);
  Type("ab");
  for (int code : {kKeyLeftArrow, kKeyRightArrow}) Char(code);
  EXPECT_EQ(edit->GetCaption(), "ab");
  EXPECT_EQ(manager.GetFocus(), edit);
}

// The keys that move the caret along one line or take a character out of it.
TEST_F(EditTest, KeysAlongALine) {
  struct Case {
    uint16_t key;
    int32_t from;
    std::string text;
    int32_t caret;
    size_t changes;
  };
  const Case cases[] = {
      {kKeyLeftArrow, 2, "hello", 1, 0}, {kKeyPadLeft, 0, "hello", 0, 0}, {kKeyRightArrow, 2, "hello", 3, 0},
      {kKeyPadRight, 5, "hello", 5, 0},  {kKeyHome, 3, "hello", 0, 0},    {kKeyPadEnd, 1, "hello", 5, 0},
      {kKeyDelete, 1, "hllo", 1, 1},     {kKeyPadDelete, 5, "hello", 5, 0}, {kKeyBackspace, 2, "hllo", 1, 1},
      {kKeyBackspace, 0, "hello", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " from " + std::to_string(c.from));
    DefaultEdit* edit = Make(0);
    edit->SetCaption("hello");
    edit->SetCaret(c.from, 0);
    recorder.Clear();
    Key(c.key);
    EXPECT_EQ(edit->GetCaption(), c.text);
    EXPECT_EQ(edit->CaretColumn(), c.caret);
    EXPECT_EQ(recorder.Count(gui_evt::kTextChanged), c.changes);
    manager.Destroy(edit);
    manager.Update(0.0f);
  }
}

// Home also brings the view back to the first column, however it was scrolled.
TEST_F(EditTest, HomeShowsTheFirstColumnAgain) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  edit->SetCaption("abcdefghij");
  edit->SetCaret(8, 0);
  edit->HorizontalBar()->SetPosition(5);
  ASSERT_EQ(edit->FirstColumn(), 5);
  Key(kKeyHome);
  EXPECT_EQ(edit->FirstColumn(), 0);
  EXPECT_EQ(edit->CaretColumn(), 0);
}

TEST_F(EditTest, ShiftSelectsAndAPlainMoveOnlyDropsTheSelection) {
  DefaultEdit* edit = Make(0);
  Type("hello");
  Key(kKeyPadHome);
  Key(kKeyPadRight, kShift);
  EXPECT_TRUE(edit->HasSelection());
  EXPECT_EQ(edit->GetSelectedText(), "h");
  Key(kKeyPadRight);
  EXPECT_FALSE(edit->HasSelection());
  EXPECT_EQ(edit->CaretColumn(), 1);
  Key(kKeyPadRight);
  EXPECT_EQ(edit->CaretColumn(), 2);
  // Shift on an empty line anchors nothing: moving on from it selects nothing.
  DefaultEdit* lines = Make(edit_style::kMultiLine, 200, 100);
  lines->SetCaption("\nab");
  lines->SetCaret(0, 0);
  Key(kKeyPadDown, kShift);
  EXPECT_EQ(lines->CaretRow(), 1);
  EXPECT_FALSE(lines->HasSelection());
}

TEST_F(EditTest, BackspaceDeleteAndEnter) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  edit->SetCaption("ab\ncd");
  EXPECT_EQ(edit->Lines().size(), 2u);
  EXPECT_EQ(edit->GetCaption(), "ab\r\ncd");
  EXPECT_EQ(edit->CaretRow(), 1);  // a caption leaves the caret at the start of its last line
  EXPECT_EQ(edit->CaretColumn(), 0);
  edit->SetCaret(0, 0);
  Key(kKeyBackspace);  // at column 0: nothing
  EXPECT_EQ(edit->GetCaption(), "ab\r\ncd");
  edit->SetCaret(1, 1);
  Key(kKeyBackspace);  // the character before the caret, and the caret with it
  EXPECT_EQ(edit->GetCaption(), "ab\r\nd");
  EXPECT_EQ(edit->CaretColumn(), 0);
  Type("c");
  EXPECT_EQ(edit->GetCaption(), "ab\r\ncd");
  edit->SetCaret(2, 0);
  Key(kKeyPadDelete);  // at the line's end: joins the next line
  EXPECT_EQ(edit->GetCaption(), "abcd");
  Key(kKeyEnter);  // several lines: split at the caret
  EXPECT_EQ(edit->GetCaption(), "ab\r\ncd");
  EXPECT_EQ(edit->CaretRow(), 1);
  EXPECT_EQ(edit->CaretColumn(), 0);
}

TEST_F(EditTest, EnterInASingleLineField) {
  DefaultEdit* plain = Make(0);
  Type("x");
  recorder.Clear();
  Key(kKeyEnter);
  EXPECT_EQ(plain->GetCaption(), "x");
  EXPECT_EQ(recorder.Count(gui_evt::kTextChanged), 0u);
  EXPECT_EQ(recorder.Count(gui_evt::kEnterPressed), 0u);
  DefaultEdit* named = Make(edit_style::kEnterEvent);
  Key(kKeyPadEnter);
  EXPECT_EQ(recorder.Count(gui_evt::kEnterPressed), 1u);
  // With a selection, Enter takes it out first: the change, then the Enter.
  Type("abc");
  named->SetSelection(1, 0, 2, 0);
  recorder.Clear();
  Key(kKeyEnter);
  EXPECT_EQ(named->GetCaption(), "ac");
  std::vector<int32_t> codes;
  for (int32_t code : recorder.Codes(named))
    if (code == gui_evt::kTextChanged || code == gui_evt::kEnterPressed) codes.push_back(code);
  EXPECT_EQ(codes, (std::vector<int32_t>{gui_evt::kTextChanged, gui_evt::kEnterPressed}));
}

TEST_F(EditTest, ClipboardCutCopyPaste) {
  DefaultEdit* edit = Make(0);
  edit->SetFilter("abcdefghijklmnopqrstuvwxyz");
  Type("hello");
  edit->SetSelection(1, 0, 3, 0);
  Key(kKeyC, kCtrl);
  EXPECT_EQ(system.clipboard, "el");
  recorder.Clear();
  Key(kKeyX, kCtrl);
  EXPECT_EQ(edit->GetCaption(), "hlo");
  EXPECT_EQ(recorder.Count(gui_evt::kTextChanged), 1u);
  // A caption is taken as it stands: a backslash and an n stay two characters.
  DefaultEdit* caption = Make(0);
  caption->SetCaption("a\\nb");
  EXPECT_EQ(caption->Lines(), std::vector<std::string>{"a\\nb"});
  edit->TakeFocus();
  system.clipboard = "a?b";
  Key(kKeyV, kCtrl);
  EXPECT_EQ(edit->GetCaption(), "hablo");  // the question mark is not in the filter
  system.clipboard = "x\r\ny";  // a field of one line drops line breaks
  edit->SetFilter("");
  Key(kKeyPadEnd);
  Key(kKeyV, kCtrl);
  EXPECT_EQ(edit->Lines().size(), 1u);
  EXPECT_EQ(edit->GetCaption(), "habloxy");
}

TEST_F(EditTest, HomeAndEndWithCtrlInSeveralLines) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  edit->SetCaption("one\ntwo\nthree");
  edit->SetCaret(0, 0);
  recorder.Clear();
  Key(kKeyPadEnd, kCtrl);
  EXPECT_EQ(edit->CaretRow(), 2);
  EXPECT_EQ(edit->CaretColumn(), 5);
  EXPECT_EQ(recorder.Count(gui_evt::kKeyDown), 0u);  // End is the field's own
  Key(kKeyPadUp);
  EXPECT_EQ(edit->CaretRow(), 1);
  EXPECT_EQ(edit->CaretColumn(), 3);
  EXPECT_EQ(recorder.Count(gui_evt::kKeyDown), 1u);  // Up moves the caret and is passed on
  Key(kKeyPadHome, kCtrl);
  EXPECT_EQ(edit->CaretRow(), 0);
  EXPECT_EQ(edit->CaretColumn(), 0);
}

TEST_F(EditTest, FollowModeInAFieldNarrowerThanTwoCharacters) {
  DefaultEdit* edit = Make(edit_style::kFollowCaret, 10);
  Type("abcdefghij");  // must not loop, and the first column stays within the line
  EXPECT_GE(edit->FirstColumn(), 0);
  EXPECT_LE(edit->FirstColumn(), 10);
  Key(kKeyPadHome);
  EXPECT_EQ(edit->FirstColumn(), 0);
}

TEST_F(EditTest, FollowModeScrollsToKeepTheCaretVisible) {
  DefaultEdit* edit = Make(edit_style::kFollowCaret, 100);
  Type("abcdefghijklmnop");
  EXPECT_GT(edit->FirstColumn(), 0);
  EXPECT_LT(edit->CaretX(), 100);
  Key(kKeyPadHome);
  EXPECT_EQ(edit->FirstColumn(), 0);
  // The view steps three columns at a time while the caret would reach 100 - 2 x 8 pixels:
  // at the 17th character the caret sits 11 characters into a view from column 6, too far.
  Key(kKeyPadEnd);
  Type("q");
  EXPECT_EQ(edit->CaretColumn(), 17);
  EXPECT_EQ(edit->FirstColumn(), 9);
  EXPECT_EQ(edit->CaretX(), 8 * (17 - 9));
  // A caption leaves the caret where the text ended in follow mode.
  edit->SetCaption("xyz");
  EXPECT_EQ(edit->CaretColumn(), 3);
}

// Four 16-pixel rows fit above the horizontal bar: ten lines scroll by up to six, and the wheel
// over the text moves the view as the bar would.
TEST_F(EditTest, TheVerticalBarReachesTheLastLineAndTakesTheWheel) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + (i < 9 ? "\n" : "");
  edit->SetCaption(text);
  edit->VerticalBar()->SetPosition(100);
  EXPECT_EQ(edit->VerticalBar()->GetPosition(), 6);
  EXPECT_EQ(edit->FirstRow(), 6);
  edit->VerticalBar()->SetPosition(0);
  Wheel(50, 40, 1);
  EXPECT_EQ(edit->FirstRow(), 3);
}

TEST_F(EditTest, AClickInAScrolledFieldPutsTheCaretOnTheClickedRow) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);  // 16-pixel lines
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line" + std::to_string(i) + "\n";
  edit->SetCaption(text);
  edit->VerticalBar()->SetPosition(4);
  ASSERT_EQ(edit->FirstRow(), 4);
  // Client origin (12,12); row 1 of the view is line 5; x 8 pixels in is column 1.
  Mouse(12 + 8, 12 + 16 + 4, 0);
  Mouse(12 + 8, 12 + 16 + 4, 1);
  Mouse(12 + 8, 12 + 16 + 4, 0);
  EXPECT_EQ(edit->CaretRow(), 5);
  EXPECT_EQ(edit->CaretColumn(), 1);
}

TEST_F(EditTest, DraggingSelectsText) {
  DefaultEdit* edit = Make(0, 200, 24);
  edit->SetCaption("abcdefgh");
  Mouse(12 + 1, 20, 0);
  Mouse(12 + 1, 20, 1);
  Mouse(12 + 8 * 4 + 1, 20, 1);
  Mouse(12 + 8 * 4 + 1, 20, 0);
  EXPECT_TRUE(edit->HasSelection());
  EXPECT_EQ(edit->GetSelectedText(), "abcd");
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
}

TEST_F(EditTest, AHiddenFieldStillTakesSizeAndEnableNotices) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  edit->Show(false);
  edit->Resize(300, 120);
  EXPECT_EQ(edit->Width, 300);
  EXPECT_EQ(edit->VerticalBar()->X, 296 - 20);
  edit->Enable(false);
  EXPECT_FALSE(edit->IsEnabled());
  edit->Enable(true);
  EXPECT_TRUE(edit->IsEnabled());
  Type("a");  // input is swallowed
  EXPECT_EQ(edit->GetCaption(), "");
}

TEST_F(EditTest, ASelectionOverSeveralLinesGoesWithItsLineBreaks) {
  DefaultEdit* edit = Make(edit_style::kMultiLine, 200, 100);
  edit->SetCaption("abc\ndef\nghi");
  edit->SetSelection(1, 0, 2, 2);
  EXPECT_EQ(edit->GetSelectedText(), "bc\ndef\ngh");
  Key(kKeyX, kCtrl);
  EXPECT_EQ(edit->GetCaption(), "ai");
  EXPECT_EQ(edit->CaretColumn(), 1);
  Key(kKeyV, kCtrl);  // pasting it back restores the text
  EXPECT_EQ(edit->GetCaption(), "abc\r\ndef\r\nghi");
  edit->SetSelection(1, 0, 1, 1);
  Type("Z");
  EXPECT_EQ(edit->GetCaption(), "aZef\r\nghi");
  // A range past a line's end is refused and changes nothing.
  edit->SetCaret(0, 0);
  edit->SetSelection(0, 0, 9, 1);
  EXPECT_FALSE(edit->HasSelection());
}

TEST_F(EditTest, WordWrapMovesTheLastWordToANewLineAndHidesTheHorizontalBar) {
  // Client 196 wide, minus the 20-pixel bar and one "W": a line wraps at 21 characters.
  DefaultEdit* edit = Make(edit_style::kMultiLine | edit_style::kWordWrap, 200, 100);
  EXPECT_EQ(edit->HorizontalBar()->Height, 0);
  Type("aaaa bbbb cccc dddd eeee");
  EXPECT_EQ(edit->Lines(), (std::vector<std::string>{"aaaa bbbb cccc dddd", "eeee"}));
  EXPECT_EQ(edit->CaretRow(), 1);
  EXPECT_EQ(edit->CaretColumn(), 4);
  edit->SetStyle(0, edit_style::kWordWrap);
  EXPECT_EQ(edit->HorizontalBar()->Height, 20);
}

TEST_F(EditTest, CaretBlinks) {
  DefaultEdit* edit = Make(0);
  Rect r;
  EXPECT_TRUE(edit->GetCaretRect(r));
  // Two pixels wide, a line high, centred in the height of a field of one line (20 - 16) / 2.
  EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 2, 2, 18}));
  edit->Update(0.6f);
  EXPECT_FALSE(edit->GetCaretRect(r));
  edit->Update(0.5f);  // wraps past 1
  EXPECT_TRUE(edit->GetCaretRect(r));
  manager.SetFocus(nullptr);
  EXPECT_FALSE(edit->GetCaretRect(r));
}

}  // namespace
