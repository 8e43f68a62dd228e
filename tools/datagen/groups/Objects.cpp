// The game objects' assets: a small mesh of our own for every object (boxes, prisms and
// cylinders put together in code, in object space: x right, y up, z forward), a generated
// texture for every texture name the objects draw with, the explosion sheet, the blinking
// light's sprite and the objects' sounds.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/XMesh.h"
#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/MeshBuilder.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

namespace {

const UvRect kLeftHalf{0.0f, 0.0f, 0.5f, 1.0f};
const UvRect kRightHalf{0.5f, 0.0f, 1.0f, 1.0f};
const UvRect kTopHalf{0.0f, 0.0f, 1.0f, 0.5f};
const UvRect kBottomHalf{0.0f, 0.5f, 1.0f, 1.0f};
// The door's leaf and the gate's bars on their texture "Sections.1" (DoorsAndGatesTexture).
const UvRect kDoorLeaf{0.5f, 0.0f, 1.0f, 0.5f};
const UvRect kGateBars{0.5f, 0.5f, 1.0f, 1.0f};

XMesh PlayerBox() {  // the player's own pick box, never drawn
  MeshBuilder m;
  m.Box({-0.2f, -0.2f, 0.0f}, {0.2f, 0.4f, 0.4f});
  return m.Finish();
}

// The player's ship: a pointed hull, swept wings, a canopy, two engines and a tail fin, all
// inside its 0.8 box. The hull takes the texture's upper half (plating with a stripe), the
// canopy the lower half (glass).
XMesh Ship() {
  MeshBuilder m;
  m.Wedge(0.14f, -0.4f, 0.4f, -0.07f, 0.07f, kTopHalf);                  // hull, nose forward
  m.Wedge(0.4f, -0.34f, 0.12f, -0.02f, 0.02f, kTopHalf);                 // swept wings
  m.Box({-0.06f, 0.07f, -0.12f}, {0.06f, 0.13f, 0.14f}, kBottomHalf);    // canopy
  for (float side : {-1.0f, 1.0f})                                       // engines
    m.Box({side * 0.16f - 0.05f, -0.05f, -0.4f}, {side * 0.16f + 0.05f, 0.05f, -0.22f}, kTopHalf);
  m.Box({-0.012f, 0.07f, -0.4f}, {0.012f, 0.22f, -0.2f}, kTopHalf);      // tail fin
  return m.Finish();
}

// Every shot, the player's and the enemies', drawn unlit: a bolt of light. The shot itself is a
// speck 0.05 across that flies 40 a second, lost to the eye a few metres off; the bolt is
// thick enough to show coming straight at the eyes from twenty metres, and long enough to
// streak when seen from the side. It reaches ahead of the shot's point, so that one fired from
// the eyes does not reach back past them.
XMesh ShotMesh() {
  MeshBuilder m;
  m.Box({-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.6f});
  return m.Finish();
}

XMesh Turret() {
  MeshBuilder m;
  m.Cylinder(0, 0, 0.35f, 0.0f, 0.2f, 12, kBottomHalf);
  m.Box({-0.2f, 0.2f, -0.2f}, {0.2f, 0.4f, 0.25f}, kTopHalf);
  return m.Finish();
}

XMesh TurretGun() {  // turned about its own x axis at its mount
  MeshBuilder m;
  m.Box({-0.05f, -0.05f, 0.0f}, {0.05f, 0.05f, 0.5f}, kTopHalf);
  return m.Finish();
}

XMesh CeilTurret() {  // hangs below its mount point
  MeshBuilder m;
  m.Cylinder(0, 0, 0.2f, -0.05f, 0.1f, 10, kBottomHalf);
  m.Box({-0.12f, -0.1f, -0.12f}, {0.12f, 0.0f, 0.12f}, kTopHalf);
  return m.Finish();
}

XMesh CeilTurretGun() {
  MeshBuilder m;
  m.Box({-0.03f, -0.03f, 0.0f}, {0.03f, 0.03f, 0.3f}, kTopHalf);
  return m.Finish();
}

XMesh EnemyBase() {
  MeshBuilder m;
  m.Cylinder(0, 0, 0.9f, 0.0f, 0.4f, 16, kBottomHalf);
  m.Cylinder(0, 0, 0.5f, 0.4f, 0.7f, 12, kTopHalf);
  return m.Finish();
}

XMesh Guardian() {
  MeshBuilder m;
  m.Octahedron(0.4f);
  return m.Finish();
}

// Drawn untextured and lit: its shape alone says what it is - a dart of a hull with a ridge
// along its back, broad delta wings that droop to their tips, wing-tip fins, a cockpit hump
// and a tail. No two of the large faces seen from above or behind share a slope, so the light
// gives each its own tone.
XMesh Fighter() {
  MeshBuilder m;
  // The hull: its back falls from the ridge to both edges, its belly is flat.
  const float tail = -0.4f, nose = 0.5f, half = 0.1f, belly = -0.06f, edge = 0.02f, ridge = 0.07f;
  const Vec3 tailLeft(-half, edge, tail), tailRight(half, edge, tail), tailRidge(0.0f, ridge, tail);
  const Vec3 tip(0.0f, edge, nose);
  const Vec3 tailLeftLow(-half, belly, tail), tailRightLow(half, belly, tail), tipLow(0.0f, belly, nose);
  m.Triangle({tailLeft, 0, 1}, {tailRidge, 0.5f, 1}, {tip, 0.5f, 0}, {-(ridge - edge), half, 0});
  m.Triangle({tailRidge, 0.5f, 1}, {tailRight, 1, 1}, {tip, 0.5f, 0}, {ridge - edge, half, 0});
  m.Triangle({tailLeftLow, 0, 1}, {tailRightLow, 1, 1}, {tipLow, 0.5f, 0}, {0, -1, 0});
  m.Quad(tip, tailLeft, tipLow, tailLeftLow, {-(nose - tail), 0, half});
  m.Quad(tailRight, tip, tailRightLow, tipLow, {nose - tail, 0, half});
  m.Quad(tailLeft, tailRight, tailLeftLow, tailRightLow, {0, 0, -1});
  m.Triangle({tailLeft, 0, 0}, {tailRidge, 0.5f, 0}, {tailRight, 1, 0}, {0, 0, -1});
  // The wings, from the hull's flanks down to their tips.
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 rootFront(side * 0.06f, 0.012f, 0.2f), rootRear(side * 0.1f, 0.012f, -0.4f);
    const Vec3 tipRear(side * 0.5f, -0.035f, -0.4f);
    m.Plate(rootFront, rootRear, tipRear, 0.02f);
  }
  for (float side : {-1.0f, 1.0f})                                // wing-tip fins
    m.Box({side * 0.46f - 0.012f, -0.06f, -0.4f}, {side * 0.46f + 0.012f, 0.08f, -0.22f});
  m.ChamferedBox({-0.05f, 0.04f, -0.12f}, {0.05f, 0.12f, 0.16f}, 0.025f, 0.04f);  // cockpit
  m.Box({-0.012f, 0.06f, -0.4f}, {0.012f, 0.2f, -0.24f});         // tail
  return m.Finish();
}

XMesh LaserBot() {
  MeshBuilder m;
  m.Cylinder(0, 0, 0.22f, 0.0f, 0.45f, 12, kBottomHalf);
  m.Box({-0.15f, 0.45f, -0.12f}, {0.15f, 0.65f, 0.18f}, kTopHalf);  // head with its lens forward
  return m.Finish();
}

// A tile wide, rises 1.1 out of the way. Doors stand in a gap of a wall one tile deep, and a
// walker that comes at the gap a little to one side is stopped by the wall beside it where the
// wall begins: a leaf flush with each face of the wall is met there too, so the door opens to
// whoever pushes at its gap, not only to one who arrives square in its middle.
// The leaves stand a little proud of the wall's faces: the station's doorways have a lintel
// over the door, and the risen door slides up in front of it instead of into it.
XMesh Door() {
  MeshBuilder m;
  constexpr float kProud = 0.02f;
  for (float side : {-1.0f, 1.0f})
    m.Box({-0.5f, 0.0f, side > 0 ? 0.42f + kProud : -0.5f - kProud},
          {0.5f, 1.1f, side > 0 ? 0.5f + kProud : -0.42f - kProud}, kDoorLeaf);
  return m.Finish();
}

XMesh Gate() {
  MeshBuilder m;
  m.Box({-0.5f, 0.0f, -0.12f}, {0.5f, 2.1f, 0.12f}, kGateBars);
  return m.Finish();
}

// The switch turns its lever about the object's own x axis, so the plate is centred on the
// object's origin: the lever's pivot sits in the middle of the plate, and the lever points up
// (on) or down (off) across it. The plate stands at eye level on a post with a foot on the
// floor (kEyeLevel below the pivot); nothing of it reaches further forward than the plate's
// face, so a walker stopped by it has its eyes close to the pivot.
XMesh SwitchPlate(const UvRect& uv) {
  MeshBuilder m;
  m.Box({-0.12f, -0.2f, -0.04f}, {0.12f, 0.2f, 0.04f}, uv);
  m.Box({-0.03f, -kEyeLevel, -0.03f}, {0.03f, -0.2f, 0.03f}, kTopHalf);          // post
  m.Box({-0.1f, -kEyeLevel, -0.08f}, {0.1f, 0.03f - kEyeLevel, 0.04f}, kTopHalf);  // foot
  return m.Finish();
}

// A lever along +y from its pivot, swung about x. It runs through the plate and out of both
// faces, so that it stands out of the front whichever way it is swung.
XMesh Handle() {
  MeshBuilder m;
  m.Box({-0.02f, 0.0f, -0.07f}, {0.02f, 0.18f, 0.07f}, kTopHalf);
  return m.Finish();
}

// The call panel at eye level round the object's point, on a post from the floor.
XMesh LiftButton() {
  MeshBuilder m;
  m.Box({-0.12f, -0.15f, -0.04f}, {0.12f, 0.15f, 0.04f}, kTopHalf);
  m.Box({-0.03f, -kEyeLevel, -0.03f}, {0.03f, -0.15f, 0.03f}, kBottomHalf);
  m.Box({-0.1f, -kEyeLevel, -0.08f}, {0.1f, 0.03f - kEyeLevel, 0.04f}, kBottomHalf);
  return m.Finish();
}

XMesh CardMesh(const UvRect& uv) {
  MeshBuilder m;
  m.Box({-0.08f, 0.0f, -0.05f}, {0.08f, 0.01f, 0.05f}, uv);
  return m.Finish();
}

XMesh Atm() {
  MeshBuilder m;
  m.Box({-0.3f, 0.0f, -0.2f}, {0.3f, 1.0f, 0.2f}, kTopHalf);
  m.Box({-0.2f, 0.55f, 0.2f}, {0.2f, 0.85f, 0.24f}, kBottomHalf);  // screen
  return m.Finish();
}

XMesh Terminal() {
  MeshBuilder m;
  m.Box({-0.2f, 0.0f, -0.15f}, {0.2f, 0.8f, 0.15f}, kTopHalf);
  m.Box({-0.18f, 0.45f, 0.15f}, {0.18f, 0.75f, 0.18f}, kBottomHalf);
  return m.Finish();
}

XMesh TableTop(float halfX, float halfZ, float height) {
  MeshBuilder m;
  m.Box({-halfX, height - 0.05f, -halfZ}, {halfX, height, halfZ}, kTopHalf);
  const float leg = 0.04f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      m.Box({sx * (halfX - leg) - leg, 0.0f, sz * (halfZ - leg) - leg},
            {sx * (halfX - leg) + leg, height - 0.05f, sz * (halfZ - leg) + leg}, kBottomHalf);
  return m.Finish();
}

XMesh TerminalTable() {
  MeshBuilder m;
  m.Box({-0.4f, 0.45f, -0.3f}, {0.4f, 0.5f, 0.3f}, kTopHalf);
  for (float sx : {-0.35f, 0.35f})
    for (float sz : {-0.25f, 0.25f}) m.Box({sx - 0.03f, 0.0f, sz - 0.03f}, {sx + 0.03f, 0.45f, sz + 0.03f});
  m.Box({-0.15f, 0.5f, -0.1f}, {0.15f, 0.75f, -0.05f}, kBottomHalf);  // the screen on the table
  return m.Finish();
}

// A closed book lying flat (drawn untextured and lit): two covers, the spine along its -z
// edge and the block of pages set in from the other three edges, so its edges catch the light.
// The log-book viewer looks down on it from 0.4 above with -x at the top of the screen and
// writes the log on a plane behind it at a fixed place (GSLog). Seen from there its text
// starts 0.128 from the middle towards -x and 0.087 towards -z; a line of 270 pixels ends
// 0.072 towards +z, and 24 lines (360 pixels) end 0.084 towards +x. The cover reaches 0.14
// along x and 0.1 along z, so that the page holds the text with a margin. The front cover is
// padded: a plate shaded as if it bulged, and a rim falling from it to the cover's edges on
// all four sides, so that the light runs across the cover in tones.
XMesh Diary() {
  MeshBuilder m;
  m.Box({-0.14f, 0.0f, -0.1f}, {0.14f, 0.008f, 0.1f});          // back cover
  m.ChamferedBox({-0.14f, 0.032f, -0.1f}, {0.14f, 0.04f, 0.1f}, 0.012f, 0.006f, 1.0f);  // front cover
  m.Box({-0.14f, 0.008f, -0.1f}, {0.14f, 0.032f, -0.088f});     // spine
  m.Box({-0.132f, 0.008f, -0.088f}, {0.132f, 0.032f, 0.094f});  // pages
  return m.Finish();
}

// A data disc (drawn untextured and lit): a thin round disc whose bevelled rim and face rise
// in two shallow cones to a raised hub round its hole, so that the light runs round it in
// tones.
XMesh Disc() {
  MeshBuilder m;
  m.Cylinder(0, 0, 0.07f, 0.0f, 0.003f, 24);
  m.ConeRing(0, 0, 0.07f, 0.003f, 0.062f, 0.0055f, 24, 1.2f, 0.7f);  // the bevelled rim
  m.ConeRing(0, 0, 0.062f, 0.0055f, 0.022f, 0.007f, 24, 0.7f, 0.1f);  // the face
  for (float side : {-1.0f, 1.0f}) {  // the hub, a ring round the hole in two halves
    m.Box({side > 0 ? 0.008f : -0.022f, 0.005f, -0.022f}, {side > 0 ? 0.022f : -0.008f, 0.01f, 0.022f});
    m.Box({-0.008f, 0.005f, side > 0 ? 0.008f : -0.022f}, {0.008f, 0.01f, side > 0 ? 0.022f : -0.008f});
  }
  return m.Finish();
}

XMesh Shop() {
  MeshBuilder m;
  m.Box({-0.45f, 0.0f, -0.25f}, {0.45f, 0.8f, 0.25f}, kTopHalf);
  m.Box({-0.4f, 0.8f, -0.2f}, {0.4f, 1.2f, -0.15f}, kBottomHalf);  // price board
  return m.Finish();
}

// The shop's footing, a decoration of its own under the counter and a little beyond it: a
// walker passes through a shop (the walking rule lets shops stop nobody), but not through
// decorations, so the footing holds it at the counter.
XMesh ShopBase() {
  MeshBuilder m;
  m.Box({-0.5f, 0.0f, -0.3f}, {0.5f, 0.03f, 0.3f});
  return m.Finish();
}

// The first-aid cabinet at eye level round the object's point, on a stand from the floor;
// shallow, so a walker stopped by it stands with its eyes within the station's short reach.
XMesh HealthStation() {
  MeshBuilder m;
  m.Box({-0.2f, -0.15f, -0.06f}, {0.2f, 0.25f, 0.06f}, kTopHalf);
  m.Box({-0.04f, -kEyeLevel, -0.04f}, {0.04f, -0.15f, 0.02f}, kBottomHalf);
  m.Box({-0.12f, -kEyeLevel, -0.06f}, {0.12f, 0.03f - kEyeLevel, 0.06f}, kBottomHalf);
  return m.Finish();
}

XMesh Lamp(const UvRect& uv) {
  MeshBuilder m;
  m.Cylinder(0, 0, 0.15f, -0.1f, 0.0f, 10, uv);
  return m.Finish();
}

XMesh Jake() {
  MeshBuilder m;
  m.Box({-0.15f, 0.0f, -0.1f}, {0.15f, 0.45f, 0.1f});    // body
  m.Box({-0.1f, 0.45f, -0.1f}, {0.1f, 0.62f, 0.1f});     // head
  return m.Finish();
}

struct MeshEntry {
  const char* name;
  XMesh mesh;
};

std::vector<MeshEntry> Meshes() {
  return {
      {"Player.Box", PlayerBox()},         {"Ship", Ship()},
      {"Player.Shot", ShotMesh()},         {"Turret", Turret()},
      {"Turret.Gun", TurretGun()},         {"CeilTurret", CeilTurret()},
      {"CeilTurret.Gun", CeilTurretGun()}, {"Enemy.Base", EnemyBase()},
      {"Enemy.Guardian", Guardian()},      {"Enemy.Fighter", Fighter()},
      {"LaserBot", LaserBot()},            {"Door", Door()},
      {"Gate", Gate()},                    {"Switch", SwitchPlate(kLeftHalf)},
      {"Switch.Off", SwitchPlate(kRightHalf)}, {"Handle", Handle()},
      {"LiftButton", LiftButton()},        {"Card", CardMesh(kRightHalf)},
      {"Card.2", CardMesh(kLeftHalf)},     {"ATM", Atm()},
      {"Terminal", Terminal()},            {"Terminal.Table", TerminalTable()},
      {"Diary", Diary()},                  {"Disc", Disc()},
      {"Shop", Shop()},                    {"Shop.Base", ShopBase()},
      {"HealthStation", HealthStation()},
      {"Light", Lamp(kTopHalf)},           {"Light.Dark", Lamp(kBottomHalf)},
      {"Jake", Jake()},                    {"Table", TableTop(0.45f, 0.3f, kTableHeight)},
  };
}

// A plain texture of two colours: the upper half in `top`, the lower in `bottom`, each with
// a frame and a few panel lines, so that the halves the meshes map onto read differently.
Canvas PanelTexture(uint32_t top, uint32_t bottom) {
  Canvas c(64, 64, 0xFF000000);
  c.Gradient(0, 0, 64, 32, top, bottom);
  c.Gradient(0, 32, 64, 32, bottom, top);
  c.FrameRect(0, 0, 64, 32, 0xFF202020, 2);
  c.FrameRect(0, 32, 64, 32, 0xFF202020, 2);
  for (int x = 12; x < 64; x += 16) c.FillRect(x, 6, 2, 20, 0x60000000);
  return c;
}

struct TextureEntry {
  const char* name;
  uint32_t top, bottom;
};

constexpr TextureEntry kTextures[] = {
    {"Turret", 0xFF707860, 0xFF3A4030},
    {"LaserBot", 0xFFB0B0B8, 0xFF802020},
    {"LiftButton", 0xFF40A040, 0xFF205020}, {"Shop", 0xFF6070C0, 0xFF303860},
    {"HealthStation", 0xFFE0E0E0, 0xFFC03030}, {"Table", 0xFF8A6A40, 0xFF5A4020},
    {"Shop.Base", 0xFF383C48, 0xFF24262E},
};

// "Sections.1", which the title letters, doors and gates wear. The letters take their shades
// from the upper left (GSMenu and Menu.cpp name the parts by where they lie): that quarter
// keeps the plain brown panel they were made for, a dark frame down its left and a gradient.
// A door must not read as a crate: its leaf (upper right) is framed steel split down the
// middle, handles either side of the split, a lamp over it and a hazard band along its foot;
// the gate's bars lie below it.

Canvas DoorsAndGatesTexture() {
  Canvas c(256, 256, 0xFF202020);
  c.Gradient(0, 0, 128, 128, 0xFF9A8C70, 0xFF5A5040);
  c.Gradient(0, 128, 128, 128, 0xFF5A5040, 0xFF9A8C70);
  c.FrameRect(0, 0, 128, 128, 0xFF202020, 8);
  c.FrameRect(0, 128, 128, 128, 0xFF202020, 8);
  for (int x = 48; x < 128; x += 64) c.FillRect(x, 24, 8, 80, 0x60000000);

  c.FillRect(128, 0, 128, 128, 0xFF2A3038);
  c.Gradient(134, 6, 116, 116, 0xFF8292A2, 0xFF4E5A66);
  c.FillRect(190, 6, 4, 116, 0xFF1C2228);
  for (int x : {178, 200}) c.FillRect(x, 52, 6, 28, 0xFFD8DCE0);
  c.Disc(192, 18, 6, 0xFFFFB020);
  for (int y = 104; y < 122; ++y)
    for (int x = 134; x < 250; ++x) c.Blend(x, y, ((x + y) / 8) % 2 == 0 ? 0xFFE0B010 : 0xFF181818);

  c.FillRect(128, 128, 128, 128, 0xFF1A1A1E);
  for (int y = 128; y < 256; ++y)
    for (int x = 128; x < 256; ++x)
      if (y < 142 || y >= 242) c.Blend(x, y, ((x + y) / 10) % 2 == 0 ? 0xFFE0B010 : 0xFF181818);
  for (int x = 136; x < 256; x += 20) c.Gradient(x, 142, 8, 100, 0xFF9AA4AE, 0xFF5A646E);
  c.FillRect(128, 188, 128, 6, 0xFF7A848E);
  return c;
}

// The ship's hull: brushed plating with a blue stripe and a few seams on the upper half (hull,
// wings, engines), tinted canopy glass with a highlight on the lower half.
Canvas HullTexture() {
  Canvas c(64, 64, 0xFF000000);
  c.Gradient(0, 0, 64, 32, 0xFFC8D0DC, 0xFF8890A0);
  c.FillRect(0, 13, 64, 5, 0xFF2E6FC0);
  for (int x = 10; x < 64; x += 22) c.FillRect(x, 0, 1, 32, 0x40000000);
  c.Gradient(0, 32, 64, 32, 0xFF284A6A, 0xFF0E1C2C);
  c.FillRect(8, 36, 20, 3, 0x80E0F0FF);
  return c;
}

// Key card on the left half, the other cards on the right.
Canvas CardsTexture() {
  Canvas c(64, 32, 0xFF000000);
  c.Gradient(0, 0, 32, 32, 0xFFE0C040, 0xFF906010);
  c.Gradient(32, 0, 32, 32, 0xFF40A0E0, 0xFF104070);
  c.FillRect(4, 20, 24, 4, 0xFF202020);
  c.FillRect(36, 20, 24, 4, 0xFF202020);
  return c;
}

// The switch body: green (on) on the left, red (off) on the right; the handle in the top half.
Canvas SwitchTexture() {
  Canvas c(64, 64, 0xFF404040);
  c.FillRect(4, 36, 24, 24, 0xFF30C030);
  c.FillRect(36, 36, 24, 24, 0xFFC03030);
  c.Gradient(0, 0, 64, 32, 0xFFD0D0D0, 0xFF808080);
  return c;
}

// The lamp: lit glass on the top half, dark glass on the bottom half.
Canvas LightTexture() {
  Canvas c(64, 64, 0xFF000000);
  c.Gradient(0, 0, 64, 32, 0xFFFFFFE0, 0xFFFFE080);
  c.Gradient(0, 32, 64, 32, 0xFF303028, 0xFF181810);
  return c;
}

// Four by four cells of 64 pixels. The explosions play the sheet backwards (the frame counts
// down with the life left), so cell 15 is the first flash and cell 0 the last wisp of smoke.
Canvas ExplosionSheet() {
  Canvas c(256, 256, 0x00000000);
  for (int cell = 0; cell < 16; ++cell) {
    const double age = 1.0 - cell / 15.0;  // 0 at the flash, 1 at the end
    const double cx = (cell % 4) * 64 + 32, cy = (cell / 4) * 64 + 32;
    const double radius = 10 + 20 * std::sqrt(age);
    const auto alpha = static_cast<uint32_t>(255 * (1.0 - 0.85 * age));
    const uint32_t red = 0xFF, green = static_cast<uint32_t>(220 - 160 * age), blue = static_cast<uint32_t>(120 * (1 - age));
    c.Glow(cx, cy, radius, (alpha << 24) | (red << 16) | (green << 8) | blue);
    c.Glow(cx, cy, radius * 0.45, ((alpha * 3 / 4) << 24) | 0xFFFFC0);
  }
  return c;
}

Canvas BlinkLightSprite() {
  Canvas c(32, 32, 0x00000000);
  c.Glow(16, 16, 15, 0xFFFFFFFF);
  c.Glow(16, 16, 6, 0xFFFFFFFF);
  return c;
}

// A short burst of noise with a falling thump under it.
Clip SmallExplosion() {
  Clip clip;
  Mix(clip, {Wave::Noise, 0, 0, 0.35, 0.6, 0.002, 0.3}, 0.0);
  Mix(clip, {Wave::Sine, 140, 40, 0.3, 0.5, 0.002, 0.25}, 0.0);
  Normalise(clip, 0.8);
  return clip;
}

// A big blast: a longer roar of noise over a deep falling boom; `pitch` varies the two.
Clip BigExplosion(double pitch) {
  Clip clip;
  Mix(clip, {Wave::Noise, 0, 0, 0.9, 0.7, 0.003, 0.7}, 0.0);
  Mix(clip, {Wave::Sine, 110 * pitch, 30 * pitch, 0.8, 0.6, 0.003, 0.6}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 0.4, 0.4, 0.01, 0.3}, 0.15);
  Normalise(clip, 0.85);
  return clip;
}

// The ship breaking up: two blasts one after the other and a low rumble under both.
Clip ShipExplosion() {
  Clip clip;
  Mix(clip, {Wave::Noise, 0, 0, 0.8, 0.7, 0.003, 0.6}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 1.0, 0.7, 0.003, 0.8}, 0.35);
  Mix(clip, {Wave::Sine, 90, 25, 1.4, 0.6, 0.01, 1.0}, 0.0);
  Normalise(clip, 0.85);
  return clip;
}

// A laser shot: a fast falling zap; the ship's is deeper and longer than the hand gun's.
Clip LaserShot(double startHz, double endHz, double seconds) {
  Clip clip;
  Mix(clip, {Wave::Square, startHz, endHz, seconds, 0.35, 0.002, seconds * 0.6}, 0.0);
  Mix(clip, {Wave::Sine, startHz * 1.5, endHz * 1.5, seconds, 0.25, 0.002, seconds * 0.6}, 0.0);
  Normalise(clip, 0.7);
  return clip;
}

// A door sliding up: a rising hum over a soft hiss.
Clip DoorOpening() {
  Clip clip;
  Mix(clip, {Wave::Saw, 70, 140, 0.8, 0.3, 0.05, 0.2}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 0.8, 0.12, 0.1, 0.3}, 0.0);
  Normalise(clip, 0.6);
  return clip;
}

// The lift: a chime of two notes, then the hum of the ride.
Clip LiftChime() {
  Clip clip;
  Mix(clip, {Wave::Sine, NoteHz(76), NoteHz(76), 0.25, 0.4, 0.005, 0.15}, 0.0);
  Mix(clip, {Wave::Sine, NoteHz(72), NoteHz(72), 0.4, 0.4, 0.005, 0.3}, 0.22);
  Mix(clip, {Wave::Triangle, 60, 60, 0.6, 0.15, 0.1, 0.3}, 0.2);
  Normalise(clip, 0.6);
  return clip;
}

// A lever thrown: a click and a clack.
Clip SwitchToggle() {
  Clip clip;
  Mix(clip, {Wave::Noise, 0, 0, 0.02, 0.6, 0.001, 0.015}, 0.0);
  Mix(clip, {Wave::Square, 900, 500, 0.03, 0.3, 0.001, 0.02}, 0.0);
  Mix(clip, {Wave::Noise, 0, 0, 0.03, 0.5, 0.001, 0.02}, 0.08);
  Normalise(clip, 0.6);
  return clip;
}

// Healing: three rising notes.
Clip HealthChime() {
  Clip clip;
  const int notes[] = {72, 76, 79};
  for (int i = 0; i < 3; ++i) {
    const double hz = NoteHz(notes[i]);
    Mix(clip, {Wave::Triangle, hz, hz, 0.2, 0.4, 0.005, 0.1}, i * 0.1);
  }
  Normalise(clip, 0.6);
  return clip;
}

void WriteTexture(DataSet& data, const std::string& name, const Canvas& canvas) {
  const std::string file = "images/objects/" + name + ".png";
  if (!canvas.WritePng(data.Path(file))) data.Fail(file + " not written");
  data.AddImage(name, file);
}

}  // namespace

void GenerateObjects(DataSet& data) {
  for (const MeshEntry& entry : Meshes()) AddMeshAsset(data, entry.name, entry.mesh);

  for (const TextureEntry& t : kTextures) WriteTexture(data, t.name, PanelTexture(t.top, t.bottom));
  WriteTexture(data, "Sections.1", DoorsAndGatesTexture());
  WriteTexture(data, "PlayerShip", HullTexture());
  WriteTexture(data, "Cards.1", CardsTexture());
  WriteTexture(data, "Switch", SwitchTexture());
  WriteTexture(data, "Light", LightTexture());
  WriteTexture(data, "Explosion", ExplosionSheet());

  WriteTexture(data, "Objects.Sprites", BlinkLightSprite());
  data.AddSection("BlinkLight", "Objects.Sprites", 0, 0, 32, 32);

  AddSoundAsset(data, "Explosion.Small", SmallExplosion());
  AddSoundAsset(data, "Explosion.Big.1", BigExplosion(1.0));
  AddSoundAsset(data, "Explosion.Big.2", BigExplosion(0.8));
  AddSoundAsset(data, "ShipExplode", ShipExplosion());
  AddSoundAsset(data, "Ship.Laser", LaserShot(1400, 300, 0.25));
  AddSoundAsset(data, "Gun.Laser", LaserShot(2200, 700, 0.15));
  AddSoundAsset(data, "Door.Open", DoorOpening());
  AddSoundAsset(data, "Elevator", LiftChime());
  AddSoundAsset(data, "ToggleSwitch", SwitchToggle());
  AddSoundAsset(data, "HealthKit", HealthChime());
}

}  // namespace datagen
