/*
 * Gives a new record its starting values and empties its progress before a savegame fills it;
 * Reset keeps switch states and healths.
 */
#include "game/world/PlayerData.h"

PlayerData::PlayerData() { SetDefaults(); }

void PlayerData::SetDefaults() {
  credits = 0;
  finished = 0;
  ParamMap::SetInt(storyVariables, kHandgunPowerVariable, 1);
  playerHealth = 100;
  shipHealth = 25;
  shipMaximumHealth = 100;
}

void PlayerData::Reset() {
  cards.clear();
  shopPurchases.clear();
  storyVariables.clear();
  collected.clear();
  opened.clear();
  destroyed.clear();
  credits = 0;
  finished = 0;
  ship = nullptr;
  player = nullptr;
}
