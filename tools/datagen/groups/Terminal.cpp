// The terminal's own pictures and sounds: the card of any type but cash ("Card.2"; the cash
// card "Card.1" comes with the screens' atlas), the key click of code entry and the buzz of a
// wrong code. Its frame, fonts and button click come from the groups before it.
#include <string>

#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {
namespace {

Clip TypeLetter() {
  Clip clip;
  Mix(clip, {Wave::Square, 2200, 1800, 0.025, 0.5, 0.001, 0.015}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 0.015, 0.2, 0.001, 0.01}, 0.0);
  Normalise(clip, 0.5);
  return clip;
}

Clip WrongCode() {
  Clip clip;
  Mix(clip, {Wave::Saw, 180, 150, 0.18, 0.6, 0.005, 0.04}, 0.0);
  Mix(clip, {Wave::Saw, 140, 110, 0.25, 0.6, 0.005, 0.08}, 0.2);
  Normalise(clip, 0.7);
  return clip;
}

}  // namespace

void GenerateTerminal(DataSet& data) {
  // A key or code card, 96 x 60 like the cash card: grey-blue with a chip.
  Canvas c(128, 64, 0x00000000);
  c.Gradient(0, 0, 96, 60, 0xFF9CB0C8, 0xFF4A5A78);
  c.FillRect(12, 14, 18, 14, 0xFFD8C060);
  c.FrameRect(12, 14, 18, 14, 0xFF806020);
  c.FrameRect(0, 0, 96, 60, 0xFF283448);
  if (!c.WritePng(data.Path("images/terminal.png"))) data.Fail("terminal atlas not written");
  data.AddImage("Terminal.Cards", "images/terminal.png");
  data.AddSection("Card.2", "Terminal.Cards", 0, 0, 96, 60);

  AddSoundAsset(data, "TypeLetter", TypeLetter());
  AddSoundAsset(data, "WrongCode", WrongCode());
}

}  // namespace datagen
