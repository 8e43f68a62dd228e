// The GUI a component belongs to: a control takes the font, colours and sections of the GUI
// it joins, lays out again what it laid out without them, draws its frame lines in that GUI's
// colours, and the GUI forgets a member that is deleted, in the tree or not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/ComboBox.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/Slider.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

// A second GUI beside the program's, with a look of its own; it draws nothing.
class SecondGUI : public GUIManagerBase {
 public:
  void SetClipRect(int32_t, int32_t, int32_t, int32_t) override {}
  void SetDrawOffset(int32_t, int32_t) override {}
  void PushCurrentClip() override {}
};

constexpr int32_t kMapSection = 4242;

// The colour the second GUI gives slot i: unlike any system colour and any slot's of the first.
uint32_t SecondColour(int i) { return 0xFF100000u + static_cast<uint32_t>(i) * 0x0101u; }

class GUIMembershipTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    for (int i = 0; i < kComponentColorCount; ++i) second.SetColor(i, SecondColour(i));
    second.SetDefaultFont(&wide);
    second.DefaultSectionMap()[kMapSection] = ImageSection(nullptr, 7, 8, 9, 10);
  }
  void TearDown() override {
    second.DestroyChildren(false);
    second.FlushDeletions();
    GuiTest::TearDown();
  }

  fakes::FixedFont wide{10, 20, "Wide"};
  SecondGUI second;
};

struct Made {
  const char* name;
  std::function<Control*()> make;
};

// Every control type of the toolkit and the game's looks.
std::vector<Made> EveryControl() {
  return {
      {"DefaultLabel", [] { return new DefaultLabel(0, 0, 100, 20, "text", 0); }},
      {"DefaultButton", [] { return new DefaultButton(0, 0, 100, 20, "OK", 0, 0); }},
      {"DefaultCheckBox", [] { return new DefaultCheckBox(0, 0, 100, 20, "Sound", 0, 0); }},
      {"DefaultEdit", [] { return new DefaultEdit(0, 0, 100, 20, 0, 0); }},
      {"DefaultListBox", [] { return new DefaultListBox(0, 0, 100, 80, 0, 0); }},
      {"DefaultListCtrl", [] { return new DefaultListCtrl(0, 0, 100, 80, 0, 0); }},
      {"DefaultComboBox", [] { return new DefaultComboBox(0, 0, 100, 20, nullptr, 0); }},
      {"DefaultSlider", [] { return new DefaultSlider(0, 0, 100, 20, slider_style::kHorizontal, 0); }},
      {"DefaultScrollbar", [] { return new DefaultScrollbar(0, 0, 20, 100, 0, 0); }},
      {"DefaultHottip", [] { return new DefaultHottip("tip", 0); }},
      {"Screen", [] { return new Screen(0, 0, 800, 600, 0); }},
      {"MenuButton", [] { return new MenuButton(0, 0, 200, 40, "Play", 0, 0); }},
      {"ImageSlider", [] { return new ImageSlider(0, 0, 320, 64, slider_style::kHorizontal, 0); }},
      {"FramedScrollbar", [] { return new FramedScrollbar(0, 0, 20, 100, 0, 0); }},
  };
}

// The colours a control type works out from its GUI rather than copies.
bool Derived(const std::string& type, int index) {
  const bool button = type == "DefaultButton" || type == "MenuButton";
  if (button && (index == gui_color::kBackground || index == gui_color::kHighlightText)) return true;
  return type == "DefaultEdit" && index == gui_color::kButtonFace;
}

TEST_F(GUIMembershipTest, AControlTakesTheLookOfTheGUIItJoinsAndHasNoneBefore) {
  for (const Made& made : EveryControl()) {
    SCOPED_TRACE(made.name);
    Control* control = made.make();
    EXPECT_EQ(control->GUI(), nullptr);
    EXPECT_EQ(control->GetFont(), nullptr);
    EXPECT_FALSE(control->HasSection(kMapSection));
    second.AddChild(control);
    EXPECT_EQ(control->GUI(), &second);
    EXPECT_EQ(control->GetFont(), &wide);
    EXPECT_EQ(control->GetSection(kMapSection).x, 7);
    for (int i = 0; i < kComponentColorCount; ++i) {
      if (!Derived(made.name, i)) {
        EXPECT_EQ(control->GetColor(i), SecondColour(i)) << "colour " << i;
      }
    }
    // The parts of a composite belong to the same GUI.
    for (Component* part : control->Children()) EXPECT_EQ(part->GUI(), &second);
  }
}

TEST_F(GUIMembershipTest, ColoursAControlWorksOutComeFromItsGUI) {
  auto* button = new DefaultButton(0, 0, 100, 20, "OK", 0, 0);
  auto* edit = new DefaultEdit(0, 0, 100, 20, 0, 0);
  auto* combo = new DefaultComboBox(0, 0, 100, 20, nullptr, 0);
  for (Control* c : {static_cast<Control*>(button), static_cast<Control*>(edit), static_cast<Control*>(combo)})
    second.AddChild(c);
  EXPECT_EQ(button->GetColor(gui_color::kBackground), SecondColour(gui_color::kButtonFace));  // focus outline
  EXPECT_EQ(button->GetColor(gui_color::kHighlightText), SecondColour(gui_color::kWindowText));
  EXPECT_EQ(edit->GetColor(gui_color::kButtonFace), SecondColour(gui_color::kWindow));
  // The combo box's field is disabled before it joins: the GUI's button face.
  EXPECT_EQ(combo->GetEdit()->GetColor(gui_color::kButtonFace), SecondColour(gui_color::kButtonFace));
  // The list stays outside the tree until it drops, yet belongs to the combo box's GUI.
  EXPECT_EQ(combo->GetList()->GUI(), &second);
  EXPECT_EQ(combo->GetList()->GetFont(), &wide);
  edit->Enable(false);
  EXPECT_EQ(edit->GetColor(gui_color::kButtonFace), SecondColour(gui_color::kButtonFace));
  edit->Enable(true);
  EXPECT_EQ(edit->GetColor(gui_color::kButtonFace), SecondColour(gui_color::kWindow));
}

TEST_F(GUIMembershipTest, WhatWasSetOnAControlBeforeItJoinedStays) {
  fakes::FixedFont own{6, 12, "Own"};
  auto* screen = new Screen(0, 0, 800, 600, 0);
  auto* label = new DefaultLabel(0, 0, 100, 20, "text", 0);
  auto* button = new DefaultButton(0, 20, 100, 20, "OK", 0, 0);
  label->SetFont(&own);
  label->SetColor(gui_color::kWindowText, 0xFF123456);
  label->SetSection(kMapSection, ImageSection(nullptr, 1, 1, 1, 1));
  label->SetStandardSection(16, ImageSection(nullptr, 3, 3, 3, 3));
  button->SetColor(gui_color::kBackground, 0xFF654321);
  screen->AddChild(label);
  screen->AddChild(button);
  second.AddChild(screen);  // the screen's children join with it
  EXPECT_EQ(label->GetFont(), &own);
  EXPECT_EQ(label->GetColor(gui_color::kWindowText), 0xFF123456u);
  EXPECT_EQ(label->GetColor(gui_color::kWindow), SecondColour(gui_color::kWindow));
  EXPECT_EQ(label->GetSection(kMapSection).x, 1);
  EXPECT_EQ(label->GetStandardSection(16).x, 3);
  EXPECT_EQ(button->GetColor(gui_color::kBackground), 0xFF654321u);
  EXPECT_EQ(button->GetFont(), &wide);
  // Added to a member, a control joins at once.
  auto* late = new DefaultLabel(0, 40, 100, 20, "late", 0);
  screen->AddChild(late);
  EXPECT_EQ(late->GetFont(), &wide);
}

TEST_F(GUIMembershipTest, AControlTakesAGUIsLookOnceAndAnotherGUIsWhenItMoves) {
  auto* label = new DefaultLabel(0, 0, 100, 20, "text", 0);
  label->SetColor(gui_color::kWindowText, 0xFF123456);
  second.AddChild(label);
  second.SetColor(gui_color::kWindow, 0xFFABCDEF);
  fakes::FixedFont later{4, 8, "Later"};
  second.SetDefaultFont(&later);
  second.RemoveChild(label);
  second.AddChild(label);  // back in the same GUI: what it took stays
  EXPECT_EQ(label->GetColor(gui_color::kWindow), SecondColour(gui_color::kWindow));
  EXPECT_EQ(label->GetFont(), &wide);
  second.RemoveChild(label);
  manager.AddChild(label);  // another GUI: its look, for all but what was set on the label
  EXPECT_EQ(label->GUI(), &manager);
  EXPECT_EQ(label->GetFont(), &font);
  EXPECT_EQ(label->GetColor(gui_color::kWindow), manager.GetColor(gui_color::kWindow));
  EXPECT_EQ(label->GetColor(gui_color::kWindowText), 0xFF123456u);
  EXPECT_FALSE(label->HasSection(kMapSection));
}

TEST_F(GUIMembershipTest, WhatWasLaidOutWithoutAFontIsLaidOutInTheGUIs) {
  struct Pair {
    Control* before;  // laid out before it joined
    Control* after;   // joined first, laid out then
  };
  auto layOut = [](Control* c) {
    if (auto* edit = dynamic_cast<Edit*>(c)) edit->SetCaption("a long line of words that must wrap");
    if (auto* tip = dynamic_cast<Hottip*>(c)) tip->SetCaption("a tip of some width");
    if (auto* label = dynamic_cast<DefaultLabel*>(c)) label->SetCaption("two words\\nthree words here");
  };
  const std::vector<std::function<Control*()>> makes = {
      [] { return new DefaultEdit(0, 0, 60, 20, edit_style::kFollowCaret, 0); },
      [] { return new DefaultEdit(0, 0, 120, 90, edit_style::kMultiLine | edit_style::kWordWrap, 0); },
      [] { return new DefaultEdit(0, 0, 120, 90, edit_style::kMultiLine | edit_style::kFollowCaret, 0); },
      [] { return new DefaultHottip("", 0); },
      [] {
        auto* label = new DefaultLabel(0, 0, 90, 60, "", 0);
        label->SetTextAlignment(gui_align::kMultiLine | gui_align::kWordWrap);
        return label;
      },
  };
  for (size_t i = 0; i < makes.size(); ++i) {
    SCOPED_TRACE(i);
    Pair pair{makes[i](), makes[i]()};
    layOut(pair.before);
    second.AddChild(pair.before);
    second.AddChild(pair.after);
    layOut(pair.after);
    EXPECT_EQ(pair.before->Width, pair.after->Width);
    EXPECT_EQ(pair.before->Height, pair.after->Height);
    std::vector<std::string> before, after;
    pair.before->SplitCaption(pair.before->Caption, pair.before->GetClientRect(), before, false);
    pair.after->SplitCaption(pair.after->Caption, pair.after->GetClientRect(), after, false);
    EXPECT_EQ(before, after);
    if (auto* edit = dynamic_cast<Edit*>(pair.before)) {
      auto* other = static_cast<Edit*>(pair.after);
      EXPECT_GT(edit->Lines().size() + edit->FirstColumn(), 1u);  // something to lay out
      EXPECT_EQ(edit->Lines(), other->Lines());
      EXPECT_EQ(edit->CaretX(), other->CaretX());
      EXPECT_EQ(edit->FirstColumn(), other->FirstColumn());
      EXPECT_EQ(edit->FirstRow(), other->FirstRow());
      if (edit->VerticalBar() != nullptr) {
        EXPECT_EQ(edit->VerticalBar()->GetPage(), other->VerticalBar()->GetPage());
      }
    }
  }
}

TEST_F(GUIMembershipTest, FrameLinesAreInTheColoursOfTheControlsGUI) {
  fakes::RecordingRenderer renderer;
  DefaultLabel label(0, 0, 20, 10, "", 0);
  label.SetEdge(gui_edge::kRaised, 0xFF);
  // The colours of the lines in the order drawn, two lines each.
  auto colours = [&] {
    std::vector<std::string> seen;
    for (const std::string& call : renderer.calls)
      if (call.rfind("FillRect(", 0) == 0) seen.push_back(call.substr(call.rfind(',') + 1));
    return seen;
  };
  label.DrawFrame(renderer, label.Edge, Rect{0, 0, 20, 10});
  EXPECT_EQ(colours(), std::vector<std::string>(8, "0xFF000000)"));  // in no GUI: none
  second.AddChild(&label);
  renderer.ClearCalls();
  label.DrawFrame(renderer, label.Edge, Rect{0, 0, 20, 10});
  std::vector<std::string> expected;
  for (int slot : {22, 20, 16, 21}) expected.insert(expected.end(), 2, fakes::Hex(SecondColour(slot)) + ")");
  EXPECT_EQ(colours(), expected);
}

TEST_F(GUIMembershipTest, AGUIForgetsAMemberThatIsDeletedOutsideTheTree) {
  auto* page = new Screen(0, 0, 800, 600, 0);
  auto* field = new DefaultEdit(0, 0, 100, 20, 0, 0);
  page->AddChild(field);
  manager.AddChild(page);
  field->TakeFocus();
  field->CaptureMouse();
  ASSERT_EQ(manager.GetFocus(), field);
  page->RemoveChild(field);  // only detaches: the GUI still points at it
  EXPECT_EQ(manager.GetFocus(), field);
  EXPECT_EQ(field->GUI(), &manager);
  delete field;
  EXPECT_EQ(manager.GetFocus(), nullptr);
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
  Key(kKeyA);  // nothing reaches the deleted field
}

TEST_F(GUIMembershipTest, AMemberOutlivingItsGUIBelongsToNone) {
  auto label = std::make_unique<DefaultLabel>(0, 0, 100, 20, "text", 0);
  {
    SecondGUI passing;
    passing.AddChild(label.get());
    std::unique_ptr<Control> copy(static_cast<Control*>(label->Clone()));
    EXPECT_EQ(copy->GUI(), &passing);  // a copy belongs where its original does
    passing.RemoveChild(label.get());
    EXPECT_EQ(label->GUI(), &passing);
  }
  EXPECT_EQ(label->GUI(), nullptr);
  label.reset();  // and is deleted without reaching the GUI that went
}

}  // namespace
