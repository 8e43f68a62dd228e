// The screens' controls in their looks.
#include "game/screenkit/ScreenControls.h"

#include "engine/app/EngineContext.h"
#include "engine/gui/Button.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "game/screenkit/ScreenLook.h"

namespace screen_kit {

namespace {
// Only a font the project has is set: a control left without one takes the GUI's when it joins.
IFont* BigFont(EngineContext& engine) { return engine.Font("Big"); }
}  // namespace

// The button is built with `new` and handed back for the caller to add to a page. The click
// handler is attached last, after the font, so `onClick` runs on every click of the finished
// button.
MenuButton* MakeMenuButton(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                           const std::string& caption, const GUIHandler& onClick) {
  auto* button = new MenuButton(x, y, width, height, caption, 0, 0);
  if (IFont* big = BigFont(engine)) button->SetFont(big);
  button->AddHandler(gui_evt::kClicked, onClick);
  return button;
}

// Only two slots of the button's colour table change: highlight text holds the caption under the
// pointer, window text the resting caption. Every other slot keeps what the button had.
void UseMenuCaptionColours(MenuButton& button) {
  button.SetColor(gui_color::kHighlightText, kMenuCaptionHovered);
  button.SetColor(gui_color::kWindowText, kMenuCaption);
}

// The caption is passed as a C string at construction. The edge comes from ShowBackdropThrough, so
// this label shares that one see-through setting with every other control made bare.
DefaultLabel* MakeBackdropLabel(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                                const std::string& caption, uint32_t alignment) {
  auto* label = new DefaultLabel(x, y, width, height, caption.c_str(), 0);
  ShowBackdropThrough(*label);
  if (IFont* big = BigFont(engine)) label->SetFont(big);
  label->SetColor(gui_color::kWindowText, kBackdropText);
  label->SetTextAlignment(alignment);
  return label;
}

// Five slots are set. The selected row and the row under the pointer are both kListText, window
// text carries the pale rows, and the button face holds the deep blue the rows are read on.
void UsePaleListLook(DefaultListCtrl& list) {
  list.SetColor(gui_color::kButtonFace, kPaleListFace);
  list.SetColor(gui_color::kHighlightText, kListText);
  list.SetColor(gui_color::kWindowFrame, kListHeader);
  list.SetColor(gui_color::kWindowText, kPaleListRowText);
  list.SetColor(gui_color::kHotText, kListText);
}

// Window text is left untouched, so the rows keep the GUI's own dark text on the white face. Only
// the selection, face, header and hot row change.
void UseSaveListLook(DefaultListCtrl& list) {
  list.SetColor(gui_color::kHighlightText, kListText);
  list.SetColor(gui_color::kButtonFace, kSaveListFace);
  list.SetColor(gui_color::kWindowFrame, kListHeader);
  list.SetColor(gui_color::kHotText, kSaveListHotText);
}

void ShowBackdropThrough(Component& component) { component.SetEdge(kBareEdge, kBareEdge); }

// The custom-look style lets the colours below take effect. The dark-shadow slot holds the line
// drawn round the bare face, and nothing is removed from the edge.
DefaultButton* MakeButton(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                          const std::string& caption, const GUIHandler& onClick) {
  auto* button = new DefaultButton(x, y, width, height, caption, 0, button_style::kCustomLook);
  if (IFont* big = BigFont(engine)) button->SetFont(big);
  button->SetEdge(kFlatBareEdge, 0);
  button->SetColor(gui_color::kDarkShadow3D, kButtonEdge);
  button->SetColor(gui_color::kWindowText, kCaption);
  button->SetColor(gui_color::kHighlightText, kGreyCaption);
  button->AddHandler(gui_evt::kClicked, onClick);
  return button;
}

// The font lookup runs only when `big` is true. Otherwise the label keeps no font and takes the
// GUI's when it joins. With the default `removedEdge` of 0, kBareEdge is added and nothing is
// taken away.
DefaultLabel* MakeLabel(EngineContext& engine, int32_t x, int32_t y, int32_t width, int32_t height,
                        const char* caption, uint32_t colour, bool big, uint32_t removedEdge) {
  auto* label = new DefaultLabel(x, y, width, height, caption, 0);
  if (IFont* font = big ? BigFont(engine) : nullptr) label->SetFont(font);
  label->SetEdge(kBareEdge, removedEdge);
  label->SetColor(gui_color::kWindowText, colour);
  return label;
}

}  // namespace screen_kit
