// GSShop: the shop screen the game pushes when the player uses a shop. It steps through the
// items the shop's script offers, sells them for the player's credits, marks what was bought
// as sold out for good (per world and shop tile, in PlayerData) and applies the two upgrades.
// A sold item shows by the "SoldOut" stamp across its picture; the buttons keep their colours,
// and a click on "Buy" over it does nothing. The balance shows the credits as they are, after
// each purchase.
//
// Handed in by the game: "PlayerData" and "ExtraData" (the shop's record: param1 the kind, 0
// a script shop, 1 out of order; text the script), "World", "ShopX" and "ShopY". Without the
// record or the player's data the screen logs and closes itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/gui/GUITypes.h"
#include "game/screens/ShopScript.h"
#include "game/shell/StateNames.h"
#include "game/world/Extradata.h"
#include "game/world/PlayerData.h"

class DefaultButton;
class DefaultLabel;
class Screen;

class GSShop : public GameState, public EventListener<GUIEvent> {
 public:
  static constexpr int32_t kKindScript = 0;
  static constexpr int32_t kKindOutOfOrder = 1;

  GSShop();
  Prototype* Clone() const override { return CloneState(this, state_name::kShop); }
  void Init() override;
  void Exit() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnGUIEvent(const GUIEvent& event) override;
  bool OnEvent(const GUIEvent& event) override { return OnGUIEvent(event); }

  // The button handlers.
  void Leave();
  void Previous();
  void Next();
  void Buy();

  const std::vector<ShopItemEntry>& Items() const { return items_; }
  size_t CurrentItem() const { return currentItem_; }
  const std::string& PictureSection() const { return pictureSection_; }
  bool IsCurrentSold() const;
  DefaultLabel* NameLabel() const { return nameLabel_; }
  DefaultLabel* PriceLabel() const { return priceLabel_; }
  DefaultLabel* DescriptionLabel() const { return descriptionLabel_; }
  DefaultLabel* BalanceLabel() const { return balanceLabel_; }
  Screen* GetScreen() const { return screen_; }

 private:
  void ShowCurrentItem();
  void ShowBalance();
  void ApplyEffect(const std::string& type);
  std::set<int32_t>& SoldSet();
  void RenderSoldOut(IRenderer& renderer);

  Screen* screen_ = nullptr;  // owned by the GUI manager
  DefaultButton* buyButton_ = nullptr;
  DefaultLabel* nameLabel_ = nullptr;
  DefaultLabel* priceLabel_ = nullptr;
  DefaultLabel* descriptionLabel_ = nullptr;
  DefaultLabel* balanceLabel_ = nullptr;
  PlayerData* playerData_ = nullptr;  // not owned
  Extradata shopData_;
  std::vector<ShopItemEntry> items_;
  size_t currentItem_ = 0;
  ShopTile shopTile_{0, 0};
  std::string worldName_;
  std::string pictureSection_;
  LeaveOnce leave_;
};
