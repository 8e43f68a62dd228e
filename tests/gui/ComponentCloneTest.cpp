// Cloning a component: its state travels, its place in the tree does not.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "tests/gui/GuiTestSupport.h"

namespace {

using guitest::GuiTest;

TEST_F(GuiTest, CloneCopiesStateButNotPlaceInTheTree) {
  auto* parent = new Component(0, 0, 100, 100, 1);
  auto* c = new Component(5, 6, 7, 8, "cap", 2);
  manager.AddChild(parent);
  parent->AddChild(c);
  c->SetColor(3, 0x12345678);
  // The unique_ptr deletes the clone at the end of the test, because the copy is never added to
  // the manager or to any parent.
  std::unique_ptr<Prototype> clone(c->Clone());
  auto* copy = dynamic_cast<Component*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Component");
  EXPECT_EQ(copy->Caption, "cap");
  EXPECT_EQ(copy->GetColor(3), 0x12345678u);
  // The original sits under parent, but its copy comes back with neither a parent nor an owner.
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetOwner(), nullptr);
}

}  // namespace
