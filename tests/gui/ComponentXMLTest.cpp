// Layout attributes of components: written and read back, clamped on reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/XML.h"
#include "engine/gui/Component.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

// Saving writes the attributes in a fixed order, and a loaded copy gets every set value back
// except the focused flag, which is run-time state.
TEST_F(GuiTest, LayoutRoundTripKeepsPublicStateOnly) {
  Component original(12, 34, 56, 78, "Hello", 9);
  original.HottipID = 4;
  original.SetEdge(2, 0xFFFFFFFF);
  // Style is written as a signed 32-bit decimal, so 0x80000001 comes out as -2147483647 and reads
  // back as the same bits.
  original.SetStyle(0x80000001u, 0xFFFFFFFFu);
  original.Flags = gui_flag::kDraggable | gui_flag::kFocusTarget | gui_flag::kFocused;
  original.TextAlignment = 0x13;
  XMLElement element("Component");
  original.SaveToXML(element);
  EXPECT_EQ(element.Attribute("Class"), "Component");
  EXPECT_EQ(element.Attribute("Style"), "-2147483647");
  std::vector<std::string> order;
  // Names are collected by index so that the comparison checks their written order, not just their
  // presence.
  for (size_t i = 0; i < element.AttributeCount(); ++i) order.push_back(element.AttributeName(i));
  EXPECT_EQ(order, (std::vector<std::string>{"ID", "HottipID", "Class", "X", "Y", "Width", "Height", "Caption", "Edge",
                                             "Style", "Flags", "TextAlignment"}));

  // Built with only an ID of 0, so each value checked below must come from the XML.
  Component copy(0);
  copy.LoadFromXML(element);
  EXPECT_EQ(copy.X, 12);
  EXPECT_EQ(copy.Y, 34);
  EXPECT_EQ(copy.Width, 56);
  EXPECT_EQ(copy.Height, 78);
  EXPECT_EQ(copy.Caption, "Hello");
  EXPECT_EQ(copy.ID, 9);
  EXPECT_EQ(copy.HottipID, 4);
  EXPECT_EQ(copy.Edge, 2u);
  EXPECT_EQ(copy.Style, 0x80000001u);
  // kFocused was set before saving but is gone after loading.
  EXPECT_EQ(copy.Flags, gui_flag::kDraggable | gui_flag::kFocusTarget);
  EXPECT_EQ(copy.TextAlignment, 0x13u);
}

TEST_F(GuiTest, LayoutLoadingClampsSizesAndDropsRunTimeFlags) {
  XMLElement element("Component");
  // Far beyond int32 range; loading clamps it to 16384, as it clamps a negative height to 0.
  element.SetAttribute("Width", "99999999999");
  element.SetAttribute("Height", "-50");
  element.SetAttribute("Flags", "255");  // dead, focused, hovered and dragged included
  Component c(0);
  c.LoadFromXML(element);
  EXPECT_EQ(c.Width, 16384);
  EXPECT_EQ(c.Height, 0);
  EXPECT_FALSE(c.IsDead());
  EXPECT_FALSE(c.HasFocus());
  // Of the eight bits in 255, these four layout flags are the ones kept.
  EXPECT_EQ(c.Flags, gui_flag::kHidden | gui_flag::kDisabled | gui_flag::kDraggable | gui_flag::kFocusTarget);
}

}  // namespace
