// A fixture for the layer check: a class of game play, which the world below may not name.
#pragma once

class GSGame {
 public:
  int frame = 0;
};
