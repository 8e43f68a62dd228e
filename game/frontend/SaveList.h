// The savegames of the folder savegames as the load and save screens list them, and the rules
// for a savegame name the player types.
//
// Each row keeps the path of its own file: loading and overwriting use that path, never the
// name stored inside the file (outside data, which may name another file or none). Rows are
// ordered by the time of saving, oldest first; savegames from the same second all stay, in
// file-name order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/SaveGameAccess.h"

class ListCtrl;

struct SaveRow {
  std::string path;  // the file, as listed
  SaveGameInfo header;
};

// The characters a savegame name may hold: no folder separators, dots or format marks.
inline constexpr const char* kSaveNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-0123456789 !#";
inline constexpr size_t kSaveNameMaxLength = 50;

// "savegames\" under the program folder, with its final separator.
std::string SavegamesFolder();
// Makes the folder when it is missing; false (one log line) when it cannot be made.
bool EnsureSavegamesFolder();
// At most 50 characters of kSaveNameCharacters. The empty name is taken: it saves as
// "savegames\.sav", which the lists show like any other savegame.
bool IsAcceptableSaveName(const std::string& name);
// The file of a savegame name (a name that IsAcceptableSaveName takes).
std::string SavegamePath(const std::string& name);

// The "*.sav" files of the folder, read through the access (empty headers without one).
std::vector<SaveRow> ListSavegames(const std::string& folder, SaveGameAccess* access);
// "day.month.year hour:minute:second", zero-padded.
std::string SaveDateText(const SaveGameInfo& header);
// The three columns, each aligned as the screens' lists are (screen_kit::kListColumnAlignment),
// and one row per savegame; each row's data is its index in `rows`.
void AddSaveColumns(ListCtrl& list);
void FillSaveList(ListCtrl& list, const std::vector<SaveRow>& rows);
// The row of the list's selection, or null.
const SaveRow* SelectedSaveRow(const ListCtrl& list, const std::vector<SaveRow>& rows);
