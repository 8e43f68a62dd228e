// Control: the abstract base of every visible control. Adds a skin of image sections (17
// standard frame and fill sections plus a map of parts by id), border geometry from the
// edge bits and the skin, and the shared drawing of background, frame, focus outline and
// text through the renderer. Each control type implements DrawAt for its own content.
//
// Depends on: Component.h, the renderer interface, ImageSection. Controls copy the
// manager's colours, default font and default sections when they are built.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/ImageSection.h"
#include "engine/gui/Component.h"

class GUIManagerBase;
class IRenderer;

inline constexpr int kStandardSectionCount = 17;

// Edge bits as controls read them.
namespace gui_edge {
inline constexpr uint32_t kSunken = 1;
inline constexpr uint32_t kFlat = 2;
inline constexpr uint32_t kRaised = 4;
inline constexpr uint32_t kNoBackground = 8;
inline constexpr uint32_t kBorderMask = kSunken | kFlat | kRaised;
}  // namespace gui_edge

class Control : public Component {
 public:
  explicit Control(int32_t id = 0);
  Control(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
  Control(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption, int32_t id);

  void AdjustRectByBorder(Point& size, bool grow) override;
  void RecomputeClientRect() override;
  int32_t GetBorderWidth(int side) override;
  int32_t GetBorderHeight(int side) override;
  void SetFont(IFont* font) override;

  virtual void Draw(GUIManagerBase& manager);
  // x, y: the screen position of the client origin.
  virtual void DrawAt(IRenderer* renderer, int32_t x, int32_t y) = 0;
  virtual void DrawBackground(GUIManagerBase& manager);
  // x, y: the screen position of the frame's top-left corner.
  virtual void DrawBackgroundAt(IRenderer* renderer, int32_t x, int32_t y);
  virtual void DrawFrame(IRenderer* renderer, uint32_t bits, const Rect& rect);
  virtual void DrawText(IRenderer* renderer, int32_t x, int32_t y, const std::string& text,
                        uint32_t bits, uint32_t colour, const Rect* rect = nullptr);
  virtual void DrawTextEx(IRenderer* renderer, int32_t x, int32_t y, const std::string& text,
                          uint32_t bits, uint32_t colour, const Rect* rect, float scale);
  virtual void DrawFocusOutline(IRenderer* renderer, int32_t x, int32_t y, const Rect& rect);
  virtual void ApplyBlendMode(IRenderer* renderer, uint32_t colour);
  virtual void SetStandardSection(int index, const ImageSection& section);
  virtual void SetSection(int32_t id, const ImageSection& section);

  // A copy of the map entry, or an empty section.
  ImageSection GetSection(int32_t id) const;
  bool HasSection(int32_t id) const { return sections_.count(id) != 0; }
  const ImageSection& GetStandardSection(int index) const;
  // The manager's colour table entry with alpha forced to 0xFF (0xFF000000 above 33).
  static uint32_t GetManagerColor(int index);

 protected:
  // Copies what every control's Clone carries: the component's state, sections and map.
  void CopyControlStateTo(Control& target) const;
  void ForgetRendererObjects() override;
  bool HasSkin() const { return standardSections_[0].width != 0; }
  int32_t SideBorder(int side) const;

  ImageSection standardSections_[kStandardSectionCount];
  std::map<int32_t, ImageSection> sections_;

 private:
  void TakeManagerDefaults();
};

// The manager that controls copy their defaults from and draw through.
GUIManagerBase& GUIRoot();
