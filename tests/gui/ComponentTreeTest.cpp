// Component tree: routing, focus traversal, deferred destruction and event delivery.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "support/FakeEngineContext.h"
#include "support/LogCapture.h"
#include "tests/gui/GuiTestSupport.h"
#include "support/ScopedService.h"

namespace {

using guitest::GuiTest;

struct Received {
  std::string who;
  int32_t type;
  int32_t x;
  int32_t y;
};

std::vector<Received>* g_log = nullptr;

// A component that writes down every message it is handed.
class Probe : public Component {
 public:
  Probe(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id = 0)
      : Component(x, y, w, h, id), name(name) {}
  bool HandleMessage(const GUIMessage& m) override {
    if (g_log != nullptr && m.type >= 1 && m.type <= 13) g_log->push_back(Received{name, m.type, m.x, m.y});
    return Component::HandleMessage(m);
  }
  std::string name;
};

class TreeTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    g_log = &log;
  }
  void TearDown() override {
    g_log = nullptr;
    GuiTest::TearDown();
  }
  // The deepest receiver of the message just routed, and what it got.
  Received Last(int32_t type) const {
    for (auto it = log.rbegin(); it != log.rend(); ++it)
      if (it->type == type) return *it;
    return Received{"none", 0, 0, 0};
  }
  std::vector<Received> log;
};

// ---------------------------------------------------------------- routing

TEST_F(TreeTest, MessagesReachTheChildUnderThePointInItsOwnCoordinates) {
  // Panel at (100,100) 200x200 with a 1-pixel border; inside it A at (10,10) 50x50 and B
  // at (40,40) 50x50 overlapping A (added later, so A wins in the overlap).
  auto* panel = new Probe("panel", 100, 100, 200, 200);
  auto* a = new Probe("A", 10, 10, 50, 50);
  auto* b = new Probe("B", 40, 40, 50, 50);
  panel->AddChild(a);
  panel->AddChild(b);
  manager.AddChild(panel);

  struct Case {
    int x, y;
    int32_t sentType;      // what the manager routes (5 = derived press)
    const char* receiver;  // the deepest component that got it
    int32_t gotType;
    int gx, gy;
  };
  const Case cases[] = {
      {120, 120, 5, "A", 5, 8, 8},          // client point of A: 120-100-1-10-1
      {145, 145, 5, "A", 5, 33, 33},        // overlap: A was added first
      {180, 180, 5, "B", 5, 38, 38},        // only B
      {111, 111, 5, "A", 10, 0, 0},         // A's border: frame point, border message
      {121, 160, 5, "A", 10, 10, 49},       // A's bottom border row, just below its client area
      {250, 250, 5, "panel", 5, 149, 149},  // the panel itself
  };
  for (const Case& c : cases) {
    log.clear();
    Mouse(c.x, c.y, 0);
    Mouse(c.x, c.y, 1);
    const Received r = Last(c.gotType);
    EXPECT_EQ(r.who, c.receiver) << c.x << "," << c.y;
    EXPECT_EQ(r.x, c.gx) << c.x << "," << c.y;
    EXPECT_EQ(r.y, c.gy) << c.x << "," << c.y;
    Mouse(c.x, c.y, 0);
  }
}

TEST_F(TreeTest, WheelOverABorderIsDroppedAndTransparentChildrenAreSkipped) {
  auto* panel = new Probe("panel", 0, 0, 300, 300);
  auto* child = new Probe("child", 10, 10, 100, 100);
  auto* glass = new Probe("glass", 0, 0, 300, 300);
  glass->Flags |= gui_flag::kMouseTransparent;
  manager.AddChild(glass);
  manager.AddChild(panel);
  panel->AddChild(child);
  Wheel(11, 11, 1);  // panel client (10,10) = child's border
  for (const Received& r : log) {
    EXPECT_NE(r.who, "glass");
    EXPECT_NE(r.who, "child");  // over the child's border the wheel goes nowhere
  }
  Wheel(50, 50, 1);
  EXPECT_EQ(Last(4).who, "child");
}

TEST(InputMessages, AreTheMouseAndKeyRangesWithTheirEnds) {
  struct Case {
    int32_t type;
    bool input;
  };
  const Case cases[] = {
      {0, false},
      {gui_msg::kMouseEntered, true},
      {gui_msg::kBorderButton2Up, true},
      {gui_msg::kBorderButton2Up + 1, false},
      {gui_msg::kKeyDown - 1, false},
      {gui_msg::kKeyDown, true},
      {gui_msg::kChar, true},
      {gui_msg::kChar + 1, false},
      {gui_msg::kFocusLost, false},
      {gui_msg::kSetSize, false},
  };
  for (const Case& k : cases) EXPECT_EQ(gui_msg::IsInputMessage(k.type), k.input) << k.type;
}

TEST_F(TreeTest, ADisabledComponentRefusesInputButTakesTheRest) {
  auto* c = new Component(0, 0, 50, 50, 8);
  manager.AddChild(c);
  c->Enable(false);
  recorder.Clear();
  EXPECT_FALSE(c->Send(gui_msg::kMouseEntered));
  EXPECT_FALSE(c->Send(gui_msg::kChar));
  EXPECT_TRUE(recorder.Codes(c).empty());
  EXPECT_TRUE(c->Send(gui_msg::kSetSize, 30, 40));
  EXPECT_EQ(c->Width, 30);
}

TEST_F(TreeTest, ButtonMaskChangesBecomePressesAndReleasesBeforeTheMove) {
  auto* p = new Probe("p", 0, 0, 100, 100);
  manager.AddChild(p);
  Mouse(10, 10, 0);
  struct Step {
    int buttons;
    std::vector<int32_t> types;
  };
  const Step steps[] = {
      {3, {5, 8, 3}},  // both pressed: first button before second, both before the move
      {3, {3}},        // unchanged: only the move
      {0, {6, 9, 3}},  // both released
      {2, {8, 3}},
      {1, {5, 9, 3}},
  };
  for (const Step& s : steps) {
    log.clear();
    Mouse(10, 10, s.buttons);
    std::vector<int32_t> types;
    for (const Received& r : log)
      if (r.who == "p" && r.type != 1) types.push_back(r.type);
    EXPECT_EQ(types, s.types) << "buttons " << s.buttons;
  }
}

TEST_F(TreeTest, ModalChildBlocksItsSiblings) {
  auto* a = new Probe("A", 0, 0, 100, 100);
  auto* dialog = new Probe("dialog", 200, 0, 100, 100);
  auto* owned = new Probe("owned", 400, 0, 100, 100);  // a list the dialog dropped onto the root
  manager.AddChild(a);
  manager.AddChild(dialog);
  manager.AddChild(owned);
  owned->SetOwner(dialog);
  manager.SetModal(dialog);
  Mouse(50, 50, 0);
  Mouse(50, 50, 1);
  EXPECT_EQ(Last(5).who, "none");
  Mouse(250, 50, 0);
  Mouse(250, 50, 1);
  EXPECT_EQ(Last(5).who, "dialog");
  Mouse(450, 50, 0);
  Mouse(450, 50, 1);
  EXPECT_EQ(Last(5).who, "owned");
}

// A plain component's border: 1 pixel with the flat bit, else 2 with the sunken or raised bit,
// else 1.
TEST_F(TreeTest, APlainComponentsBorderFollowsItsEdgeBits) {
  struct Case {
    uint32_t edge;
    int32_t border;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {4, 2}, {2, 1}, {2 | 4, 1}, {1 | 2, 1}, {8, 1}};
  for (const Case& c : cases) {
    Component plain(0, 0, 100, 50, 0);
    plain.SetEdge(c.edge, 0xFF);
    EXPECT_EQ(plain.GetClientOrigin().x, c.border) << c.edge;
    EXPECT_EQ(plain.GetClientOrigin().y, c.border) << c.edge;
    EXPECT_EQ(plain.GetClientRect().right, 100 - 2 * c.border) << c.edge;
    EXPECT_EQ(plain.GetClientRect().bottom, 50 - 2 * c.border) << c.edge;
  }
}

TEST_F(TreeTest, CaptureChangesAreToldToTheOldAndTheNewHolder) {
  static std::vector<std::pair<int32_t, intptr_t>> heard;  // (holder ID * 0x10000 + code, p1)
  heard.clear();
  GUIEventCallback note = [](void*, const GUIEvent& e) {
    heard.emplace_back(e.senderId * 0x10000 + e.code, e.p1);
  };
  auto* a = new Component(0, 0, 10, 10, 1);
  auto* b = new Component(20, 0, 10, 10, 2);
  manager.AddChild(a);
  manager.AddChild(b);
  for (Component* c : {a, b}) {
    c->AddHandler(gui_evt::kCaptureGained, nullptr, note);
    c->AddHandler(gui_evt::kCaptureLost, nullptr, note);
  }
  a->CaptureMouse();
  b->CaptureMouse();
  manager.ReleaseCapture();
  const std::vector<std::pair<int32_t, intptr_t>> expected = {
      {0x10000 + gui_evt::kCaptureGained, 0},
      {0x10000 + gui_evt::kCaptureLost, reinterpret_cast<intptr_t>(b)},
      {0x20000 + gui_evt::kCaptureGained, 0},
      {0x20000 + gui_evt::kCaptureLost, 0},
  };
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(recorder.Count(gui_evt::kCaptureGained), 0u);  // to the holders only, not the root
}

TEST_F(TreeTest, ADraggableComponentFollowsTheMouseFromItsBorder) {
  auto* window = new Component(100, 100, 50, 50, 1);  // a 1-pixel border
  window->Flags |= gui_flag::kDraggable;
  manager.AddChild(window);
  static std::vector<intptr_t> moves;
  moves.clear();
  window->AddHandler(gui_evt::kMoved, nullptr, [](void*, const GUIEvent& e) {
    moves.push_back(e.p1 * 1000 + e.p2);
  });
  Mouse(100, 100, 0);
  Mouse(100, 100, 1);  // press on the border; the move with the button held starts the drag
  EXPECT_EQ(manager.GetDragged(), window);
  EXPECT_NE(window->Flags & gui_flag::kDragged, 0u);
  Mouse(130, 120, 1);
  Mouse(125, 140, 1);
  EXPECT_EQ(window->X, 125);
  EXPECT_EQ(window->Y, 140);
  log.clear();
  Mouse(125, 140, 0);  // the release only ends the drag
  EXPECT_EQ(manager.GetDragged(), nullptr);
  EXPECT_EQ(window->Flags & gui_flag::kDragged, 0u);
  EXPECT_EQ(moves, (std::vector<intptr_t>{130120, 125140}));
  Mouse(200, 200, 0);
  EXPECT_EQ(window->X, 125);

  auto* fixed = new Component(300, 300, 50, 50, 2);  // not draggable: the border does nothing
  manager.AddChild(fixed);
  Mouse(300, 300, 0);
  Mouse(300, 300, 1);
  Mouse(320, 320, 1);
  EXPECT_EQ(manager.GetDragged(), nullptr);
  EXPECT_EQ(fixed->X, 300);
  Mouse(320, 320, 0);
}

TEST_F(TreeTest, TheUpdateWalkDeliversQueuedMessagesUntilOneIsHandled) {
  auto* c = new Component(0, 0, 10, 10, 1);
  manager.AddChild(c);
  GUIMessage size;
  size.type = gui_msg::kSetSize;  // handled
  size.x = 40;
  size.y = 30;
  GUIMessage move;
  move.type = gui_msg::kSetPosition;
  move.x = 7;
  move.y = 8;
  c->QueueMessage(size);
  c->QueueMessage(move);
  EXPECT_EQ(c->Width, 10);  // nothing before the walk
  manager.Update(0.0f);
  EXPECT_EQ(c->Width, 40);
  EXPECT_EQ(c->X, 0);  // the walk stopped after the handled one
  manager.Update(0.0f);
  EXPECT_EQ(c->X, 7);
}

TEST_F(TreeTest, PointsConvertBetweenRootClientAndFrameCoordinates) {
  // Panel at (100,100) with a 1-pixel border; child at (10,20) in it, also with a border.
  auto* panel = new Component(100, 100, 200, 200, 1);
  auto* child = new Component(10, 20, 50, 50, 2);
  panel->AddChild(child);
  manager.AddChild(panel);
  Point p{150, 150};
  manager.PointToClient(p, child);
  EXPECT_EQ(p.x, 150 - 101 - 11);
  EXPECT_EQ(p.y, 150 - 101 - 21);
  p = Point{150, 150};
  manager.PointToComponent(p, child);
  EXPECT_EQ(p.x, 150 - 101 - 10);
  EXPECT_EQ(p.y, 150 - 101 - 20);
  // A frame point back to the root lands where the routing found it, and where the root
  // rectangle says the child is.
  manager.PointToRoot(p, child);
  EXPECT_EQ(p.x, 150);
  EXPECT_EQ(p.y, 150);
  const Rect r = child->GetRootRect();
  EXPECT_EQ(r.left, 111);
  EXPECT_EQ(r.top, 121);
  Rect rect{0, 0, 5, 5};
  manager.RectToRoot(rect, child);
  EXPECT_EQ(rect.left, 111);
  EXPECT_EQ(rect.bottom, 126);
}

TEST_F(TreeTest, RelatedMeansItselfAnAncestorOrReachedThroughOwners) {
  auto* page = new Component(0, 0, 100, 100, 1);
  auto* owner = new Component(0, 0, 10, 10, 2);
  auto* inner = new Component(0, 0, 5, 5, 3);
  auto* popup = new Component(50, 50, 10, 10, 4);  // top-level, owned by `owner`
  auto* stranger = new Component(80, 80, 10, 10, 5);
  page->AddChild(owner);
  owner->AddChild(inner);
  manager.AddChild(page);
  manager.AddChild(popup);
  manager.AddChild(stranger);
  popup->SetOwner(owner);
  struct Case {
    Component* c;
    Component* other;
    bool related;
  };
  const Case cases[] = {
      {inner, inner, true},      {inner, owner, true},    {inner, page, true},
      {popup, owner, true},      {popup, page, true},     {owner, inner, false},
      {stranger, page, false},   {popup, stranger, false}, {inner, nullptr, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(k.c->IsRelatedTo(k.other), k.related) << k.c->ID << " to " << (k.other ? k.other->ID : 0);
}

// ---------------------------------------------------------------- focus

// Tab moves to the next stop as it is: a disabled one takes the focus (and Tab leads on from
// it), a hidden one is passed over, the last wraps to the first.
TEST_F(TreeTest, TabTakesTheNextStopAsItIsPassesHiddenOnesAndWraps) {
  auto* page = new Component(0, 0, 800, 600, 0);
  manager.AddChild(page);
  std::vector<Component*> c;
  for (int i = 0; i < 5; ++i) {
    c.push_back(new Component(10, 10 + 40 * i, 100, 30, i + 1));
    c.back()->Flags |= gui_flag::kFocusTarget;
    page->AddChild(c.back());
  }
  c[1]->Enable(false);
  c[3]->Show(false);
  auto* labels = new Component(200, 0, 100, 100, 99);  // a sub-panel without stops
  labels->AddChild(new Component(0, 0, 10, 10, 98));
  page->AddChild(labels);

  Key(kKeyTab);  // no focus: nothing
  EXPECT_EQ(manager.GetFocus(), nullptr);
  c[0]->TakeFocus();
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus()->ID, 2);  // disabled, taken as it is
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus()->ID, 3);  // and left again

  c[2]->TakeFocus();
  std::vector<int32_t> visited;
  for (int i = 0; i < 2; ++i) {
    Key(kKeyTab);
    visited.push_back(manager.GetFocus()->ID);
  }
  EXPECT_EQ(visited, (std::vector<int32_t>{5, 1}));  // past the hidden 4, then round

  FakeEngineContext engine;
  engine.scriptedInput.shift = true;
  manager.UseEngine(&engine);
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus()->ID, 5);
  manager.UseEngine(nullptr);

  // Going round, a disabled stop is passed over: the first stop that can take the focus.
  c[0]->Enable(false);
  c[4]->TakeFocus();
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus()->ID, 3);
}

namespace {

// A stop that writes down the keys it is handed and takes them all.
class KeyProbe : public Component {
 public:
  KeyProbe(int32_t x, int32_t y, int32_t id) : Component(x, y, 100, 30, id) { Flags |= gui_flag::kFocusTarget; }
  bool HandleMessage(const GUIMessage& m) override {
    if (m.type == gui_msg::kKeyDown || m.type == gui_msg::kKeyUp || m.type == gui_msg::kChar) {
      keys.push_back(m.key);
      return true;
    }
    return Component::HandleMessage(m);
  }
  std::vector<uint16_t> keys;
};

}  // namespace

// A focus that cannot take keys (disabled, hidden, or in a hidden panel) is handed none, but
// Tab and the arrows still lead away from it to a stop that can, which takes keys again.
TEST_F(TreeTest, TabAndTheArrowsLeaveAFocusThatTakesNoKeysAndOtherKeysStaySwallowed) {
  struct Case {
    const char* what;
    std::function<void(KeyProbe& stranded, Component& panel)> strand;
    bool arrow;  // left with the down arrow, else with Tab
  };
  const Case cases[] = {
      {"disabled, Tab", [](KeyProbe& c, Component&) { c.Enable(false); }, false},
      {"disabled, arrow", [](KeyProbe& c, Component&) { c.Enable(false); }, true},
      {"hidden, Tab", [](KeyProbe& c, Component&) { c.Flags |= gui_flag::kHidden; }, false},
      {"hidden, arrow", [](KeyProbe& c, Component&) { c.Flags |= gui_flag::kHidden; }, true},
      {"in a hidden panel, Tab", [](KeyProbe&, Component& p) { p.Flags |= gui_flag::kHidden; }, false},
      {"in a hidden panel, arrow", [](KeyProbe&, Component& p) { p.Flags |= gui_flag::kHidden; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stranded stop and a sibling in a panel above; below it a page with the way out.
    auto* panel = new Component(0, 0, 800, 200, 1);
    auto* stranded = new KeyProbe(10, 10, 2);
    auto* sibling = new KeyProbe(200, 10, 3);
    panel->AddChild(stranded);
    panel->AddChild(sibling);
    auto* page = new Component(0, 300, 800, 200, 4);
    auto* out = new KeyProbe(10, 10, 5);
    page->AddChild(out);
    manager.AddChild(panel);
    manager.AddChild(page);
    stranded->TakeFocus();
    ASSERT_EQ(manager.GetFocus(), stranded);
    c.strand(*stranded, *panel);

    Key('a');
    Char('a');
    EXPECT_EQ(manager.GetFocus(), stranded);
    if (c.arrow)
      Char(kKeyDownArrow);
    else
      Key(kKeyTab);
    Component* reached = manager.GetFocus();
    ASSERT_NE(reached, stranded);
    // Within a panel still on the screen the next stop is the sibling; from a hidden panel the
    // way leads out of it (down there too, for the arrow).
    const bool panelShown = panel->IsShown();
    EXPECT_EQ(reached, c.arrow || !panelShown ? static_cast<Component*>(out) : sibling);
    EXPECT_TRUE(stranded->keys.empty());
    Char('b');
    EXPECT_EQ(static_cast<KeyProbe*>(reached)->keys, std::vector<uint16_t>{'b'});
    manager.SetFocus(nullptr);
    manager.DestroyChildren(false);
    manager.FlushDeletions();
  }
}

// A plain component that took the focus with a click is searched for its first stop, as any
// other plain child is: it is not a stop to go on from.
TEST_F(TreeTest, TabFromAClickedPanelGoesToItsFirstStop) {
  auto* panel = new Component(0, 0, 400, 300, 1);
  manager.AddChild(panel);
  auto* first = new Component(10, 10, 100, 30, 2);
  auto* second = new Component(10, 50, 100, 30, 3);
  for (Component* c : {first, second}) {
    c->Flags |= gui_flag::kFocusTarget;
    panel->AddChild(c);
  }
  Click(300, 200);
  ASSERT_EQ(manager.GetFocus(), panel);
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus(), first);
}

TEST_F(TreeTest, TheOnlyFocusTargetKeepsTheFocusOnTab) {
  auto* only = new Component(0, 0, 10, 10, 7);
  only->Flags |= gui_flag::kFocusTarget;
  manager.AddChild(only);
  only->TakeFocus();
  Key(kKeyTab);
  EXPECT_EQ(manager.GetFocus(), only);
  EXPECT_TRUE(only->HasFocus());
}

TEST_F(TreeTest, ArrowCharactersMoveTheFocusToTheNearestTargetInThatDirection) {
  auto* page = new Component(0, 0, 800, 600, 0);
  manager.AddChild(page);
  auto make = [&](int x, int y, int id) {
    auto* c = new Component(x, y, 40, 20, id);
    c->Flags |= gui_flag::kFocusTarget;
    page->AddChild(c);
    return c;
  };
  Component* centre = make(300, 300, 1);
  make(300, 100, 2);               // straight up, far
  Component* nearUp = make(330, 220, 3);  // up and a little right, nearer
  Component* hidden = make(300, 280, 6);
  hidden->Show(false);             // nearest of all, but passed over
  make(500, 300, 5);               // right
  centre->TakeFocus();
  Char(kKeyUpArrow);
  EXPECT_EQ(manager.GetFocus(), nearUp);
  Char(kKeyUpArrow);
  EXPECT_EQ(manager.GetFocus()->ID, 2);
  Char(kKeyUpArrow);  // nothing above: stays
  EXPECT_EQ(manager.GetFocus()->ID, 2);

  // A disabled control is a candidate as it is, and the nearest wins.
  Component* disabled = make(300, 260, 4);
  disabled->Enable(false);
  centre->TakeFocus();
  Char(kKeyUpArrow);
  EXPECT_EQ(manager.GetFocus(), disabled);
}

// Each arrow looks within 45 degrees of its own direction and takes the nearest stop there, the
// earlier of two as near; a nearer stop just outside the cone is passed over.
TEST_F(TreeTest, EachArrowTakesTheNearestStopWithinItsConeAndTheEarlierOfTwoAsNear) {
  struct Arrow {
    uint16_t key;
    float degrees;  // 0 right, counter-clockwise, y down on the screen
  };
  const Arrow arrows[] = {{kKeyRightArrow, 0}, {kKeyUpArrow, 90}, {kKeyLeftArrow, 180}, {kKeyDownArrow, 270}};
  struct Stop {
    float offset;  // degrees from the arrow's direction
    int distance;
  };
  struct Case {
    const char* what;
    std::vector<Stop> stops;  // ids 1, 2, ... in this order
    int32_t expected;         // 0: the focus stays
  };
  const Case cases[] = {
      {"inside at 40 degrees beats a nearer one at 50 and a farther straight one", {{40, 100}, {-50, 60}, {0, 200}}, 1},
      {"two as near: the earlier", {{10, 150}, {-10, 150}}, 1},
      {"two as near the other way round: the earlier", {{-10, 150}, {10, 150}}, 1},
      {"nothing within the cone", {{50, 60}, {-50, 60}, {180, 60}}, 0},
  };
  constexpr int kCx = 400, kCy = 300;  // centre of the focus; every stop is 40 x 20
  for (const Arrow& arrow : arrows) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " / " + std::to_string(arrow.key));
      auto* page = new Component(0, 0, 800, 600, 0);
      manager.AddChild(page);
      auto make = [&](int cx, int cy, int id) {
        auto* stop = new Component(cx - 20, cy - 10, 40, 20, id);
        stop->Flags |= gui_flag::kFocusTarget;
        page->AddChild(stop);
        return stop;
      };
      Component* centre = make(kCx, kCy, 100);
      for (size_t i = 0; i < c.stops.size(); ++i) {
        const double a = (arrow.degrees + c.stops[i].offset) * 3.14159265358979 / 180.0;
        // Rounded by size, so that stops mirrored about the arrow lie exactly as far.
        const auto along = [](double v) { return static_cast<int>(v < 0 ? -std::lround(-v) : std::lround(v)); };
        make(kCx + along(std::cos(a) * c.stops[i].distance), kCy - along(std::sin(a) * c.stops[i].distance),
             static_cast<int>(i) + 1);
      }
      centre->TakeFocus();
      Char(arrow.key);
      EXPECT_EQ(manager.GetFocus()->ID, c.expected != 0 ? c.expected : 100);
      manager.SetFocus(nullptr);
      manager.Destroy(page);
      manager.Update(0.0f);
    }
  }
}

TEST_F(TreeTest, HidingTheFocusMovesItOnAndClickingTakesIt) {
  auto* page = new Component(0, 0, 800, 600, 0);
  manager.AddChild(page);
  auto* a = new Component(0, 0, 100, 100, 1);
  auto* b = new Component(200, 0, 100, 100, 2);
  auto* keep = new Component(400, 0, 100, 100, 3);
  for (Component* c : {a, b}) c->Flags |= gui_flag::kFocusTarget;
  keep->Flags |= gui_flag::kClickKeepsFocus;
  page->AddChild(a);
  page->AddChild(b);
  page->AddChild(keep);
  Click(50, 50);
  EXPECT_EQ(manager.GetFocus(), a);
  Click(450, 50);  // a click that does not take the focus
  EXPECT_EQ(manager.GetFocus(), a);
  keep->Show(false);  // not the focus: nothing moves
  EXPECT_EQ(manager.GetFocus(), a);
  a->Show(false);
  EXPECT_EQ(manager.GetFocus(), b);
  EXPECT_FALSE(a->HasFocus());
  const auto lost = recorder.With(gui_evt::kFocusLost);
  ASSERT_FALSE(lost.empty());
  EXPECT_EQ(lost.back().p1, reinterpret_cast<intptr_t>(b));
}

// ---------------------------------------------------------------- destruction

TEST_F(TreeTest, DeferredDestructionOfAThreeLevelTree) {
  auto* top = new Probe("top", 0, 0, 300, 300, 1);
  auto* mid = new Probe("mid", 10, 10, 200, 200, 2);
  auto* leaf = new Probe("leaf", 10, 10, 50, 50, 3);
  leaf->Flags |= gui_flag::kFocusTarget;
  manager.AddChild(top);
  top->AddChild(mid);
  mid->AddChild(leaf);
  leaf->TakeFocus();
  Mouse(30, 30, 0);
  leaf->CaptureMouse();
  ASSERT_EQ(manager.GetCaptureHolder(), leaf);

  recorder.Clear();
  manager.DestroyChildLater(top);
  // Parents are told before their children, and the root hears each of them.
  std::vector<int32_t> ids;
  for (const auto& e : recorder.With(gui_evt::kDestroying)) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  // Focus and capture inside the doomed tree are gone at once.
  EXPECT_EQ(manager.GetFocus(), nullptr);
  EXPECT_EQ(manager.GetCaptureHolder(), nullptr);
  EXPECT_TRUE(leaf->IsDead());
  EXPECT_EQ(manager.FindChildByID(3), nullptr);
  ASSERT_EQ(manager.Children().size(), 1u);  // still listed until the flush
  manager.Update(0.0f);
  EXPECT_TRUE(manager.Children().empty());
}

TEST_F(TreeTest, AComponentDestroyedDuringACallbackGoesAfterTheWalk) {
  auto* victim = new Component(0, 0, 10, 10, 5);
  manager.AddChild(victim);
  struct Ctx {
    GUIManager* m;
    Component* c;
  } ctx{&manager, victim};
  victim->AddHandler(gui_evt::kMoved, &ctx, [](void* u, const GUIEvent&) {
    auto* x = static_cast<Ctx*>(u);
    x->m->Destroy(x->c);
  });
  victim->Move(1, 1);
  EXPECT_TRUE(victim->IsDead());
  EXPECT_NE(victim->Flags & gui_flag::kDisabled, 0u);  // disabled and hidden until it goes
  EXPECT_FALSE(victim->IsVisible());
  EXPECT_EQ(manager.Children().size(), 1u);
  manager.Update(0.0f);
  EXPECT_TRUE(manager.Children().empty());
}

TEST_F(TreeTest, DeletingAComponentDirectlyLeavesNoDanglingFocusOrHover) {
  auto* page = new Component(0, 0, 300, 300, 0);
  manager.AddChild(page);
  auto* child = new Component(0, 0, 100, 100, 1);
  child->Flags |= gui_flag::kFocusTarget;
  page->AddChild(child);
  Mouse(50, 50, 0);
  child->TakeFocus();
  EXPECT_EQ(page->GetHoverChild(), child);
  page->DeleteAllChildren();
  EXPECT_EQ(manager.GetFocus(), nullptr);
  EXPECT_EQ(page->GetHoverChild(), nullptr);
  Mouse(60, 60, 0);  // routes without touching the deleted child
}

// A page switch moves buttons from one page to the next under a resting pointer (the options
// screen's tabs): the moved button is under the pointer of no page, so it is hovered no more,
// and a disabled one never becomes hovered again.
TEST_F(TreeTest, AChildMovedToAnotherContainerIsNoLongerHovered) {
  auto* first = new Component(0, 0, 300, 300, 0);
  auto* second = new Component(0, 0, 300, 300, 0);
  manager.AddChild(first);
  manager.AddChild(second);
  second->Show(false);
  auto* tab = new Component(10, 10, 100, 30, 1);
  first->AddChild(tab);
  guitest::EventRecorder left;
  tab->AddListener(&left);
  Mouse(50, 20, 0);
  ASSERT_TRUE(tab->IsHovered());
  first->RemoveChild(tab);
  EXPECT_FALSE(tab->IsHovered());
  EXPECT_EQ(left.Count(gui_evt::kMouseLeft), 1u);
  EXPECT_EQ(first->GetHoverChild(), nullptr);
  second->AddChild(tab);
  first->Show(false);
  second->Show(true);
  tab->Enable(false);
  Mouse(52, 21, 0);
  EXPECT_FALSE(tab->IsHovered()) << "a disabled child takes no mouse";
  tab->RemoveListener(&left);
}

TEST_F(TreeTest, AddingAComponentThatHasAParentIsRefused) {
  LogCapture log;
  auto* a = new Component(0, 0, 10, 10, 1);
  auto* b = new Component(0, 0, 10, 10, 2);
  manager.AddChild(a);
  manager.AddChild(b);
  a->AddChild(b);
  EXPECT_TRUE(log.Contains("Component already has parent!"));
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(a->Children().empty());
}

// ---------------------------------------------------------------- events

TEST_F(TreeTest, EventsReachTheRootThenHandlersThenOwnListeners) {
  auto* c = new Component(0, 0, 10, 10, 42);
  manager.AddChild(c);
  static std::vector<std::string> order;
  order.clear();
  struct Own : EventListener<GUIEvent> {
    bool OnEvent(const GUIEvent&) override {
      order.push_back("listener");
      return false;
    }
  } own;
  struct Root : EventListener<GUIEvent> {
    bool OnEvent(const GUIEvent& e) override {
      if (e.code == 0x7777) order.push_back("root");
      return false;
    }
  } root;
  manager.AddListener(&root);
  c->AddListener(&own);
  GUIEventCallback second = [](void*, const GUIEvent&) { order.push_back("second"); };
  GUIEventCallback first = [](void* u, const GUIEvent&) {
    order.push_back("first");
    // Registering during the dispatch is safe; the new handler runs from the next event on.
    static_cast<Component*>(u)->AddHandler(0x7777, nullptr, [](void*, const GUIEvent&) {
      order.push_back("late");
    });
  };
  c->AddHandler(0x7777, c, first);
  c->AddHandler(0x7777, nullptr, second);
  c->AddHandler(0x7777, nullptr, second);  // the same pair again: ignored
  c->Notify(0x7777, 1, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"root", "first", "second", "listener"}));
  order.clear();
  c->NotifyListeners(0x7777);  // not through the root
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late", "listener"}));
  manager.RemoveListener(&root);
  c->RemoveListener(&own);
}

}  // namespace

namespace {

TEST_F(GuiTest, TheManagerFollowsTheEnginesInputAndTranslatesItsEvents) {
  EXPECT_EQ(IEnvironment::Instance().GetService("GUI"), static_cast<Service*>(&manager));
  FakeEngineContext engine;
  fakes::ScriptedInput& input = engine.scriptedInput;
  manager.UseEngine(&engine);
  EXPECT_EQ(manager.GetInput(), &input);
  EXPECT_TRUE(input.HasListener(&manager));
  EXPECT_TRUE(engine.IsObserved(&manager));
  auto* c = new Component(0, 0, 100, 100, 3);
  c->Flags |= gui_flag::kFocusTarget;
  manager.AddChild(c);
  c->TakeFocus();
  recorder.Clear();
  struct Case {
    int32_t type;
    int16_t a, b;
    int32_t c;
    int32_t code;
    intptr_t p1;
  };
  const Case cases[] = {
      {kInputEventKeyDown, 30, 0, 0, gui_evt::kKeyDown, 30},
      {kInputEventKeyUp, 30, 0, 0, gui_evt::kKeyUp, 30},
      {kInputEventChar, 0, 0, 0x10061, gui_evt::kChar, 0x61},  // low 16 bits of c
      {kInputEventMouse, 20, 10, 0, gui_evt::kMouseMoved, 9},    // b is x, a is y; 1-pixel border
  };
  for (const Case& k : cases) {
    recorder.Clear();
    input.Send(k.type, k.a, k.b, k.c);
    ASSERT_GE(recorder.Count(k.code), 1u) << k.type;
    EXPECT_EQ(recorder.With(k.code).back().p1, k.p1) << k.type;
  }
  // An input switch: the old device is left before it goes, the new one followed.
  fakes::ScriptedInput next;
  engine.SwitchInputTo(&next);
  EXPECT_FALSE(input.HasListener(&manager));
  EXPECT_EQ(manager.GetInput(), &next);
  EXPECT_TRUE(next.HasListener(&manager));
  engine.SwitchInputTo(nullptr);
  EXPECT_EQ(manager.GetInput(), nullptr);
  EXPECT_FALSE(next.HasListener(&manager));
  // Detached from the engine, the manager is no longer told anything.
  manager.UseEngine(nullptr);
  EXPECT_FALSE(engine.IsObserved(&manager));
  EXPECT_EQ(manager.Engine(), nullptr);
}

TEST_F(GuiTest, DisplayResizeReachesEveryComponentParentsFirst) {
  static std::vector<int32_t> order;
  order.clear();
  struct Sized : Component {
    explicit Sized(int32_t id) : Component(0, 0, 10, 10, id) {}
    bool HandleMessage(const GUIMessage& m) override {
      if (m.type == gui_msg::kDisplaySize && m.x == 640 && m.y == 480) order.push_back(ID);
      return Component::HandleMessage(m);
    }
  };
  auto* a = new Sized(1);
  a->AddChild(new Sized(2));
  manager.AddChild(a);
  manager.AddChild(new Sized(3));
  manager.OnDisplayResize(640, 480);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(manager.GetClientRect().right, 640);
}

}  // namespace
