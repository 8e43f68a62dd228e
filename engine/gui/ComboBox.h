// Combo box: a read-only edit field with a drop button and a list box that drops down over
// everything else (the list becomes a top-level component of the root while dropped).
// Depends on: Edit.h, ListBox.h, Button.h.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gui/Button.h"
#include "engine/gui/Edit.h"
#include "engine/gui/ListBox.h"

inline constexpr int32_t kComboSectionButtonIcon = 13;

class ComboBox : public Control {
 public:
  ComboBox(int32_t x, int32_t y, int32_t width, int32_t height, Component* owner, int32_t id);
  ~ComboBox() override;

  bool HandleMessage(const GUIMessage& message) override;
  bool OnEvent(const GUIEvent& event) override;
  using Control::OnEvent;

  virtual void DropDown();
  virtual void CloseUp();
  virtual int32_t AddItem(const std::string& text, int32_t data);
  virtual void Clear();
  virtual std::string GetItemText(int32_t index) const;
  virtual std::string GetSelectedText() const;
  virtual void Select(int32_t index);

  bool IsDropped() const { return dropped_; }
  DefaultEdit* GetEdit() const { return edit_; }
  DefaultListBox* GetList() const { return list_; }

 protected:
  // Closes the list when the component that took the focus or capture is not one of ours.
  void CloseIfLeftFor(intptr_t newHolder);
  // The list, kept outside the children until it drops, belongs to the combo box's GUI.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

  Component* comboOwner_ = nullptr;
  DefaultButton* button_ = nullptr;
  DefaultEdit* edit_ = nullptr;
  DefaultListBox* list_ = nullptr;
  bool dropped_ = false;
  bool armed_ = true;
  bool selecting_ = false;
};

class DefaultComboBox : public ComboBox {
 public:
  DefaultComboBox(int32_t x, int32_t y, int32_t width, int32_t height, Component* owner, int32_t id);

  void DrawAt(IRenderer&, int32_t, int32_t) override {}
  Prototype* Clone() const override;
  virtual void SetFontAll(IFont* font);

 protected:
  // The GUI's combo-button icon, when it has one, goes on the button.
  void TakeDefaultsOf(GUIManagerBase& gui) override;

 private:
  // The parts' heights and the list's rows, whatever their font.
  void LayOutParts();
};
