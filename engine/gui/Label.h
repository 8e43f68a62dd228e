// The simple controls: Label (a caption in a rectangle), Hottip (a tooltip shown above the
// component it explains after the mouse has rested on it) and Screen (a page container that
// draws nothing). Depends on: Control.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/Control.h"

inline constexpr uint32_t kLabelStyleScaled = 1;

class Label : public Control {
 public:
  Label(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption,
        uint32_t alignment, int32_t id);

  void SetMargins(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    marginLeft = left;
    marginTop = top;
    marginRight = right;
    marginBottom = bottom;
  }

  int32_t marginLeft = 0;
  int32_t marginTop = 0;
  int32_t marginRight = 0;
  int32_t marginBottom = 0;
  float scale = 1.0f;
};

class DefaultLabel : public Label {
 public:
  DefaultLabel(int32_t x, int32_t y, int32_t width, int32_t height, const char* caption, int32_t id);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

class Hottip : public Control {
 public:
  Hottip(int32_t x, int32_t y, int32_t width, int32_t height, const std::string& caption, int32_t id);
  ~Hottip() override;

  bool HandleMessage(const GUIMessage& message) override;
  void SetTextAlignment(uint32_t bits) override;
  void Update(float seconds) override;
  bool IsPointInside(Point) override { return false; }
  void LoadFromXML(const XMLElement& element) override;
  void SaveToXML(XMLElement& element) override;
  void SetFont(IFont* font) override;
  virtual void Reposition();
  virtual void SizeToText();

  // Events of the target (the tip listens on its broadcaster).
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;

  void SetTarget(Component* target);
  Component* GetTarget() const { return target_; }
  int32_t GetAttachTo() const { return attachTo_; }
  void SetAttachTo(int32_t id) { attachTo_ = id; }

 protected:
  void CopyHottipStateTo(Hottip& target) const;
  // Sized to its text in the GUI's font.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

  int32_t attachTo_ = 0;
  Component* target_ = nullptr;
  int32_t elapsed_ = 0;  // whole milliseconds
  int32_t delay_ = 500;
  bool counting_ = false;
};

class DefaultHottip : public Hottip {
 public:
  DefaultHottip(const std::string& text, int32_t id);

  void DrawAt(IRenderer& renderer, int32_t x, int32_t y) override;
  Prototype* Clone() const override;
};

class Screen : public Control {
 public:
  Screen(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);

  void DrawAt(IRenderer&, int32_t, int32_t) override {}
  Prototype* Clone() const override;
};
