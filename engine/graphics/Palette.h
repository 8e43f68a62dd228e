// Palettes of the paletted formats and the colour functions on 32-bit 0xAARRGGBB words.
//
// Depends on the debug log and on the core stream (a palette block is read from a file).
// The palette does not check indices on read: callers keep them below the count.
#pragma once

#include <cstdint>
#include <vector>

class Stream;

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

class Palette {
 public:
  Palette();  // 256 black entries
  explicit Palette(uint32_t count);
  Palette(const Palette& other) = default;
  Palette& operator=(const Palette& other) = default;

  bool Resize(uint32_t count);
  void Clear();
  // Reads 256 entries of red, green, blue; a null or closed stream fails.
  bool LoadAt(Stream* file);
  bool SetColor(uint32_t index, uint8_t red, uint8_t green, uint8_t blue);
  uint8_t GetRed(uint32_t index) const;
  uint8_t GetGreen(uint32_t index) const;
  uint8_t GetBlue(uint32_t index) const;
  // The entry's colour as 0x00RRGGBB; 0 for an index outside the palette.
  uint32_t GetRGB(uint32_t index) const;
  // Index of the exact or nearest entry of `color` (0x00RRGGBB); 0 when none is near.
  uint32_t FindNearest(uint32_t color) const;

  uint32_t Count() const { return static_cast<uint32_t>(entries_.size()); }
  const PaletteEntry* Entries() const { return entries_.data(); }

  // A palette of `count` entries i = (i, i, i).
  static Palette GreyRamp(uint32_t count);

 private:
  std::vector<PaletteEntry> entries_;
};

// Per channel (percent * second + (100 - percent) * first) / 100.
uint32_t MixColorPercent(uint32_t first, uint32_t second, int percent);
// A 555 pixel as 0x00RRGGBB.
uint32_t Widen555(uint32_t pixel);
// A 565 pixel as 0x00RRGGBB.
uint32_t Widen565(uint32_t pixel);
// b when the colours are equal or t is 0, a when t is 255, else per channel
// (a * t + b * (255 - t)) / 255.
uint32_t BlendColor(uint32_t a, uint32_t b, int t);
// Per channel a * b / 255, with 0xFFFFFFFF on either side passing the other through.
uint32_t ModulateColor(uint32_t a, uint32_t b);
