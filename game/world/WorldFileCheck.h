// `WorldFileCheck`: what one load of a world file found to differ from what the file declares.
//
// The format has no count of sectors and no end marker, so a damaged file is known only by
// what does not add up: a field that runs past its chunk, a record with bytes left over, a
// child id the world chunk never holds, a sector that comes twice, an object in a sector the
// file does not hold. Each such mismatch makes the load "read in part", so that nobody saves
// what was read over the file as if it were all of it. Our own writer never makes one, so a
// file it wrote always reads whole.
//
// A hostile file may hold millions of mismatches: the first is logged, the rest are counted
// and named in one closing line.
//
// Depends on engine/core's log only.
#pragma once

#include <cstdint>

class Stream;

class WorldFileCheck {
 public:
  // Notes one mismatch; the first one is logged as "World::Load <text>: read in part".
  void Mismatch(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Whether the stream, a record's payload, was read to its end and not beyond it.
  static bool ReadExactly(const Stream& record);
  // Notes that the record named by the format was not read exactly: a field ran past its
  // payload, or bytes were left behind its fields.
  void RecordMismatch(const Stream& record, const char* format, ...) __attribute__((format(printf, 3, 4)));

  bool Whole() const { return mismatches_ == 0; }
  // Logs how many mismatches followed the first one, when any did.
  void LogSummary() const;

 private:
  uint64_t mismatches_ = 0;
};
