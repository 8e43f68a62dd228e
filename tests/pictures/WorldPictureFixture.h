// A picture fixture with a world of its own on the test's engine, emptied after each test, for
// pictures of what the world draws (objects, shots, shading).
#pragma once

#include "game/world/World.h"
#include "pictures/PictureFixture.h"

class WorldPictureFixture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    world.SetEngine(&game);
  }
  void TearDown() override {
    world.Clear();
    world.SetEngine(nullptr);
    PictureFixture::TearDown();
  }

  World world;
};
