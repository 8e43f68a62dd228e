#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/BoundingBox.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/GSLog.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class LogTest : public ScreenTest {
 protected:
  Extradata record;
  GSLog log;
};

std::string Entries(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) text += "Entry " + std::to_string(k) + "\\n";
  return text;
}

// Every line is drawn, however many, at one size and pitch: line k of pass p (0 the shadow,
// then the green text) at (2.1 - 0.1 p, -8.7 - 0.1 p + 0.6 k, 0) of the page, scale 0.04,
// whatever the font's line height and the book's size.
TEST_F(LogTest, DrawsEveryLineAtItsPlaceSizeAndPitch) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
  };
  std::vector<std::string> forty;
  for (int k = 1; k <= 40; ++k) forty.push_back("Entry " + std::to_string(k));
  const Case cases[] = {
      {"breaks", "first\\nsecond\nthird", {"first", "second", "third"}},
      {"forty lines, more than the page holds", Entries(40), forty},
  };
  // The data set's book, whose page a long log overruns.
  BoundingBox book;
  book.Set(-0.14f, 0.0f, -0.1f, 0.28f, 0.04f, 0.2f);
  game.meshBounds["Diary"] = book;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record.text = c.text;
    GSLog one;
    Open(one, &record);
    EXPECT_EQ(one.Lines(), c.lines);
    game.recordingRenderer.ClearCalls();
    one.Render(game.renderer);
    std::vector<std::string> texts;
    for (const std::string& call : game.recordingRenderer.calls)
      if (call.rfind("DrawText3D", 0) == 0) texts.push_back(call);
    std::vector<std::string> expected;
    for (int p = 0; p < 2; ++p)
      for (size_t k = 0; k < c.lines.size(); ++k)
        expected.push_back("DrawText3D(" + font.name + "," +
                           fakes::Point(Vec3(2.1f - 0.1f * p, -8.7f - 0.1f * p + 0.6f * float(k), 0.0f)) + "," +
                           c.lines[k] + "," + fakes::Point(Vec3(0.04f, 0.04f, 0.04f)) + "," +
                           (p == 0 ? "0xFF202020" : "0xFF00FF00") + ")");
    EXPECT_EQ(texts, expected);
  }
}

// The page is placed by look-at at (0, -24, -8) towards (0, -23, -8) with up (1, 0, 0): its x
// runs along the world's z, its y along the world's x and its z along the world's y.
TEST_F(LogTest, ThePageStandsWhereItsLookAtPutsIt) {
  record.text = "a line";
  Open(log, &record);
  log.Render(game.renderer);
  matrix4 page;
  game.recordingRenderer.GetTransform(page, kTransformWorld);
  const struct {
    Vec3 local, world;
  } points[] = {
      {Vec3(0, 0, 0), Vec3(0, -24, -8)},
      {Vec3(1, 0, 0), Vec3(0, -24, -7)},
      {Vec3(0, 1, 0), Vec3(1, -24, -8)},
      {Vec3(0, 0, 1), Vec3(0, -23, -8)},
  };
  for (const auto& point : points) {
    const Vec3 at = page.TransformPoint(point.local);
    SCOPED_TRACE(fakes::Point(point.local));
    EXPECT_NEAR(at.x, point.world.x, 1e-5f);
    EXPECT_NEAR(at.y, point.world.y, 1e-5f);
    EXPECT_NEAR(at.z, point.world.z, 1e-5f);
  }
}

TEST_F(LogTest, ClosedByEscapeOrUseKey) {
  Open(log, &record);
  log.Update(0.5f);
  EXPECT_EQ(Pops(), 0u);
  EXPECT_FLOAT_EQ(log.SwayTime(), 0.5f);
  game.scriptedInput.Press(kKeyEscape);
  log.Update(0.05f);
  EXPECT_EQ(Pops(), 1u);
  game.scriptedInput.Update(0.05f);
  Open(log, &record);  // opened again
  game.scriptedInput.Press(game.settings.bindings[kBindFire]);
  log.Update(0.05f);
  EXPECT_EQ(Pops(), 2u);
}

// The player's record is handed in but never read: a viewer without it shows the log.
TEST_F(LogTest, OpensWithoutThePlayersRecord) {
  record.text = "Login word: VIRGO";
  LogCapture capture;
  log.SetOwner(&stack);
  log.Objects().Set<const Extradata>("ExtraData", &record);
  log.Init();
  log.Update(0.05f);
  EXPECT_EQ(Pops(), 0u);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Login word: VIRGO"});
  game.recordingRenderer.ClearCalls();
  log.Render(game.renderer);
  size_t drawn = 0;
  for (const std::string& call : game.recordingRenderer.calls)
    drawn += call.find("Login word: VIRGO") != std::string::npos && call.rfind("DrawText3D", 0) == 0;
  EXPECT_EQ(drawn, 2u);  // the shadow and the text
}

TEST_F(LogTest, WithoutRecordLogsAndCloses) {
  LogCapture capture;
  Open(log);
  log.Update(0.05f);
  log.Render(game.renderer);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_TRUE(capture.Contains("GSLog::Init no ExtraData"));
}

}  // namespace
