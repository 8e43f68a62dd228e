// Writing over a file without risking it: the bytes go to a temporary file beside the
// target, which replaces the target only when everything was written.
//
//   AtomicFileStream out("savegames\\QuickSave.sav");
//   if (!out.IsOpen()) ...;                 // the target is untouched
//   WriteEverything(out);
//   if (!out.Commit()) ...;                 // a short write or a failed rename: target untouched
//
// Destroying or closing the stream before Commit discards the temporary file. Only mode 2
// (write) is offered; the target's folder must exist.
#pragma once

#include <string>

#include "engine/core/Stream.h"

class AtomicFileStream : public FileStream {
 public:
  AtomicFileStream() = default;
  // Opens for writing (mode 2).
  explicit AtomicFileStream(const std::string& path);
  AtomicFileStream(const AtomicFileStream&) = delete;
  AtomicFileStream& operator=(const AtomicFileStream&) = delete;
  ~AtomicFileStream() override;

  // Creates the temporary file for path; any mode but 2 is refused.
  bool Open(const std::string& path, uint32_t mode = kStreamWrite) override;
  bool OpenWide(const std::u16string& path, uint32_t mode) override;
  // Discards the temporary file.
  void Close() override;
  uint32_t Write(const void* buffer, uint32_t count) override;

  // Flushes the bytes to disk and renames the temporary file over the target. False (and
  // one log line) when a write came up short or the file could not be completed; the
  // target then keeps its earlier content.
  bool Commit();

  // Removes the temporary files that writes interrupted before their commit left in
  // `folder` (a dead program, a refused write cut short by a signal): only names of this
  // writer's own making ("<target>.tmp-<pid>-<n>"), and none of a process that still runs.
  // The number of files removed; each is one log line.
  static int RemoveLeftovers(const std::string& folder);

 private:
  void Discard();

  std::string targetPath_;
  std::string temporaryPath_;
  bool writeFailed_ = false;
  std::string writeError_;  // why the first short write came up short
};
