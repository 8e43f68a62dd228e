/*
 * Finds and makes the savegames folder, checks typed names and turns them into paths. It reads the
 * "*.sav" files into rows sorted by save time, and maps list selections back to rows through the
 * index each row carries.
 */
#include "game/frontend/SaveList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/PositionalFormat.h"
#include "engine/core/StringUtil.h"
#include "engine/gui/ListBox.h"
#include "game/screenkit/ScreenLook.h"

namespace {

// Year comes first, so month 12 of one year sorts before month 1 of the next.
auto TimeKey(const SaveGameInfo& h) { return std::make_tuple(h.year, h.month, h.day, h.hour, h.minute, h.second); }
}  // namespace

std::string SavegamesFolder() { return AppPath("savegames\\"); }

bool EnsureSavegamesFolder() {
  const std::string folder = ToNativePath(SavegamesFolder());
  std::error_code error;
  // An existing folder returns at once without trying to create it.
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  // Checks again after creating, because a file of that name would block the folder without any
  // error.
  if (error || !std::filesystem::is_directory(folder, error)) {
    LogError("SaveList::EnsureSavegamesFolder cannot make %s", folder.c_str());
    return false;
  }
  return true;
}

bool IsAcceptableSaveName(const std::string& name) {
  // For example, "my.save" fails at the dot, while the empty name finds no bad character and is
  // accepted.
  if (name.size() > kSaveNameMaxLength) return false;
  return name.find_first_not_of(kSaveNameCharacters) == std::string::npos;
}

// For example, "run 2" becomes the folder followed by "run 2.sav".
std::string SavegamePath(const std::string& name) { return SavegamesFolder() + name + ".sav"; }

std::vector<SaveRow> ListSavegames(const std::string& folder, SaveGameAccess* access) {
  std::vector<std::string> files;
  ListFiles(folder + "*.sav", files, false, true);
  std::vector<SaveRow> rows;
  rows.reserve(files.size());
  for (const std::string& file : files) {
    SaveRow row;
    row.path = file;
    if (access != nullptr) row.header = access->ReadHeader(file);
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(), [](const SaveRow& a, const SaveRow& b) {
    const auto ka = TimeKey(a.header), kb = TimeKey(b.header);
    // Equal times fall back to the path, so the order is fixed and no save is dropped.
    return ka != kb ? ka < kb : a.path < b.path;
  });
  return rows;
}

std::string SaveDateText(const SaveGameInfo& h) {
  // The number after each colon is the width, so day 3 shows as 03 and the year takes four digits.
  return FormatPositional("%01:2%.%02:2%.%03:4% %04:2%:%05:2%:%06:2%", h.day, h.month, h.year, h.hour, h.minute,
                          h.second);
}

void AddSaveColumns(ListCtrl& list) {
  using screen_kit::kListColumnAlignment;
  list.AddColumn("Save Date", 220, kListColumnAlignment);
  list.AddColumn("Location", 200, kListColumnAlignment);
  list.AddColumn("Saved Name", -1, kListColumnAlignment);
}

void FillSaveList(ListCtrl& list, const std::vector<SaveRow>& rows) {
  list.ClearRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The row data is the index into rows, so a selection finds its row whatever order the list
    // shows.
    const int32_t row = list.AddRow(SaveDateText(rows[i].header), static_cast<int32_t>(i));
    list.SetCellText(row, 1, rows[i].header.location);
    list.SetCellText(row, 2, rows[i].header.name);
  }
}

const SaveRow* SelectedSaveRow(const ListCtrl& list, const std::vector<SaveRow>& rows) {
  const int32_t selected = list.GetSelected();
  // No selection (a negative index) or a stale one gives null.
  if (selected < 0 || selected >= list.GetRowCount()) return nullptr;
  const int32_t index = list.GetCellData(selected, 0);
  // Data from a list filled from other rows is rejected by this bounds check.
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(index)];
}
