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
  log.Render(game.renderer);
  std::vector<std::string> texts;
  for (const std::string& call : game.recordingRenderer.calls)
    if (call.rfind("DrawText3D", 0) == 0) texts.push_back(call);
  // The page is turned upright, so its lines step down: line k at (2.1 - 0.1 p, 8.7 + 0.1 p - h k, 0)
  // in the page's plane, h being the font's line height at the scale 0.04 (no book mesh here to fit
  // the text to); the shadow pass p = 0 first, then the green one.
  const float pitch = static_cast<float>(font.GetTextHeight("X")) * 0.04f;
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

TEST_F(LogTest, WithoutRecordLogsAndCloses) {
  LogCapture capture;
  Open(log);
  log.Update(0.05f);
  log.Render(game.renderer);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_TRUE(capture.Contains("GSLog::Init no ExtraData"));
}

}  // namespace
