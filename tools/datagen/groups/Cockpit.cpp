// What the game-play view draws over the world: the ship's cockpit (its frame as a mesh, the
// compass strip, the bar segment and the radar plate), the hand gun (mesh and texture) and
// the on-foot HUD (the health label, the digits 0 to 9 and the crosshair).
//
// The HUD pictures share one atlas; the compass has an image of its own, because the game
// scrolls it by shifting its texture coordinates past the edge and relies on the texture
// wrapping. Sizes follow where the game draws them: the label and digits in 32-pixel cells
// from (4, 540), the crosshair of 62 x 62 at (369, 269) so that its centre is the screen's.
#include <cmath>
#include <string>

#include "engine/graphics/XMesh.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/MeshBuilder.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

namespace {

constexpr uint32_t kHudGreen = 0xFF60FF90;
constexpr uint32_t kHudShadow = 0xC0002010;
constexpr int kCell = 32;        // label and digit cells
constexpr int kCellHeight = 48;  // from y 540 to the screen's bottom, with a margin
constexpr int kCrosshair = 62;
constexpr uint32_t kCompassLetter = 0xFFFFE070;
constexpr uint32_t kCompassNorth = 0xFFFF4030;

// ---------------------------------------------------------------- meshes

// The cockpit around the pilot's eye at the ship's origin (x right, y up, z forward): a
// dashboard below the view whose face lies behind the instruments the game draws on it
// (compass at z 0.48 to 0.5, bars up to 0.54, radar about 0.52), window struts at the sides
// and a canopy bow over the top. The game draws it untextured and lit.
XMesh CockpitMesh() {
  MeshBuilder m;
  m.Box({-0.42f, -0.40f, 0.60f}, {0.42f, -0.125f, 0.66f});    // dashboard
  m.Box({-0.42f, -0.125f, 0.56f}, {0.42f, -0.115f, 0.66f});   // its rim
  for (float side : {-1.0f, 1.0f}) {
    const float inner = 0.27f * side, outer = 0.34f * side;
    m.Box({std::fmin(inner, outer), -0.125f, 0.58f}, {std::fmax(inner, outer), 0.30f, 0.62f});  // strut
  }
  m.Box({-0.34f, 0.21f, 0.58f}, {0.34f, 0.30f, 0.62f});       // canopy bow
  for (float side : {-1.0f, 1.0f})                              // side consoles, below the view
    m.Box({std::fmin(0.30f * side, 0.42f * side), -0.40f, 0.30f}, {std::fmax(0.30f * side, 0.42f * side), -0.22f, 0.60f});
  m.Box({-0.30f, -0.40f, 0.56f}, {0.30f, -0.23f, 0.60f});       // the instrument panel's lower face
  return m.Finish();
}

// The hand gun in its own frame, the grip at the origin and the barrel along +z; the game
// places it right of and below the eye and turns it with the view.
XMesh HandGunMesh() {
  MeshBuilder m;
  m.Box({-0.025f, -0.09f, -0.02f}, {0.025f, 0.0f, 0.04f}, {0.0f, 0.5f, 1.0f, 1.0f});   // grip
  m.Box({-0.03f, 0.0f, -0.04f}, {0.03f, 0.05f, 0.20f}, {0.0f, 0.0f, 1.0f, 0.5f});      // body
  m.Box({-0.012f, 0.012f, 0.20f}, {0.012f, 0.036f, 0.26f}, {0.0f, 0.5f, 1.0f, 1.0f});  // muzzle
  return m.Finish();
}

// ---------------------------------------------------------------- pictures

std::string BoldFont() { return std::string(kFontFolder) + "/" + kSansBoldFile; }

// A digit centred in its cell, with a dark shadow so that it reads over bright ground.
void Digit(Canvas& c, int x, int y, char digit) {
  const std::string text(1, digit);
  const int size = 34;
  const int left = x + (kCell - Canvas::TextWidth(BoldFont(), size, text)) / 2;
  c.Text(BoldFont(), size, left + 1, y + 3, text, kHudShadow);
  c.Text(BoldFont(), size, left, y + 2, text, kHudGreen);
}

// The health label: a cross in a rounded frame.
void HealthLabel(Canvas& c, int x, int y) {
  c.FillRect(x + 2, y + 8, 28, 28, 0x80002010);
  c.FrameRect(x + 2, y + 8, 28, 28, kHudGreen, 2);
  c.FillRect(x + 13, y + 12, 6, 20, 0xFFFF5050);
  c.FillRect(x + 6, y + 19, 20, 6, 0xFFFF5050);
}

// A ring with four ticks and a centre dot; the centre pixel (31, 31) lies at the screen's
// centre when drawn at (369, 269).
void Crosshair(Canvas& c, int x, int y) {
  const double cx = x + 31.0, cy = y + 31.0;
  for (int a = 0; a < 360; a += 2) {
    const double r = a * 3.14159265358979 / 180.0;
    c.Blend(static_cast<int>(std::lround(cx + 14 * std::cos(r))), static_cast<int>(std::lround(cy + 14 * std::sin(r))),
            kHudGreen);
  }
  c.FillRect(x + 30, y + 4, 2, 12, kHudGreen);
  c.FillRect(x + 30, y + 46, 2, 12, kHudGreen);
  c.FillRect(x + 4, y + 30, 12, 2, kHudGreen);
  c.FillRect(x + 46, y + 30, 12, 2, kHudGreen);
  c.FillRect(x + 30, y + 30, 2, 2, 0xFFFFFFFF);
}

// The radar plate: a dark disc with range rings and a cross, transparent outside (drawn with
// the alpha test).
void RadarPlate(Canvas& c, int x, int y, int size) {
  const double centre = size / 2.0;
  c.Disc(x + centre, y + centre, centre - 1, 0xFF0A2A18);
  for (double ring : {0.33, 0.66, 0.98}) {
    for (int a = 0; a < 720; ++a) {
      const double r = a * 3.14159265358979 / 360.0;
      const double radius = ring * (centre - 2);
      c.Blend(static_cast<int>(x + centre + radius * std::cos(r)), static_cast<int>(y + centre + radius * std::sin(r)),
              0xFF30C060);
    }
  }
  c.FillRect(x + size / 2, y + 4, 1, size - 8, 0xFF208040);
  c.FillRect(x + 4, y + size / 2, size - 8, 1, 0xFF208040);
}

// The compass strip, 360 degrees over the texture's width: marks every 15 degrees, longer
// every 45, and the cardinal letters, north in red. The game shows the whole strip shifted by
// heading / 360, so the quad's middle reads the texture at 0.5 + heading / 360: the heading h
// (atan2 of the direction's y and x, 0 east, 90 south) is drawn there, east in the middle.
Canvas CompassStrip() {
  const int width = 512, height = 32;
  Canvas c(width, height, 0xFF101820);
  c.FillRect(0, 0, width, 1, 0xFF405060);
  c.FillRect(0, height - 1, width, 1, 0xFF405060);
  const char* cardinals[4] = {"E", "S", "W", "N"};  // heading 0 is +x; +y is south
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const int x = (degrees * width / 360 + width / 2) % width;
    const bool major = degrees % 45 == 0;
    c.FillRect(x - 1, height - (major ? 12 : 6), 2, major ? 11 : 5, 0xFFC0D0E0);
    if (degrees % 90 == 0) {
      const std::string letter = cardinals[degrees / 90];
      const uint32_t colour = letter == "N" ? kCompassNorth : kCompassLetter;
      const int left = x - Canvas::TextWidth(BoldFont(), 14, letter) / 2;
      // A letter on the strip's seam is drawn on both ends; the wrapping texture joins them.
      for (int copy : {-width, 0, width}) c.Text(BoldFont(), 14, left + copy, 1, letter, colour);
    }
  }
  return c;
}

// The hand gun's texture: metal on the upper half (body), dark grip on the lower.
Canvas HandGunTexture() {
  Canvas c(64, 64, 0xFF000000);
  c.Gradient(0, 0, 64, 32, 0xFFB8C0C8, 0xFF606870);
  c.Gradient(0, 32, 64, 32, 0xFF383028, 0xFF201810);
  c.FillRect(0, 14, 64, 2, 0xFF40C0FF);  // an energy line along the body
  for (int y = 36; y < 64; y += 4) c.FillRect(0, y, 64, 1, 0xFF100C08);
  return c;
}

}  // namespace

void GenerateCockpit(DataSet& data) {
  const struct {
    const char* name;
    XMesh mesh;
  } meshes[] = {{"Cockpit", CockpitMesh()}, {"Player.Gun", HandGunMesh()}};
  for (const auto& entry : meshes) AddMeshAsset(data, entry.name, entry.mesh);

  // The HUD atlas: row 0 the label and the ten digits, row 1 the crosshair, the bar segment
  // and the radar plate.
  Canvas hud(512, 256, 0x00000000);
  HealthLabel(hud, 0, 0);
  for (int digit = 0; digit < 10; ++digit) Digit(hud, kCell * (digit + 1), 0, static_cast<char>('0' + digit));
  Crosshair(hud, 0, 64);
  hud.FillRect(64, 64, 16, 16, 0xFFFFFFFF);  // the bar segment: tinted per corner by the game
  hud.FrameRect(64, 64, 16, 16, 0xFFA0A0A0, 1);
  RadarPlate(hud, 128, 64, 128);
  const std::string hudFile = "images/hud.png";
  if (!hud.WritePng(data.Path(hudFile))) data.Fail(hudFile + " not written");
  data.AddImage("HUD", hudFile);
  data.AddSection("Player.GUI.Health", "HUD", 0, 0, kCell, kCellHeight);
  for (int digit = 0; digit < 10; ++digit)
    data.AddSection("Player.GUI." + std::to_string(digit), "HUD", kCell * (digit + 1), 0, kCell, kCellHeight);
  data.AddSection("Crosshair", "HUD", 0, 64, kCrosshair, kCrosshair);
  data.AddSection("Ship.Health", "HUD", 64, 64, 16, 16);
  data.AddSection("Ship.Radar", "HUD", 128, 64, 128, 128);

  const std::string compassFile = "images/compass.png";
  const Canvas compass = CompassStrip();
  if (!compass.WritePng(data.Path(compassFile), false)) data.Fail(compassFile + " not written");
  data.AddImage("Compass", compassFile);
  data.AddSection("Compass", "Compass", 0, 0, compass.Width(), compass.Height());

  const std::string gunFile = "images/objects/PlayerGun.png";
  if (!HandGunTexture().WritePng(data.Path(gunFile), false)) data.Fail(gunFile + " not written");
  data.AddImage("PlayerGun", gunFile);
}

}  // namespace datagen
