// The shop as the player sees it: the screen frame, the item's name, its price in a column
// that keeps its right edge from item to item, its description and picture, and the sold-out
// stamp over an item that was bought, which alone shows it: "Buy" stays black; and the balance,
// which counts the credits left after a purchase.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/screens/GSShop.h"
#include "game/screenkit/ScreenLook.h"
#include "game/world/Extradata.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kScreen = screen_kit::kScreenClearColour & 0xFFFFFFu;
constexpr uint32_t kLabel = 0x485648;  // the shop's label colour

// The stamp's red, as it shows over the screen.
bool Reddish(uint32_t rgb) {
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return r > g + 40 && r > b + 40;
}

class ShopPicture : public PictureFixture {
 protected:
  // How far the balance line drawn in `shot` lies from `text` drawn flat in the label's font:
  // the ink of each column of the two lines, laid from their left edges, summed up; 0 when
  // they agree column for column.
  int BalanceColumnsApart(const Picture& shot, const std::string& text) {
    const auto ink = NearColour(kLabel, 40);
    const Rect line = shot.Bounds(ink, kBalance);
    // White on black, cut where the label's colour on the screen's is (more than about half
    // the pixel covered).
    const auto referenceInk = NearColour(0xFFFFFF, 110);
    const Picture reference = ReferenceText("GUI.Default", text);
    const std::vector<int> drawn = shot.ColumnProfile(ink, line);
    const std::vector<int> wanted = reference.ColumnProfile(referenceInk, reference.Bounds(referenceInk));
    int apart = 0;
    for (size_t x = 0; x < std::max(drawn.size(), wanted.size()); ++x)
      apart += std::abs((x < drawn.size() ? drawn[x] : 0) - (x < wanted.size() ? wanted[x] : 0));
    return apart;
  }
  // The balance line reads as `text`, and not as `other`.
  ::testing::AssertionResult BalanceReads(const Picture& shot, const std::string& text, const std::string& other) {
    const int near = BalanceColumnsApart(shot, text), far = BalanceColumnsApart(shot, other);
    if (near < far) return ::testing::AssertionSuccess() << near << " < " << far;
    return ::testing::AssertionFailure() << "the balance reads rather as \"" << other << "\" than as \"" << text
                                         << "\" (columns " << far << " and " << near << " apart)";
  }
  static constexpr Rect kBalance{260, 440, 540, 480};

  void SetUp() override {
    PictureFixture::SetUp();
    GameApp::ReadItems(std::string(ORBITANE_PLUGIN_DIR) + "/data/items.xml", game.items);
    record.text = "<Item Type=\"Handgun.Booster\" Price=\"300\"/><Item Type=\"Ship.ShieldBooster\" Price=\"1500\"/>";
    player.credits = 2000;
  }
  GSShop& OpenShop() {
    auto* shop = new GSShop;
    shop->Params().SetString("World", "BETA");
    shop->Params().SetInt("ShopX", 3);
    shop->Params().SetInt("ShopY", 4);
    Open(shop, {{"ExtraData", &record}});
    RunFrames(2);
    return *shop;
  }
  Extradata record;
};

TEST_F(ShopPicture, ItemNamePriceAndDescriptionStandInTheirPlaces) {
  GSShop& shop = OpenShop();
  const Picture first = DrawFrame();
  Show(first, "-first");
  // The frame closes around the screen: its 48-pixel edges are drawn all round.
  for (const Rect& edge : {Rect{0, 0, 800, 48}, Rect{0, 552, 800, 600}, Rect{0, 0, 48, 600}, Rect{752, 0, 800, 600}})
    EXPECT_GT(first.Count(OtherThan(kScreen, 12), edge), edge.Width() * edge.Height() / 2)
        << edge.left << "," << edge.top;
  const auto label = NearColour(kLabel, 40);
  const Rect name{200, 120, 600, 150}, price{200, 150, 600, 180}, description{200, 190, 600, 390};
  EXPECT_TRUE(first.HasText(name, label));
  EXPECT_TRUE(first.HasText(price, label));
  EXPECT_TRUE(first.HasText(description, label));
  // Nothing but the screen, its labels and buttons, and the picture.
  const Rect picture{400, 300, 464, 364};
  const auto foreign = ForeignTo({kScreen, kLabel, 0x000000, 0x808080});
  EXPECT_EQ(first.Count(foreign, Rect{48, 48, 752, 552}), first.Count(foreign, picture));
  // The item's picture at the screen's centre.
  EXPECT_GT(first.Count(OtherThan(kScreen, 12), picture), 200);
  // No stamp on an item that is for sale.
  EXPECT_FALSE(first.Has(Reddish));

  shop.Next();
  RunFrames(1);
  const Picture second = DrawFrame();
  const Rect firstPrice = first.Bounds(label, price), secondPrice = second.Bounds(label, price);
  EXPECT_NE(firstPrice.Width(), secondPrice.Width()) << "300 and 1500 are not as wide";
  EXPECT_NEAR(firstPrice.right, secondPrice.right, 1) << "the price column keeps its right edge";
  EXPECT_GT(firstPrice.right, 560) << "right-aligned in its label";
  EXPECT_NEAR(first.Bounds(label, name).CentreX(), 400, 2) << "the name stands centred";
  EXPECT_NEAR(second.Bounds(label, name).CentreX(), 400, 2);
  // Each line of the labels reads upright.
  EXPECT_TRUE(ReadsUpright(second, label, secondPrice, "Big", "Price: 1500 cred."));
}

TEST_F(ShopPicture, ASoldOutItemWearsTheStampAcrossItsPicture) {
  player.shopPurchases["BETA"][ShopTile{3, 4}].insert(0);
  GSShop& shop = OpenShop();
  const Picture sold = DrawFrame();
  Show(sold, "-sold");
  // A tilted band across the screen's centre, over the item's picture.
  const Rect stamp = sold.Bounds(Reddish);
  EXPECT_GT(stamp.Width(), 300);
  EXPECT_GT(stamp.Height(), 100);
  EXPECT_NEAR(stamp.CentreX(), 400, 12);
  EXPECT_NEAR(stamp.CentreY(), 300, 12);
  // "Buy" is written in black over the sold item.
  const Rect buy{180 + 3, 500 + 3, 390 - 3, 540 - 3};
  EXPECT_TRUE(sold.HasText(buy, NearColour(0x000000, 40)));
  // The next item is for sale: no stamp, and "Buy" in black, pixel for pixel as over the sold one.
  shop.Next();
  RunFrames(1);
  const Picture forSale = DrawFrame();
  Show(forSale, "-for-sale");
  EXPECT_FALSE(forSale.Has(Reddish));
  EXPECT_TRUE(forSale.HasText(buy, NearColour(0x000000, 40)));
  int differing = 0;
  for (int y = buy.top; y < buy.bottom; ++y)
    for (int x = buy.left; x < buy.right; ++x) differing += sold.At(x, y) != forSale.At(x, y);
  EXPECT_EQ(differing, 0) << "\"Buy\" looks otherwise over the sold item";

  // Bought: the stamp comes across its picture, and the balance counts the credits left.
  shop.Buy();
  RunFrames(1);
  const Picture bought = DrawFrame();
  Show(bought, "-bought");
  EXPECT_GT(bought.Bounds(Reddish).Width(), 300);
  EXPECT_TRUE(bought.HasText(kBalance, NearColour(kLabel, 40)));
  // The lines laid beside the words drawn flat come last: those frames clear to black.
  EXPECT_TRUE(BalanceReads(forSale, "Your Balance: 2000 credits", "Your Balance: 500 credits"));
  EXPECT_TRUE(BalanceReads(bought, "Your Balance: 500 credits", "Your Balance: 2000 credits"));
  EXPECT_TRUE(ReadsUpright(bought, NearColour(kLabel, 40), kBalance, "GUI.Default", "Your Balance: 500 credits"));
}

}  // namespace
