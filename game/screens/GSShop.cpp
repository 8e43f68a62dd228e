// The shop screen.
#include "game/screens/GSShop.h"

#include <limits>

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/PositionalFormat.h"
#include "engine/graphics/Matrix4.h"
#include "engine/graphics/Vec3.h"
#include "engine/gui/GUIManager.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IRenderer.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/ScreenFrame.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenLook.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"

namespace {
// Registers GSShop with the class factory under state_name::kShop, the same name Clone hands to
// CloneState.
ClassRegistrar<GSShop> g_registrar(state_name::kShop);

// These two item types are compared with the entry's type in ApplyEffect; any other type is sold
// without an effect.
constexpr const char* kHandgunBooster = "Handgun.Booster";
constexpr const char* kShieldBooster = "Ship.ShieldBooster";
// Each shield purchase adds this much to shipMaximumHealth.
constexpr int32_t kShieldBoost = 20;

// value + raise, held at the largest 32-bit value instead of overflowing.
int32_t RaisedUpTo(int32_t value, int32_t raise) {
  // Testing against max minus raise before adding means the sum never overflows. For example,
  // value 2147483647 and raise 1: 2147483647 > 2147483646, so the result stays 2147483647. Both
  // callers pass a positive raise (1 and 20).
  return value > std::numeric_limits<int32_t>::max() - raise ? std::numeric_limits<int32_t>::max() : value + raise;
}
}  // namespace

GSShop::GSShop() { SetName(state_name::kShop); }

void GSShop::Init() {
  // Resets what an earlier opening left, so a reused instance starts at the first item with a
  // leave that can fire again.
  currentItem_ = 0;
  leave_.Rearm();
  items_.clear();
  pictureSection_.clear();
  playerData_ = screen_kit::HandedObject<PlayerData>(*this, "PlayerData", "GSShop");
  const auto* record = screen_kit::HandedObject<const Extradata>(*this, "ExtraData", "GSShop");
  // The GUI is looked up only when both handed objects exist, so a null gui covers all three
  // failures at once.
  GUIManager* gui = playerData_ != nullptr && record != nullptr ? GameContext::GUIOf(*this) : nullptr;
  if (gui == nullptr) {
    // Cleared so that Render, Buy and IsCurrentSold, which test it, do nothing on a screen that is
    // closing.
    playerData_ = nullptr;
    leave_.Pop(*this);
    return;
  }
  // The record is copied, so shopData_ does not depend on the handed object living on.
  shopData_ = *record;
  worldName_ = Params().GetString("World");
  // The world name and shop tile form the key under which playerData_->shopPurchases keeps what
  // this shop has sold.
  shopTile_ = ShopTile{Params().GetInt("ShopX"), Params().GetInt("ShopY")};

  EngineContext* engine = Engine();
  // The screen is added to the GUI manager below, which owns it; Exit destroys it through the
  // manager.
  screen_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  screen_->AddChild(screen_kit::MakeButton(engine, 410, 500, 210, 40, "Leave Shop", GUIHandler(this, &GSShop::Leave)));
  gui->AddChild(screen_);

  // Only a script shop gets navigation, Buy and the item labels. Any other kind keeps just "Leave
  // Shop", and Render draws the out-of-order notice for kind 1.
  if (shopData_.param1 == kKindScript) {
    screen_->AddChild(screen_kit::MakeButton(engine, 200, 440, 40, 40, "<<", GUIHandler(this, &GSShop::Previous)));
    screen_->AddChild(screen_kit::MakeButton(engine, 560, 440, 40, 40, ">>", GUIHandler(this, &GSShop::Next)));
    buyButton_ = screen_kit::MakeButton(engine, 180, 500, 210, 40, "Buy", GUIHandler(this, &GSShop::Buy));
    screen_->AddChild(buyButton_);

    // The item's labels take away the raised edge a label has.
    auto label = [&](int32_t x, int32_t y, int32_t w, int32_t h, const char* caption, bool big,
                     uint32_t alignment) {
      DefaultLabel* made =
          screen_kit::MakeLabel(engine, x, y, w, h, caption, screen_kit::kTextColour, big, gui_edge::kRaised);
      // An alignment of 0 keeps the label's default alignment.
      if (alignment != 0) made->SetTextAlignment(alignment);
      return made;
    };
    nameLabel_ = label(200, 120, 400, 30, "Item.Name", true, 0);
    priceLabel_ = label(200, 150, 400, 30, "Item.Price", true, gui_align::kRight | gui_align::kVCentre);
    descriptionLabel_ = label(200, 190, 400, 200, "Item.Description\nMultiline", false,
                              gui_align::kLeft | gui_align::kMultiLine | gui_align::kWordWrap);
    balanceLabel_ = label(260, 440, 280, 40, "Balance", false,
                          gui_align::kHCentre | gui_align::kVCentre | gui_align::kWordWrap);
    for (DefaultLabel* label : {nameLabel_, priceLabel_, descriptionLabel_, balanceLabel_}) screen_->AddChild(label);
    // ShowBalance runs only after balanceLabel_ exists, because it returns early while the label
    // is null.
    ShowBalance();

    // Once the script is parsed, item 0 is shown, or nothing if the script yields no items.
    ReadShopScript(shopData_.text, items_);
    ShowCurrentItem();
  }
  screen_kit::UseClearColour(engine, screen_kit::kScreenClearColour);
}

void GSShop::ShowCurrentItem() {
  // nameLabel_ is null in a shop that is not a script shop, and the empty check keeps
  // items_[currentItem_] in range.
  if (items_.empty() || nameLabel_ == nullptr) return;
  const ShopItemEntry& entry = items_[currentItem_];
  const GameContext* game = GameContext::Of(*this);
  const ItemInfo* info = nullptr;
  if (game != nullptr) {
    // The item type is looked up in the game's item table; an unknown type gets placeholder
    // captions and no picture.
    const auto found = game->Items().find(entry.type);
    if (found != game->Items().end()) info = &found->second;
  }
  if (info != nullptr) {
    descriptionLabel_->SetCaption(info->desc);
    nameLabel_->SetCaption(info->name);
    priceLabel_->SetCaption(PositionalFormat("Price: %1% cred.").Arg(entry.price).ToString());
    // The section name that Render draws at (400, 300).
    pictureSection_ = info->section;
  } else {
    descriptionLabel_->SetCaption("Unknown Item Type\nThere is no description available");
    nameLabel_->SetCaption("Noname");
    priceLabel_->SetCaption(entry.price);
    pictureSection_.clear();
  }
}

// Shown again after every purchase: a balance that still counted the credits just spent would
// tell the player of money no longer there.
void GSShop::ShowBalance() {
  if (balanceLabel_ == nullptr) return;
  // playerData_ is not null here, since balanceLabel_ is created only after Init's check passed.
  balanceLabel_->SetCaption(PositionalFormat("Your Balance: %1% credits").Arg(playerData_->credits).ToString());
}

void GSShop::Leave() { leave_.Pop(*this); }

void GSShop::Previous() {
  if (items_.empty()) return;
  // Adding size minus 1 before the modulo steps back without unsigned underflow. With 3 items,
  // from 0 it gives (0 + 2) % 3 = 2.
  currentItem_ = (currentItem_ + items_.size() - 1) % items_.size();
  ShowCurrentItem();
}

void GSShop::Next() {
  if (items_.empty()) return;
  // With 3 items, 2 wraps to (2 + 1) % 3 = 0.
  currentItem_ = (currentItem_ + 1) % items_.size();
  ShowCurrentItem();
}

// operator[] creates the world and tile entries on the first purchase; only Buy calls it, after
// the credits were taken.
std::set<int32_t>& GSShop::SoldSet() { return playerData_->shopPurchases[worldName_][shopTile_]; }

// Uses find, so that queries from Render never insert empty entries into the player's record.
bool GSShop::IsCurrentSold() const {
  if (playerData_ == nullptr) return false;
  const auto world = playerData_->shopPurchases.find(worldName_);
  if (world == playerData_->shopPurchases.end()) return false;
  const auto shop = world->second.find(shopTile_);
  return shop != world->second.end() && shop->second.count(static_cast<int32_t>(currentItem_)) != 0;
}

void GSShop::Buy() {
  if (items_.empty() || playerData_ == nullptr) return;
  // The int32_t index is the key in the sold set.
  const int32_t index = static_cast<int32_t>(currentItem_);
  if (IsCurrentSold()) return;
  const ShopItemEntry& entry = items_[currentItem_];
  // An empty optional means the price text did not parse, and the item is not sold.
  const std::optional<int64_t> price = ShopPrice(entry.price);
  // Compared unsigned, a negative price is beyond any balance and never sells.
  if (!price || static_cast<uint64_t>(*price) > playerData_->credits) return;
  // The comparison above keeps this subtraction from going below zero.
  playerData_->credits -= static_cast<uint64_t>(*price);
  // The item is marked sold even when its type has no effect or is unknown to the game, so it
  // stays sold out.
  SoldSet().insert(index);
  ShowBalance();
  const GameContext* game = GameContext::Of(*this);
  // The price is already paid at this point; effects apply only to types the game's item table
  // knows.
  if (game == nullptr || game->Items().count(entry.type) == 0) return;
  ApplyEffect(entry.type);
}

void GSShop::ApplyEffect(const std::string& type) {
  if (type == kHandgunBooster) {
    // A terminal script may have set the power to anything; it stays at the largest value.
    const int32_t power = playerData_->storyVariables.GetInt(kHandgunPowerVariable);
    playerData_->storyVariables.SetInt(kHandgunPowerVariable, RaisedUpTo(power, 1));
    Log("enhanced booster");
  } else if (type == kShieldBooster) {
    playerData_->shipMaximumHealth = RaisedUpTo(playerData_->shipMaximumHealth, kShieldBoost);
    Log("enhanced ship shield");
  }
}

void GSShop::Update(float) {
  // Escape leaves just as the "Leave Shop" button does.
  if (InputOf(Engine()).WasKeyPressed(kKeyEscape)) leave_.Pop(*this);
}

bool GSShop::OnGUIEvent(const GUIEvent& event) {
  if (event.code != gui_evt::kClicked) return false;
  // Plays the button sound on any click and always returns false.
  screen_kit::PlaySound(Engine(), "Button");
  return false;
}

void GSShop::Exit() {
  // The screen goes through the GUI manager that owns it. Nulling the pointers afterwards makes
  // ShowCurrentItem and ShowBalance return early.
  if (screen_ != nullptr)
    if (GUIManager* gui = GameContext::GUIOf(*this)) gui->Destroy(screen_);
  screen_ = nullptr;
  buyButton_ = nullptr;
  nameLabel_ = priceLabel_ = descriptionLabel_ = balanceLabel_ = nullptr;
  IRenderer& renderer = RendererOf(Engine());
  // Replaces the screen clear colour set in Init. It also sets no-lighting back to 0, which
  // RenderSoldOut had set to 1.
  renderer.SetRenderState(kRenderStateClearColour, screen_kit::kGameClearColour);
  renderer.SetRenderState(kRenderStateNoLighting, 0);
}

void GSShop::Render(IRenderer& renderer) {
  EngineContext* engine = Engine();
  // A null playerData_ marks a screen that Init is closing.
  if (engine == nullptr || playerData_ == nullptr) return;
  ScreenFrame::Draw(renderer, *engine);
  renderer.SetBlendMode(kBlendAlpha);
  IFont* font = engine->Font("Big");
  // An out-of-order shop draws only its notice, with no picture and no stamp.
  if (shopData_.param1 == kKindOutOfOrder) {
    screen_kit::DrawCentredLine(renderer, font, 200, "Welcome to TechCorp Online 2.1");
    screen_kit::DrawCentredLine(renderer, font, 260, "This shop is currently");
    screen_kit::DrawCentredLine(renderer, font, 300, "out of order.");
    screen_kit::DrawCentredLine(renderer, font, 340, "We apologize for the inconvinience.");
    return;
  }
  renderer.SetBlendMode(kBlendAlphaTest);
  if (!pictureSection_.empty()) {
    const ImageSection picture = engine->Section(pictureSection_);
    if (!picture.IsEmpty()) renderer.DrawSection(400, 300, picture, kColourWhite, -1, -1);
  }
  // The stamp is drawn after the picture so that it lies over it.
  if (IsCurrentSold()) RenderSoldOut(renderer);
}

void GSShop::RenderSoldOut(IRenderer& renderer) {
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  renderer.SetRenderState(kRenderStateNoDepth, 1);
  renderer.SetTransform(kTransformProjection,
                        OrthoOffCenterLH(0, screen_kit::kScreenWidth, 0, screen_kit::kScreenHeight, 0, 1));
  // Turns the stamp 22 degrees about its centre, then moves it to (400, 300), where the picture is
  // drawn.
  renderer.SetTransform(kTransformView, RotationZ(22.0f) * matrix4::Translation(400, 300, 0));
  matrix4 identity;
  identity.SetIdentity();
  renderer.SetTransform(kTransformWorld, identity);
  const ImageSection soldOut = Engine()->Section("SoldOut");
  // The quad is 400 by 60, centred on the origin before the view transform.
  renderer.DrawQuad3D(Vec3(-200, 30, 0), Vec3(200, 30, 0), Vec3(-200, -30, 0), Vec3(200, -30, 0), soldOut,
                      kColourWhite);
  // Depth is turned back on; no-lighting stays at 1 until Exit resets it.
  renderer.SetRenderState(kRenderStateNoDepth, 0);
}
