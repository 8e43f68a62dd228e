// Control: the abstract base of every visible control. Adds a skin of image sections (17
// standard frame and fill sections plus a map of parts by id), border geometry from the
// edge bits and the skin, and the shared drawing of background, frame, focus outline and
// text through the renderer. Each control type implements DrawAt for its own content.
//
// Depends on: Component.h, the renderer interface, ImageSection. A control takes the colours,
// default font and default sections of the GUI it joins (Component::JoinGUI), for what was not
// set on it before: SetColor, SetFont, SetStandardSection and SetSection make a value the
// control's own. It takes them once per GUI: later changes to the GUI's tables do not reach it.
// Built and not yet in a GUI, a control has no font, sections or colours (all 0).
#pragma once

#include <cstdint>
#include <map>
#include <set>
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
  // The colour table entry of the GUI the control belongs to, with alpha forced to 0xFF
  // (0xFF000000 above 33 and while it belongs to no GUI).
  uint32_t GetManagerColor(int index) const;

 protected:
  // Copies what every control's Clone carries: the component's state, sections and map.
  void CopyControlStateTo(Control& target) const;
  // The font, then the standard sections by index, then the sections by id.
  void WalkRendererObjects(RendererObjectWalk& walk) override;
  // The GUI's font, colours and sections for what is not the control's own. A control type
  // that works something out from them at construction works it out here (calling this
  // first), as it does for what it laid out without a font.
  void TakeDefaultsOf(GUIManagerBase& gui) override;
  bool HasSkin() const { return standardSections_[0].width != 0; }
  int32_t SideBorder(int side) const;

  ImageSection standardSections_[kStandardSectionCount];
  std::map<int32_t, ImageSection> sections_;

 private:
  bool ownFont_ = false;
  uint32_t ownStandardSections_ = 0;  // bit i: standard section i was set on the control
  std::set<int32_t> ownSections_;
};
