// XML documents to and from streams and files.
//
// Saving to a file goes through a temporary file beside the target that is renamed over it,
// so that a failed or interrupted save leaves the previous file whole.
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/XML.h"

namespace {

// Far beyond any document of the system; a larger stream is refused rather than buffered.
constexpr uint64_t kMaxDocumentBytes = 64ull * 1024 * 1024;

// FF FE: UTF-16 little-endian; each unit keeps its low byte, an odd last byte is ignored.
void NarrowUtf16(std::string& bytes) {
  std::string narrow;
  narrow.reserve(bytes.size() / 2);
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) narrow += bytes[i];
  bytes.swap(narrow);
}

}  // namespace

bool XML::LoadFile(const std::string& path, const XMLLimits& limits) {
  FileStream stream(path, kStreamRead);
  if (stream.IsOpen()) return LoadNamed(stream, limits, path);
  BeginParse();
  Log("XML::LoadFile cannot open %s", path.c_str());
  return false;
}

bool XML::Load(Stream& stream, const XMLLimits& limits) { return LoadNamed(stream, limits, "a stream"); }

bool XML::LoadNamed(Stream& stream, const XMLLimits& limits, const std::string& source) {
  BeginParse(limits, source);
  if (!stream.IsOpen()) {
    Log("XML::Load the stream is not open");
    return EndParse(false);
  }
  const uint64_t size = stream.Size();
  if (size > kMaxDocumentBytes) {
    Log("XML::Load refused a document of %llu bytes", static_cast<unsigned long long>(size));
    stream.Close();
    return EndParse(false);
  }
  if (!WithinByteLimit(size)) {
    stream.Close();
    return EndParse(false);
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  const uint32_t got = size > 0 ? stream.Read(bytes.data(), static_cast<uint32_t>(size)) : 0;
  bytes.resize(got);
  stream.Close();
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE)
    NarrowUtf16(bytes);
  return EndParse(Scan(bytes.data(), bytes.size()));
}

bool XML::Save(Stream& stream) {
  if (root_.Children().empty() || !stream.IsOpen()) return false;
  const std::string text = ToString(2);
  if (text.size() > UINT32_MAX) return false;
  const uint32_t written = stream.Write(text.data(), static_cast<uint32_t>(text.size()));
  if (written != text.size()) {
    Log("XML::Save wrote %u of %zu bytes", written, text.size());
    return false;
  }
  return true;
}

bool XML::SaveFile(const std::string& path) {
  if (root_.Children().empty()) {
    Log("XML::SaveFile nothing to save to %s", path.c_str());
    return false;
  }
  AtomicFileStream stream(path);
  if (!stream.IsOpen()) {
    Log("XML::SaveFile cannot write %s", path.c_str());
    return false;
  }
  return Save(stream) && stream.Commit();
}
