// The terminal's script: loading, showing a screen, and the actions of its choices.
#include "game/screens/GSTerminal.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/graphics/BoundingBox.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "game/world/GameObject.h"

// Replaces every screen with the parsed ones. Only a script with a login sets the login word and
// system name and switches to kTerminalLogin; otherwise the mode is left as it is.
void GSTerminal::LoadScript(const std::string& text) {
  TerminalScript script;
  LoadTerminalScript(text, script);
  screens = std::move(script.screens);
  if (script.hasLogin) {
    loginWord = script.loginWord;
    systemName = script.systemName;
    SetMode(kTerminalLogin);
  }
}

void GSTerminal::ShowScreen(const std::string& name) {
  auto found = screens.find(name);
  if (found == screens.end()) {
    LogError("Missing screen %s", name.c_str());
    return;
  }
  // Before the pages exist only the lookup runs, and currentScreen stays unchanged.
  if (!ready) return;
  currentScreen = name;
  // Every button is hidden and its user value reset to 0, which HandleChoice refuses, so no button
  // keeps a choice from an earlier screen.
  for (DefaultButton* button : choiceButtons) {
    button->Show(false);
    button->SetUserValue(0);
  }
  titleLabel->Show(false);
  TerminalScreen& screen = found->second;
  const ParamMap empty;
  const ParamMap& variables = playerData != nullptr ? playerData->storyVariables : empty;
  // Only the first kChoiceButtons choices get a button. Each button's user value is its choice's
  // address inside `screens`.
  for (size_t k = 0; k < screen.choices.size() && k < choiceButtons.size(); ++k) {
    ParamMap& choice = screen.choices[k];
    choiceButtons[k]->SetCaption(ParseText(choice.GetString("Button"), variables));
    choiceButtons[k]->Show(true);
    choiceButtons[k]->SetUserValue(reinterpret_cast<intptr_t>(&choice));
  }
  if (!screen.title.empty()) {
    titleLabel->SetCaption(screen.title);
    titleLabel->Show(true);
  }
}

// A linear search over every screen's choices. It returns null when the address matches none, such
// as after LoadScript has replaced `screens`.
ParamMap* GSTerminal::FindChoice(intptr_t address) {
  for (auto& [name, screen] : screens)
    for (ParamMap& choice : screen.choices)
      if (reinterpret_cast<intptr_t>(&choice) == address) return &choice;
  return nullptr;
}

void GSTerminal::HandleChoice(const GUIEvent& event) {
  // The address is only trusted when it names one of this terminal's choices.
  ParamMap* found = event.p1 != 0 ? FindChoice(event.p1) : nullptr;
  if (found == nullptr) {
    Log("Invalid custom button");
    return;
  }
  // The choice lives in `screens`; a copy keeps it while the actions show other screens.
  const ParamMap choice = *found;
  const std::string action = choice.GetString("Action");
  const std::string key = choice.GetString("Key");
  if (action == "Abort") {
    leave_.Pop(*this);
    return;
  }
  if (action == "Finale") {
    if (playerData != nullptr) playerData->finished = 1;
    leave_.Pop(*this);
    return;
  }
  if (action == "SetVar" || action == "ToggleVar") {
    const std::string value = choice.GetString("Value");
    if (playerData == nullptr) {
      Log("GSTerminal::HandleChoice %s without a progress record", action.c_str());
    } else if (action == "SetVar") {
      playerData->storyVariables[key] = value;
    } else {
      // Any non-zero value becomes 0, and zero or a missing value becomes 1. The screen is rebuilt
      // so captions using the variable change, and the clicked button, hidden and shown again,
      // gets the focus back.
      const int32_t now = ParamMap::GetInt(playerData->storyVariables, key);
      ParamMap::SetInt(playerData->storyVariables, key, now != 0 ? 0 : 1);
      ShowScreen(currentScreen);
      for (DefaultButton* button : choiceButtons)
        if (button == event.sender) button->TakeFocus();
    }
  } else if (action == "RepairShip") {
    RepairShip(choice);
  } else {
    Log("Unsupported Action %s", action.c_str());
  }
  // Reached after every action except Abort and Finale, even an unsupported one or one without a
  // record.
  const std::string next = choice.GetString("Screen");
  if (!next.empty()) ShowScreen(next);
}

void GSTerminal::RepairShip(const ParamMap& choice) {
  if (playerData == nullptr) return;
  // The script's world name is upper-cased before it is compared with the record's.
  if (ToUpperCopy(choice.GetString("ShipWorld")) != playerData->shipWorld) {
    Log("Ship is not in correct world");
    return;
  }
  GameObject* ship = playerData->ship;
  if (ship == nullptr) {
    Log("Ship is destroyed");
    return;
  }
  BoundingBox area;
  area.Set(choice.GetFloat("PosX"), choice.GetFloat("PosY"), choice.GetFloat("PosZ"), 3, 3, 3);
  // The ship's own bounds ignore its turn; the pad takes the box around its turned corners.
  if (area.Intersects(ship->GameObject::GetBounds())) {
    playerData->shipHealth = playerData->shipMaximumHealth;
    ship->SetHealth(playerData->shipHealth);
    titleLabel->SetCaption("Ship repaired");
  } else {
    titleLabel->SetCaption("Ship is not inside the red repair area");
  }
  // Only the two intersection outcomes show the title; the early returns above only log.
  titleLabel->Show(true);
}
