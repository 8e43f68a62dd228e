// The load and save screens: the list of savegames from fixture files, the names a player may
// save under, loading by the row's own file and what saving tells the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/NativePath.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IInput.h"
#include "game/frontend/GSLoadGame.h"
#include "game/frontend/GSSaveGame.h"
#include "game/frontend/SaveList.h"
#include "game/play/SaveGame.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/FakePlugins.h"

namespace {

using frontendtest::FakeSaveAccess;
using frontendtest::ScreenFixture;
using frontendtest::StandInGame;

SaveGameInfo Header(const std::string& name, int day, int month, int year, int hour, int minute, int second) {
  SaveGameInfo h;
  h.name = name;
  h.location = "Station " + name;
  h.day = day;
  h.month = month;
  h.year = year;
  h.hour = hour;
  h.minute = minute;
  h.second = second;
  return h;
}

// Every event posted under a name, with its state object.
class StateRequests : public QueueListener {
 public:
  void OnEvent(const QueueEvent& event) override { events.push_back(event); }
  std::vector<QueueEvent> events;
};

class SaveScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    game.saveGames = &access;
    game.Events().AddListener(&requests);
    folder = ToNativePath(SavegamesFolder());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    game.Events().Dispatch();
    // A state handed over in a recorded request goes with the last copy of the request.
    game.Events().RemoveListener(&requests);
    game.saveGames = nullptr;
    ScreenFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  void MakeSavegame(const std::string& file) {
    std::filesystem::create_directories(folder);
    FILE* f = std::fopen((folder + file).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::vector<QueueEvent> Posted(const char* name) {
    game.Events().Dispatch();
    std::vector<QueueEvent> out;
    for (const QueueEvent& e : requests.events)
      if (e.id == game.Events().FindEvent(name)) out.push_back(e);
    return out;
  }
  // The state handed over by the one change request posted so far; null (and a failure) when
  // there is not exactly one.
  // The one change requested: the state it hands over (owned) with the parameters and the
  // lent objects the engine gives that state in place of its own.
  QueueEvent TheChangeRequested() {
    const std::vector<QueueEvent> changes = Posted(event_name::kChangeState);
    EXPECT_EQ(changes.size(), 1u);
    return changes.size() == 1 ? changes[0] : QueueEvent();
  }

  FakeSaveAccess access;
  StateRequests requests;
  std::string folder;
};

TEST_F(SaveScreenTest, ListIsOrderedBySaveTimeWithDatesDuplicatesAndUnreadableFiles) {
  access.headers["later.sav"] = Header("later", 1, 5, 2023, 10, 0, 0);
  access.headers["earlier.sav"] = Header("earlier", 31, 12, 2022, 23, 59, 59);
  access.headers["twin2.sav"] = Header("twin", 2, 5, 2023, 8, 7, 6);
  access.headers["twin1.sav"] = Header("twin", 2, 5, 2023, 8, 7, 6);
  for (const char* file : {"later.sav", "earlier.sav", "twin2.sav", "twin1.sav", "broken.sav", "notes.txt"})
    MakeSavegame(file);

  const std::vector<SaveRow> rows = ListSavegames(SavegamesFolder(), &access);
  std::vector<std::string> files, dates, names;
  for (const SaveRow& row : rows) {
    files.push_back(std::filesystem::path(ToNativePath(row.path)).filename().string());
    dates.push_back(SaveDateText(row.header));
    names.push_back(row.header.name);
  }
  EXPECT_EQ(files, (std::vector<std::string>{"broken.sav", "earlier.sav", "later.sav", "twin1.sav", "twin2.sav"}));
  EXPECT_EQ(dates, (std::vector<std::string>{"00.00.0000 00:00:00", "31.12.2022 23:59:59", "01.05.2023 10:00:00",
                                             "02.05.2023 08:07:06", "02.05.2023 08:07:06"}));
  EXPECT_EQ(names, (std::vector<std::string>{"", "earlier", "later", "twin", "twin"}));
}

TEST_F(SaveScreenTest, LoadScreenWithoutSavegamesHasAnEmptyListAndNoLoad) {
  auto* screen = new GSLoadGame();
  stack.PushStateAndInit(screen);
  EXPECT_EQ(screen->SaveListControl()->GetRowCount(), 0);
  EXPECT_FALSE(screen->LoadButton()->IsEnabled());
  screen->SaveListControl()->Notify(gui_evt::kListRowClick, -1, -1);  // a click beside every row
  EXPECT_FALSE(screen->LoadButton()->IsEnabled());
  screen->Load();
  EXPECT_TRUE(Posted(event_name::kChangeState).empty());
}

TEST_F(SaveScreenTest, LoadListHasThePaleListLook) {
  auto* screen = new GSLoadGame();
  stack.PushStateAndInit(screen);
  frontendtest::ExpectPaleListLook(*screen->SaveListControl());
}

TEST_F(SaveScreenTest, LoadingUsesTheRowsOwnFileNotTheNameInside) {
  ClassFactory::Register("GSGame", []() -> Prototype* { return new StandInGame(); }, false);
  // The file was renamed outside the game: its header still names the old one.
  access.headers["Renamed.sav"] = Header("Original", 1, 1, 2024, 12, 0, 0);
  MakeSavegame("Renamed.sav");
  auto* screen = new GSLoadGame();
  stack.PushStateAndInit(screen);
  ASSERT_EQ(screen->SaveListControl()->GetRowCount(), 1);
  EXPECT_EQ(screen->SaveListControl()->GetCellText(0, 2), "Original");
  screen->SaveListControl()->Select(0);
  screen->Load();
  QueueEvent change = TheChangeRequested();
  std::unique_ptr<GameState> state = change.owned.Take<GameState>();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetName(), "GSGame");
  EXPECT_EQ(ToNativePath(change.params.GetString("LoadSavedGame")), folder + "Renamed.sav");
}

namespace {

// The headers as the program reads them: the game's own savegame reader on the files.
class FileSaveAccess : public FakeSaveAccess {
 public:
  SaveGameInfo ReadHeader(const std::string& path) override { return ReadSaveGameInfo(path); }
};

// Little-endian bytes laid by hand: a chunk is a u16 id, a u32 payload size and the payload.
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
std::string U32(uint32_t v) { return U16(uint16_t(v & 0xFFFF)) + U16(uint16_t(v >> 16)); }
std::string Str(const std::string& text) { return U32(uint32_t(text.size())) + text; }
std::string ChunkBytes(uint16_t id, const std::string& payload) { return U16(id) + U32(uint32_t(payload.size())) + payload; }
// The header chunk: 2.3.2025 4:05:06, reserved 0, the name and the location.
std::string HeaderChunk(const std::string& name, const std::string& location) {
  std::string payload;
  for (uint32_t v : {2u, 3u, 2025u, 4u, 5u, 6u, 0u}) payload += U32(v);
  return ChunkBytes(0x1000, payload + Str(name) + Str(location));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && whole;
}

// Counts the characters a frame hands the renderer to draw.
class CountingRenderer : public fakes::RecordingRenderer {
 public:
  void DrawText(IFont*, int32_t, int32_t, const std::string& text, uint32_t) override { drawn += text.size(); }
  void DrawTextScaled(IFont*, int32_t, int32_t, const std::string& text, float, float, uint32_t) override {
    drawn += text.size();
  }
  size_t drawn = 0;
};

// A fixed-width font that counts the characters it is asked to measure.
class CountingFont : public fakes::FixedFont {
 public:
  int32_t GetTextWidth(const std::string& text) override {
    measured += text.size();
    return FixedFont::GetTextWidth(text);
  }
  int32_t GetTextHeight(const std::string& text) override {
    measured += text.size();
    return FixedFont::GetTextHeight(text);
  }
  size_t measured = 0;
};

}  // namespace

// The writer puts the header first, but a reader takes the chunks in any order: a savegame
// whose header chunk comes second is listed with its name, date and location.
TEST_F(SaveScreenTest, ASavegameWhoseHeaderChunkComesSecondIsListedWithItsName) {
  FileSaveAccess files;
  game.saveGames = &files;
  std::filesystem::create_directories(folder);
  // A chunk long enough to be passed over by its size, then the header.
  const std::string bytes = ChunkBytes(0x1015, U32(0) + std::string(2000, '\x7F')) + HeaderChunk("Second", "Beta Sector");
  ASSERT_TRUE(WriteFile(folder + "second.sav", bytes));
  auto* screen = new GSLoadGame();
  stack.PushStateAndInit(screen);
  DefaultListCtrl& list = *screen->SaveListControl();
  ASSERT_EQ(list.GetRowCount(), 1);
  EXPECT_EQ(list.GetCellText(0, 0), "02.03.2025 04:05:06");
  EXPECT_EQ(list.GetCellText(0, 1), "Beta Sector");
  EXPECT_EQ(list.GetCellText(0, 2), "Second");
  game.saveGames = &access;
}

// A savegame far under the size limit whose header holds a name of 7 MB: the list keeps of the
// name what a row can show and the row its file, and a frame of the load screen measures and
// draws of it only what a row can show. Counted in characters, not timed: the name alone is 7,340,032 of them,
// a frame of this screen with ordinary names handles a few hundred.
TEST_F(SaveScreenTest, ASevenMegabyteNameCostsAFrameOnlyWhatTheRowShows) {
  FileSaveAccess files;
  game.saveGames = &files;
  CountingFont font;
  game.fonts["GUI.Medium"] = &font;
  game.fonts["Big"] = &font;
  CountingRenderer counter;
  game.renderer = &counter;
  std::filesystem::create_directories(folder);
  const std::string name(size_t{7} << 20, 'N');
  ASSERT_TRUE(WriteFile(folder + "huge.sav", HeaderChunk(name, "Alpha Sector")));

  auto* screen = new GSLoadGame();
  stack.PushStateAndInit(screen);
  DefaultListCtrl& list = *screen->SaveListControl();
  ASSERT_EQ(list.GetRowCount(), 1);
  EXPECT_EQ(list.GetCellText(0, 2), name.substr(0, kListedTextBytes));
  EXPECT_EQ(list.GetCellText(0, 1), "Alpha Sector");
  GUIManager& gui = GUIManager::Instance();
  gui.SetRenderer(&counter);
  constexpr size_t kFrameBound = 64 * 1024;  // characters: far above a row, far below the name
  for (int frame = 0; frame < 3; ++frame) {
    if (frame == 1) list.Select(0);  // selected and hot rows are drawn in other colours
    if (frame == 2) screen->Update(0.05f);
    font.measured = counter.drawn = 0;
    gui.Update(0.05f);
    gui.Render();
    EXPECT_GT(counter.drawn, 0u) << "frame " << frame;
    EXPECT_LE(counter.drawn, kFrameBound) << "frame " << frame;
    EXPECT_LE(font.measured, kFrameBound) << "frame " << frame;
  }
  gui.SetRenderer(nullptr);
  ClassFactory::Register("GSGame", []() -> Prototype* { return new StandInGame(); }, false);
  screen->Load();
  QueueEvent change = TheChangeRequested();
  ASSERT_NE(change.owned.Take<GameState>(), nullptr);
  EXPECT_EQ(ToNativePath(change.params.GetString("LoadSavedGame")), folder + "huge.sav");
  game.saveGames = &access;
  game.renderer = &game.recordingRenderer;
}

// A savegame whose header declares a name of 16 MB of zero bytes is a sparse file of a few
// kilobytes on disk. However many of them the folder holds, each row keeps no more of a name or
// a location than a row shows, so the list's memory is bounded by the number of files; the
// rows still show what lies behind the name.
TEST_F(SaveScreenTest, AFolderOfSparseFilesWithHugeNamesIsListedInBoundedMemory) {
  FileSaveAccess files;
  game.saveGames = &files;
  std::filesystem::create_directories(folder);
  constexpr uint32_t kNameBytes = 16000000;  // the file stays under the size a savegame may have
  std::string head;
  for (uint32_t v : {2u, 3u, 2025u, 4u, 5u, 6u, 0u}) head += U32(v);
  const std::string tail = Str("Alpha Sector");
  const std::string start = U16(0x1000) + U32(uint32_t(head.size()) + 4 + kNameBytes + uint32_t(tail.size())) + head +
                            U32(kNameBytes);
  constexpr int kFiles = 20;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = folder + "sparse" + std::to_string(i) + ".sav";
    ASSERT_TRUE(WriteFile(path, start));
    std::filesystem::resize_file(path, start.size() + kNameBytes);
    FILE* f = std::fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(tail.data(), 1, tail.size(), f), tail.size());
    ASSERT_EQ(std::fclose(f), 0);
  }
  const std::vector<SaveRow> rows = ListSavegames(SavegamesFolder(), &files);
  ASSERT_EQ(rows.size(), size_t{kFiles});
  size_t held = 0;
  for (const SaveRow& row : rows) {
    EXPECT_EQ(row.header.name, std::string(kListedTextBytes, '\0'));
    EXPECT_EQ(row.header.location, "Alpha Sector");
    EXPECT_EQ(row.header.year, 2025);
    held += row.header.name.capacity() + row.header.location.capacity();
  }
  EXPECT_LE(held, rows.size() * 2 * (kListedTextBytes + 32));
  game.saveGames = &access;
}

TEST(SaveNameTest, OnlyPlainNamesOfUpToFiftyCharactersAreTaken) {
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {
      {"My Game", true},          {"QuickSave", true},     {"a_b-c!#9", true},
      {std::string(50, 'x'), true}, {"", true},            {std::string(51, 'x'), false},
      {"../options", false},      {"sub/name", false},     {"back\\slash", false},
      {"name.dat", false},        {"100%", false},         {"tab\there", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAcceptableSaveName(c.name), c.taken) << c.name;
}

class SaveGameScreenTest : public SaveScreenTest {
 protected:
  GSSaveGame* Open(bool withGame = true) {
    auto* screen = new GSSaveGame();
    if (withGame) screen->Objects().Set<GameState>("GSGame", &running);
    screen->Params().SetString("InGame", "1");
    stack.PushStateAndInit(screen);
    return screen;
  }
  StandInGame running;
};

// Both screens put their list in its place with its three columns and list the savegames oldest
// first by the whole time of saving: each pair below is decided by one field while every later
// field says the opposite, and the file names run the other way round.
TEST_F(SaveGameScreenTest, BothListsStandInTheirPlacesAndShowTheSavegamesOldestFirstByEachFieldOfTheTime) {
  struct Time {
    int year, month, day, hour, minute, second;
  };
  const Time oldestFirst[] = {
      {2021, 12, 31, 23, 59, 59}, {2022, 1, 1, 0, 0, 0},     // the year decides
      {2022, 3, 31, 23, 59, 59},  {2022, 4, 1, 0, 0, 0},     // the month
      {2022, 4, 1, 23, 59, 59},   {2022, 4, 2, 0, 0, 0},     // the day
      {2022, 4, 2, 7, 59, 59},    {2022, 4, 2, 8, 0, 0},     // the hour
      {2022, 4, 2, 8, 6, 59},     {2022, 4, 2, 8, 7, 0},     // the minute
      {2022, 4, 2, 8, 7, 5},      {2022, 4, 2, 8, 7, 6},     // the second
  };
  std::vector<std::string> names, dates;
  const size_t count = std::size(oldestFirst);
  for (size_t i = 0; i < count; ++i) {
    const Time& t = oldestFirst[i];
    const std::string name = "Save" + std::to_string(10 + i);
    const std::string file = std::string(1, char('z' - i)) + ".sav";
    access.headers[file] = Header(name, t.day, t.month, t.year, t.hour, t.minute, t.second);
    MakeSavegame(file);
    names.push_back(name);
    dates.push_back(SaveDateText(access.headers[file]));
  }
  EXPECT_EQ(dates.front(), "31.12.2021 23:59:59");
  struct ListScreen {
    const char* what;
    std::function<ListCtrl*()> open;
    Rect place;  // left, top, right, bottom on the screen
  };
  const ListScreen screens[] = {
      {"load screen",
       [this]() -> ListCtrl* {
         auto* screen = new GSLoadGame();
         stack.PushStateAndInit(screen);
         return screen->SaveListControl();
       },
       Rect{60, 60, 740, 480}},
      {"save screen", [this]() -> ListCtrl* { return Open()->SaveListControl(); }, Rect{60, 240, 740, 560}},
  };
  for (const ListScreen& s : screens) {
    SCOPED_TRACE(s.what);
    ListCtrl* list = s.open();
    const Rect at = list->GetRootRect();
    EXPECT_EQ((std::vector<int32_t>{at.left, at.top, at.right, at.bottom}),
              (std::vector<int32_t>{s.place.left, s.place.top, s.place.right, s.place.bottom}));
    EXPECT_EQ(list->Style, 7u);  // selects with the mouse, a header, no bar while all fit
    // "Save Date" 220 and "Location" 200 wide, "Saved Name" the rest.
    ASSERT_EQ(list->Columns().size(), 3u);
    EXPECT_EQ(list->Columns()[0].caption, "Save Date");
    EXPECT_EQ(list->Columns()[0].requested, 220);
    EXPECT_EQ(list->Columns()[1].caption, "Location");
    EXPECT_EQ(list->Columns()[1].requested, 200);
    EXPECT_EQ(list->Columns()[2].caption, "Saved Name");
    EXPECT_EQ(list->Columns()[2].requested, -1);
    ASSERT_EQ(list->GetRowCount(), static_cast<int32_t>(count));
    std::vector<std::string> shownNames, shownDates;
    for (int32_t row = 0; row < list->GetRowCount(); ++row) {
      shownDates.push_back(list->GetCellText(row, 0));
      shownNames.push_back(list->GetCellText(row, 2));
    }
    EXPECT_EQ(shownNames, names);
    EXPECT_EQ(shownDates, dates);
  }
}

// The save screen's columns are left-aligned and centred in their height.
TEST_F(SaveGameScreenTest, TheSaveListsColumnsAreLeftAlignedAndVerticallyCentred) {
  GSSaveGame* screen = Open();
  for (const ListColumn& column : screen->SaveListControl()->Columns()) EXPECT_EQ(column.alignment, 13u) << column.caption;
}

// "Back" hands the options screen what it was given: the game, lent as the state it is, and
// "InGame".
TEST_F(SaveGameScreenTest, BackLendsTheGameOnToTheOptionsScreen) {
  GSSaveGame* screen = Open();
  screen->BackToOptions();
  QueueEvent change = TheChangeRequested();
  std::unique_ptr<GameState> options = change.owned.Take<GameState>();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->GetName(), "GSOptions");
  EXPECT_EQ(change.objects.Get<GameState>("GSGame"), &running);
  EXPECT_EQ(change.params.GetString("InGame"), "1");
}

TEST_F(SaveGameScreenTest, RefusedNamesWriteNothingAndKeepTheScreen) {
  GSSaveGame* screen = Open();
  for (const char* name : {"../../options", "a.b", "%s%s", "x/y", ".", ".."}) {
    screen->NameEdit()->SetCaption(name);
    EXPECT_FALSE(screen->Save()) << name;
  }
  EXPECT_TRUE(access.saves.empty());
  EXPECT_TRUE(Posted(event_name::kPopState).empty());
}

TEST_F(SaveGameScreenTest, SavingMakesTheFolderAndTellsThePlayer) {
  ASSERT_FALSE(std::filesystem::exists(folder));
  GSSaveGame* screen = Open();
  screen->NameEdit()->SetCaption("My Game");
  EXPECT_TRUE(screen->Save());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  ASSERT_EQ(access.saves.size(), 1u);
  EXPECT_EQ(access.saves[0].first, &running);
  EXPECT_EQ(ToNativePath(access.saves[0].second), folder + "My Game.sav");
  EXPECT_EQ(access.messages, std::vector<std::string>{"Game saved/5"});
  EXPECT_EQ(Posted(event_name::kPopState).size(), 1u);
}

// Enter in an emptied field still saves: the file is "savegames\.sav", and both lists show it
// as they show any other savegame, the load screen loading that very file.
TEST_F(SaveGameScreenTest, EnterInTheEmptyFieldSavesAsDotSavWhichIsListedLikeAnyOther) {
  GSSaveGame* screen = Open();
  screen->NameEdit()->SetCaption("");
  screen->NameEdit()->Notify(gui_evt::kTextChanged);
  screen->NameEdit()->Notify(gui_evt::kEnterPressed);
  ASSERT_EQ(access.saves.size(), 1u);
  EXPECT_EQ(ToNativePath(access.saves[0].second), folder + ".sav");
  EXPECT_EQ(access.messages, std::vector<std::string>{"Game saved/5"});
  EXPECT_EQ(Posted(event_name::kPopState).size(), 1u);

  access.headers[".sav"] = Header("", 3, 4, 2024, 5, 6, 7);
  MakeSavegame(".sav");
  const std::vector<SaveRow> rows = ListSavegames(SavegamesFolder(), &access);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ToNativePath(rows[0].path), folder + ".sav");
  ClassFactory::Register("GSGame", []() -> Prototype* { return new StandInGame(); }, false);
  auto* load = new GSLoadGame();
  stack.PushStateAndInit(load);
  ASSERT_EQ(load->SaveListControl()->GetRowCount(), 1);
  EXPECT_EQ(load->SaveListControl()->GetCellText(0, 0), "03.04.2024 05:06:07");
  load->SaveListControl()->Select(0);
  requests.events.clear();
  load->Load();
  QueueEvent change = TheChangeRequested();
  ASSERT_NE(change.owned.Take<GameState>(), nullptr);
  EXPECT_EQ(ToNativePath(change.params.GetString("LoadSavedGame")), folder + ".sav");
}

TEST_F(SaveGameScreenTest, AFailedSaveIsToldToThePlayer) {
  access.saveWorks = false;
  GSSaveGame* screen = Open();
  screen->NameEdit()->SetCaption("My Game");
  EXPECT_FALSE(screen->Save());
  EXPECT_EQ(access.messages, std::vector<std::string>{"Game not saved/5"});
  EXPECT_EQ(Posted(event_name::kPopState).size(), 1u);
}

TEST_F(SaveGameScreenTest, WithoutTheGameNothingIsSavedAndTheScreenCloses) {
  GSSaveGame* screen = Open(false);
  screen->NameEdit()->SetCaption("My Game");
  EXPECT_FALSE(screen->Save());
  EXPECT_TRUE(access.saves.empty());
  EXPECT_EQ(Posted(event_name::kPopState).size(), 1u);
}

TEST_F(SaveGameScreenTest, ChoosingARowTakesItsFileNameSoSavingOverwritesIt) {
  access.headers["Slot 1.sav"] = Header("Something else", 1, 1, 2024, 12, 0, 0);
  MakeSavegame("Slot 1.sav");
  GSSaveGame* screen = Open();
  ASSERT_EQ(screen->SaveListControl()->GetRowCount(), 1);
  screen->SaveListControl()->Select(0);
  screen->SaveListControl()->Notify(gui_evt::kListRowClick, 0);
  EXPECT_EQ(screen->NameEdit()->GetCaption(), "Slot 1");
  screen->Save();
  ASSERT_EQ(access.saves.size(), 1u);
  EXPECT_EQ(ToNativePath(access.saves[0].second), folder + "Slot 1.sav");
}

TEST_F(SaveGameScreenTest, TheNameFieldTakesOnlyAcceptedCharactersUpToFifty) {
  GSSaveGame* screen = Open();
  EXPECT_EQ(screen->NameEdit()->GetFilter(), kSaveNameCharacters);
  EXPECT_STREQ(kSaveNameCharacters, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789 !#");
  EXPECT_TRUE(screen->NameEdit()->HasFocus());
  // Typed: what the filter refuses is dropped, and the field stops at fifty characters.
  const std::string typed = "My.Game/1:" + std::string(60, 'x');
  for (unsigned char c : typed) {
    InputEvent e;
    e.type = kInputEventChar;
    e.c = c;
    GUIManager::Instance().TranslateInput(e);
  }
  EXPECT_EQ(screen->NameEdit()->GetCaption(), "MyGame1" + std::string(43, 'x'));
}

}  // namespace

// Each control of the save screen runs its own action when it raises its event.
TEST_F(SaveGameScreenTest, EachControlsEventRunsItsAction) {
  struct Case {
    const char* what;
    std::function<void(GSSaveGame&)> raise;
    size_t saves;   // savegames written
    bool options;   // changed to the options screen
  };
  const Case cases[] = {
      {"Save Game clicked", [](GSSaveGame& s) { FindByCaption(s.GetScreen(), "Save Game")->Notify(gui_evt::kClicked); },
       1, false},
      {"Enter in the field", [](GSSaveGame& s) { s.NameEdit()->Notify(gui_evt::kEnterPressed); }, 1, false},
      {"row double-clicked", [](GSSaveGame& s) { s.SaveListControl()->Notify(gui_evt::kListDoubleClick, 0); }, 1,
       false},
      {"Back clicked", [](GSSaveGame& s) { FindByCaption(s.GetScreen(), "Back")->Notify(gui_evt::kClicked); }, 0,
       true},
  };
  access.headers["Slot 1.sav"] = Header("Something else", 1, 1, 2024, 12, 0, 0);
  MakeSavegame("Slot 1.sav");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    access.saves.clear();
    GSSaveGame* screen = Open();
    ASSERT_EQ(screen->SaveListControl()->GetRowCount(), 1);
    screen->SaveListControl()->Select(0);
    if (std::string(c.what) != "row double-clicked") screen->NameEdit()->SetCaption("Slot 1");
    c.raise(*screen);
    ASSERT_EQ(access.saves.size(), c.saves);
    if (c.saves == 1) {
      EXPECT_EQ(ToNativePath(access.saves[0].second), folder + "Slot 1.sav");
    }
    const std::vector<QueueEvent> changes = Posted(event_name::kChangeState);
    EXPECT_EQ(changes.size(), c.options ? 1u : 0u);
    requests.events.clear();
  }
}

// "Save Game" is offered while the field holds a name, and follows what is typed.
TEST_F(SaveGameScreenTest, SaveGameIsOfferedOnlyWithAName) {
  GSSaveGame* screen = Open();
  Component* save = FindByCaption(screen->GetScreen(), "Save Game");
  ASSERT_NE(save, nullptr);
  screen->NameEdit()->SetCaption("");
  screen->NameEdit()->Notify(gui_evt::kTextChanged);
  EXPECT_FALSE(save->IsEnabled());
  screen->NameEdit()->SetCaption("x");
  screen->NameEdit()->Notify(gui_evt::kTextChanged);
  EXPECT_TRUE(save->IsEnabled());
}

// With the name emptied, Tab lands on the disabled "Save Game" as on any stop; Tab leads on
// from it and round to the name again, where typing works once more.
TEST_F(SaveGameScreenTest, TabLeadsPastTheDisabledSaveGameBackToTheName) {
  GSSaveGame* screen = Open();
  Component* save = FindByCaption(screen->GetScreen(), "Save Game");
  ASSERT_NE(save, nullptr);
  screen->NameEdit()->SetCaption("");
  screen->NameEdit()->Notify(gui_evt::kTextChanged);
  ASSERT_FALSE(save->IsEnabled());
  GUIManager& gui = GUIManager::Instance();
  auto send = [&gui](int type, int code) {
    InputEvent e;
    e.type = type;
    if (type == kInputEventChar)
      e.c = code;
    else
      e.a = static_cast<int16_t>(code);
    gui.TranslateInput(e);
  };
  ASSERT_EQ(gui.GetFocus(), screen->NameEdit());
  send(kInputEventKeyDown, kKeyTab);
  EXPECT_EQ(gui.GetFocus(), save);
  send(kInputEventChar, 'q');  // a disabled focus takes no keys
  bool backAtTheName = false;
  for (int stop = 0; stop < 8 && !backAtTheName; ++stop) {
    send(kInputEventKeyDown, kKeyTab);
    backAtTheName = gui.GetFocus() == screen->NameEdit();
  }
  ASSERT_TRUE(backAtTheName);
  send(kInputEventChar, 'x');
  EXPECT_EQ(screen->NameEdit()->GetCaption(), "x");
  EXPECT_TRUE(save->IsEnabled());
}

// On the load screen a row click offers "Load Game"; a double click, "Load Game" and "Back"
// leave for the game and the menu.
TEST_F(SaveScreenTest, EachLoadControlsEventRunsItsAction) {
  ClassFactory::Register("GSGame", []() -> Prototype* { return new StandInGame(); }, false);
  access.headers["Slot 1.sav"] = Header("One", 1, 1, 2024, 12, 0, 0);
  MakeSavegame("Slot 1.sav");
  struct Case {
    const char* what;
    std::function<void(GSLoadGame&)> raise;
    const char* changedTo;
  } cases[] = {
      {"row double-clicked", [](GSLoadGame& s) { s.SaveListControl()->Notify(gui_evt::kListDoubleClick, 0); },
       "GSGame"},
      {"Load Game clicked", [](GSLoadGame& s) { s.LoadButton()->Notify(gui_evt::kClicked); }, "GSGame"},
      {"Back clicked", [](GSLoadGame& s) { FindByCaption(s.GetScreen(), "Back")->Notify(gui_evt::kClicked); },
       "GSMenu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* screen = new GSLoadGame();
    stack.PushStateAndInit(screen);
    ASSERT_FALSE(screen->LoadButton()->IsEnabled());
    screen->SaveListControl()->Select(0);
    screen->SaveListControl()->Notify(gui_evt::kListRowClick, 0);
    EXPECT_TRUE(screen->LoadButton()->IsEnabled());
    c.raise(*screen);
    std::vector<QueueEvent> changes = Posted(event_name::kChangeState);
    ASSERT_EQ(changes.size(), 1u);
    // The game goes as a state built for the file, the menu by its name.
    std::unique_ptr<GameState> state = changes[0].owned.Take<GameState>();
    EXPECT_EQ(state != nullptr ? state->GetName() : changes[0].text, c.changedTo);
    requests.events.clear();
  }
}
