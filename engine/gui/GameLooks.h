// The game's own looks on top of the default controls: the menu button with a jittering glow
// on hover, the image slider of the options screen and the terminal's flat scroll bar.
// Depends on: Button.h, Slider.h; the image slider looks its sections up in the asset
// project through the application.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Slider.h"

class MenuButton : public DefaultButton {
 public:
  MenuButton(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
             int32_t id, uint32_t style);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;

 private:
  // Seeded alike in every run, as an unseeded rand() would be, so the same frames glow alike
  // and a drawn frame can be compared with one kept earlier.
  std::minstd_rand random_;
};

class ImageSlider : public DefaultSlider {
 public:
  ImageSlider(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
      : DefaultSlider(x, y, width, height, style, id) {}

  void DrawBackgroundAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

class FramedScrollThumb : public DefaultSlider {
 public:
  FramedScrollThumb(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id)
      : DefaultSlider(x, y, width, height, style, id) {}

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

class FramedScrollbar : public Scrollbar {
 public:
  FramedScrollbar(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t style, int32_t id);

  void DrawAt(IRenderer&, int32_t, int32_t) override {}
  Prototype* Clone() const override;
};
