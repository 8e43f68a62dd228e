#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(LogTest, WrapsTextAtInitAndDrawsEveryLine) {
  record.text = "first\\nsecond\nthird";
  Open(log, &record);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"first", "second", "third"}));
  game.recordingRenderer.ClearCalls();
  log.Render(*game.renderer);
  std::vector<std::string> texts;
  for (const std::string& call : game.recordingRenderer.calls)
    if (call.rfind("DrawText3D", 0) == 0) texts.push_back(call);
  // The page is turned upright, so its lines step down: line k at (2.1 - 0.1 p, 8.7 + 0.1 p - 0.6 k, 0)
  // in the page's plane, whatever the font's line height, at the scale 0.04; the shadow pass
  // p = 0 first, then the green one.
  const float pitch = 0.6f;
  std::vector<std::string> expected;
  const char* lines[] = {"first", "second", "third"};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 3; ++k)
      expected.push_back("DrawText3D(" + font.name + "," +
                         fakes::Point(Vec3(2.1f - 0.1f * p, 8.7f + 0.1f * p - pitch * k, 0.0f)) + "," + lines[k] + "," +
                         fakes::Point(Vec3(0.04f, 0.04f, 0.04f)) + "," + (p == 0 ? "0xFF202020" : "0xFF00FF00") + ")");
  EXPECT_EQ(texts, expected);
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
  log.Render(*game.renderer);
  size_t drawn = 0;
  for (const std::string& call : game.recordingRenderer.calls)
    drawn += call.find("Login word: VIRGO") != std::string::npos && call.rfind("DrawText3D", 0) == 0;
  EXPECT_EQ(drawn, 2u);  // the shadow and the text
}

TEST_F(LogTest, WithoutRecordLogsAndCloses) {
  LogCapture capture;
  Open(log);
  log.Update(0.05f);
  log.Render(*game.renderer);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_TRUE(capture.Contains("GSLog::Init no ExtraData"));
}

}  // namespace
