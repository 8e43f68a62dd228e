/*
 * Tests the shop screen and its script reader. The script's top-level Item elements become the
 * items offered, and ShopPrice turns a price text into a number or none. Buy takes the price from
 * the player's credits, records the sale under the world name and the shop's tile, and applies the
 * item's effect. OpenShop sets the world, the tile and the record's kind and script before
 * ScreenTest::Open initialises the shop, since Init reads them. Closings are counted by the fake
 * game's pop-state posts.
 */
#include <gtest/gtest.h>

#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/screens/GSShop.h"
#include "game/screens/ScreenFrame.h"
#include "game/screens/ShopScript.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class ShopTest : public ScreenTest {
 protected:
  // Known item types: the tests read the fourth field as the name shown and the third as the
  // picture section.
  ShopTest() {
    game.items["Handgun.Booster"] = ItemInfo{"Handgun.Booster", "More power", "Item.Booster", "Booster"};
    game.items["Ship.ShieldBooster"] = ItemInfo{"Ship.ShieldBooster", "Shield", "Item.Shield", "Shield"};
    game.items["Medal"] = ItemInfo{"Medal", "Shiny", "Item.Medal", "Medal"};
  }
  // The defaults place the shop at tile 3,4 of WORLD, the key that the purchase checks look up.
  GSShop& OpenShop(const std::string& script, const std::string& world = "WORLD", int x = 3, int y = 4,
                   int kind = 0) {
    record.param1 = kind;
    record.text = script;
    shop.Params().SetString("World", world);
    shop.Params().SetInt("ShopX", x);
    shop.Params().SetInt("ShopY", y);
    Open(shop, &record);
    return shop;
  }
  Extradata record;
  GSShop shop;
};

// Only top-level Item elements count: Other, the loose text and the Item inside Group are skipped.
// An Item without Type keeps its price with an empty type.
TEST(ShopScriptTest, ReadsItemsOfScriptOnly) {
  std::vector<ShopItemEntry> items;
  ASSERT_TRUE(ReadShopScript("<Item Type='A' Price='5'/><Other Type='B'/>text<Item Price='7'/>"
                             "<Group><Item Type='Inner' Price='1'/></Group>",
                             items));
  EXPECT_EQ(items, (std::vector<ShopItemEntry>{{"A", "5"}, {"", "7"}}));
}

// An unclosed tag, a stray closing tag and a text one byte over kShopScriptMaxBytes each fail, log
// the error and empty the list that held an old entry.
TEST(ShopScriptTest, MalformedOrOversizedScriptIsLoggedAndGivesNoItems) {
  for (const std::string& text : {std::string("<Item Type='A'"), std::string("</Script><Item/>"),
                                  std::string(kShopScriptMaxBytes + 1, ' ')}) {
    LogCapture log;
    std::vector<ShopItemEntry> items{{"old", "1"}};
    EXPECT_FALSE(ReadShopScript(text, items));
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(log.Contains("Error parsing shop script!"));
  }
}

// Leading digits are read and the rest is ignored, text without digits gives 0 and leading zeros
// don't count. A 19-digit value above the signed 64-bit range gives none. With a 0x prefix, 0x10
// gives 16 while 0x7fffffffffffffff gives none.
TEST(ShopScriptTest, PricesTable) {
  struct Case {
    const char* text;
    std::optional<int64_t> price;
  } cases[] = {
      {"250", 250}, {"free", 0}, {"", 0}, {"12 credits", 12}, {"-5", -5},
      {"999999999999999999", 999999999999999999}, {"0000000000000000000001", 1},
      {"9999999999999999999", std::nullopt}, {"184467440737095516161", std::nullopt},
      {"0x7fffffffffffffff", std::nullopt}, {"0x10", 16},
  };
  for (const Case& c : cases) EXPECT_EQ(ShopPrice(c.text), c.price) << c.text;
}

// Previous from the first item wraps to the last and Next wraps back. An unknown type shows
// Noname, the raw price text, a stock description and no picture section.
TEST_F(ShopTest, ShowsItemsAndWrapsAround) {
  OpenShop("<Item Type='Handgun.Booster' Price='100'/><Item Type='Mystery' Price='9 cr'/>");
  ASSERT_EQ(shop.Items().size(), 2u);
  EXPECT_EQ(shop.NameLabel()->GetCaption(), "Booster");
  EXPECT_EQ(shop.PriceLabel()->GetCaption(), "Price: 100 cred.");
  EXPECT_EQ(shop.PictureSection(), "Item.Booster");
  shop.Previous();
  EXPECT_EQ(shop.CurrentItem(), 1u);
  EXPECT_EQ(shop.NameLabel()->GetCaption(), "Noname");
  EXPECT_EQ(shop.PriceLabel()->GetCaption(), "9 cr");
  EXPECT_EQ(shop.DescriptionLabel()->GetCaption(), "Unknown Item Type\nThere is no description available");
  EXPECT_EQ(shop.PictureSection(), "");
  shop.Next();
  EXPECT_EQ(shop.CurrentItem(), 0u);
}

// Credits above 32 bits are shown in full.
TEST_F(ShopTest, BalanceShowsCreditsAtOpening) {
  player.credits = 5000000000ull;
  OpenShop("<Item Type='Medal' Price='1'/>");
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 5000000000 credits");
}

// The balance counts the credits as they are after each purchase; a click that buys nothing
// (sold already, too dear) leaves it as it stands.
TEST_F(ShopTest, BalanceFollowsEachPurchase) {
  player.credits = 1000;
  OpenShop("<Item Type='Handgun.Booster' Price='300'/><Item Type='Ship.ShieldBooster' Price='500'/>"
           "<Item Type='Medal' Price='900'/>");
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 1000 credits");
  shop.Buy();
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 700 credits");
  // The same item again, now sold.
  shop.Buy();
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 700 credits") << "sold already";
  shop.Next();
  shop.Buy();
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 200 credits");
  shop.Next();
  // 900 is more than the 200 left.
  shop.Buy();
  EXPECT_EQ(shop.BalanceLabel()->GetCaption(), "Your Balance: 200 credits") << "too dear";
  EXPECT_EQ(player.credits, 200u);
}

// A price equal to the credits sells and leaves 0, while one credit short does not sell. An
// unreadable price sells for 0. A negative price, and one too large to read, sell nothing and
// leave the credits.
TEST_F(ShopTest, BuyTable) {
  struct Case {
    const char* price;
    uint64_t credits;
    bool sells;
    uint64_t creditsAfter;
  } cases[] = {
      {"100", 100, true, 0},   {"100", 99, false, 99},   {"abc", 0, true, 0},
      {"-5", 1000, false, 1000}, {"99999999999999999999", ~0ull, false, ~0ull},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh record, so the sale of an earlier case does not mark this item
    // sold at the same tile.
    PlayerData fresh;
    player = fresh;
    player.credits = c.credits;
    GSShop one;
    record.text = std::string("<Item Type='Medal' Price='") + c.price + "'/>";
    one.Params().SetString("World", "WORLD");
    Open(one, &record);
    one.Buy();
    EXPECT_EQ(player.credits, c.creditsAfter) << c.price;
    EXPECT_EQ(one.IsCurrentSold(), c.sells) << c.price;
    one.Exit();
  }
}

// The second Buy finds item 0 recorded for WORLD at tile 3,4 and takes nothing.
TEST_F(ShopTest, SoldItemIsNotSoldTwice) {
  player.credits = 300;
  OpenShop("<Item Type='Medal' Price='100'/>");
  shop.Buy();
  shop.Buy();
  EXPECT_EQ(player.credits, 200u);
  EXPECT_EQ(player.shopPurchases["WORLD"][ShopTile(3, 4)], std::set<int32_t>{0});
}

// Every button keeps its fixed colours (edge 21 black, caption 8 black, 14 grey under the
// pointer) whatever is shown: a sold item shows by its stamp alone, and "Buy" over it is
// written black as over an item for sale.
TEST_F(ShopTest, ButtonsKeepTheirColoursOverASoldItem) {
  player.credits = 300;
  auto expectFixedColours = [&](const char* when) {
    SCOPED_TRACE(when);
    size_t buttons = 0;
    // Four buttons are expected: the two arrows, Buy and Leave Shop.
    for (Component* child : shop.GetScreen()->Children()) {
      auto* button = dynamic_cast<DefaultButton*>(child);
      if (button == nullptr) continue;
      ++buttons;
      SCOPED_TRACE(button->CaptionText());
      EXPECT_EQ(button->GetColor(gui_color::kDarkShadow3D), 0xFF000000u);
      EXPECT_EQ(button->GetColor(gui_color::kWindowText), 0xFF000000u);
      EXPECT_EQ(button->GetColor(gui_color::kHighlightText), 0xFF808080u);
      if (button->CaptionText() != "Buy") continue;
      // Buy is drawn on a renderer of its own, where exactly one text call must carry its caption
      // in black.
      fakes::RecordingRenderer renderer;
      button->DrawAt(&renderer, 0, 0);
      size_t black = 0;
      for (const std::string& call : renderer.calls)
        black += call.rfind("DrawText(", 0) == 0 && call.find(",Buy,0xFF000000)") != std::string::npos;
      EXPECT_EQ(black, 1u) << "\"Buy\" is not written black";
    }
    EXPECT_EQ(buttons, 4u);
  };
  const std::string script = "<Item Type='Medal' Price='100'/><Item Type='Medal' Price='100'/>";
  OpenShop(script);
  expectFixedColours("for sale");
  shop.Buy();
  ASSERT_TRUE(shop.IsCurrentSold());
  expectFixedColours("just bought");
  shop.Next();
  // Stepping away and back shows the sold item again.
  shop.Previous();
  expectFixedColours("stepped back to the sold item");
  shop.Exit();
  // A fresh open at the same tile finds the sale in the player's record.
  OpenShop(script);
  expectFixedColours("opened again over the sold item");
  shop.Buy();
  EXPECT_EQ(player.credits, 200u) << "still nothing to buy twice";
}

// Each of the shop's buttons runs its own action when clicked: the arrows step through the
// items, "Buy" buys the one shown and "Leave Shop" closes the shop.
TEST_F(ShopTest, EachButtonsClickRunsItsAction) {
  player.credits = 300;
  OpenShop("<Item Type='Medal' Price='100'/><Item Type='Medal' Price='100'/><Item Type='Medal' Price='100'/>");
  // Notifies the first child bearing the caption; a missing caption only adds a failure.
  auto click = [&](const std::string& caption) {
    for (Component* child : shop.GetScreen()->Children())
      if (child->CaptionText() == caption) return child->Notify(gui_evt::kClicked);
    ADD_FAILURE() << "no " << caption;
  };
  click(">>");
  EXPECT_EQ(shop.CurrentItem(), 1u);
  // From item 0, two steps back wrap round to item 2.
  click("<<");
  click("<<");
  EXPECT_EQ(shop.CurrentItem(), 2u);
  EXPECT_EQ(player.credits, 300u);
  click("Buy");
  EXPECT_EQ(player.credits, 200u);
  EXPECT_EQ(player.shopPurchases["WORLD"][ShopTile(3, 4)], std::set<int32_t>{2});
  EXPECT_EQ(Pops(), 0u);
  click("Leave Shop");
  EXPECT_EQ(Pops(), 1u);
}

// A sale at another tile of this world, or at this tile of another world, leaves this shop's item
// for sale.
TEST_F(ShopTest, ShopsAreKeptApartByTileAndWorld) {
  player.credits = 1000;
  player.shopPurchases["WORLD"][ShopTile(9, 9)] = {0};
  player.shopPurchases["OTHER"][ShopTile(3, 4)] = {0};
  OpenShop("<Item Type='Medal' Price='10'/>");
  EXPECT_FALSE(shop.IsCurrentSold());
  shop.Buy();
  EXPECT_EQ(player.credits, 990u);
}

TEST_F(ShopTest, HandgunBoostersInTwoShopsAddUp) {
  player.credits = 1000;
  player.storyVariables.SetInt(kHandgunPowerVariable, 1);
  LogCapture log;
  // The two shops stand at x 1 and 2, so both sell. Each booster adds 1, taking the power from 1
  // to 3.
  for (int x : {1, 2}) {
    GSShop one;
    record.text = "<Item Type='Handgun.Booster' Price='10'/>";
    one.Params().SetString("World", "WORLD");
    one.Params().SetInt("ShopX", x);
    Open(one, &record);
    one.Buy();
    one.Exit();
  }
  EXPECT_EQ(player.storyVariables.GetInt(kHandgunPowerVariable), 3);
  EXPECT_TRUE(log.Contains("enhanced booster"));
}

// Raises the ship's maximum from its default of 100 to 120 and takes the whole 10 credits.
TEST_F(ShopTest, ShieldBoosterRaisesShipMaximum) {
  player.credits = 10;
  LogCapture log;
  OpenShop("<Item Type='Ship.ShieldBooster' Price='10'/>");
  shop.Buy();
  EXPECT_EQ(player.shipMaximumHealth, 120);
  EXPECT_EQ(player.credits, 0u);
  EXPECT_TRUE(log.Contains("enhanced ship shield"));
}

// An unknown type is still sold and charged, 10 down to 6, without touching the ship.
TEST_F(ShopTest, UnknownItemIsSoldWithoutEffect) {
  player.credits = 10;
  OpenShop("<Item Type='Ghost' Price='4'/>");
  shop.Buy();
  EXPECT_EQ(player.credits, 6u);
  EXPECT_TRUE(shop.IsCurrentSold());
  EXPECT_EQ(player.shipMaximumHealth, 100);
}

// A script that fails to read leaves the labels at their first captions, with nothing to buy or
// step to.
TEST_F(ShopTest, MalformedScriptLeavesInitialCaptionsAndSellsNothing) {
  player.credits = 10;
  LogCapture log;
  OpenShop("<Item Type='Medal' Price='1'");
  EXPECT_TRUE(log.Contains("Error parsing shop script!"));
  EXPECT_EQ(shop.NameLabel()->GetCaption(), "Item.Name");
  shop.Buy();
  shop.Next();
  EXPECT_EQ(player.credits, 10u);
}

// The out-of-order kind builds a single child, with no labels and no items.
TEST_F(ShopTest, OutOfOrderShopHasOnlyLeave) {
  OpenShop("<Item Type='Medal' Price='1'/>", "WORLD", 0, 0, GSShop::kKindOutOfOrder);
  EXPECT_EQ(shop.NameLabel(), nullptr);
  EXPECT_EQ(shop.GetScreen()->Children().size(), 1u);
  EXPECT_TRUE(shop.Items().empty());
}

TEST_F(ShopTest, EscapeAndLeaveInOneFrameCloseOnlyTheShop) {
  OpenShop("<Item Type='Medal' Price='1'/>");
  shop.Update(0.05f);
  EXPECT_EQ(Pops(), 0u);
  shop.Leave();  // the GUI raises the click in the input device's update, before the states'
  game.scriptedInput.Press(kKeyEscape);
  shop.Update(0.05f);
  EXPECT_EQ(Pops(), 1u) << "a second pop would close the game beneath";
  shop.Exit();
  OpenShop("<Item Type='Medal' Price='1'/>");  // opened again: its way out works again
  shop.Leave();
  // On the reopened shop, Leave alone posts its one pop.
  EXPECT_EQ(Pops(), 2u);
}

// From power 2147483646 and from 2147483647 alike, the handgun booster ends at 2147483647. The
// shield booster from 2147483640 also stops at 2147483647.
TEST_F(ShopTest, HandgunBoosterStopsAtTheLargestPower) {
  for (int32_t start : {2147483646, 2147483647}) {
    player = PlayerData();
    player.credits = 10;
    player.storyVariables.SetInt(kHandgunPowerVariable, start);
    player.shipMaximumHealth = 2147483640;
    GSShop one;
    record.text = "<Item Type='Handgun.Booster' Price='1'/><Item Type='Ship.ShieldBooster' Price='1'/>";
    Open(one, &record);
    one.Buy();
    one.Next();
    one.Buy();
    one.Exit();
    EXPECT_EQ(player.storyVariables.GetInt(kHandgunPowerVariable), 2147483647) << start;
    EXPECT_EQ(player.shipMaximumHealth, 2147483647);
  }
}

// Without the player's record, and then with it but without the extradata, Init logs which one is
// missing and posts one pop. The later calls still run through.
TEST_F(ShopTest, WithoutHandedObjectsLogsAndCloses) {
  for (bool withPlayer : {false, true}) {
    GSShop one;
    one.SetOwner(&stack);
    if (withPlayer) one.Objects().Set("PlayerData", &player);
    LogCapture log;
    const size_t before = Pops();
    one.Init();
    one.Update(0.05f);
    one.Buy();
    one.Render(*game.renderer);
    one.Exit();
    EXPECT_EQ(Pops(), before + 1);
    EXPECT_TRUE(log.Contains(withPlayer ? "GSShop::Init no ExtraData" : "GSShop::Init no PlayerData"));
  }
}

// Every frame piece uses one 48 by 48 section. The seventh and eighth pieces drawn stand at 0,48
// and 752,48 and are stretched to 48 by 504.
TEST_F(ShopTest, RenderDrawsFrameWithTallSidePieces) {
  fakes::FakeTexture texture(64, 64, 6);
  for (const ScreenFramePiece& piece : ScreenFrame::Pieces())
    game.sections[piece.section] = ImageSection(&texture, 0, 0, 48, 48);
  OpenShop("<Item Type='Medal' Price='1'/>");
  game.recordingRenderer.ClearCalls();
  shop.Render(*game.renderer);
  std::vector<std::string> sections;
  for (const std::string& call : game.recordingRenderer.calls)
    if (call.rfind("DrawSection", 0) == 0) sections.push_back(call);
  ASSERT_EQ(sections.size(), 8u);
  EXPECT_NE(sections[6].find("0,48"), std::string::npos) << sections[6];
  EXPECT_NE(sections[6].find("48,504"), std::string::npos) << sections[6];
  EXPECT_NE(sections[7].find("752,48"), std::string::npos) << sections[7];
  EXPECT_NE(sections[7].find("48,504"), std::string::npos) << sections[7];
}

}  // namespace
