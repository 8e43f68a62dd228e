// Every world of the data set loads without a log line and passes the editor's check pass
// with no finding: the pass repairs nothing (the saved bytes stay the same) and reports no
// door twice. New worlds are picked up from the program folder's data/ by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Stream.h"
#include "game/editor/EditorWorldFile.h"
#include "game/editor/WorldEditCommands.h"
#include "game/world/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

const std::string kDataFolder = std::string(ORBITANE_BIN_DIR) + "/data/";

std::vector<std::string> DataSetWorlds() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kDataFolder, error))
    if (entry.path().extension() == ".dat") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Saved(World& world) {
  // The buffer grows by exactly what is appended and a world is written in three pieces a
  // tile: room made first keeps a large world from being copied once per piece.
  ByteBuffer bytes;
  bytes.Reserve(8u << 20);
  MemoryStream stream;
  if (!stream.OpenBuffer(&bytes, kStreamWrite) || !world.Save(stream)) return {};
  stream.Close();
  return std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
}

std::string Joined(const std::vector<std::string>& lines, const std::string& skipPrefix = {}) {
  std::string text;
  for (const std::string& line : lines)
    if (skipPrefix.empty() || line.find(skipPrefix) == std::string::npos) text += "\n  " + line;
  return text;
}

TEST(WorldCheckTest, TheDataSetHasItsWorlds) {
  const std::vector<std::string> files = DataSetWorlds();
  for (const char* name : {"WORLD.dat", "TESTWORLD.dat"})
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
}

TEST(WorldCheckTest, EveryWorldLoadsWholeAndQuietlyAndPassesTheEditorCheck) {
  for (const std::string& file : DataSetWorlds()) {
    SCOPED_TRACE(file);
    World world;
    FileStream in;
    ASSERT_TRUE(in.Open(kDataFolder + file, kStreamRead));
    {
      LogCapture log;
      bool whole = false;
      ASSERT_TRUE(world.Load(in, &whole));
      EXPECT_TRUE(whole) << "the world file was read only in part";
      EXPECT_TRUE(log.Lines().empty()) << "loading logged:" << Joined(log.Lines());
    }
    const std::string before = Saved(world);
    ASSERT_FALSE(before.empty());
    LogCapture log;
    editcmd::Validate(world);
    // The pass lists cards, text terminals, log books and shops as it goes; those are no findings.
    std::vector<std::string> findings;
    for (const std::string& line : log.Lines())
      if (line.rfind("Card: ", 0) != 0 && line.rfind("Terminal: ", 0) != 0 && line.rfind("Logbook: ", 0) != 0 &&
          line.rfind("Shop: ", 0) != 0)
        findings.push_back(line);
    EXPECT_TRUE(findings.empty()) << "the check reported:" << Joined(findings);
    EXPECT_TRUE(Saved(world) == before) << "the check repaired something (a square block without a top face, "
                                           "or a trigger of size 0)";
  }
}

// One flipped bit in the highest byte of the description's count makes the description swallow
// the world chunk: every object and extradata record goes. The editor must not take that for
// the world and save it over the file without keeping the file.
TEST(WorldCheckTest, TheStartWorldWithAFlippedBitInItsDescriptionCountReadsInPart) {
  std::string bytes = TempFolder::Read(kDataFolder + "WORLD.dat");
  ASSERT_GT(bytes.size(), 10u);
  bytes[9] ^= 0x01;
  TempFolder folder;
  const std::string file = folder.Write("WORLD.dat", bytes);

  LogCapture log;
  World world;
  bool whole = true;
  ASSERT_TRUE(editorfile::LoadWorldFile(world, file, &whole));
  EXPECT_FALSE(whole);
  EXPECT_EQ(world.SectorObjectCount(), 0u);
  EXPECT_TRUE(log.Contains("World::Load the description runs past the end of the world chunk"));
  EXPECT_TRUE(log.Contains("is damaged and was read only in part: a save over it keeps it as"));

  ASSERT_TRUE(editorfile::SaveWorldFile(world, file, true));
  EXPECT_EQ(TempFolder::Read(editorfile::KeptDamagedPath(file)), bytes);
}

}  // namespace
