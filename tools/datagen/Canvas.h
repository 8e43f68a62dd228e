// A 32-bit RGBA picture that the data set draws its images on, written out as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

// Colours are 0xAARRGGBB, as everywhere in the game.
class Canvas {
 public:
  Canvas(int width, int height, uint32_t fill = 0xFF000000);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Blends `colour` over the pixel by its alpha; points outside are ignored.
  void Blend(int x, int y, uint32_t colour);
  void FillRect(int x, int y, int w, int h, uint32_t colour);
  void FrameRect(int x, int y, int w, int h, uint32_t colour, int thickness = 1);
  // Top-to-bottom gradient over the rectangle.
  void Gradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
  // A filled disc with a one-pixel soft edge.
  void Disc(double cx, double cy, double radius, uint32_t colour);
  // A soft glow: alpha falls from the centre to the radius.
  void Glow(double cx, double cy, double radius, uint32_t colour);
  // A sphere lit from the direction (lx, ly, lz) (towards the viewer is +z).
  void Planet(double cx, double cy, double radius, uint32_t colour, double lx, double ly, double lz);
  // An elliptical ring; `front` draws the lower half only (in front of a planet), else the upper.
  void Ring(double cx, double cy, double rx, double ry, double thickness, uint32_t colour, bool front);
  // `count` stars scattered from a fixed seed.
  void Stars(int count, unsigned seed);
  // Draws text with a TrueType font at a pixel size; (x, y) is the top left.
  bool Text(const std::string& fontFile, int size, int x, int y, const std::string& text, uint32_t colour);
  // Width in pixels of `text` at that size (0 when the font cannot be opened).
  static int TextWidth(const std::string& fontFile, int size, const std::string& text);

  // With `alpha` false the picture is written as RGB: the game then loads it as an opaque
  // texture (world blocks are batched by that).
  bool WritePng(const std::string& path, bool alpha = true) const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace datagen
