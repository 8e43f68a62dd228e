// GSSaveGame: writes the running game under a name the player types or takes from the list of
// savegames. It replaces the in-game options screen over the game, which lies beneath it
// (lent under "GSGame", its address in the parameters beside it); it pops itself after
// saving and tells the player in the game whether the save worked. A name outside the
// accepted characters or longer than 50 is refused and nothing is written; "Save Game" waits
// for a name, but Enter in the empty field saves as "savegames\.sav".
#pragma once

#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/frontend/SaveList.h"
#include "game/shell/StateNames.h"

class DefaultEdit;
class DefaultListCtrl;
class MenuButton;
class Screen;

class GSSaveGame : public GameState, public EventListener<GUIEvent> {
 public:
  static constexpr float kMessageSeconds = 5.0f;
  static constexpr const char* kSavedMessage = "Game saved";
  static constexpr const char* kFailedMessage = "Game not saved";

  GSSaveGame();
  // A copy shares no controls: it makes its own in Init.
  GSSaveGame(const GSSaveGame& other);

  Prototype* Clone() const override { return CloneState(this, state_name::kSaveGame); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent&) override { return false; }

  // Saves under the name in the field; false when the name was refused (the screen stays), the
  // game could not be written (the screen goes and the game shows the failure) or the screen
  // is already on its way out.
  bool Save();
  // Back to the in-game options screen.
  void BackToOptions();

  Screen* GetScreen() const { return screen_; }
  DefaultEdit* NameEdit() const { return nameEdit_; }
  DefaultListCtrl* SaveListControl() const { return saveList_; }
  const std::vector<SaveRow>& Rows() const { return rows_; }

 private:
  // "Save Game" is offered only while the field holds a name.
  void OnNameChanged();
  void OnRowDoubleClicked();
  // The selected row's file name into the field, so that saving overwrites that file.
  void TakeSelectedName();

  Screen* screen_ = nullptr;
  DefaultEdit* nameEdit_ = nullptr;
  DefaultListCtrl* saveList_ = nullptr;
  MenuButton* saveButton_ = nullptr;
  std::vector<SaveRow> rows_;
  // Saving pops the screen, Escape and "Back" change it to the options: of one frame's inputs
  // only the first leaves, or the change would replace the game beneath.
  LeaveOnce leave_;
};
