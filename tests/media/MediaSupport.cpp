/*
 * Test helpers for media tests. They load plugin libraries from the program folder and call their
 * entry function. They build in-memory audio clips (a 440 Hz mono 16-bit WAV, and an Ogg Vorbis
 * encoding of the same tone) and write byte strings to disk. They also queue synthetic SDL
 * keyboard, mouse and text events for a window ID. Open libraries are cached by file name for the
 * rest of the process, and each event pusher zero-fills the SDL_Event before setting only the
 * fields it needs.
 */
#include "media/MediaSupport.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/platform/Platform.h"

namespace media_test {

namespace {
// Headless even when started by hand or when the runner's environment list arrives cut
// short: no sound card, no display. A value set from outside wins.
const bool g_headless = [] {
  // The lambda runs during static initialisation of this file, so both variables are in place
  // before any test code starts SDL.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}();
}  // namespace

::PluginInterface* PluginObject(const std::string& file) {
  // The function-local static map keeps every library open until the process exits, so interface
  // pointers returned from it stay usable. operator[] inserts an empty slot for a name seen for
  // the first time.
  static std::map<std::string, std::unique_ptr<platform::DynamicLibrary>> libraries;
  auto& library = libraries[file];
  if (!library) {
    library = std::make_unique<platform::DynamicLibrary>();
    const std::string path = std::string(ORBITANE_PROGRAM_FOLDER) + "/" + file;
    // A load failure is recorded as a non-fatal gtest failure, and nullptr is returned so the
    // calling test can bail out.
    if (!library->Open(path)) {
      ADD_FAILURE() << "cannot load " << path;
      return nullptr;
    }
  }
  // The entry symbol is looked up again on every call, even when the library was cached.
  auto get = reinterpret_cast<PluginEntry>(library->Symbol(kPluginEntryName));
  if (get == nullptr) {
    ADD_FAILURE() << file << " has no GetInterface";
    return nullptr;
  }
  return get();
}

namespace {

// Appends the low `bytes` bytes of value, least significant first. For example, 0x1234 with bytes
// 2 appends 0x34 and then 0x12.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A sine at 0.3 amplitude. At rate 44100, sample 25 is about 1.567 rad into the cycle, so it is
// close to the 0.3 peak.
float Tone(int i, int rate) { return static_cast<float>(0.3 * std::sin(2.0 * M_PI * 440.0 * i / rate)); }

}  // namespace

std::string WavBytes(double seconds, int rate) {
  // The frame count truncates. For example, 0.5 s at 44100 gives 22050 frames and 44100 data
  // bytes.
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * 2;
  std::string out = "RIFF";
  // The RIFF size counts everything after its own 8 bytes: the 36 header bytes that follow plus
  // the sample data.
  PutLE(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, static_cast<uint32_t>(rate), 4);
  // Byte rate is the sample rate times the 2-byte block of one mono 16-bit frame. The next two
  // fields are that block align and the bit depth.
  PutLE(out, static_cast<uint32_t>(rate) * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out += "data";
  PutLE(out, dataBytes, 4);
  // Scaling by 32767 maps ±0.3 to about ±9830. The int16-to-uint16 cast keeps the two's-complement
  // bits for PutLE.
  for (uint32_t i = 0; i < frames; ++i)
    PutLE(out, static_cast<uint16_t>(static_cast<int16_t>(Tone(static_cast<int>(i), rate) * 32767)), 2);
  return out;
}

std::string OggBytes(double seconds, int rate) {
  std::string out;
  vorbis_info info;
  vorbis_info_init(&info);
  // If the encoder rejects the rate or quality, an empty string is returned instead of a partial
  // stream.
  if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  auto appendPage = [&out](const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  };
  ogg_packet header, commentHeader, codeHeader;
  // The three Vorbis headers go in first. The flush puts them on their own pages, so audio data
  // starts on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

  const int frames = static_cast<int>(seconds * rate);
  // One channel buffer is sized to hold the whole clip at once.
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i) buffer[0][i] = Tone(i, rate);
  vorbis_analysis_wrote(&dsp, frames);
  // Writing zero frames marks end of input, so the encoder releases its final blocks and the last
  // packet is flagged end-of-stream.
  vorbis_analysis_wrote(&dsp, 0);
  // pageout only emits full pages. The final flush after the loop writes whatever partial page
  // remains.
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page) != 0) appendPage(page);
    }
  }
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(page);

  // Teardown runs in the reverse order of the init calls.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code error;
  // Directory errors are ignored here. If the folder is missing, the open below fails and false is
  // returned.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

void PushKey(uint32_t windowId, SDL_Scancode scancode, bool down, uint16_t mod, uint8_t repeat) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = windowId;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.scancode = scancode;
  // The key symbol is derived from the scancode through SDL's current keymap.
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// Only xrel is set; yrel and the button state stay zero.
void PushMotion(uint32_t windowId, int32_t x, int32_t y, int32_t xrel) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = windowId;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = xrel;
  SDL_PushEvent(&event);
}

void PushButton(uint32_t windowId, uint8_t button, bool down, int32_t x, int32_t y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = windowId;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PushText(uint32_t windowId, const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = windowId;
  // The copy stops one byte short of the buffer, and the zero-filled event supplies the
  // terminating NUL. Longer input is cut, possibly mid UTF-8 sequence.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}


}  // namespace media_test
