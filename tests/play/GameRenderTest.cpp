// Drawing the game-play state against the recording renderer: the frame's call sequence on
// foot and in the ship, the health digits, the cockpit bars and radar blips, hints, front
// messages and the fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/Matrix4.h"
#include "game/world/ObjectFactory.h"
#include "game/world/objects/Player.h"
#include "tests/play/PlayFixture.h"

using playtest::PlayFixture;

namespace {

// The recording renderer that also keeps the texture coordinates of every 3D quad's section.
class SectionRecorder : public fakes::RecordingRenderer {
 public:
  using RecordingRenderer::DrawQuad3D;
  // Records the section and the current view before handing the call on to the base recorder, so
  // the n-th entry of quadSections and quadViews belongs to the n-th recorded DrawQuad3D call.
  void DrawQuad3D(const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr, const ImageSection& s,
                  const uint32_t c[4]) override {
    quadSections.push_back(s);
    // transforms[kTransformView] is the view in force at this draw; CockpitFrame compares the
    // first entry, the world's floor, with the camera banked against the turn.
    quadViews.push_back(transforms[kTransformView]);
    // The base still records the call string, so CallsStartingWith and the section lists describe
    // the same draws.
    RecordingRenderer::DrawQuad3D(ul, ur, ll, lr, s, c);
  }
  // Keeps the handle with both transforms so that the cockpit mask and the cockpit itself can be
  // shown to be drawn under identical view and world matrices.
  void DrawVertexBuffer(VertexBufferHandle b) override {
    bufferDraws.push_back({b, transforms[kTransformView], transforms[kTransformWorld]});
    RecordingRenderer::DrawVertexBuffer(b);
  }
  std::vector<ImageSection> quadSections;
  std::vector<matrix4> quadViews;  // the view of each textured 3D quad
  // Every vertex buffer drawn, with the view and world transforms it was drawn under.
  struct BufferDraw {
    VertexBufferHandle buffer;
    matrix4 view, world;
  };
  // Cleared by Render but not by StartOnFoot, so it only holds the draws of the last Render.
  std::vector<BufferDraw> bufferDraws;
};

// The numbers in a recorded call, in order ("DrawColoredQuad3D((1,2,0),...)" gives 1, 2, 0...).
std::vector<float> NumbersIn(const std::string& call) {
  // Colours are read too: "0xFFFFFFFF" starts after a comma and strtof reads hexadecimal, so a
  // coloured quad gives twelve coordinates plus four colour numbers.
  std::vector<float> numbers;
  const char* p = call.c_str();
  while (*p != '\0') {
    // A number may start only at the start of the text or right after '(' or ','; the '3' of
    // "Quad3D" follows a letter and is skipped.
    if ((*p == '-' || *p == '.' || (*p >= '0' && *p <= '9')) && (p == call.c_str() || p[-1] == '(' || p[-1] == ',')) {
      char* end = nullptr;
      const float value = std::strtof(p, &end);
      // A lone '-' or '.' parses nothing (end == p) and falls through to a one-character step, so
      // the loop always advances.
      if (end != p) {
        numbers.push_back(value);
        // Continues from the end of the parsed text, so digits inside a number are never read a
        // second time.
        p = end;
        continue;
      }
    }
    ++p;
  }
  return numbers;
}

// A 256 x 256 texture; every section gets its own x so that a recorded DrawSection names it.
constexpr int32_t kDigitX0 = 100;

class GameRenderTest : public PlayFixture {
 protected:
  // Registers everything the frame looks up by name, with values chosen so that each recorded call
  // shows which asset was used.
  void SetUp() override {
    PlayFixture::SetUp();
    // Points the engine's renderer at the same recorder that Render passes in, so there is one
    // recording.
    engine.renderer = &recorder;
    engine.textures["PlayerGun"] = &texture;
    // Handles 41 and 42 are what appear as "DrawVertexBuffer(41)" for the gun and
    // "DrawVertexBuffer(42)" for the cockpit.
    engine.vertexBuffers["Player.Gun"] = kGunBuffer;
    engine.vertexBuffers["Cockpit"] = kCockpitBuffer;
    engine.sections["Player.GUI.Health"] = ImageSection(&texture, 0, 0, 32, 32);
    // Digit d sits at source x 100 + d, e.g. a 5 is drawn as DrawSection(...,tex,105,0,...).
    for (int digit = 0; digit < 10; ++digit)
      engine.sections["Player.GUI." + std::to_string(digit)] = ImageSection(&texture, kDigitX0 + digit, 0, 32, 32);
    // Expected at screen (369, 269): 400 − 31 and 300 − 31, half its 62 pixels off the centre of
    // the 800 × 600 screen.
    engine.sections["Crosshair"] = ImageSection(&texture, 50, 0, 62, 62);
    // Spans the whole 256-pixel width, so a quarter turn shifts its u range by 0.25.
    engine.sections["Compass"] = ImageSection(&texture, 0, 64, 256, 16);
    engine.sections["Ship.Health"] = ImageSection(&texture, 0, 80, 8, 8);
    engine.sections["Ship.Radar"] = ImageSection(&texture, 0, 128, 128, 128);
    // Glyph widths matter: "Game quicksaved" is 15 × 10 = 150 pixels in Big, which centres it at x
    // 400 − 75 = 325.
    engine.fonts["GUI.Default"] = &smallFont;
    engine.fonts["Big"] = &bigFont;
  }

  // A new game on foot, with the recording cleared.
  void StartOnFoot() {
    // Starts the game, then drops the set-up's calls so that only what the test renders is
    // recorded.
    StartNewGame();
    recorder.ClearCalls();
    recorder.quadSections.clear();
  }
  // The same with the pilot in the ship, at (0, 20, 0.4) facing `facing` in the ground plane.
  void StartInShip(const Vec3& facing = Vec3(1.0f, 0.0f, 0.0f)) {
    StartOnFoot();
    // Switches to the ship by setting the scene fields directly; ship and camera get the same
    // look-at with +z up, so the view looks out along the ship's facing.
    game->Scene().shipMode = true;
    game->Scene().controlled = game->Scene().playerData.ship;
    const Vec3 at(0.0f, 20.0f, 0.4f);
    game->Scene().controlled->SetLookAt(at, at + facing, Vec3(0.0f, 0.0f, 1.0f));
    game->Scene().camera.SetLookAt(at, at + facing, Vec3(0.0f, 0.0f, 1.0f));
  }

  void Render() {
    // Clears all four recordings so that each assertion sees exactly one frame.
    recorder.ClearCalls();
    recorder.quadSections.clear();
    recorder.bufferDraws.clear();
    recorder.quadViews.clear();
    game->Render(recorder);
  }
  // The calls after the last one equal to `marker`.
  std::vector<std::string> CallsAfter(const std::string& marker) const {
    const auto& calls = recorder.calls;
    // Walks back from the end (the `i-- > 0` form also handles an empty list), so the last
    // occurrence of the marker wins.
    for (size_t i = calls.size(); i-- > 0;)
      if (calls[i] == marker) return std::vector<std::string>(calls.begin() + static_cast<long>(i) + 1, calls.end());
    // A missing marker is a non-fatal failure and yields an empty list, which then also fails
    // ExpectCalls's size check.
    ADD_FAILURE() << "no call " << marker;
    return {};
  }
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : recorder.calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // A free object of `type` at the position.
  GameObject* AddFree(int32_t type, const Vec3& position) {
    std::unique_ptr<GameObject> object = CreateObject(type, nullptr);
    object->SetPosition(position);
    // Free objects are what the radar scans; a fighter placed through PlaceObject into a sector
    // list is expected not to show.
    return game->Scene().world.AddFreeObject(std::move(object));
  }

  static constexpr intptr_t kGunBuffer = 41;
  static constexpr intptr_t kCockpitBuffer = 42;
  SectionRecorder recorder;
  fakes::FakeTexture texture{256, 256, 7};
  fakes::FixedFont smallFont{6, 12, "Small"};
  fakes::FixedFont bigFont{10, 22, "Big"};
};

// Expected calls: an entry ending in '*' matches any call starting with the rest.
void ExpectCalls(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // Length first, printing the whole actual list, so a shifted sequence is easy to read.
  ASSERT_EQ(actual.size(), expected.size()) << ::testing::PrintToString(actual);
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string& want = expected[i];
    // A bare "*" has an empty prefix and matches any call; the lift fade uses seven of them for
    // the HUD calls.
    if (!want.empty() && want.back() == '*')
      EXPECT_EQ(actual[i].rfind(want.substr(0, want.size() - 1), 0), 0u) << "call " << i << ": " << actual[i];
    else
      EXPECT_EQ(actual[i], want) << "call " << i;
  }
}

// Every HUD section in the fixture has source y 0, so only the source x varies; the colour is
// always white.
std::string Section(int32_t x, int32_t y, int32_t sectionX, int32_t w, int32_t h) {
  return "DrawSection(" + std::to_string(x) + "," + std::to_string(y) + ",tex," + std::to_string(sectionX) + ",0," +
         std::to_string(w) + "," + std::to_string(h) + ",0xFFFFFFFF,-1,-1)";
}

}  // namespace

// ---------------------------------------------------------------- small rules

TEST(GameRenderRules, HealthDigitsAreClampedToTheDisplay) {
  const struct {
    int32_t value;
    const char* shown;
  } cases[] = {
      // More digits than the display holds: the first three of the text.
      {7, "007"}, {0, "000"}, {42, "042"}, {100, "100"}, {999, "999"},
      {1000, "100"}, {123456, "123"}, {INT_MAX, "214"},
      // A negative value would put a '-' first, for which there is no digit section: shown as 0.
      {-1, "000"}, {INT_MIN, "000"},
  };
  // INT_MAX is "2147483647", so its first three characters "214" are shown, and any negative value
  // shows "000".
  for (const auto& c : cases) EXPECT_EQ(PlayView::HudDigits(c.value), c.shown) << c.value;
}

TEST(GameRenderRules, HintsByObjectType) {
  const struct {
    int32_t type;
    const char* hint;
  } cases[] = {
      {kObjectCard, "Pick up Card"},       {kObjectDoor, "Open Door"},
      {kObjectATM, "Access ATM"},          {kObjectLiftButton, "Activate Elevator"},
      {kObjectTerminal, "Access Terminal"}, {kObjectDiary, "Read Log Book"},
      {kObjectDisc, "Pick up Data Disc"},  {kObjectShop, "Go Shopping"},
      {kObjectSwitch, "Toggle Switch"},    {kObjectHealthStation, "Use Medical Applicance"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(PlayView::InteractionHint(c.type), nullptr) << c.type;
    EXPECT_STREQ(PlayView::InteractionHint(c.type), c.hint);
  }
  // Types without an interaction, including 31 and −1, give nullptr rather than text.
  for (int32_t type : std::initializer_list<int32_t>{0, kObjectPlayer, kObjectGuardian, kObjectDeco, kObjectTrigger, kObjectGate, kObjectShield, 31, -1})
    EXPECT_EQ(PlayView::InteractionHint(type), nullptr) << type;
}

// ---------------------------------------------------------------- the frame

TEST_F(GameRenderTest, CoveredScreenDrawsNothing) {
  StartOnFoot();
  // Pending messages and a death fade are set too, yet the covered screen must still record no
  // call at all.
  game->screenCovered = true;
  game->Scene().messages.push_back({"Hello", 1.0f});
  game->Scene().deathTimer = 0.5f;
  Render();
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(GameRenderTest, LogBookLeavesTheGameDrawingBeneath) {
  StartOnFoot();
  // subScreenOpen is not screenCovered, so the frame is drawn underneath.
  game->subScreenOpen = true;  // the log book opens without covering the view
  Render();
  EXPECT_FALSE(recorder.calls.empty());
}

TEST_F(GameRenderTest, FrameStartsWithTheViewAndProjection) {
  StartOnFoot();
  Render();
  const std::vector<std::string> start(recorder.calls.begin(), recorder.calls.begin() + 8);
  ExpectCalls(start, {"SetBlendMode(1)", "SetTransform(2)", "SetTransform(1)", "SetTransform(0)",
                      "SetRenderState(0,0)", "SetRenderState(1,0)", "SetRenderState(2,0)", "SetRenderState(39,0)"});
  // A 45-degree field of view with near 0.1 and far 100; the aspect 800/600 comes from the
  // recorder's default size.
  EXPECT_EQ(recorder.transforms[kTransformProjection], matrix4::Perspective(45.0f, 800.0f / 600.0f, 0.1f, 100.0f));
}

TEST_F(GameRenderTest, ProjectionFollowsTheRendererAndSurvivesNoHeight) {
  StartOnFoot();
  recorder.width = 1024;
  recorder.height = 512;
  Render();
  EXPECT_EQ(recorder.transforms[kTransformProjection], matrix4::Perspective(45.0f, 2.0f, 0.1f, 100.0f));
  // With zero height the aspect falls back to 800/600 instead of dividing by zero.
  recorder.height = 0;
  Render();
  EXPECT_EQ(recorder.transforms[kTransformProjection], matrix4::Perspective(45.0f, 800.0f / 600.0f, 0.1f, 100.0f));
}

TEST_F(GameRenderTest, OnFootFrameDrawsTheGunHealthAndCrosshair) {
  StartOnFoot();
  game->Scene().playerData.playerHealth = 57;
  auto* walker = static_cast<Player*>(game->Scene().controlled);
  walker->viewPitch = 12.0f;
  Render();
  // The HUD: health icon at x 4, then digits 0, 5, 7 for health 57 at x 36, 68 and 100 in 32-pixel
  // steps on y 540, then the crosshair.
  ExpectCalls(CallsAfter("SetRenderState(39,1)"),
              {
                  "Clear(0,1)", "SetRenderState(2,0)", "SetBlendMode(1)", "SetTransform(0)", "SetTexture(0,tex)",
                  "DrawVertexBuffer(41)", "SetBlendMode(3)", "SetBlendMode(6)", Section(4, 540, 0, 32, 32),
                  Section(36, 540, kDigitX0 + 0, 32, 32), Section(68, 540, kDigitX0 + 5, 32, 32),
                  Section(100, 540, kDigitX0 + 7, 32, 32), "SetBlendMode(6)", Section(369, 269, 50, 62, 62),
              });
  // The gun tilts with the view pitch, sits offset in the walker's frame and follows its
  // transform; it is the last world transform set.
  const matrix4 gun = matrix4::RotationX(12.0f) * matrix4::Translation(0.15f, 0.4f, 0.2f) * walker->GetTransform();
  EXPECT_EQ(recorder.transforms[kTransformWorld], gun);
  // The world is drawn between the set-up and the fog switch: its floor planes at least.
  EXPECT_GE(CallsStartingWith("DrawQuad3D(").size(), 50u);
}

TEST_F(GameRenderTest, HealthDisplayOfOutOfRangeValues) {
  const struct {
    int32_t health;
    int digits[3];
  } cases[] = {{7, {0, 0, 7}}, {1000, {1, 0, 0}}, {-20, {0, 0, 0}}};
  for (const auto& c : cases) {
    StartOnFoot();
    game->Scene().playerData.playerHealth = c.health;
    Render();
    for (int i = 0; i < 3; ++i) {
      const std::string digit = Section(36 + 32 * i, 540, kDigitX0 + c.digits[i], 32, 32);
      EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), digit), 1) << c.health << " digit " << i;
    }
    // Ends the game between cases so that the next StartOnFoot begins from a new one.
    game->Exit();
  }
}

TEST_F(GameRenderTest, PickedObjectShowsItsHintInsteadOfTheCrosshair) {
  StartOnFoot();
  game->Scene().picked = Find(kObjectSwitch);
  ASSERT_NE(game->Scene().picked, nullptr);
  Render();
  const std::vector<std::string> after = CallsAfter(Section(100, 540, kDigitX0 + 0, 32, 32));
  // Black shadow one pixel right and down, then the white text; the crosshair section does not
  // follow.
  ExpectCalls(after, {"DrawText(Small,401,561,Toggle Switch,0xFF000000)", "DrawText(Small,400,560,Toggle Switch,0xFFFFFFFF)"});
}

TEST_F(GameRenderTest, ObjectsWithoutAHintShowNothing) {
  StartOnFoot();
  game->Scene().picked = Find(kObjectDeco);
  ASSERT_NE(game->Scene().picked, nullptr);
  Render();
  EXPECT_TRUE(CallsStartingWith("DrawText").empty());
  // Picking an object that has no hint also hides the crosshair.
  EXPECT_TRUE(CallsStartingWith("DrawSection(369,269").empty());
}

TEST_F(GameRenderTest, HintShowsInTheShipToo) {
  StartInShip();
  game->Scene().picked = Find(kObjectCard);
  Render();
  EXPECT_EQ(CallsStartingWith("DrawText(").size(), 2u);
  // The HUD health and crosshair sections are foot-only, but the hint's two texts still appear.
  EXPECT_TRUE(CallsStartingWith("DrawSection(").empty());  // no HUD in the ship
}

TEST_F(GameRenderTest, FrontMessageIsCentredInTheBigFont) {
  StartOnFoot();
  game->Scene().messages.push_back({"Game quicksaved", 2.5f});  // 15 characters of 10 pixels
  game->Scene().messages.push_back({"Injuries tended", 5.0f});
  Render();
  // Only the first queued message is shown.
  ExpectCalls(CallsStartingWith("DrawText("), {"DrawText(Big,325,380,Game quicksaved,0xFFFFFFFF)"});
}

TEST_F(GameRenderTest, TextsWithoutTheirFontAreSkipped) {
  StartOnFoot();
  engine.fonts.clear();
  game->Scene().picked = Find(kObjectCard);
  game->Scene().messages.push_back({"Keycard 7 collected", 5.0f});
  Render();
  EXPECT_TRUE(CallsStartingWith("DrawText").empty());
  // Missing fonts silence only the texts; the rest of the frame still draws.
  EXPECT_FALSE(recorder.calls.empty());
}

// ---------------------------------------------------------------- fades

TEST_F(GameRenderTest, DeathFadeClearsAsTheSecondRunsOut) {
  const struct {
    float timer;
    const char* fill;
  } cases[] = {{1.0f, "FillRect(0,0,800,600,0xFFFFFFFF)"},
               {0.5f, "FillRect(0,0,800,600,0x7FFFFFFF)"},
               {0.01f, "FillRect(0,0,800,600,0x02FFFFFF)"},
               {3.0f, "FillRect(0,0,800,600,0xFFFFFFFF)"}};  // longer than its second: clamped, not wrapped
  for (const auto& c : cases) {
    StartOnFoot();
    game->Scene().deathTimer = c.timer;
    game->Scene().controlled = nullptr;  // the player was removed
    Render();
    // The white fill is the very last call, after the world and everything else.
    const std::vector<std::string> tail(recorder.calls.end() - 4, recorder.calls.end());
    ExpectCalls(tail, {"SetBlendMode(3)", "SetBlendMode(4)", "SetTexture(0,null)", c.fill});
    EXPECT_TRUE(CallsStartingWith("DrawSection").empty());  // no HUD without a controlled object
    game->Exit();
  }
}

TEST_F(GameRenderTest, LiftFadeIsBlackAtTheMiddleOfTheRide) {
  const struct {
    float time;
    const char* fill;
  } cases[] = {{0.0f, "FillRect(0,0,800,600,0x00000000)"},
               {0.25f, "FillRect(0,0,800,600,0x7F000000)"},
               {0.5f, "FillRect(0,0,800,600,0xFF000000)"},
               {0.75f, "FillRect(0,0,800,600,0x7F000000)"},
               {0.99f, "FillRect(0,0,800,600,0x05000000)"}};
  for (const auto& c : cases) {
    StartOnFoot();
    game->Interactions().GetState().liftRideActive = true;
    game->Interactions().GetState().liftRideTime = c.time;
    Render();
    // The fade sits between the gun and the HUD; the seven wildcards are the HUD's calls as listed
    // in the on-foot frame.
    ExpectCalls(CallsAfter("DrawVertexBuffer(41)"), {"SetBlendMode(6)", "SetTexture(0,null)", c.fill, "SetBlendMode(3)", "*", "*", "*",
                                                     "*", "*", "*", "*"});
    game->Exit();
  }
}

// ---------------------------------------------------------------- the cockpit

TEST_F(GameRenderTest, CockpitFrame) {
  StartInShip();
  game->Flight().SetThrottle(90.0f);
  game->Scene().playerData.shipHealth = 100;
  game->Flight().SetYawInput(2.0f);
  Render();
  const std::string bright = "0xFFFFF007,0xFFFFF007,0xFFFFF007,0xFFFFF007)";
  // Throttle 90 and health 100 light every segment; yaw input 2 makes the cockpit lean and the
  // world bank.
  ExpectCalls(CallsAfter("SetRenderState(39,1)"),
              {
                  "SetRenderState(2,1)", "SetTransform(2)", "SetBlendMode(1)", "SetTexture(0,null)",
                  "DrawLine(380,297,420,297,0xFF00FF00)", "DrawLine(390,303,410,303,0xFF00FF00)", "SetRenderState(0,0)",
                  "SetRenderState(2,0)", "SetTransform(0)", "Clear(0,1)", "SetTexture(0,null)", "DrawVertexBuffer(42)",
                  "SetBlendMode(1)", "DrawQuad3D((-0.08,-0.134,0.5),(0.08,-0.134,0.5),(-0.08,-0.166,0.48),(0.08,-0.166,0.48),tex,*",
                  "SetRenderState(2,1)",
                  // throttle, then ship health, bottom segment first
                  "DrawQuad3D((0.13,-0.19,0.508),(0.145,-0.19,0.508),(0.13,-0.2,0.5),(0.145,-0.2,0.5),tex,0xFFFFF007,*",
                  "DrawQuad3D(*", "DrawQuad3D(*", "DrawQuad3D(*", "DrawQuad3D(*",
                  "DrawQuad3D((0.15,-0.19,0.508),(0.165,-0.19,0.508),(0.15,-0.2,0.5),(0.165,-0.2,0.5),tex,0xFFA0FFA0,*",
                  "DrawQuad3D(*", "DrawQuad3D(*", "DrawQuad3D(*", "DrawQuad3D(*",
                  // the radar
                  "SetTransform(0)", "SetBlendMode(3)", "DrawQuad3D((0,0.1,0),(0.1,0.1,0),(0,0,0),(0.1,0,0),tex,0xFFFFFFFF,*",
                  "SetBlendMode(2)", "SetBlendMode(3)",
              });
  // The radar's placement is composed with the ship's transform, and it is the last world
  // transform set.
  EXPECT_EQ(recorder.transforms[kTransformWorld],
            game->View().RadarPlacement().GetTransform() * game->Scene().controlled->GetTransform());
  // The cockpit leans a quarter of the turn.
  Camera lean = game->Scene().camera;
  // A quarter of the yaw input of 2: the cockpit view rolls by 0.5.
  lean.Roll(0.5f);
  EXPECT_EQ(recorder.transforms[kTransformView], lean.GetViewMatrix());
  // The world itself was drawn banked against the turn.
  Camera bank = game->Scene().camera;
  // The world's view rolls by the whole input, the other way.
  bank.Roll(-2.0f);
  ASSERT_FALSE(recorder.quadViews.empty()) << "the world draws its floor";
  EXPECT_EQ(recorder.quadViews.front(), bank.GetViewMatrix());
}

TEST_F(GameRenderTest, CockpitPanelsHoldTheWorldOffInDepthOnlyBeforeTheWorldIsDrawn) {
  StartInShip();
  game->Flight().SetYawInput(2.0f);
  Render();
  const std::vector<std::string>& calls = recorder.calls;
  const auto at = [&](const std::string& call) {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  };
  const std::string mask = "DrawVertexBuffer(" + std::to_string(kCockpitBuffer) + ")";
  ASSERT_LT(at(mask), calls.size());
  // Render state 43 goes on before the cockpit buffer is first drawn and off on the very next
  // call.
  EXPECT_LT(at("SetRenderState(43,1)"), at(mask));
  EXPECT_EQ(calls.at(at(mask) + 1), "SetRenderState(43,0)") << "colour writes come back on at once";
  // The first call of the world's drawing comes after the mask.
  size_t firstWorldDraw = 0;
  // Finds the first call starting with "Draw" other than the mask draw itself.
  while (firstWorldDraw < calls.size() &&
         (calls[firstWorldDraw].rfind("Draw", 0) != 0 || calls[firstWorldDraw] == mask))
    ++firstWorldDraw;
  ASSERT_LT(firstWorldDraw, calls.size()) << "the world draws something";
  EXPECT_LT(at("SetRenderState(43,0)"), firstWorldDraw);
  // The mask covers exactly what the cockpit covers later: the same buffer under the same
  // transforms (the cockpit leans with the turn, the world banks against it).
  std::vector<SectionRecorder::BufferDraw> cockpit;
  for (const auto& draw : recorder.bufferDraws)
    if (draw.buffer == kCockpitBuffer) cockpit.push_back(draw);
  // Drawn twice: first as the depth-only mask, later as the visible cockpit.
  ASSERT_EQ(cockpit.size(), 2u);
  EXPECT_EQ(cockpit[0].view, cockpit[1].view);
  EXPECT_EQ(cockpit[0].world, cockpit[1].world);
  EXPECT_EQ(cockpit[1].world, game->Scene().controlled->GetTransform());
}

TEST_F(GameRenderTest, DamageFlashVeilsTheCockpit) {
  const struct {
    float flash;
    const char* fill;
  } cases[] = {{0.5f, "FillRect(0,0,800,600,0x80BC00D7)"}, {0.25f, "FillRect(0,0,800,600,0x3FBC00D7)"},
               {2.0f, "FillRect(0,0,800,600,0x80BC00D7)"}};
  for (const auto& c : cases) {
    StartInShip();
    game->Scene().hitFlash = c.flash;
    Render();
    const std::vector<std::string> after = CallsAfter("SetRenderState(39,1)");
    ASSERT_GE(after.size(), 6u);
    ExpectCalls(std::vector<std::string>(after.begin(), after.begin() + 6),
                {"SetRenderState(2,1)", "SetRenderState(0,1)", "SetBlendMode(4)", "SetTexture(0,null)", c.fill, "SetTransform(2)"});
    game->Exit();
  }
}

TEST_F(GameRenderTest, ThrottleBarSegments) {
  const std::string B = "0xFFFFF007", D = "0xFFC3B60E";
  const struct {
    float throttle;
    std::vector<std::string> segments;  // upper, lower of segments 0..4
  } cases[] = {
      {10.0f, {D + D, D + D, D + D, D + D, D + D}},
      {90.0f, {B + B, B + B, B + B, B + B, B + B}},
      {50.0f, {B + B, B + B, D + B, D + D, D + D}},
      // n = 20: the first segment full and the next one's lower edge lit.
      {26.0f, {B + B, D + B, D + D, D + D, D + D}},
      {27.0f, {B + B, D + B, D + D, D + D, D + D}},  // n = 21
  };
  for (const auto& c : cases) {
    StartInShip();
    game->Flight().SetThrottle(c.throttle);
    Render();
    // Throttle segments start at x 0.13, ship-health ones at x 0.15; each bar has five quads,
    // bottom first.
    const std::vector<std::string> quads = CallsStartingWith("DrawQuad3D((0.13,");
    ASSERT_EQ(quads.size(), 5u) << c.throttle;
    for (size_t i = 0; i < 5; ++i) {
      // Each colour string such as "0xFFFFF007" is ten characters, so the pair splits at position
      // 10.
      const std::string upper = c.segments[i].substr(0, 10), lower = c.segments[i].substr(10);
      // Corner order is upper-left, upper-right, lower-left, lower-right, so the upper colour
      // comes twice, then the lower one.
      const std::string colours = "tex," + upper + "," + upper + "," + lower + "," + lower + ")";
      EXPECT_NE(quads[i].find(colours), std::string::npos) << c.throttle << " segment " << i << ": " << quads[i];
    }
    game->Exit();
  }
}

// Segment i's upper corners are bright from n = 20 i + 20 on, its lower ones from n = 20 i on,
// except that an empty bar (n = 0) lights nothing. '#' bright, '.' dim; upper then lower, per
// segment from the bottom.
TEST(GameRenderRules, BarSegmentsAtEveryStepOfTwenty) {
  const struct {
    int32_t n;
    const char* segments[5];
  } cases[] = {
      {0, {"..", "..", "..", "..", ".."}},   {20, {"##", ".#", "..", "..", ".."}},
      {40, {"##", "##", ".#", "..", ".."}},  {60, {"##", "##", "##", ".#", ".."}},
      {80, {"##", "##", "##", "##", ".#"}},  {100, {"##", "##", "##", "##", "##"}},
      {1, {".#", "..", "..", "..", ".."}},   {19, {".#", "..", "..", "..", ".."}},
  };
  // Two distinct sentinel colours show which one the function picked for each corner.
  constexpr uint32_t kBright = 1, kDim = 2;
  for (const auto& c : cases) {
    for (int32_t segment = 0; segment < 5; ++segment) {
      uint32_t upper = 0, lower = 0;
      PlayView::BarSegmentColours(c.n, segment, kBright, kDim, upper, lower);
      // E.g. n = 20, segment 1: upper needs 40, lower needs 20, giving ".#"; n = 1, segment 0
      // gives ".#" because n is above zero.
      const std::string seen = std::string(1, upper == kBright ? '#' : '.') + (lower == kBright ? '#' : '.');
      EXPECT_EQ(seen, c.segments[segment]) << "n = " << c.n << ", segment " << segment;
    }
  }
}

TEST_F(GameRenderTest, ShipHealthBarSegments) {
  const std::string B = "0xFFA0FFA0", D = "0xFFFFA0A0";
  // "started" means upper corners dim and lower ones bright.
  const std::string full = B + "," + B + "," + B + "," + B, started = D + "," + D + "," + B + "," + B,
                    empty = D + "," + D + "," + D + "," + D;
  const struct {
    int32_t health;
    std::string segments[5];
  } cases[] = {
      {30, {full, started, empty, empty, empty}},
      // At 40 the third segment's lower edge is lit already.
      {40, {full, full, started, empty, empty}},
      {0, {empty, empty, empty, empty, empty}},
  };
  // The cases follow the step-of-twenty rule with n equal to the health: at 30 segment 1's lower
  // edge (from 20) is lit but its upper edge (from 40) is not.
  for (const auto& c : cases) {
    StartInShip();
    game->Scene().playerData.shipHealth = c.health;
    Render();
    const std::vector<std::string> quads = CallsStartingWith("DrawQuad3D((0.15,");
    ASSERT_EQ(quads.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
      EXPECT_NE(quads[i].find("tex," + c.segments[i] + ")"), std::string::npos) << c.health << " segment " << i;
    game->Exit();
  }
}

TEST_F(GameRenderTest, CompassScrollsWithTheHeading) {
  // A heading of 90 degrees is a quarter of the 360-degree strip, so u moves by 0.25 and v stays.
  StartInShip(Vec3(0.0f, 1.0f, 0.0f));  // heading 90 degrees
  Render();
  const ImageSection base = engine.sections["Compass"];
  const std::vector<std::string> quads = CallsStartingWith("DrawQuad3D(");
  // Equal counts let the index of a DrawQuad3D string select its section.
  ASSERT_EQ(quads.size(), recorder.quadSections.size());
  size_t index = 0;
  while (index < quads.size() && quads[index].rfind("DrawQuad3D((-0.08,-0.134,0.5)", 0) != 0) ++index;
  ASSERT_LT(index, quads.size());
  const ImageSection& compass = recorder.quadSections[index];
  EXPECT_FLOAT_EQ(compass.u0, base.u0 + 0.25f);
  EXPECT_FLOAT_EQ(compass.u1, base.u1 + 0.25f);
  EXPECT_EQ(compass.v0, base.v0);
  EXPECT_EQ(compass.v1, base.v1);
}

TEST_F(GameRenderTest, RadarShowsFreeFightersAndGuardiansWithinRange) {
  StartInShip();  // at (0, 20, 0.4) facing +x
  // The radar range is 50: the radar quad spans 0 to 0.1 with its centre at (0.05, 0.05), so one
  // world unit is 0.001.
  AddFree(kObjectFighter, Vec3(50.0f, 20.0f, 0.4f));     // exactly at the rim, straight ahead
  AddFree(kObjectFighter, Vec3(-50.1f, 20.0f, 0.4f));    // just out of range
  AddFree(kObjectGuardian, Vec3(0.0f, 30.0f, 0.4f));     // 10 to the south (+y)
  AddFree(kObjectPlayerShot, Vec3(5.0f, 20.0f, 0.4f));   // not a radar target
  playtest::PlaceObject(game->Scene().world, kObjectFighter, Vec3(-5.0f, 20.0f, 0.4f));  // in a sector list: not shown
  Render();
  const std::vector<std::string> blips = CallsStartingWith("DrawColoredQuad3D(");
  ASSERT_EQ(blips.size(), 2u);
  struct Centre {
    float x, y;
  };
  // Straight ahead shows above the centre, at the rim; the guardian's bearing of 90 degrees
  // gives a = 180 - (90 - 0) = 90 degrees: X = 0.01, Y = 0.
  const Centre centres[2] = {{0.05f, 0.1f}, {0.06f, 0.05f}};
  // Straight ahead at 50 lands at y 0.05 + 0.05 = 0.1; the guardian 10 units away lands at x 0.05
  // + 0.01.
  for (size_t i = 0; i < 2; ++i) {
    const std::vector<float> n = NumbersIn(blips[i]);
    // Each corner gives x, y, z, so the upper left is n[0..2] and the lower right n[9..11];
    // n[12..15] are the colours.
    ASSERT_EQ(n.size(), 16u) << blips[i];  // four corners and four colours
    // Each blip is a square 0.005 wide around its centre.
    EXPECT_NEAR(n[0], centres[i].x - 0.0025f, 1e-6f) << blips[i];  // upper left
    EXPECT_NEAR(n[1], centres[i].y + 0.0025f, 1e-6f);
    EXPECT_NEAR(n[9], centres[i].x + 0.0025f, 1e-6f);  // lower right
    EXPECT_NEAR(n[10], centres[i].y - 0.0025f, 1e-6f);
    // Blips lie flat in the radar's plane.
    EXPECT_EQ(n[2], 0.0f);
    EXPECT_NE(blips[i].find("0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF)"), std::string::npos);
  }
}

TEST_F(GameRenderTest, RadarTurnsWithTheShip) {
  StartInShip(Vec3(0.0f, 1.0f, 0.0f));  // facing +y
  AddFree(kObjectFighter, Vec3(0.0f, 40.0f, 0.4f));  // 20 ahead
  Render();
  const std::vector<std::string> blips = CallsStartingWith("DrawColoredQuad3D(");
  ASSERT_EQ(blips.size(), 1u);
  const std::vector<float> n = NumbersIn(blips[0]);
  EXPECT_NEAR(n[0], 0.05f - 0.0025f, 1e-6f);
  // Facing +y, a fighter 20 ahead is still drawn above the centre, at 0.05 + 20 × 0.001 = 0.07.
  EXPECT_NEAR(n[1], 0.07f + 0.0025f, 1e-6f);
}

TEST_F(GameRenderTest, RadarWithoutAControlledObjectDrawsNothing) {
  StartInShip();
  game->Scene().controlled = nullptr;
  recorder.ClearCalls();
  // Calls DrawRadar directly, so only the radar's own guard for a missing controlled object is
  // tested.
  game->View().DrawRadar(recorder);
  EXPECT_TRUE(recorder.calls.empty());
}
