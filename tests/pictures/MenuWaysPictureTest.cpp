// The options screen from the title menu and the load screen as the player sees them: "Main
// Menu" alone at the bottom right, the two display switches with their boxes, the chosen tab
// standing still under the pointer, and the load screen's two buttons under its list.
#include <string>
#include <vector>

#include "game/frontend/GSLoadGame.h"
#include "engine/gui/GameLooks.h"
#include "game/frontend/GSOptions.h"
#include "game/shell/SaveGameAccess.h"
#include "pictures/PictureFixture.h"
#include "tests/support/FakeSaveAccess.h"

namespace {

using pictures::Picture;
using pictures::Rect;

// The menu buttons' captions are light blue or white over the dark background.
bool Light(uint32_t rgb) { return (rgb >> 8 & 0xFF) > 120 && (rgb & 0xFF) > 150; }

class MenuWaysPicture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    game.saveGames = &noSaves;
  }
  // Reads no savegame: the list stays as the folder has it, every header empty.
  FakeSaveAccess noSaves;
};

TEST_F(MenuWaysPicture, TheOptionsFromTheMenuOfferMainMenuAloneAndBothDisplaySwitches) {
  Open(new GSOptions);
  RunFrames(2);
  const Picture shot = DrawFrame();
  Show(shot);
  // "Main Menu" at the bottom right, nothing where the in-game commands would stand.
  EXPECT_TRUE(shot.HasText(Rect{520, 500, 740, 540}, Light, 150));
  // (A star or two of the background is light as well, never as much as a caption.)
  for (const Rect& empty : {Rect{40, 500, 260, 540}, Rect{280, 500, 500, 540}})
    EXPECT_LT(shot.Count(Light, empty), 30) << empty.left;
  // "Fullscreen" and "VSync": the caption at the left of its 412 by 32 row, the box at its right.
  for (int y : {156, 236}) {
    SCOPED_TRACE(y);
    EXPECT_TRUE(shot.HasText(Rect{60, y, 300, y + 32}, Light, 100));
    EXPECT_GT(shot.Count(Light, Rect{440, y, 472, y + 32}), 60) << "no box";
    EXPECT_LT(shot.Count(Light, Rect{482, y, 800, y + 32}), 30) << "something beyond the row";
  }
}

// A tab chosen with the pointer moves to the new page and is disabled there, with the pointer
// still resting on it: it shows its caption alone. A tab the pointer rests on that can be
// chosen glows with copies of its caption that jump about from frame to frame.
TEST_F(MenuWaysPicture, TheChosenTabStandsStillUnderThePointer) {
  GSOptions& options = Open(new GSOptions);
  RunFrames(1);
  auto box = [](const MenuButton& tab) { return Rect{tab.X - 12, tab.Y - 6, tab.X + tab.Width + 12, tab.Y + tab.Height + 6}; };
  auto pointAt = [&](const MenuButton& tab, int buttons) {
    game.scriptedInput.Send(kInputEventMouse, static_cast<int16_t>(tab.Y + tab.Height / 2),
                            static_cast<int16_t>(tab.X + tab.Width / 2), buttons);
  };
  const MenuButton& sound = *options.TabButtons()[1];
  const MenuButton& mouse = *options.TabButtons()[2];
  pointAt(sound, 0);
  pointAt(sound, 1);
  pointAt(sound, 0);
  ASSERT_EQ(options.CurrentPage(), GSOptions::Page::kSound);
  ASSERT_FALSE(sound.IsEnabled());
  RunFrames(1);
  const Picture first = DrawFrame();
  const Picture second = DrawFrame();
  Show(first, "-chosen");
  EXPECT_EQ(Difference(first, second).Count(OtherThan(0x000000), box(sound)), 0) << "the chosen tab wobbles";
  EXPECT_TRUE(first.HasText(box(sound), Light, 100));

  pointAt(mouse, 0);
  RunFrames(1);
  const Picture hovered = DrawFrame();
  const Picture again = DrawFrame();
  Show(hovered, "-hovered");
  EXPECT_GT(Difference(hovered, again).Count(OtherThan(0x000000), box(mouse)), 20) << "no glow over a tab to choose";
  EXPECT_EQ(Difference(hovered, again).Count(OtherThan(0x000000), box(sound)), 0);
}

TEST_F(MenuWaysPicture, TheLoadScreenShowsLoadAndBackUnderItsList) {
  Open(new GSLoadGame);
  RunFrames(2);
  const Picture shot = DrawFrame();
  Show(shot);
  EXPECT_TRUE(shot.HasText(Rect{500, 520, 720, 560}, Light, 100)) << "Back";
  EXPECT_TRUE(shot.HasText(Rect{80, 520, 300, 560}, pictures::OtherThan(shot.At(790, 590), 24), 100)) << "Load Game";
}

}  // namespace
