#include "game/editor/EditorWorldFile.h"

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/Stream.h"
#include "engine/core/StringUtil.h"
#include "game/world/World.h"
#include "game/world/WorldName.h"

namespace editorfile {

namespace {

// World files the editor reads whole; the world reader itself reads larger files as they come,
// but the editor wants to parse the same bytes twice (check, then replace).
constexpr uint64_t kMaxWorldFileBytes = 256ull << 20;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  FileStream file;
  if (!file.Open(path, kStreamRead)) {
    Log("GSEdit::LoadWorld cannot open %s", path.c_str());
    return false;
  }
  const uint64_t size = file.Size();
  if (size > kMaxWorldFileBytes) {
    Log("GSEdit::LoadWorld %s is too large for a world file", path.c_str());
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  const uint32_t got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  bytes.resize(got);
  return true;
}

// Copies the file at `path` (when there is one) to KeptDamagedPath, replacing what is there.
bool KeepReplaced(const std::string& path) {
  const std::string from = ToNativePath(path);
  const std::string to = ToNativePath(KeptDamagedPath(path));
  std::error_code error;
  if (!std::filesystem::exists(from, error)) return true;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    LogError("GSEdit::SaveWorld cannot keep the damaged %s as %s (%s): it is not written over", path.c_str(),
             KeptDamagedPath(path).c_str(), error.message().c_str());
    return false;
  }
  LogWarning("GSEdit::SaveWorld kept the damaged %s as %s", path.c_str(), KeptDamagedPath(path).c_str());
  return true;
}

}  // namespace

std::string DoorTargetWorldName(const std::string& doorTarget) {
  const std::string name = doorTarget.substr(0, doorTarget.find(','));
  return name.empty() ? std::string(kDefaultWorldName) : name;
}

std::string WorldFilePath(const std::string& programFolder, const std::string& plainName) {
  if (!IsWorldName(plainName)) return std::string();
  std::string path = programFolder;
  path += "data\\";
  path += plainName;
  path += ".dat";
  return path;
}

std::string KeptDamagedPath(const std::string& path) { return path + ".bad"; }

bool SaveWorldFile(World& world, const std::string& path, bool keepReplaced) {
  AtomicFileStream out(path);
  if (!out.IsOpen()) {
    Log("GSEdit::SaveWorld cannot create %s", path.c_str());
    return false;
  }
  if (!world.Save(out)) {
    Log("GSEdit::SaveWorld could not write the sectors of %s", path.c_str());
    return false;  // the temporary file goes with the stream
  }
  // A copy, not a move: until the commit the file stays where the game looks for it.
  if (keepReplaced && !KeepReplaced(path)) return false;
  if (!out.Commit()) {
    Log("GSEdit::SaveWorld could not complete %s", path.c_str());
    return false;
  }
  return true;
}

bool LoadWorldFile(World& world, const std::string& path, bool* readWhole) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;

  // The world reader empties its world before it knows whether the file is one; a world of its
  // own takes that risk, and the edited world is loaded only from bytes known to be good.
  World check;
  check.SetEngine(world.Engine());
  MemoryStream checkIn(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  if (!check.Load(checkIn)) {
    Log("GSEdit::LoadWorld %s is not a world file", path.c_str());
    return false;
  }
  MemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()), kStreamRead);
  bool whole = false;
  if (!world.Load(in, &whole)) {
    Log("GSEdit::LoadWorld could not replace the world with %s", path.c_str());
    return false;
  }
  if (!whole)
    LogWarning("GSEdit::LoadWorld %s is damaged and was read only in part: a save over it keeps it as %s",
               path.c_str(), KeptDamagedPath(path).c_str());
  if (readWhole != nullptr) *readWhole = whole;
  return true;
}

}  // namespace editorfile
