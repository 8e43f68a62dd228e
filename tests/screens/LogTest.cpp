#include <gtest/gtest.h>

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
  size_t texts = 0;
  for (const std::string& call : game.recordingRenderer.calls)
    if (call.rfind("DrawText3D", 0) == 0) ++texts;
  EXPECT_EQ(texts, 6u);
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
