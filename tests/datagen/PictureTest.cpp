// The data set's pictures read as what they are: the sold-out stamp carries letters, the
// compass strip shows the ship's heading where the game reads it, a sign's plate stays in sight
// over a door risen open, the splash ring runs out to its tips, the world's floor and ceiling
// planes are deep space, the front-end backdrop has no frame of its own, and the worlds' light
// leaves lit faces their shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Stream.h"
#include "engine/graphics/ImageData.h"
#include "engine/graphics/ImageLoader.h"
#include "game/world/World.h"

namespace {

const std::string kProgramFolder = ORBITANE_BIN_DIR;

struct Rgb {
  int r, g, b;
  int Brightness() const { return (r + g + b) / 3; }
};

// A generated picture as 0x00RRGGBB pixels.
class Picture {
 public:
  explicit Picture(const std::string& file) {
    std::unique_ptr<ImageData> loaded(PNGFormat().LoadImage(kProgramFolder + "/" + file));
    if (loaded == nullptr || !argb_.CreateData(loaded->GetWidth(), loaded->GetHeight(), kFormatX8R8G8B8) ||
        !loaded->ConvertInto(&argb_, false, 0)) {
      ADD_FAILURE() << file << " does not load";
      argb_.CreateData(1, 1, kFormatX8R8G8B8);
    }
  }
  int Width() const { return argb_.GetWidth(); }
  int Height() const { return argb_.GetHeight(); }
  Rgb At(int x, int y) const {
    const uint32_t c = *reinterpret_cast<const uint32_t*>(argb_.GetPixelAddress(x, y));
    return Rgb{int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
  }

 private:
  ImageData argb_;
};

TEST(PictureTest, TheSoldOutStampCarriesLetters) {
  const Picture screens("images/screens.png");
  // The stamp's section is (0, 112) 128 x 32; inside its frame, letters are near-white on red.
  int letter = 0;
  for (int y = 115; y < 141; ++y)
    for (int x = 3; x < 125; ++x) {
      const Rgb p = screens.At(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++letter;
    }
  EXPECT_GT(letter, 150) << "the stamp is a bar without letters";
}

// The game shifts the strip by heading / 360, so the quad's middle reads the texture at
// 0.5 + heading / 360 (heading atan2(y, x): 0 east, 90 south, -90 north). There each cardinal
// heading must find its letter, north's in red.
TEST(PictureTest, TheCompassShowsTheHeadingWhereTheQuadsMiddleReadsIt) {
  const Picture compass("images/compass.png");
  const int width = compass.Width();
  auto letterPixels = [&](double heading, bool red) {
    const double u = std::fmod(0.5 + heading / 360.0 + 1.0, 1.0);
    const int centre = static_cast<int>(std::lround(u * width));
    int count = 0;
    for (int dx = -7; dx <= 7; ++dx)
      for (int y = 1; y < 18; ++y) {
        const Rgb p = compass.At(((centre + dx) % width + width) % width, y);
        const bool yellow = p.r > 180 && p.g > 160 && p.b < 140;
        const bool isRed = p.r > 180 && p.g < 120 && p.b < 120;
        if (red ? isRed : yellow) ++count;
      }
    return count;
  };
  EXPECT_GT(letterPixels(-90.0, true), 20) << "north";
  EXPECT_GT(letterPixels(0.0, false), 20) << "east";
  EXPECT_GT(letterPixels(90.0, false), 20) << "south";
  EXPECT_GT(letterPixels(180.0, false), 20) << "west";
  // Between the cardinals (north-east) there is only a tick.
  EXPECT_EQ(letterPixels(-45.0, false) + letterPixels(-45.0, true), 0);
}

// A sign is stretched over its lintel's face, from a door's top (1.1) up to the wall's (3.0),
// its first row at the top. A door that opens rises 1.1 in front of the face, up to 2.2: the
// plate must lie in the rows above that, or an open door hides what lies behind it.
TEST(PictureTest, ASignsPlateStaysInSightOverADoorRisenOpen) {
  constexpr double kFaceBottom = 1.1, kFaceTop = 3.0, kRisenDoorTop = 2.2;
  for (const char* file : {"images/signs/generators.png", "images/signs/betahall.png"}) {
    const Picture sign(file);
    const int clearRows = static_cast<int>(sign.Height() * (kFaceTop - kRisenDoorTop) / (kFaceTop - kFaceBottom));
    int plateAbove = 0, plateBehindTheDoor = 0;
    for (int y = 0; y < sign.Height(); ++y)
      for (int x = 0; x < sign.Width(); ++x) {
        const Rgb p = sign.At(x, y);
        if (p.g < p.r + 30 || p.g < p.b + 20) continue;  // the plate is green, its frame grey
        ++(y < clearRows ? plateAbove : plateBehindTheDoor);
      }
    EXPECT_GT(plateAbove, 2000) << file << ": no plate above a risen door";
    EXPECT_EQ(plateBehindTheDoor, 0) << file << ": part of the plate behind a risen door";
  }
}

TEST(PictureTest, TheSplashRingRunsOutToItsTips) {
  const Picture splash("images/splash800x600.png");
  // The ring round the planet (centre x 560, 250 wide, 46 high, 5 thick) reaches beyond x 305 at
  // its left tip, fading: it is drawn there, not cut off in a straight line.
  const Rgb ring = splash.At(298, 262), sky = splash.At(298, 330);
  EXPECT_GT(ring.Brightness(), sky.Brightness() + 30);
  int steepest = 0;
  for (int x = 270; x < 330; ++x)
    steepest = std::max(steepest, std::abs(splash.At(x + 1, 262).Brightness() - splash.At(x, 262).Brightness()));
  EXPECT_LT(steepest, 60) << "the ring's tip ends in an edge";
}

TEST(PictureTest, TheWorldsFloorAndCeilingPlanesAreDeepSpace) {
  const Picture plane("images/world_space.png");
  long red = 0, green = 0, blue = 0;
  for (int y = 0; y < plane.Height(); ++y)
    for (int x = 0; x < plane.Width(); ++x) {
      const Rgb p = plane.At(x, y);
      red += p.r, green += p.g, blue += p.b;
    }
  const long pixels = long(plane.Width()) * plane.Height();
  EXPECT_LT((red + green + blue) / 3 / pixels, 30) << "not a dark sky";
  EXPECT_GT(blue, green) << "green ground, not space";
}

TEST(PictureTest, TheFrontEndBackdropHasNoFrameOfItsOwn) {
  const Picture back("images/menu/back.png");
  // Stars are single points; a frame or panel edge is a long line of pixels that differ from
  // the ones beside them.
  for (int y = 1; y < back.Height(); ++y) {
    int edge = 0;
    for (int x = 0; x < back.Width(); ++x)
      if (std::abs(back.At(x, y).Brightness() - back.At(x, y - 1).Brightness()) > 20) ++edge;
    ASSERT_LT(edge, 40) << "a horizontal edge at row " << y;
  }
}

// The renderer adds a half-grey ambient of its own (the game's render defaults). Over it, a
// face turned from the world's light must stay visibly darker than one facing it, and a face
// turned straight to the light must not pass white, where every such face is one flat colour.
TEST(PictureTest, TheWorldsLightLeavesFacesTheirShading) {
  constexpr double kRendererAmbient = 0x80 / 255.0;
  for (const char* name : {"WORLD", "ALPHA", "BETA", "DELTA", "EPSILON"}) {
    World world;
    FileStream in;
    ASSERT_TRUE(in.Open(kProgramFolder + "/data/" + name + ".dat", kStreamRead) && world.Load(in)) << name;
    for (int shift : {16, 8, 0}) {
      const double ambient = (world.AmbientColour() >> shift & 0xFF) / 255.0;
      const double diffuse = (world.DiffuseColour() >> shift & 0xFF) / 255.0;
      const double away = std::min(1.0, kRendererAmbient + ambient);
      const double facing = std::min(1.0, kRendererAmbient + ambient + diffuse);
      EXPECT_GT(facing - away, 0.25) << name << ": every lit face shows one flat colour";
      EXPECT_LE(kRendererAmbient + ambient + diffuse, 1.0) << name << ": faces towards the light burn to white";
    }
  }
}

}  // namespace
