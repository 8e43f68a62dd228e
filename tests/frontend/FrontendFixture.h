// Shared fixture of the front-end screens: a state on a stack whose engine is the fake game
// context, the one GUI manager following it, and a clean-up that lets the manager delete what
// the screen asked it to destroy.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/app/StateStack.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "tests/support/FakeGameContext.h"

namespace frontendtest {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { stack.SetEngine(&game); }
  void TearDown() override {
    while (stack.TopState() != nullptr) stack.PopState();
    GUIManager::Instance().SetInputEnabled(true);
    GUIManager::Instance().Update(0.0f);
  }

  // The child of `parent` (depth first) whose caption is `caption`, or null.
  static Component* FindByCaption(const ComponentContainer* parent, const std::string& caption) {
    for (Component* child : parent->Children()) {
      if (child->CaptionText() == caption) return child;
      if (Component* found = FindByCaption(child, caption)) return found;
    }
    return nullptr;
  }

  FakeGameContext game;
  StateStack stack;
};

}  // namespace frontendtest
