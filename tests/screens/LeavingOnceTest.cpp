// Two ways out of an in-game screen in one frame, through the main loop's own order: the
// GUI's click (raised while the input device hands out the frame's events), then the keys the
// screen's update reads, then the dispatch. The screen closes once and the game beneath stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gui/GUIManager.h"
#include "game/screens/GSATM.h"
#include "game/screens/GSLog.h"
#include "game/screens/GSShop.h"
#include "game/screens/GSTerminal.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"
#include "tests/support/FrameApp.h"

namespace {

using fakes::FrameApp;

class StandInGame : public GameState {
 public:
  StandInGame() { SetName("GSGame"); }
  Prototype* Clone() const override { return CloneState(this, "GSGame"); }
  void Render(IRenderer&) override {}
};

Component* VisibleByCaption(ComponentContainer& parent, const std::string& caption) {
  for (Component* child : parent.Children()) {
    if (!child->IsVisible()) continue;
    if (child->CaptionText() == caption) return child;
    if (Component* found = VisibleByCaption(*child, caption)) return found;
  }
  return nullptr;
}

TEST(InGameScreenLeaving, AButtonAndAKeyOfOneFrameCloseOnlyTheScreen) {
  struct Case {
    const char* what;
    std::function<GameState*()> make;
    int32_t kind;             // the record's param 1
    const char* text;         // the record's text
    const char* button;       // clicked first; none for the log book
    std::vector<int32_t> keys;  // then these go down (-1: the fire/action binding)
  };
  const Case cases[] = {
      {"terminal card slot: Leave and Escape", [] { return new GSTerminal(); }, 9, "", "Leave", {kKeyEscape}},
      {"terminal text: Leave and Escape", [] { return new GSTerminal(); }, 2, "A line.", "Leave", {kKeyEscape}},
      {"terminal out of order: Leave and Escape", [] { return new GSTerminal(); }, 0, "", "Leave", {kKeyEscape}},
      {"terminal script: Log off and Escape", [] { return new GSTerminal(); }, 1,
       "<Screen Name=\"Start\"><Choice Action=\"Abort\">Log off</Choice></Screen>", "Log off", {kKeyEscape}},
      {"cash machine: Leave and Escape", [] { return new GSATM(); }, 0, "", "Leave", {kKeyEscape}},
      {"shop: Leave Shop and Escape", [] { return new GSShop(); }, 0, "<Item Type=\"Handgun.Booster\" Price=\"300\"/>",
       "Leave Shop", {kKeyEscape}},
      {"log book: Escape and the use key", [] { return new GSLog(); }, 0, "The log.", nullptr, {kKeyEscape, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData record;
    Extradata data;
    data.param1 = c.kind;
    data.text = c.text;
    FrameApp app;
    auto* game = new StandInGame();
    app.PushStateAndInit(game);
    GameState* screen = c.make();
    screen->Objects().Set("PlayerData", &record);
    screen->Objects().Set<const Extradata>("ExtraData", &data);
    app.PushStateAndInit(screen);
    app.Frame();
    ASSERT_EQ(app.States().size(), 2u) << "the screen opened";
    if (c.button != nullptr) {
      Component* button = VisibleByCaption(GUIManager::Instance(), c.button);
      ASSERT_NE(button, nullptr) << c.button;
      app.next.Click(*button);
    }
    for (int32_t key : c.keys) app.next.Press(key < 0 ? app.Settings().bindings[kBindFire] : key);
    app.Frame();
    ASSERT_EQ(app.States().size(), 1u);
    EXPECT_EQ(app.TopState(), game) << "the game beneath went as well";
    EXPECT_EQ(app.requests, (std::vector<FrameApp::Request>{{event_name::kPopState, ""}}));
  }
}

// A screen handed too little closes itself in its Init; the pop is carried out at the next
// dispatch, after the next frame's update, where Escape must not post a second one.
TEST(InGameScreenLeaving, AScreenThatClosedItselfIgnoresEscapeBeforeItGoes) {
  const std::function<GameState*()> screens[] = {
      [] { return new GSLog(); }, [] { return new GSTerminal(); }, [] { return new GSShop(); },
      [] { return new GSATM(); }};
  for (const auto& make : screens) {
    PlayerData record;
    FrameApp app;
    auto* game = new StandInGame();
    app.PushStateAndInit(game);
    GameState* screen = make();
    SCOPED_TRACE(screen->GetName());
    // The cash machine closes without a record, the others without their extradata.
    if (screen->GetName() != "GSATM") screen->Objects().Set("PlayerData", &record);
    app.PushStateAndInit(screen);
    app.next.Press(kKeyEscape);
    app.Frame();
    ASSERT_EQ(app.States().size(), 1u);
    EXPECT_EQ(app.TopState(), game) << "the game beneath went as well";
    EXPECT_EQ(app.requests, (std::vector<FrameApp::Request>{{event_name::kPopState, ""}}));
  }
}

}  // namespace
