// The console's line store and command words, and the two small setting services.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CommandConsole.h"
#include "engine/app/GlobalRegistry.h"
#include "engine/app/Logger.h"
#include "engine/core/Service.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedService.h"

namespace {

// Records what Execute passes to OnCommand, so the tests can check the tokens and the raw text a
// command produced.
class RecordingConsole : public CommandConsole {
 public:
  void OnCommand(const TokenList& tokens, const std::string& text) override {
    ++calls;
    lastText = text;
    // Kinds are replaced on each call, so after several commands they hold only the tokens of the
    // latest one.
    kinds.clear();
    for (const Token& t : tokens) kinds.push_back(t.kind);
  }
  int calls = 0;
  std::string lastText;
  std::vector<int32_t> kinds;
};

}  // namespace

TEST(CommandConsole, KeepsTheNewest49Lines) {
  CommandConsole console;
  for (int i = 1; i <= 50; ++i) console.Print("line %d", i);
  ASSERT_EQ(console.Lines().size(), 49u);
  EXPECT_EQ(console.Lines().front(), "line 2");
  EXPECT_EQ(console.Lines().back(), "line 50");
  console.Print("%s set to %s", "a", "1");
  EXPECT_EQ(console.Lines().size(), 49u);
  EXPECT_EQ(console.Lines().back(), "a set to 1");
}

// The 5000-character name plus " set to 1" is cut at 2999 characters, so the cut falls inside the
// name and the kept line is all 'n'.
TEST(CommandConsole, LongOutputIsCutAt2999Characters) {
  CommandConsole console;
  const std::string name(5000, 'n');
  console.Print("%s set to %s", name.c_str(), "1");
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].size(), 2999u);
  EXPECT_EQ(console.Lines()[0], std::string(2999, 'n'));
}

TEST(CommandConsole, CommandWordsGetTheIdsAfterTheOperators) {
  CommandConsole console;
  // Keyword ids follow the operator ids: index 0 gets 28, index 5 gets 33.
  for (int i = 0; i < CommandConsole::kKeywordCount; ++i) EXPECT_EQ(console.KeywordId(i), 28 + i);
  // This expects 0 at index 12, which can only agree with the loop above if 12 is not below
  // kKeywordCount.
  EXPECT_EQ(console.KeywordId(12), 0);
}

TEST(CommandConsole, ExecuteHandsTokensAndTextToTheHandler) {
  RecordingConsole console;
  console.Execute("");
  EXPECT_EQ(console.calls, 0) << "an empty text runs nothing";
  console.Execute("set speed=2.5");
  EXPECT_EQ(console.calls, 1);
  EXPECT_EQ(console.lastText, "set speed=2.5");
  // In "set speed=2.5" the first word gets id 28, the same as keyword index 0. The '=' comes out
  // as id 24, and the name and the number keep their generic kinds.
  EXPECT_EQ(console.kinds, (std::vector<int32_t>{28, kTokenIdentifier, 24, kTokenNumber}));
  console.Execute("quit");
  EXPECT_EQ(console.kinds, (std::vector<int32_t>{33}));
}

TEST(GlobalRegistry, SetOverwritesAndListsInByteOrder) {
  GlobalRegistry registry;
  registry.Set("b", "1");
  registry.Set("B", "2");
  registry.Set("a", "3");
  registry.Set("b", "4");
  std::vector<std::pair<std::string, std::string>> all(registry.Variables().begin(), registry.Variables().end());
  // Byte order puts "B" (0x42) before "a" and "b". The second Set of "b" overwrites its value, so
  // three pairs remain.
  EXPECT_EQ(all, (std::vector<std::pair<std::string, std::string>>{{"B", "2"}, {"a", "3"}, {"b", "4"}}));
  EXPECT_EQ(registry.Get("b"), "4");
  EXPECT_EQ(registry.Get("missing", "none"), "none");
  EXPECT_FALSE(registry.Has("missing"));
}

TEST(GlobalRegistry, RefusesTooLongNamesAndValuesWithOneLineEach) {
  GlobalRegistry registry;
  const std::string longestName(GlobalRegistry::kMaxNameLength, 'n');
  const std::string longestValue(GlobalRegistry::kMaxValueLength, 'v');
  struct Case {
    std::string name;
    std::string value;
    bool accepted;
  } cases[] = {
      {longestName, longestValue, true},
      {longestName + "n", "1", false},
      {"speed", longestValue + "v", false},
  };
  // Each case gets its own LogCapture, so the line count belongs to that one Set. A length exactly
  // at a limit is accepted, and one character more is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.name.size()) + "/" + std::to_string(c.value.size()));
    LogCapture log;
    EXPECT_EQ(registry.Set(c.name, c.value), c.accepted);
    EXPECT_EQ(registry.Has(c.name), c.accepted);
    EXPECT_EQ(log.Lines().size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_TRUE(log.Contains("GlobalRegistry::Set refused"));
    }
  }
}

TEST(GlobalRegistry, WhenFullRefusesNewNamesButStillChangesKnownOnes) {
  GlobalRegistry registry;
  for (size_t i = 0; i < GlobalRegistry::kMaxVariables; ++i) ASSERT_TRUE(registry.Set("v" + std::to_string(i), "0"));
  LogCapture log;
  EXPECT_FALSE(registry.Set("one.more", "1"));
  EXPECT_FALSE(registry.Has("one.more"));
  EXPECT_EQ(log.Lines().size(), 1u);
  // A full registry still accepts a name it already holds, and the count stays at kMaxVariables.
  EXPECT_TRUE(registry.Set("v7", "changed"));
  EXPECT_EQ(registry.Get("v7"), "changed");
  EXPECT_EQ(registry.Variables().size(), GlobalRegistry::kMaxVariables);
}

TEST(Logger, ChannelsAreFoundThroughTheServiceName) {
  Logger logger;
  ScopedService loggerService("LoggerUnderTest", &logger);
  Logger* found = IEnvironment::Instance().Get<Logger>("LoggerUnderTest");
  ASSERT_EQ(found, &logger);
  found->SetChannel("gfx", true);
  found->SetChannel("ai", true);
  // Turning "ai" off keeps it in the channel list, so Channels has two entries. "sound" was never
  // set and reads as off.
  found->SetChannel("ai", false);
  EXPECT_TRUE(logger.IsChannelOn("gfx"));
  EXPECT_FALSE(logger.IsChannelOn("ai"));
  EXPECT_FALSE(logger.IsChannelOn("sound"));
  EXPECT_EQ(logger.Channels().size(), 2u);
  IEnvironment::Instance().RemoveService("LoggerUnderTest");
}
