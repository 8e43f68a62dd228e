// Stream base: the typed, line and string operations shared by every stream, built on the
// two primitives Read and Write that each stream provides.
#include "engine/core/Stream.h"

#include <cstring>
#include <limits>

namespace {

// Bytes that a string read fetches per step: enough to be quick, small enough that a
// hostile count reserves nothing the stream cannot back.
constexpr uint32_t kStringReadStep = 4096;

// Assembles the value from the last byte down, so bytes[0] lands lowest: the bytes 0x34, 0x12 with
// width 2 give 0x1234.
uint64_t LoadLittleEndian(const uint8_t* bytes, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Byte i takes bits 8i to 8i+7 of value; bits beyond width bytes are dropped.
void StoreLittleEndian(uint8_t* bytes, uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

}  // namespace

// These are defaults for streams that provide only Read. Opens fail, and Write stores nothing, so
// every typed write built on it reports 0 bytes.
bool Stream::Open(const std::string& /*path*/, uint32_t /*mode*/) { return false; }
void Stream::Close() { open_ = false; }
bool Stream::Flush() { return false; }
bool Stream::IsOpen() const { return false; }
uint64_t Stream::Size() const { return 0; }
uint32_t Stream::Write(const void* /*buffer*/, uint32_t /*count*/) { return 0; }
int64_t Stream::Seek(int64_t /*offset*/, int32_t /*origin*/) { return 0; }
uint64_t Stream::Tell() const { return 0; }

// ---------------------------------------------------------------- typed reads

uint8_t Stream::ReadU8() {
  // A short read gives 0, so callers tell a stored 0 from the end by IsEOF.
  uint8_t b[1];
  return Read(b, 1) == 1 ? b[0] : 0;
}

uint16_t Stream::ReadU16() {
  uint8_t b[2];
  return Read(b, 2) == 2 ? uint16_t(LoadLittleEndian(b, 2)) : 0;
}

// ReadS32 and ReadU32 both call this virtual, so overriding it changes both.
uint32_t Stream::ReadInt() {
  uint8_t b[4];
  return Read(b, 4) == 4 ? uint32_t(LoadLittleEndian(b, 4)) : 0;
}

uint64_t Stream::ReadU64() {
  uint8_t b[8];
  return Read(b, 8) == 8 ? LoadLittleEndian(b, 8) : 0;
}

int32_t Stream::ReadS32() { return static_cast<int32_t>(ReadInt()); }

uint32_t Stream::ReadU32() { return ReadInt(); }

float Stream::ReadFloat() {
  uint8_t b[4];
  if (Read(b, 4) != 4) return 0.0f;
  // The float's bit pattern travels as a little-endian u32; memcpy moves the bits without
  // converting the value, and WriteFloat does the reverse.
  const uint32_t bits = uint32_t(LoadLittleEndian(b, 4));
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

// ---------------------------------------------------------------- lines and strings

bool Stream::ReadLine(std::u16string& text) {
  text.clear();
  for (;;) {
    const char16_t c = ReadU16();
    // The end is checked before the unit is used, so the 0 returned by a short read is never
    // appended.
    if (IsEOF()) break;
    if (c == 10) return true;
    if (c != 13) text += c;
  }
  // For "ab\r\n", a call gives "ab" and true; the next call at the end gives "" and false, which
  // ends a reading loop.
  return !text.empty();
}

bool Stream::ReadLine(std::string& text) {
  text.clear();
  for (;;) {
    const char c = static_cast<char>(ReadU8());
    if (IsEOF()) break;
    if (c == 10) return true;
    if (c != 13) text += c;
  }
  return !text.empty();
}

bool Stream::ReadLine(char* buffer, uint32_t capacity) {
  if (buffer == nullptr || capacity == 0) return false;
  char c = static_cast<char>(ReadU8());
  uint32_t stored = 0;
  while (!IsEOF() && c != 10) {
    if (c != 13) {
      // With capacity 4 and "abcdef\n", "abc" is stored, 'd' is read and lost, and "ef\n" stays
      // for the next call.
      if (stored == capacity - 1) break;  // no room: this character is lost
      buffer[stored++] = c;
    }
    c = static_cast<char>(ReadU8());
  }
  buffer[stored] = 0;
  return true;
}

uint32_t Stream::ReadString(std::string& text) {
  text.clear();
  // Reading in steps of at most 4096 bytes lets the text grow only by bytes that arrived: a count
  // of 4294967295 on a stream with 10 bytes left appends those 10 and stops.
  uint32_t remaining = ReadInt();
  if (IsEOF()) return 0;
  char step[kStringReadStep];
  while (remaining != 0) {
    const uint32_t want = remaining < kStringReadStep ? remaining : kStringReadStep;
    const uint32_t got = Read(step, want);
    text.append(step, got);
    remaining -= got;
    if (got < want) break;
  }
  return static_cast<uint32_t>(text.size());
}

std::string Stream::ReadString() {
  std::string text;
  ReadString(text);
  return text;
}

uint32_t Stream::ReadCString(char* buffer, uint32_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  uint32_t stored = 0;
  // Stops at capacity - 1 characters, at a zero byte or at the end. When the limit stops it, the
  // rest of the text and its zero stay in the stream. A capacity of 1 reads nothing and returns 1.
  while (stored < capacity - 1) {
    const char c = static_cast<char>(ReadU8());
    if (IsEOF() || c == 0) break;
    buffer[stored++] = c;
  }
  buffer[stored] = 0;
  return stored + 1;
}

uint32_t Stream::ReadPString(std::string& text) { return ReadString(text); }

std::string Stream::ReadPString() { return ReadString(); }

uint32_t Stream::ReadWString(std::u16string& text) {
  text.clear();
  uint32_t remaining = ReadInt();
  if (IsEOF()) return 0;
  constexpr uint32_t kUnitsPerStep = kStringReadStep / 2;
  uint8_t step[kStringReadStep];
  while (remaining != 0) {
    // Counts are in 16-bit units: with 3 units announced and 5 bytes left, Read returns 5, got is
    // 2, and the loop stops with 1 unit remaining.
    const uint32_t want = remaining < kUnitsPerStep ? remaining : kUnitsPerStep;
    const uint32_t got = Read(step, want * 2) / 2;  // a lone trailing byte makes no unit
    for (uint32_t i = 0; i < got; ++i) text += char16_t(LoadLittleEndian(step + 2 * i, 2));
    remaining -= got;
    if (got < want) break;
  }
  return static_cast<uint32_t>(text.size());
}

std::u16string Stream::ReadWString() {
  std::u16string text;
  ReadWString(text);
  return text;
}

// ---------------------------------------------------------------- writes

uint32_t Stream::WriteU8(uint8_t value) { return Write(&value, 1); }

uint32_t Stream::WriteU16(uint16_t value) {
  uint8_t b[2];
  StoreLittleEndian(b, value, 2);
  return Write(b, 2);
}

// The value's bits are written unchanged, so -1 is stored as four 0xFF bytes.
uint32_t Stream::WriteInt(int32_t value) { return WriteU32(static_cast<uint32_t>(value)); }

uint32_t Stream::WriteU64(uint64_t value) {
  uint8_t b[8];
  StoreLittleEndian(b, value, 8);
  return Write(b, 8);
}

uint32_t Stream::WriteS32(int32_t value) { return WriteU32(static_cast<uint32_t>(value)); }

uint32_t Stream::WriteU32(uint32_t value) {
  uint8_t b[4];
  StoreLittleEndian(b, value, 4);
  return Write(b, 4);
}

uint32_t Stream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return WriteU32(bits);
}

namespace {

// Texts longer than a u32 count cannot be stored; they are cut at the limit.
uint32_t ClampedLength(size_t length) {
  return length > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(length);
}

}  // namespace

uint32_t Stream::WriteLine(const std::string& text) {
  uint32_t written = 0;
  // CR LF follows even an empty text, so "ab" writes 4 bytes and "" writes 2; ReadLine drops the
  // CR when reading it back.
  if (!text.empty()) written += Write(text.data(), ClampedLength(text.size()));
  written += WriteU8(13);
  written += WriteU8(10);
  return written;
}

uint32_t Stream::WriteLine(const char* text) { return WriteLine(std::string(text != nullptr ? text : "")); }

uint32_t Stream::WriteString(const std::string& text) {
  const uint32_t length = ClampedLength(text.size());
  // When every byte arrives, the result is 4 + length, which is what ParamMap::Write checks.
  uint32_t written = WriteU32(length);
  if (length != 0) written += Write(text.data(), length);
  return written;
}

uint32_t Stream::WriteCString(const char* text) {
  // A null text writes only the terminating zero and returns 1.
  const uint32_t length = text != nullptr ? ClampedLength(std::strlen(text)) : 0;
  uint32_t written = 0;
  if (length != 0) written += Write(text, length);
  return written + WriteU8(0);
}

uint32_t Stream::WriteWString(const std::u16string& text) {
  const uint32_t length = ClampedLength(text.size());
  uint32_t written = WriteU32(length);
  // Units are staged 2048 at a time as little-endian pairs in a 4096-byte buffer. The loop stops
  // after the first short write and returns the bytes written so far.
  constexpr uint32_t kUnitsPerStep = kStringReadStep / 2;
  uint8_t step[kStringReadStep];
  for (uint32_t done = 0; done < length;) {
    const uint32_t n = length - done < kUnitsPerStep ? length - done : kUnitsPerStep;
    for (uint32_t i = 0; i < n; ++i) StoreLittleEndian(step + 2 * i, text[done + i], 2);
    const uint32_t got = Write(step, n * 2);
    written += got;
    if (got < n * 2) break;
    done += n;
  }
  return written;
}

// Uses the same layout as WriteString, so ReadPString reads it back.
uint32_t Stream::WritePString(const std::string& text) { return WriteString(text); }
