// World files as the editor names, writes and reads them.
//
// A world name comes from the "World Name" edit or from a door target, both typed by hand or
// read from a world file, so it is filtered before it becomes part of a path by the rule the
// game uses too (game/world/WorldName.h), raised to upper case as the game raises the names of
// doors, so that the editor writes the file the game looks for. Paths are put together from
// pieces, never through a format string.
//
// Writing goes through a temporary file that replaces the old one only when everything was
// written; reading goes into a world of its own first, so that a missing file or one that is
// no world file leaves the world being edited as it was. A damaged file that loads only in part
// is said so, and the save over it keeps it beside the new one as <file>.bad, so that what the
// editor could not read of it is not lost.
//
// Depends on engine/core (streams, the atomic file) and game/world (the world's own reader and
// writer, the world-name rule). Knows nothing of the panels.
#pragma once

#include <string>

class World;

namespace editorfile {

// The name used when the "World Name" edit (or a door target) is empty.
inline constexpr const char* kDefaultWorldName = "world";

// The world named by a door target "NAME" or "NAME,height": the text before the first ',',
// "world" when that is empty. Not filtered yet (WorldNameOf does that).
std::string DoorTargetWorldName(const std::string& doorTarget);

// programFolder + "data\" + name + ".dat" for a world name (IsWorldName); empty for any other.
std::string WorldFilePath(const std::string& programFolder, const std::string& plainName);

// The file a damaged world file is kept as: the path + ".bad".
std::string KeptDamagedPath(const std::string& path);

// Writes the world to the path through a temporary file. False, with one log line, when the
// file cannot be made or written; an earlier file of that name is then untouched. With
// keepReplaced the file the new one replaces is first kept as KeptDamagedPath (an earlier one
// there is replaced); when it cannot be kept nothing is written (false, one log line).
bool SaveWorldFile(World& world, const std::string& path, bool keepReplaced = false);

// Replaces the world's content with the file's. The file is read and checked in a world of
// its own first; when it cannot be opened or is no world file the world is left as it was
// and the answer is false, with one log line. `readWhole`, when given, tells whether all of
// the file was read (World::Load); a file read only in part is logged as a warning. Geometry
// is not built.
bool LoadWorldFile(World& world, const std::string& path, bool* readWhole = nullptr);

}  // namespace editorfile
