// The player's progress record: defaults, reset, copies.
#include <gtest/gtest.h>

#include "game/world/GameObject.h"
#include "game/world/PlayerData.h"

namespace {

// A fresh record sets the handgun story variable to 1 and gives the player and the ship their
// starting healths. It holds no credits, cards or object pointers.
TEST(PlayerData, ANewRecordHoldsTheDefaults) {
  PlayerData data;
  EXPECT_EQ(data.storyVariables.GetInt(kHandgunPowerVariable), 1);
  EXPECT_EQ(data.playerHealth, 100);
  EXPECT_EQ(data.shipHealth, 25);
  EXPECT_EQ(data.shipMaximumHealth, 100);
  EXPECT_EQ(data.credits, 0u);
  EXPECT_EQ(data.finished, 0);
  EXPECT_EQ(data.ship, nullptr);
  EXPECT_EQ(data.player, nullptr);
  EXPECT_TRUE(data.cards.empty());
}

// SetDefaults rewrites only the default values: the handgun goes back to 1 and credits to 0. Other
// story variables and the collected map stay untouched.
TEST(PlayerData, SetDefaultsOverwritesTheHandgunAndKeepsTheMaps) {
  PlayerData data;
  data.storyVariables.SetInt(kHandgunPowerVariable, 3);
  data.storyVariables.SetInt("Generator.1", 1);
  data.collected["WORLD"].insert(4);
  data.credits = 50;
  data.SetDefaults();
  EXPECT_EQ(data.storyVariables.GetInt(kHandgunPowerVariable), 1);
  EXPECT_EQ(data.storyVariables.GetInt("Generator.1"), 1);
  EXPECT_EQ(data.collected.at("WORLD").count(4), 1u);
  EXPECT_EQ(data.credits, 0u);
}

// Reset splits the other way. Switch states, location, ship world and player health stay, and
// everything else is emptied or zeroed, including both object pointers.
TEST(PlayerData, ResetKeepsSwitchesLocationAndHealths) {
  PlayerData data;
  GameObject ship(2, nullptr);
  GameObject* someObject = &ship;
  data.switchStates["WORLD"][7] = true;
  data.location = "Docking Bay";
  data.shipWorld = "WORLD";
  data.playerHealth = 40;
  data.cards["1234"] = CardInfo{kCardCash, "1234", 500};
  data.shopPurchases["WORLD"][ShopTile(3, 4)].insert(2);
  data.collected["WORLD"].insert(1);
  data.opened["WORLD"].insert(2);
  data.destroyed["WORLD"].insert(3);
  data.credits = 99;
  data.finished = 1;
  data.ship = someObject;
  data.player = someObject;
  data.Reset();
  EXPECT_TRUE(data.switchStates.at("WORLD").at(7));
  EXPECT_EQ(data.location, "Docking Bay");
  EXPECT_EQ(data.shipWorld, "WORLD");
  EXPECT_EQ(data.playerHealth, 40);
  EXPECT_TRUE(data.storyVariables.empty());
  // Reset does not put the handgun default back: with the variables empty it reads 0, not 1.
  EXPECT_EQ(data.storyVariables.GetInt(kHandgunPowerVariable), 0);
  EXPECT_TRUE(data.cards.empty());
  EXPECT_TRUE(data.shopPurchases.empty());
  EXPECT_TRUE(data.collected.empty());
  EXPECT_TRUE(data.opened.empty());
  EXPECT_TRUE(data.destroyed.empty());
  EXPECT_EQ(data.credits, 0u);
  EXPECT_EQ(data.finished, 0);
  EXPECT_EQ(data.ship, nullptr);
  EXPECT_EQ(data.player, nullptr);
}

// Worked: 2^32 + 17 = 4294967313 comes back whole only if credits hold more than 32 bits. Clearing
// the copy's cards leaves the original's one card, so the maps are copied, not shared.
TEST(PlayerData, CreditsHoldSixtyFourBitsAndCopiesAreWhole) {
  PlayerData data;
  data.credits = 4294967296ull + 17;
  data.cards["A"] = CardInfo{kCardKey, "A", 0};
  PlayerData copy = data;
  EXPECT_EQ(copy.credits, 4294967313ull);
  EXPECT_EQ(copy.cards.at("A"), data.cards.at("A"));
  copy.cards.clear();
  EXPECT_EQ(data.cards.size(), 1u);
}

}  // namespace
