// Palettes and colour arithmetic. The palette's messages keep the older engine's German wording.
#include "engine/graphics/Palette.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Stream.h"

// The default palette has 256 entries, each black through the PaletteEntry member defaults.
Palette::Palette() : entries_(256) {}

Palette::Palette(uint32_t count) : entries_(count) {}

bool Palette::Resize(uint32_t count) {
  // assign replaces every entry with black, not only the added ones, so resizing to the same count
  // still wipes the colours; the result is always true.
  entries_.assign(count, PaletteEntry{});
  return true;
}

void Palette::Clear() {
  // shrink_to_fit releases the storage; afterwards Count is 0, so the Get* calls log and return 0
  // and SetColor fails.
  entries_.clear();
  entries_.shrink_to_fit();
}

bool Palette::LoadAt(Stream* file) {
  if (file == nullptr || !file->IsOpen()) {
    Log("Fehler: Palette.LoadAt Could'nt load Palette.");
    return false;
  }
  // Resize first so that indices 0..255 exist; because raw is zeroed, a short read leaves the
  // trailing entries black. For example, 600 bytes read fill entries 0..199, leave 200..255 black
  // and return false, yet the palette is still replaced.
  Resize(256);
  uint8_t raw[768] = {};
  uint32_t got = file->Read(raw, sizeof raw);
  for (uint32_t i = 0; i < 256; ++i) {
    entries_[i] = PaletteEntry{raw[i * 3], raw[i * 3 + 1], raw[i * 3 + 2]};
  }
  return got == sizeof raw;
}

bool Palette::SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue) {
  if (entries_.empty()) {
    Log("Fehler: Palette.SetColor Keine Palette da.");
    return false;
  }
  if (index >= Count()) {
    // The casts match the %d format.
    Log("Palette::SetColor Index out of bounds (%d>%d)\n", static_cast<int>(index), static_cast<int>(Count()));
    return false;
  }
  entries_[index] = PaletteEntry{red, green, blue};
  return true;
}

uint8_t Palette::GetRed(uint32_t index) const {
  if (entries_.empty()) {
    Log("Fehler: Palette.GetRed Keine Palette da.");
    return 0;
  }
  // An index past the end gives 0 without a log entry, unlike the empty case.
  return index < Count() ? entries_[index].red : 0;
}

uint8_t Palette::GetGreen(uint32_t index) const {
  if (entries_.empty()) {
    Log("Fehler: Palette.GetGreen Keine Palette da.");
    return 0;
  }
  return index < Count() ? entries_[index].green : 0;
}

uint8_t Palette::GetBlue(uint32_t index) const {
  if (entries_.empty()) {
    Log("Fehler: Palette.GetBlue Keine Palette da.");
    return 0;
  }
  return index < Count() ? entries_[index].blue : 0;
}

uint32_t Palette::GetRGB(uint32_t index) const {
  if (index >= Count()) return 0;
  const PaletteEntry& e = entries_[index];
  // Packs the entry as 0x00RRGGBB, e.g. (0x12, 0x34, 0x56) gives 0x123456.
  return (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
}

uint32_t Palette::FindNearest(uint32_t color) const {
  const int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  // An exact match wins first, at its lowest index.
  for (uint32_t i = 0; i < Count(); ++i) {
    if (entries_[i].red == r && entries_[i].green == g && entries_[i].blue == b) return i;
  }
  // Distances are tripled sums; 945 keeps only entries within a sum of 314.
  int best = 945;
  uint32_t result = 0;
  for (uint32_t i = 0; i < Count(); ++i) {
    // The strict < keeps the earliest of equal distances; when nothing beats the start value the
    // result stays 0, which looks the same as a match at index 0. Example: colour (10,10,10)
    // against entry (12,9,10) gives (2+1+0)*3 = 9.
    int d = (std::abs(entries_[i].red - r) + std::abs(entries_[i].green - g) + std::abs(entries_[i].blue - b)) * 3;
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

Palette Palette::GreyRamp(uint32_t count) {
  Palette p(count);
  for (uint32_t i = 0; i < count; ++i) {
    // The cast wraps for counts above 256, so entry 256 is black again.
    uint8_t v = static_cast<uint8_t>(i);
    p.entries_[i] = PaletteEntry{v, v, v};
  }
  return p;
}

// ---------------------------------------------------------------- colour functions

namespace {
inline uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }
}  // namespace

uint32_t MixColorPercent(uint32_t first, uint32_t second, int percent) {
  uint32_t out = 0;
  // All four bytes, alpha included, are mixed.
  for (int shift = 0; shift < 32; shift += 8) {
    // Example: percent 25, first 200, second 100 gives (2500 + 15000) / 100 = 175; a percent
    // outside 0..100 is only masked to 8 bits.
    int64_t v = (int64_t(percent) * Channel(second, shift) + int64_t(100 - percent) * Channel(first, shift)) / 100;
    out |= (uint32_t(v) & 0xFF) << shift;
  }
  return out;
}

uint32_t Widen555(uint32_t pixel) {
  uint32_t r = (pixel >> 10) & 31, g = (pixel >> 5) & 31, b = pixel & 31;
  // Bit 15 is ignored; 5-bit channels scale by 255/31, so 16 becomes 131.
  return ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
}

uint32_t Widen565(uint32_t pixel) {
  uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
  return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
}

uint32_t BlendColor(uint32_t a, uint32_t b, int t) {
  // t == 0 returns b, matching the formula's weight.
  if (a == b || t == 0) return b;
  if (t == 255) return a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Example: t 128, a 255, b 0 gives 32640 / 255 = 128.
    int64_t v = (int64_t(Channel(a, shift)) * t + int64_t(Channel(b, shift)) * (255 - t)) / 255;
    out |= (uint32_t(v) & 0xFF) << shift;
  }
  return out;
}

uint32_t ModulateColor(uint32_t a, uint32_t b) {
  // All-ones acts as the identity; otherwise every channel, alpha too, is multiplied, so 0x80 by
  // 0x80 gives 64.
  if (a == 0xFFFFFFFFu) return b;
  if (b == 0xFFFFFFFFu) return a;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= (Channel(a, shift) * Channel(b, shift) / 255) << shift;
  }
  return out;
}
