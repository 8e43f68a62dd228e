// Feeds arbitrary bytes to the savegame reader and to the header reader of the load screen.
// What the reader accepts must survive a save: reading the written snapshot gives it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/ByteBuffer.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "game/play/SaveGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    return true;
  }();
  (void)quiet;
  if (size > 1u << 20) return 0;

  MemoryStream info(data, static_cast<uint32_t>(size), kStreamRead);
  SaveGameInfo header;
  ReadSaveGameInfo(info, header);

  MemoryStream in(data, static_cast<uint32_t>(size), kStreamRead);
  SaveGameSnapshot snapshot;
  if (!ReadSaveGame(in, snapshot)) return 0;

  ByteBuffer written;
  MemoryStream out(&written, kStreamWrite);
  if (!WriteSaveGame(snapshot, out)) std::abort();
  MemoryStream again(written.Data(), written.Size(), kStreamRead);
  SaveGameSnapshot back;
  if (!ReadSaveGame(again, back)) std::abort();
  // The reserved word is written as 0 whatever was read.
  snapshot.header.reserved = back.header.reserved = 0.0f;
  if (!(back == snapshot)) std::abort();
  return 0;
}
