// GSLoadGame: the list of savegames, reached from the title menu; starts the game from the
// chosen one. Each row loads the file it was listed from.
#pragma once

#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/frontend/SaveList.h"
#include "game/shell/StateNames.h"

class DefaultListCtrl;
class MenuButton;
class Screen;

class GSLoadGame : public GameState, public EventListener<GUIEvent> {
 public:
  GSLoadGame();
  // A copy shares no controls: it makes its own in Init.
  GSLoadGame(const GSLoadGame& other);

  Prototype* Clone() const override { return CloneState(this, state_name::kLoadGame); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent&) override { return false; }

  // Starts the game from the selected row; nothing without one.
  void Load();
  void Back();

  Screen* GetScreen() const { return screen_; }
  DefaultListCtrl* SaveListControl() const { return saveList_; }
  MenuButton* LoadButton() const { return loadButton_; }
  const std::vector<SaveRow>& Rows() const { return rows_; }

 private:
  // "Load Game" is offered only while a row is selected.
  void OnRowClicked();

  Screen* screen_ = nullptr;
  DefaultListCtrl* saveList_ = nullptr;
  MenuButton* loadButton_ = nullptr;
  std::vector<SaveRow> rows_;
  LeaveOnce leave_;
};
