// ContextDescriptor: an ImageData that can be drawn into in software, with a colour depth, an
// inclusive clip rectangle and a table of routines chosen for the depth.
//
// Depends on ImageData, Palette, the legacy Image and the debug log. The tiled picture uses it
// to cut pictures into texture-sized pieces (CopyArea); the other routines serve the renderer
// plug-in, which receives these objects. The routine table may hold null entries (a depth
// without that routine); the member functions below check for them and for the buffer's
// bounds, so callers never reach through a null entry or outside the pixels. Depth 2 and
// unknown depths have no routines at all.
#pragma once

#include <cstdint>

#include "engine/graphics/ImageData.h"

namespace legacy {
class Image;
}
class ContextDescriptor;

// A view into a larger surface, as AttachView reads it.
struct SurfaceView {
  uint8_t* data = nullptr;  // first pixel of the surface
  int32_t x = 0;            // the view's position within the surface
  int32_t y = 0;
  uint8_t depth = 0;
  int32_t width = 0;        // of the surface
  int32_t height = 0;
  int32_t pitch = 0;
  int32_t clipLeft = 0;     // inclusive
  int32_t clipTop = 0;
  int32_t clipRight = 0;
  int32_t clipBottom = 0;
};

// The per-depth routines. Rectangles passed to them are already clipped.
struct ContextRoutines {
  void (*PutPixelRaw)(ContextDescriptor& self, int x, int y, uint32_t value) = nullptr;
  void (*HLine)(ContextDescriptor& self, int x1, int x2, int y, uint32_t color) = nullptr;
  uint32_t (*GetPixelRGB)(const ContextDescriptor& self, int x, int y) = nullptr;
  void (*CopyPixel)(uint8_t* target, const uint8_t* source) = nullptr;
  void (*BlendPixel)(uint8_t* target, const uint8_t* source, int alpha) = nullptr;
  void (*MaskedCopyPixel)(uint8_t* target, const uint8_t* source, const uint8_t* mask) = nullptr;
  void (*AreaBlend)(ContextDescriptor& source, int x, int y, int w, int h, int tx, int ty, int alpha,
                    ContextDescriptor* target) = nullptr;
  void (*MaskBlendRows)(const ContextDescriptor& self, int x, int y, int w, int h, int tx, int ty, int alpha,
                        const ContextDescriptor& mask, ContextDescriptor& target) = nullptr;
  void (*ScaledMaskBlit)(const ContextDescriptor& source, int sourceWidth, int sourceHeight, int tx, int ty,
                         int targetWidth, int targetHeight, int alpha, const ContextDescriptor& mask,
                         ContextDescriptor& target) = nullptr;
  void (*KeyedBlendRows)(const ContextDescriptor& self, int x, int y, int w, int h, int tx, int ty, int alpha,
                         uint32_t key, ContextDescriptor& target) = nullptr;
  void (*FillBlend)(ContextDescriptor& self, int x, int y, int w, int h, uint32_t color, int alpha) = nullptr;
  void (*CopyRow)(const ContextDescriptor& self, int x, int y, int count, int tx, int ty,
                  ContextDescriptor& target) = nullptr;
  void (*CopyRowKeyed)(const ContextDescriptor& self, int x, int y, int count, int tx, int ty, uint32_t key,
                       ContextDescriptor& target) = nullptr;
};

class ContextDescriptor : public ImageData {
 public:
  ContextDescriptor() = default;
  ContextDescriptor(const ContextDescriptor&) = delete;
  ContextDescriptor& operator=(const ContextDescriptor&) = delete;
  ~ContextDescriptor() override = default;

  bool ConvertSelfTo(int format, int pitch, bool keyed, uint32_t key, int x = 0, int y = 0, int w = 0,
                     int h = 0) override;
  void Attach(int width, int height, int pitch, int format, uint8_t* data) override;
  bool CreateData(int width, int height, int format, int pitch = 0) override;
  virtual bool AttachImage(const legacy::Image* image, const Palette* palette);
  virtual bool AttachView(const SurfaceView* view, const Palette* palette);

  // Chooses the routines for the depth and sets row bytes and pitch to the depth's minimum.
  void SetupRoutines();
  // A 0x00RRGGBB colour as this depth's pixel value.
  uint32_t ToNative(uint32_t color) const;

  // Within the clip rectangle, with colour conversion.
  void PutPixel(int x, int y, uint32_t color);
  uint32_t GetPixel(int x, int y) const;
  // Within the buffer, raw pixel values.
  void PutDirectPixel(int x, int y, uint32_t value);
  uint32_t GetDirectPixel(int x, int y) const;

  // Checked front ends of the routines (nothing happens where the depth has none).
  void HLine(int x1, int x2, int y, uint32_t color);
  void FillBlend(int x, int y, int w, int h, uint32_t color, int alpha);
  void CopyRowKeyedTo(int x, int y, int count, int tx, int ty, uint32_t key, ContextDescriptor& target) const;
  void AreaBlend(int x, int y, int w, int h, int tx, int ty, int alpha, ContextDescriptor* target);
  void MaskBlendRows(int x, int y, int w, int h, int tx, int ty, int alpha, const ContextDescriptor& mask,
                     ContextDescriptor& target) const;
  void ScaledMaskBlit(int sourceWidth, int sourceHeight, int tx, int ty, int targetWidth, int targetHeight,
                      int alpha, const ContextDescriptor& mask, ContextDescriptor& target);
  void KeyedBlendRows(int x, int y, int w, int h, int tx, int ty, int alpha, uint32_t key,
                      ContextDescriptor& target) const;

  void SetClip(int left, int top, int right, int bottom);
  int ClipLeft() const { return clipLeft_; }
  int ClipTop() const { return clipTop_; }
  int ClipRight() const { return clipRight_; }
  int ClipBottom() const { return clipBottom_; }
  int Depth() const { return depth_; }
  bool IsReady() const { return notReady_ == 0; }
  const ContextRoutines& Routines() const { return routines_; }

  // Address of pixel (x, y) for the depths of whole bytes.
  uint8_t* PixelAt(int x, int y) const { return data_ + ptrdiff_t(y) * pitch_ + ptrdiff_t(x) * (depth_ == 15 ? 2 : depth_ / 8); }

 private:
  void FullClip();

  uint8_t notReady_ = 1;
  int32_t depth_ = 0;
  int32_t clipLeft_ = 0;
  int32_t clipTop_ = 0;
  int32_t clipRight_ = 0;
  int32_t clipBottom_ = 0;
  ContextRoutines routines_;
};

// Copies the rectangle (x, y, w, h) of `source` to (tx, ty) of `target` (the source itself
// when null), clipped to both clip rectangles. A target of another format first converts the
// source in place to it.
void CopyArea(ContextDescriptor& source, int x, int y, int w, int h, int tx, int ty, ContextDescriptor* target);
// The same, blending each pixel with BlendColor(source, target, alpha).
void AlphaCopyArea(ContextDescriptor& source, int x, int y, int w, int h, int tx, int ty, int alpha,
                   ContextDescriptor* target);
