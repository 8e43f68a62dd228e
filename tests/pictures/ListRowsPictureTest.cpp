// The rows of the options screen's binding list and of the load and save screens' lists as a
// person reads them: the letters of every row stand out from the row's ground at a contrast a
// reader takes in at a glance (4.5 to 1, the contrast asked of body text), not the 2 to 1 of light letters
// on a light face.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "engine/gui/ListBox.h"
#include "game/frontend/GSLoadGame.h"
#include "game/frontend/GSOptions.h"
#include "game/frontend/GSSaveGame.h"
#include "game/frontend/SaveList.h"
#include "game/play/SaveGame.h"
#include "game/shell/SaveGameAccess.h"
#include "pictures/PictureFixture.h"
#include "tests/support/FakeSaveAccess.h"

namespace {

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(uint32_t rgb) {
  const auto channel = [](uint32_t value) {
    const double c = double(value & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double Contrast(uint32_t a, uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ground of a row (its commonest colour), how many of its pixels carry the letters' own
// colour, and the contrast of that colour against the ground. The letters' dark drop shadow
// is left out: it edges them, but a reader reads the letters.
struct RowReading {
  uint32_t ground = 0;
  int inked = 0;
  double contrast = 1.0;
};

RowReading ReadRow(const Picture& shot, const Rect& row, uint32_t letters) {
  std::map<uint32_t, int> counts;
  for (int y = row.top; y < row.bottom; ++y)
    for (int x = row.left; x < row.right; ++x) ++counts[shot.At(x, y)];
  RowReading reading;
  int most = 0;
  for (const auto& [colour, count] : counts)
    if (count > most) most = count, reading.ground = colour;
  reading.inked = shot.Count(NearColour(letters, 24), row);
  reading.contrast = Contrast(letters, reading.ground);
  return reading;
}

// The screen rectangle of a list row: the control's own corner, its sunken frame (2 pixels)
// and the row's rectangle in the client area, left of the scroll bar.
Rect RowOnScreen(ListCtrl& list, int row, int left, int top) {
  ::Rect client;
  if (!list.GetRowRect(row, client)) return Rect{};
  return Rect{left + 2 + client.left, top + 2 + client.top, left + 2 + std::min(client.right, int(list.Width) - 24),
              top + 2 + client.bottom};
}

class ListRowsPicture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    game.saveGames = &noSaves;
  }
  // Letters in each of the first `rows` rows of the load list, and none below the last.
  void ExpectRowsInkedAndNothingBelow(const Picture& shot, ListCtrl& list, int rows) {
    const auto ink = NearColour(list.GetColor(gui_color::kWindowText) & 0xFFFFFF, 40);
    for (int row = 0; row < rows; ++row)
      EXPECT_GT(shot.Count(ink, RowOnScreen(list, row, 60, 60)), 40) << "row " << row << " holds no letters";
    const Rect last = RowOnScreen(list, rows - 1, 60, 60);
    const Rect belowRows{last.left, last.bottom, last.right, 60 + 420 - 2};
    EXPECT_EQ(shot.Count(ink, belowRows), 0) << "letters below the last row";
  }
  void ExpectLegibleRows(const Picture& shot, ListCtrl& list, int left, int top) {
    int rows = 0;
    for (int row = 0; row < list.GetRowCount(); ++row) {
      const Rect at = RowOnScreen(list, row, left, top);
      if (at.Height() < 8) continue;  // not in view
      ++rows;
      const RowReading reading = ReadRow(shot, at, list.GetColor(gui_color::kWindowText) & 0xFFFFFF);
      EXPECT_GT(reading.inked, 40) << "row " << row << " holds no letters";
      EXPECT_GE(reading.contrast, 4.5) << "row " << row << " on " << std::hex << reading.ground;
    }
    EXPECT_GE(rows, 3) << "rows to read";
  }

  FakeSaveAccess noSaves;
};

TEST_F(ListRowsPicture, TheBindingListsRowsReadPlainly) {
  GSOptions& options = Open(new GSOptions);
  RunFrames(2);
  options.ShowPage(GSOptions::Page::kControls);
  RunFrames(2);
  const Picture shot = DrawFrame();
  ASSERT_NE(options.BindingList(), nullptr);
  ExpectLegibleRows(shot, *options.BindingList(), 80, 380);
}

// Three savegames as the folder would list them.
std::vector<SaveRow> ThreeSavegames() {
  std::vector<SaveRow> rows(3);
  const char* names[] = {"QuickSave", "Before Beta", "Roof"};
  const char* places[] = {"Sector Alpha", "Alpha Sector", "Epsilon Sector"};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].path = std::string("savegames\\") + names[i] + ".sav";
    rows[i].header.name = names[i];
    rows[i].header.location = places[i];
    rows[i].header.year = 2024;
    rows[i].header.month = 3;
    rows[i].header.day = int32_t(10 + i);
    rows[i].header.hour = 20;
    rows[i].header.minute = int32_t(5 * i);
  }
  return rows;
}

TEST_F(ListRowsPicture, TheLoadListsRowsReadPlainly) {
  GSLoadGame& load = Open(new GSLoadGame);
  RunFrames(2);
  ASSERT_NE(load.SaveListControl(), nullptr);
  FillSaveList(*load.SaveListControl(), ThreeSavegames());
  RunFrames(1);
  const Picture shot = DrawFrame();
  Show(shot);
  ExpectLegibleRows(shot, *load.SaveListControl(), 60, 60);
}

// The save screen's list keeps the GUI's dark rows on a white face, under the name field and
// its two buttons.
TEST_F(ListRowsPicture, TheSaveListsRowsReadPlainly) {
  GSSaveGame& save = Open(new GSSaveGame);
  RunFrames(2);
  ASSERT_NE(save.SaveListControl(), nullptr);
  FillSaveList(*save.SaveListControl(), ThreeSavegames());
  RunFrames(1);
  const Picture shot = DrawFrame();
  Show(shot);
  ExpectLegibleRows(shot, *save.SaveListControl(), 60, 240);
}

// A row of the load list, its cells as a savegame's header gives them.
SaveRow Row(const std::string& name, const std::string& location, int32_t day) {
  SaveRow row;
  row.path = "savegames\\row.sav";
  row.header.name = name;
  row.header.location = location;
  row.header.year = 2024;
  row.header.month = 3;
  row.header.day = day;
  return row;
}

// A row shows one line of each cell inside its row and its column: a name of 3,000 lines, a
// file name with a line feed and a location wider than its column leave the list below the
// last row, and the name column of a row whose name is empty, without a letter.
TEST_F(ListRowsPicture, ACellStaysInsideItsRowAndItsColumn) {
  GSLoadGame& load = Open(new GSLoadGame);
  RunFrames(2);
  ListCtrl* list = load.SaveListControl();
  ASSERT_NE(list, nullptr);
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "NAME\n";
  const std::vector<SaveRow> rows = {
      Row("Roof", "Sector\nAlpha", 10),
      Row("new\nline.sav", "Landing field", 11),
      Row("", "Epsilon Sector, the core of the station, far beyond the roof hangar", 12),
      Row(lines, "Epsilon Sector", 13),  // the last row: its lines would run on below it
  };
  FillSaveList(*list, rows);
  RunFrames(1);
  const Picture shot = DrawFrame();
  Show(shot);

  ExpectRowsInkedAndNothingBelow(shot, *list, 4);
  const auto ink = NearColour(list->GetColor(gui_color::kWindowText) & 0xFFFFFF, 40);
  const Rect last = RowOnScreen(*list, 3, 60, 60);
  ::Rect nameCell;
  ASSERT_TRUE(list->GetCellRect(2, 2, nameCell));
  const Rect emptyName{60 + 2 + nameCell.left, 60 + 2 + nameCell.top, last.right, 60 + 2 + nameCell.bottom};
  EXPECT_EQ(shot.Count(ink, emptyName), 0) << "letters in an empty name's cell";
}

// The headers as the program reads them: the game's own savegame reader on the files.
class FileSaveAccess : public FakeSaveAccess {
 public:
  SaveGameInfo ReadHeader(const std::string& path) override { return ReadSaveGameInfo(path); }
};

// The load screen over a folder holding a savegame the game wrote and one whose header
// declares a name of 16 MB: the list reads a line of that name, and the row shows it inside
// its column beside the location behind it.
TEST_F(ListRowsPicture, ASavegameWithAHugeNameIsListedAsALineOfIt) {
  const std::string folder = ToNativePath(SavegamesFolder());
  std::filesystem::create_directories(folder);
  SaveGameSnapshot saved;
  saved.header = {"Before Beta", "Alpha Sector", 10, 3, 2024, 20, 5, 0, 0.0f};
  saved.worldName = saved.progress.shipWorld = "WORLD";
  FileStream written(folder + "Before Beta.sav", kStreamWrite);
  ASSERT_TRUE(WriteSaveGame(saved, written));
  written.Close();
  SaveGameSnapshot huge = saved;
  huge.header.name = std::string(16000000, 'N');
  huge.header.location = "Epsilon Sector";
  huge.header.day = 11;
  FileStream hugeFile(folder + "huge.sav", kStreamWrite);
  ASSERT_TRUE(WriteSaveGame(huge, hugeFile));
  hugeFile.Close();

  FileSaveAccess files;
  game.saveGames = &files;
  GSLoadGame& load = Open(new GSLoadGame);
  RunFrames(2);
  ListCtrl* list = load.SaveListControl();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetRowCount(), 2);
  EXPECT_EQ(list->GetCellText(1, 2), std::string(kListedTextBytes, 'N'));
  EXPECT_EQ(list->GetCellText(1, 1), "Epsilon Sector");
  const Picture shot = DrawFrame();
  Show(shot);
  ExpectRowsInkedAndNothingBelow(shot, *list, 2);
  game.saveGames = &noSaves;
  std::filesystem::remove_all(folder);
}

}  // namespace
