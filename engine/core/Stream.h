// Byte streams: every binary and text read and write of the system goes through `Stream`.
//
// `FileStream` works on a POSIX file with a 256-byte read cache; `MemoryStream` on a block
// of memory (reading) or a growing `ByteBuffer` (writing). Numbers travel little-endian in
// their machine widths; texts travel as 8-bit characters, wide texts as 16-bit units with no
// byte-order mark; nothing converts between the two.
//
// Reads never fail loudly: a short read returns what arrived and sets the eof flag, and the
// typed reads return 0 unless all their bytes arrived. A failed open leaves the stream
// closed and logs nothing (callers report it in their own words), except for the refusal of
// a path that is not a regular file. Writes return the bytes actually written.
//
// Paths may use backslashes; they become slashes here (ToNativePath) and nowhere else.
// Not thread-safe: streams are used from the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ByteBuffer.h"

// Open modes.
inline constexpr uint32_t kStreamRead = 1;        // existing file, read only
inline constexpr uint32_t kStreamWrite = 2;       // created or emptied, write only
inline constexpr uint32_t kStreamReadWrite = 3;   // existing file, read and write
inline constexpr uint32_t kStreamAppend = 4;      // created when missing, writes go to the end
inline constexpr uint32_t kStreamSharedRead = 5;  // existing file, read only, others may write

// Seek origins.
inline constexpr int32_t kSeekBegin = 0;
inline constexpr int32_t kSeekCurrent = 1;
inline constexpr int32_t kSeekEnd = 2;

// What Tell answers for a stream without a position.
inline constexpr uint64_t kStreamNoPosition = static_cast<uint64_t>(-1);

class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = default;
  Stream& operator=(const Stream&) = default;

  virtual ~Stream() = default;

  virtual bool Open(const std::string& path, uint32_t mode);
  virtual void Close();
  virtual bool IsEOF() const { return eof_; }
  virtual bool Flush();
  virtual bool IsOpen() const;
  virtual uint64_t Size() const;

  virtual uint8_t ReadU8();
  virtual uint16_t ReadU16();
  virtual uint32_t ReadInt();
  virtual uint64_t ReadU64();
  virtual int32_t ReadS32();
  virtual uint32_t ReadU32();
  virtual float ReadFloat();
  // Reads up to count bytes; returns how many arrived.
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;

  // A line up to a line feed or the end; carriage returns are dropped. True when a line
  // feed ended it, else whether the text is non-empty.
  virtual bool ReadLine(std::u16string& text);
  virtual bool ReadLine(std::string& text);
  // A line into buf, cut to capacity - 1 characters (the character meeting the limit is
  // consumed and lost); always terminated, always true for a usable buffer.
  virtual bool ReadLine(char* buffer, uint32_t capacity);
  // A u32 count and then up to that many characters, as far as the stream reaches; returns
  // how many were read. Nothing is reserved for a count the stream cannot back.
  virtual uint32_t ReadString(std::string& text);
  virtual std::string ReadString();
  // A zero-terminated text cut to capacity - 1 characters; returns the characters stored + 1.
  virtual uint32_t ReadCString(char* buffer, uint32_t capacity);
  virtual uint32_t ReadPString(std::string& text);
  virtual std::string ReadPString();
  virtual uint32_t ReadWString(std::u16string& text);
  virtual std::u16string ReadWString();

  virtual uint32_t WriteU8(uint8_t value);
  virtual uint32_t WriteU16(uint16_t value);
  virtual uint32_t WriteInt(int32_t value);
  virtual uint32_t WriteU64(uint64_t value);
  virtual uint32_t WriteS32(int32_t value);
  virtual uint32_t WriteU32(uint32_t value);
  virtual uint32_t WriteFloat(float value);
  // Writes up to count bytes; returns how many were written.
  virtual uint32_t Write(const void* buffer, uint32_t count);
  // The characters, then CR LF; returns the bytes written.
  virtual uint32_t WriteLine(const std::string& text);
  virtual uint32_t WriteLine(const char* text);
  // A u32 length, then the characters.
  virtual uint32_t WriteString(const std::string& text);
  // The characters, then one zero byte.
  virtual uint32_t WriteCString(const char* text);
  // A u32 length in units, then 2 bytes per unit.
  virtual uint32_t WriteWString(const std::u16string& text);
  virtual uint32_t WritePString(const std::string& text);

  // Moves to offset from the origin (kSeekBegin, kSeekCurrent, kSeekEnd); returns the new
  // position, or -1 (the position unchanged).
  virtual int64_t Seek(int64_t offset, int32_t origin);
  virtual uint64_t Tell() const;

  uint32_t Mode() const { return mode_; }

 protected:
  bool open_ = false;
  bool eof_ = false;
  uint32_t mode_ = 0;
};

class FileHandle;

class FileStream : public Stream {
 public:
  static constexpr uint32_t kCacheBlockSize = 256;

  FileStream();
  FileStream(const std::string& path, uint32_t mode);
  // Copies share the open file (and its read cache); it closes with the last of them.
  FileStream(const FileStream& other);
  FileStream& operator=(const FileStream& other);
  ~FileStream() override;

  // Opens path (backslashes allowed) in one of the modes 1 to 5. An open stream is not
  // opened again. Anything but a regular file is refused.
  bool Open(const std::string& path, uint32_t mode) override;
  void Close() override;
  bool Flush() override;
  bool IsOpen() const override;
  uint64_t Size() const override;
  uint32_t Read(void* buffer, uint32_t count) override;
  uint32_t Write(const void* buffer, uint32_t count) override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  uint64_t Tell() const override;

  // A path of 16-bit units (written to the file system as UTF-8); modes 1 to 4 only.
  virtual bool OpenWide(const std::u16string& path, uint32_t mode);
  // The file descriptor, -1 while closed.
  virtual int NativeHandle() const;

 protected:
  // Opens an already converted path; `exclusive` makes mode 2 fail when the file exists.
  bool OpenNative(const std::string& nativePath, uint32_t mode, bool exclusive);

 private:
  uint32_t cacheBlockSize_ = kCacheBlockSize;
  FileHandle* handle_ = nullptr;
};

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  // Calls OpenMemory.
  MemoryStream(const void* data, uint32_t size, uint32_t mode);
  // Calls OpenBuffer.
  MemoryStream(ByteBuffer* buffer, uint32_t mode);
  MemoryStream(const MemoryStream&) = default;
  MemoryStream& operator=(const MemoryStream&) = default;
  ~MemoryStream() override = default;

  void Close() override;
  bool Flush() override { return true; }
  bool IsOpen() const override;
  uint64_t Size() const override { return size_; }
  uint32_t Read(void* buffer, uint32_t count) override;
  uint32_t Write(const void* buffer, uint32_t count) override;
  int64_t Seek(int64_t offset, int32_t origin) override;
  uint64_t Tell() const override;

  // Mode 1 reads the buffer's bytes (which must outlive the stream); mode 2 appends to the
  // buffer behind its earlier content. The stream never frees that buffer.
  virtual bool OpenBuffer(ByteBuffer* buffer, uint32_t mode);
  // Mode 1 reads size bytes at data (which must outlive the stream); mode 2 writes into the
  // stream's own buffer.
  virtual bool OpenMemory(const void* data, uint32_t size, uint32_t mode);

  // The bytes a mode-2 stream without an outside buffer has written.
  const ByteBuffer& OwnBuffer() const { return ownBuffer_; }

 private:
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t position_ = 0;
  ByteBuffer ownBuffer_;
  ByteBuffer* outsideBuffer_ = nullptr;
};
