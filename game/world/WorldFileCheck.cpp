/*
 * Counts the mismatches found in one world load, formats and logs only the first as "World::Load
 * ...: read in part", and leaves the rest to one count line from LogSummary. RecordMismatch turns
 * a record stream's end-of-file state and position into the wording before passing it to Mismatch.
 */
#include "game/world/WorldFileCheck.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"

namespace {

constexpr size_t kLineSize = 512;

}  // namespace

void WorldFileCheck::Mismatch(const char* format, ...) {
  // The post-increment counts every call, but only the first goes on to format and log.
  if (mismatches_++ != 0) return;
  char text[kLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  Log("World::Load %s: read in part", text);
}

// Both tests are needed: a stream that hit end of file read past its payload, even when its
// position equals its size.
bool WorldFileCheck::ReadExactly(const Stream& record) { return !record.IsEOF() && record.Tell() == record.Size(); }

void WorldFileCheck::RecordMismatch(const Stream& record, const char* format, ...) {
  if (mismatches_ != 0) {  // only the first is logged: nothing to word
    ++mismatches_;
    return;
  }
  char what[kLineSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(what, sizeof(what), format, args);
  va_end(args);
  const auto size = static_cast<unsigned long long>(record.Size());
  // Without end of file, the position is where the fields stopped, short of the payload's size.
  if (record.IsEOF())
    Mismatch("%s runs past the end of its %llu bytes", what, size);
  else
    Mismatch("%s holds %llu bytes, its fields %llu", what, size, static_cast<unsigned long long>(record.Tell()));
}

void WorldFileCheck::LogSummary() const {
  if (mismatches_ > 1)
    Log("World::Load %llu more mismatches between what the file declares and what it holds",
        static_cast<unsigned long long>(mismatches_ - 1));
}
