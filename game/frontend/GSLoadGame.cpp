/*
 * Builds the load-game screen in Init: a list of savegames from the savegame folder, a Load button
 * that starts disabled, and a Back button, all children of one Screen handed to the GUI. Exit
 * destroys that Screen and nulls the widget pointers. Load, or a double click on a row, starts the
 * game with the selected row's path under "LoadSavedGame". Back and Escape return to the menu.
 * rows_ holds the listed saves, which SelectedSaveRow matches against the list's selection.
 */
#include "game/frontend/GSLoadGame.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScanCodes.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "game/shell/GameContext.h"
#include "game/shell/SaveGameAccess.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSLoadGame with the class factory under its state name.
ClassRegistrar<GSLoadGame> g_registrar(state_name::kLoadGame);
}

GSLoadGame::GSLoadGame() { SetName(state_name::kLoadGame); }
// The copy keeps only the base state: widgets and rows are not copied but built by the copy's own
// Init, and the GUI listener starts fresh.
GSLoadGame::GSLoadGame(const GSLoadGame& other) : GameState(other), EventListener<GUIEvent>() {}

void GSLoadGame::Init() {
  EngineContext& engine = Engine();
  leave_.Rearm();
  // The Screen is handed to the GUI at the end of Init and destroyed through it in Exit.
  screen_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  using screen_kit::kMenuButtonHeight;
  using screen_kit::kMenuButtonWidth;
  loadButton_ = screen_kit::MakeMenuButton(engine, 80, 520, kMenuButtonWidth, kMenuButtonHeight, "Load Game",
                                           GUIHandler(this, &GSLoadGame::Load));
  // Load stays disabled until OnRowClicked finds a selected row.
  loadButton_->Enable(false);
  MenuButton* back = screen_kit::MakeMenuButton(engine, 500, 520, kMenuButtonWidth, kMenuButtonHeight, "Back",
                                                GUIHandler(this, &GSLoadGame::Back));
  for (MenuButton* button : {loadButton_, back}) {
    screen_kit::UseMenuCaptionColours(*button);
    screen_->AddChild(button);
  }

  saveList_ = new DefaultListCtrl(60, 60, 680, 420, 7, 0);
  if (IFont* medium = engine.Font("GUI.Medium")) saveList_->SetFont(medium);
  AddSaveColumns(*saveList_);
  screen_kit::UsePaleListLook(*saveList_);
  saveList_->AddHandler(gui_evt::kListDoubleClick, this, &GSLoadGame::Load);
  saveList_->AddHandler(gui_evt::kListRowClick, this, &GSLoadGame::OnRowClicked);
  screen_->AddChild(saveList_);

  // The rows are filled in after the list's handlers are set, and the screen joins the GUI last,
  // once fully built.
  rows_ = ListSavegames(SavegamesFolder(), GameContext::SaveGamesOf(*this));
  FillSaveList(*saveList_, rows_);
  GameContext::GUIOf(*this).AddChild(screen_);
}

void GSLoadGame::Exit() {
  // The guard makes Exit without a built screen do nothing; the nulled pointers then turn Load and
  // OnRowClicked into no-ops.
  if (screen_ != nullptr)
    GameContext::GUIOf(*this).Destroy(screen_);
  screen_ = nullptr;
  saveList_ = nullptr;
  loadButton_ = nullptr;
}

void GSLoadGame::Render(IRenderer& renderer) {
  screen_kit::DrawBackdrop(renderer, Engine());
}

void GSLoadGame::Update(float) {
  if (Engine().Input().WasKeyPressed(kKeyEscape)) leave_.Change(*this, state_name::kMenu);
}

void GSLoadGame::Load() {
  // Load does nothing after Exit or without a selected row.
  if (saveList_ == nullptr) return;
  const SaveRow* row = SelectedSaveRow(*saveList_, rows_);
  if (row == nullptr) return;
  ParamMap params;
  params.SetString("LoadSavedGame", row->path);
  // The select sound plays only when leave_.Take reports the change to the game taken.
  if (leave_.Take([&] { return screen_kit::ChangeToStateNamed(*this, state_name::kGame, params); }))
    screen_kit::PlaySelectSound(Engine());
}

void GSLoadGame::Back() {
  // Back plays the sound in the same way, while Escape in Update changes state without one.
  if (leave_.Change(*this, state_name::kMenu)) screen_kit::PlaySelectSound(Engine());
}

void GSLoadGame::OnRowClicked() {
  // Every row click checks the selection again, so Load is disabled once more when the click
  // leaves no row selected.
  if (loadButton_ != nullptr && saveList_ != nullptr)
    loadButton_->Enable(SelectedSaveRow(*saveList_, rows_) != nullptr);
}
