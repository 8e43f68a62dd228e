// Buttons, check boxes, sliders and scroll bars.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gui/Button.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Slider.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

class ControlsTest : public GuiTest {
 protected:
  // Codes of the button's own events (0x3000 to 0x3002), in order.
  std::vector<int32_t> Clicks(const Component* c) const {
    std::vector<int32_t> out;
    for (int32_t code : recorder.Codes(c))
      if (code >= gui_evt::kClicked && code <= gui_evt::kReleasedOutside) out.push_back(code);
    return out;
  }
};

TEST_F(ControlsTest, ButtonPressLeaveReEnterRelease) {
  auto* button = new DefaultButton(100, 100, 80, 30, "OK", 1, 0);
  button->SetUserValue(7);
  manager.AddChild(button);
  Mouse(120, 110, 0);
  Mouse(120, 110, 1);  // press
  EXPECT_EQ(manager.GetCaptureHolder(), button);
  Mouse(300, 300, 1);  // away while held
  Mouse(125, 112, 1);  // back
  Mouse(125, 112, 0);  // release over it
  EXPECT_EQ(Clicks(button), (std::vector<int32_t>{0x3001, 0x3002, 0x3001, 0x3000}));
  EXPECT_EQ(recorder.With(gui_evt::kClicked).front().p1, 7);
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(ControlsTest, ButtonReleasedAwayGivesNoClickAndFreesTheMouse) {
  auto* button = new DefaultButton(100, 100, 80, 30, "OK", 1, 0);
  manager.AddChild(button);
  Mouse(120, 110, 0);
  Mouse(120, 110, 1);
  Mouse(400, 400, 1);
  Mouse(400, 400, 0);
  EXPECT_EQ(Clicks(button), (std::vector<int32_t>{0x3001, 0x3002}));
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
}

// A press becomes a click only when it began on the button, held the mouse, and ended over it;
// the raised edge is part of the button for both ends of the press.
TEST_F(ControlsTest, APressBecomesAClickOnlyWhenItBeganAndEndsOverTheButton) {
  struct Move {
    int x, y, buttons;
  };
  struct Case {
    const char* what;
    std::vector<Move> moves;  // the button covers 100..179 x 100..129, its edge the outer 2 pixels
    std::vector<int32_t> events;
  };
  const Case cases[] = {
      {"pressed and released inside", {{120, 110, 0}, {120, 110, 1}, {121, 111, 0}}, {0x3001, 0x3000}},
      {"pressed on the edge, released inside", {{100, 100, 0}, {100, 100, 1}, {120, 110, 0}}, {0x3001, 0x3000}},
      {"pressed inside, released on the edge", {{120, 110, 0}, {120, 110, 1}, {179, 129, 0}}, {0x3001, 0x3000}},
      {"pressed beside it, released over it", {{90, 110, 0}, {90, 110, 1}, {120, 110, 1}, {120, 110, 0}}, {}},
      {"pressed over it, released beside it", {{120, 110, 0}, {120, 110, 1}, {180, 110, 1}, {180, 110, 0}},
       {0x3001, 0x3002}},
      {"released beside it after coming back and leaving again",
       {{120, 110, 0}, {120, 110, 1}, {180, 110, 1}, {120, 110, 1}, {60, 110, 1}, {60, 110, 0}},
       {0x3001, 0x3002, 0x3001, 0x3002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* button = new DefaultButton(100, 100, 80, 30, "OK", 1, 0);
    manager.AddChild(button);
    recorder.Clear();
    for (const Move& m : c.moves) Mouse(m.x, m.y, m.buttons);
    EXPECT_EQ(Clicks(button), c.events);
    EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
    EXPECT_FALSE(button->IsPressed());
    Mouse(-1000, -1000, 0);
    manager.Destroy(button);
    manager.Update(0.0f);
  }
}

TEST_F(ControlsTest, ButtonKeysWhileFocused) {
  auto* button = new DefaultButton(0, 0, 80, 30, "OK", 1, 0);
  manager.AddChild(button);
  button->TakeFocus();
  KeyUp(kKeySpace);  // its key went down elsewhere: no press to end
  KeyUp(kKeyEnter);
  EXPECT_TRUE(Clicks(button).empty());
  Key(kKeyEnter);
  EXPECT_EQ(Clicks(button), (std::vector<int32_t>{0x3000}));
  recorder.Clear();
  Key(kKeySpace);
  EXPECT_EQ(Clicks(button), (std::vector<int32_t>{0x3001}));
  KeyUp(kKeySpace);
  EXPECT_EQ(Clicks(button), (std::vector<int32_t>{0x3001, 0x3000}));
}

TEST_F(ControlsTest, DisabledButtonHearsNothing) {
  auto* button = new DefaultButton(0, 0, 80, 30, "OK", 1, 0);
  manager.AddChild(button);
  button->TakeFocus();
  button->Enable(false);
  Click(10, 10);
  Key(kKeyEnter);
  EXPECT_TRUE(Clicks(button).empty());
}

TEST_F(ControlsTest, DisablingTheCaptureHolderReleasesTheMouse) {
  auto* button = new DefaultButton(0, 0, 80, 30, "OK", 1, 0);
  auto* other = new DefaultButton(200, 0, 80, 30, "Other", 2, 0);
  manager.AddChild(button);
  manager.AddChild(other);
  Mouse(10, 10, 0);
  Mouse(10, 10, 1);
  ASSERT_EQ(manager.GetCaptureHolder(), button);
  button->Enable(false);
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
  EXPECT_FALSE(button->IsPressed());
  Mouse(210, 10, 0);
  Click(210, 10);  // the rest of the GUI works again
  EXPECT_EQ(Clicks(other).back(), 0x3000);
}

TEST_F(ControlsTest, CheckBoxTogglesAndReportsTheNewState) {
  auto* box = new DefaultCheckBox(0, 0, 100, 20, "Sound", 3, 0);
  manager.AddChild(box);
  Click(10, 10);
  Click(10, 10);
  std::vector<intptr_t> states;
  for (const auto& e : recorder.With(gui_evt::kClicked)) states.push_back(e.p1);
  EXPECT_EQ(states, (std::vector<intptr_t>{1, 0}));
  recorder.Clear();
  box->SetChecked(true);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(recorder.Count(gui_evt::kClicked), 0u);
  Key(kKeySpace);  // no key toggles it
  EXPECT_TRUE(box->IsChecked());
  // A press that left the box is over: coming back and releasing toggles nothing.
  recorder.Clear();
  Mouse(10, 10, 0);
  Mouse(10, 10, 1);
  Mouse(300, 300, 1);
  Mouse(10, 10, 1);
  Mouse(10, 10, 0);
  EXPECT_EQ(Clicks(box), (std::vector<int32_t>{0x3001, 0x3002}));
  EXPECT_TRUE(box->IsChecked());
}

// A press on a check box, enabled or not, ends at the check box: the panel beneath neither
// hears it nor takes the focus for it.
TEST_F(ControlsTest, APressOnADisabledCheckBoxEndsThereAsOnAnEnabledOne) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "enabled" : "disabled");
    auto* panel = new Component(0, 0, 400, 300, 9);
    panel->Flags |= gui_flag::kFocusTarget;
    manager.AddChild(panel);
    auto* box = new DefaultCheckBox(10, 10, 100, 20, "Sound", 3, 0);
    panel->AddChild(box);
    box->Enable(enabled);
    recorder.Clear();
    Mouse(20, 20, 0);
    Mouse(20, 20, 1);
    EXPECT_EQ(recorder.Count(gui_evt::kButton1Down), enabled ? 1u : 0u);  // the box's own, when it hears
    for (const auto& e : recorder.With(gui_evt::kButton1Down)) EXPECT_EQ(e.sender, box);
    EXPECT_NE(manager.GetFocus(), panel);
    Mouse(20, 20, 0);
    EXPECT_EQ(box->IsChecked(), enabled);
    manager.SetFocus(nullptr);
    manager.DestroyChildren(false);
    manager.FlushDeletions();
  }
}

// The terminal keeps the address of a choice in its buttons' user values.
TEST_F(ControlsTest, AButtonsUserValueHoldsAnAddress) {
  auto* button = new DefaultButton(100, 100, 80, 30, "OK", 1, 0);
  int choice = 0;
  const auto address = reinterpret_cast<intptr_t>(&choice);
  button->SetUserValue(address);
  manager.AddChild(button);
  Click(120, 110);
  ASSERT_EQ(recorder.Count(gui_evt::kClicked), 1u);
  EXPECT_EQ(recorder.With(gui_evt::kClicked).front().p1, address);
  std::unique_ptr<Prototype> copy(button->Clone());
  EXPECT_EQ(static_cast<DefaultButton*>(copy.get())->GetUserValue(), address);
}

// ---------------------------------------------------------------- slider

TEST_F(ControlsTest, SliderValueAndThumbStayInRange) {
  DefaultSlider slider(0, 0, 200, 20, slider_style::kHorizontal, 0);
  slider.SetRange(100, 20);  // free length 180
  struct Case {
    int32_t value, expectValue, expectPos;
  };
  const Case values[] = {{50, 50, 90}, {150, 100, 180}, {-5, 0, 0}, {100, 100, 180}};
  for (const Case& c : values) {
    slider.SetValue(c.value);
    EXPECT_EQ(slider.GetValue(), c.expectValue) << c.value;
    EXPECT_EQ(slider.GetThumbPos(), c.expectPos) << c.value;
  }
  const Case positions[] = {{90, 50, 90}, {500, 100, 180}, {-40, 0, 0}};
  for (const Case& c : positions) {
    slider.SetThumbPos(c.value);
    EXPECT_EQ(slider.GetValue(), c.expectValue) << c.value;
    EXPECT_EQ(slider.GetThumbPos(), c.expectPos) << c.value;
  }
  DefaultSlider empty(0, 0, 200, 20, slider_style::kHorizontal, 0);
  empty.SetRange(0, 20);
  empty.SetValue(30);
  EXPECT_EQ(empty.GetValue(), 0);
  const Rect whole = empty.GetThumbRect();
  EXPECT_EQ(whole.right, 200);
  EXPECT_EQ(whole.bottom, 20);
  DefaultSlider negative(0, 0, 200, 20, slider_style::kHorizontal, 0);
  negative.SetRange(-50, 20);
  negative.SetValue(-80);
  EXPECT_EQ(negative.GetValue(), -50);
  DefaultSlider unsized(0, 0, 200, 20, slider_style::kHorizontal, 0);
  unsized.SetRange(100, 0);  // a thumb length of 0 means 20
  EXPECT_EQ(unsized.GetThumbLength(), 20);
}

TEST_F(ControlsTest, DraggingTheThumbClampsAtBothEnds) {
  auto* slider = new DefaultSlider(100, 100, 200, 20, slider_style::kHorizontal, 0);
  slider->SetRange(100, 20);
  manager.AddChild(slider);
  Mouse(105, 110, 0);
  Mouse(105, 110, 1);  // on the thumb at 0
  Mouse(600, 110, 1);
  EXPECT_EQ(slider->GetValue(), 100);
  Mouse(-300, 110, 1);
  EXPECT_EQ(slider->GetValue(), 0);
  recorder.Clear();
  Mouse(-300, 110, 0);
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
  EXPECT_EQ(slider->Style & slider_style::kDragging, 0u);
  // Held by its middle, the thumb keeps that point under the pointer; the end of the drag is
  // told to the slider's own listeners only.
  Mouse(110, 110, 0);
  Mouse(110, 110, 1);  // 10 pixels into the thumb at 0
  Mouse(200, 110, 1);
  EXPECT_EQ(slider->GetThumbPos(), 90);
  EXPECT_EQ(slider->GetValue(), 50);
  guitest::EventRecorder own;
  slider->AddListener(&own);
  recorder.Clear();
  Mouse(200, 110, 0);
  EXPECT_EQ(own.Count(gui_evt::kSliderDragEnded), 1u);
  EXPECT_EQ(recorder.Count(gui_evt::kSliderDragEnded), 0u);
  slider->RemoveListener(&own);
  // The wheel turns only a slider under the pointer.
  GUIMessage wheel;
  wheel.type = gui_msg::kWheel;
  wheel.value = 1;
  Mouse(600, 500, 0);
  slider->HandleMessage(wheel);
  EXPECT_EQ(slider->GetValue(), 50);
}

TEST_F(ControlsTest, SliderPagesTowardAPressBesideTheThumbAndStepsWithTheWheel) {
  auto* slider = new DefaultSlider(100, 100, 200, 20, slider_style::kHorizontal, 0);
  slider->SetRange(100, 20);  // free length 180; a page is 200 / 10 pixels
  slider->SetValue(50);       // thumb at 90..110
  manager.AddChild(slider);
  struct Step {
    int x;  // local x of the press
    int32_t value, position;
  };
  const Step steps[] = {{5, 38, 70}, {5, 27, 50}, {195, 38, 70}};
  for (const Step& s : steps) {
    Click(100 + s.x, 110);
    EXPECT_EQ(slider->GetValue(), s.value) << s.x;
    EXPECT_EQ(slider->GetThumbPos(), s.position) << s.x;
    EXPECT_EQ(manager.GetCaptureHolder(), nullptr);  // a page step holds nothing
  }
  Wheel(150, 110, 1);
  EXPECT_EQ(slider->GetValue(), 41);
  Wheel(150, 110, -1);
  EXPECT_EQ(slider->GetValue(), 38);
}

TEST_F(ControlsTest, DisabledSliderCanBeEnabledAgain) {
  auto* slider = new DefaultSlider(0, 0, 200, 20, slider_style::kHorizontal, 0);
  manager.AddChild(slider);
  slider->Enable(false);
  slider->Enable(true);
  EXPECT_TRUE(slider->IsEnabled());
  slider->Show(false);
  slider->Resize(300, 30);  // notices still apply while hidden
  EXPECT_EQ(slider->Width, 300);
}

// ---------------------------------------------------------------- scroll bar

TEST_F(ControlsTest, ScrollBarPositionIsClampedAndReportedOnChange) {
  auto* bar = new DefaultScrollbar(0, 0, 20, 200, 0, 9);
  manager.AddChild(bar);
  bar->SetRange(0, 100, 0);
  EXPECT_EQ(bar->GetPage(), 20);
  bar->SetPosition(150);
  EXPECT_EQ(bar->GetPosition(), 100);
  ASSERT_EQ(recorder.Count(gui_evt::kScrollPosition), 1u);
  EXPECT_EQ(recorder.With(gui_evt::kScrollPosition)[0].p1, 100);
  bar->SetPosition(100);
  EXPECT_EQ(recorder.Count(gui_evt::kScrollPosition), 1u);
  bar->SetRange(10, 20, 5);
  bar->SetPosition(0);
  EXPECT_EQ(bar->GetPosition(), 10);
  bar->SetPosition(15);  // reported as a position of the range, not of the thumb
  EXPECT_EQ(recorder.With(gui_evt::kScrollPosition).back().p1, 15);
}

TEST_F(ControlsTest, ArrowsMoveByOneAndTheWheelByThree) {
  auto* bar = new DefaultScrollbar(0, 0, 20, 200, 0, 9);
  manager.AddChild(bar);
  bar->SetRange(0, 100, 10);
  bar->SetPosition(50);
  Click(10, 190);  // second arrow
  EXPECT_EQ(bar->GetPosition(), 51);
  Click(10, 5);  // first arrow
  EXPECT_EQ(bar->GetPosition(), 50);
  Wheel(10, 100, 1);
  EXPECT_EQ(bar->GetPosition(), 53);
  Wheel(10, 100, -1);
  EXPECT_EQ(bar->GetPosition(), 50);
}

// The framed bar of the terminal moves thirty positions a wheel notch, one an arrow click.
TEST_F(ControlsTest, AFramedScrollBarStepsThirtyWithTheWheel) {
  auto* bar = new FramedScrollbar(0, 0, 20, 200, 0, 9);
  manager.AddChild(bar);
  bar->SetRange(0, 100, 10);
  Wheel(10, 100, 1);
  EXPECT_EQ(bar->GetPosition(), 30);
  Click(10, 190);
  EXPECT_EQ(bar->GetPosition(), 31);
}

// The thumb is the share of the track (the bar less its two 20-pixel arrows) that a page is of
// the range and the page together, either way round.
TEST_F(ControlsTest, AScrollBarsThumbIsThePagesShareOfTheTrack) {
  struct Case {
    int32_t minimum, maximum, page;
    int32_t length;  // of the 160-pixel track
  };
  const Case cases[] = {{0, 100, 10, 160 * 10 / 110}, {0, 100, 0, 160 * 20 / 120}, {100, 0, 10, 160 * 10 / 110},
                        {0, 10, 30, 160 * 30 / 40}};
  for (const Case& c : cases) {
    DefaultScrollbar bar(0, 0, 20, 200, 0, 9);
    bar.SetRange(c.minimum, c.maximum, c.page);
    EXPECT_EQ(bar.Thumb()->GetThumbLength(), c.length) << c.minimum << ".." << c.maximum << "/" << c.page;
  }
}

TEST_F(ControlsTest, ResizingAScrollBarKeepsTheWholeRangeReachable) {
  auto* bar = new DefaultScrollbar(0, 0, 20, 200, 0, 9);
  manager.AddChild(bar);
  bar->SetRange(0, 10, 5);
  bar->SetSize(20, 300);
  EXPECT_EQ(bar->SecondArrow()->Y, 280);
  EXPECT_EQ(bar->Thumb()->Height, 260);
  bar->SetPosition(10);
  EXPECT_EQ(bar->GetPosition(), 10);
}

TEST_F(ControlsTest, ScrollBarKeysWhenFocusedFollowTheRangeDirection) {
  struct Step {
    uint16_t key;
    int32_t normal;    // position in the range 0 to 100
    int32_t reversed;  // position in the range 100 down to 0
  };
  const Step steps[] = {
      {kKeyDownArrow, 51, 49}, {kKeyPadUp, 50, 50},      {kKeyPageDown, 60, 40},
      {kKeyPadPageUp, 50, 50},    {kKeyEnd, 100, 100}, {kKeyPadHome, 0, 0},
  };
  auto* normal = new DefaultScrollbar(0, 0, 20, 200, 0, 1);
  auto* reversed = new DefaultScrollbar(100, 0, 20, 200, 0, 2);
  manager.AddChild(normal);
  manager.AddChild(reversed);
  normal->SetRange(0, 100, 7);  // the page keys go ten positions, whatever the page
  reversed->SetRange(100, 0, 7);
  for (Scrollbar* bar : {static_cast<Scrollbar*>(normal), static_cast<Scrollbar*>(reversed)}) {
    bar->SetPosition(50);
    bar->TakeFocus();
    for (const Step& s : steps) {
      Key(s.key);
      EXPECT_EQ(bar->GetPosition(), bar == normal ? s.normal : s.reversed) << bar->ID << " " << s.key;
    }
  }
  reversed->SetPosition(50);
  Wheel(110, 100, 1);  // the wheel's sign swaps as well
  EXPECT_EQ(reversed->GetPosition(), 47);
  Click(110, 5);  // and the arrows': the first one goes up the reversed range
  EXPECT_EQ(reversed->GetPosition(), 48);
  Click(110, 190);
  EXPECT_EQ(reversed->GetPosition(), 47);
}

}  // namespace
