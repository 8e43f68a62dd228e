/*
 * Synthesises mono sound clips at kSampleRate and writes them out. Mix adds one voice at a time
 * into a clip's float buffer, growing it as needed, so voices can overlap, and Normalise then
 * rescales the sum to a peak. WriteWav and WriteOgg encode the whole clip into a byte string in
 * memory and pass it to WriteFileReplacing, so no file is touched until encoding is done.
 * AddSoundAsset chains WAV writing with registering the sound in a DataSet.
 */
#include "tools/datagen/Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "tools/datagen/DataSet.h"
#include "tools/datagen/FileOut.h"

namespace datagen {

namespace {

double Oscillator(Wave wave, double phase, std::minstd_rand& noise) {
  // Phase is counted in cycles, so only its fractional part picks the point in the wave; the noise
  // generator is drawn from only for Wave::Noise.
  const double frac = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(2 * M_PI * frac);
    case Wave::Square: return frac < 0.5 ? 1.0 : -1.0;
    case Wave::Saw: return 2 * frac - 1;
    case Wave::Triangle: return frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac;
    case Wave::Noise: return std::uniform_real_distribution<double>(-1, 1)(noise);
  }
  return 0;
}

}  // namespace

void Mix(Clip& clip, const Voice& v, double atSeconds) {
  // Start and length are truncated to whole samples: at 22050 Hz, atSeconds 0.5 and seconds 0.2
  // give start 11025 and count 4410.
  const size_t start = static_cast<size_t>(atSeconds * kSampleRate);
  const size_t count = static_cast<size_t>(v.seconds * kSampleRate);
  if (clip.samples.size() < start + count) clip.samples.resize(start + count, 0.0f);
  // Noise is seeded from the voice's end position, so the same call always produces the same
  // noise.
  std::minstd_rand noise(static_cast<unsigned>(start + count));
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Pitch slides linearly over the voice; adding hz / kSampleRate to the phase each sample
    // integrates that frequency, so the wave stays continuous while its pitch moves.
    const double hz = v.startHz + (v.endHz - v.startHz) * (t / v.seconds);
    phase += hz / kSampleRate;
    double env = 1.0;
    if (t < v.attack) env = t / v.attack;
    const double left = v.seconds - t;
    // A linear fade-out over the last release seconds, multiplied onto the attack ramp so the two
    // combine on short voices.
    if (left < v.release) env *= std::max(0.0, left / v.release);
    clip.samples[start + i] += static_cast<float>(Oscillator(v.wave, phase, noise) * env * v.volume);
  }
}

void Normalise(Clip& clip, double peak) {
  float loudest = 0;
  for (float s : clip.samples) loudest = std::max(loudest, std::fabs(s));
  // A silent or empty clip is left as it is, which avoids dividing by zero; otherwise loudest 0.45
  // with peak 0.9 gives scale 2.
  if (loudest <= 0) return;
  const float scale = static_cast<float>(peak / loudest);
  for (float& s : clip.samples) s *= scale;
}

// Each semitone multiplies by 2^(1/12): note 81 gives 880 Hz and note 60 about 261.6 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

bool WriteWav(const std::string& path, const Clip& clip) {
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) { for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i)); };
  auto u16 = [&bytes](uint16_t v) { bytes += static_cast<char>(v); bytes += static_cast<char>(v >> 8); };
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  bytes += "RIFF"; u32(36 + dataBytes); bytes += "WAVE";
  // PCM format chunk, little-endian: format 1, one channel, the sample rate, bytes per second (two
  // per 16-bit mono sample), block alignment 2 and 16 bits per sample.
  bytes += "fmt "; u32(16); u16(1); u16(1); u32(kSampleRate); u32(kSampleRate * 2); u16(2); u16(16);
  bytes += "data"; u32(dataBytes);
  // Samples are clamped to -1..1 and scaled by 32767, so full scale maps to ±32767.
  for (float s : clip.samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
  return WriteFileReplacing(path, bytes);
}

bool WriteOgg(const std::string& path, const Clip& clip, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kSampleRate, quality) != 0) {
    std::fprintf(stderr, "datagen: vorbis encoder refused its settings\n");
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Orbitane");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x0B17A7E);

  std::string bytes;
  ogg_page page;
  auto takePage = [&bytes, &page]() {
    bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
    bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
  };

  ogg_packet header, headerComment, headerCode;
  // The three Vorbis header packets go first and are flushed onto pages of their own, so audio
  // packets start on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) takePage();

  constexpr size_t kChunk = 4096;
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    const size_t n = std::min(kChunk, clip.samples.size() - done);
    if (n == 0) {
      // Writing zero samples tells the encoder the input has ended, so it emits its last packets
      // and marks the stream's end.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy(clip.samples.begin() + done, clip.samples.begin() + done + n, buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    // Drains every block the encoder can produce now, passing its packets through the bitrate
    // manager into the Ogg stream, which hands out full pages only.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          takePage();
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // If the end signal produced no end-of-stream page in this pass, whatever is still buffered is
    // flushed and encoding stops.
    if (n == 0 && !ended) {
      while (ogg_stream_flush(&stream, &page) != 0) takePage();
      ended = true;
    }
  }

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return WriteFileReplacing(path, bytes);
}

void AddSoundAsset(DataSet& data, const std::string& name, const Clip& clip) {
  const std::string file = "sounds/" + name + ".wav";
  if (!WriteWav(data.Path(file), clip)) data.Fail(file + " not written");
  data.AddSound(name, file);
}

}  // namespace datagen
