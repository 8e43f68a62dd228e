// The title menu's and options screen's assets: the title letters as extruded block meshes (a
// front layer and a wider back layer, "Title.<letter>" and "Title.<letter>2"), the front-end
// background "Screen.Back", the check-box and slider-thumb sections, the menu's select sound.
#include <cstdint>
#include <string>

#include "engine/graphics/XMesh.h"
#include "tools/datagen/Audio.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/MeshBuilder.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {
namespace {

// 5 by 7 block glyphs of the title word, top row first.
struct Glyph {
  char letter;
  const char* rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    // The game-over sequence spells GAME OVER with the same letters.
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
};
// A glyph cell: 0.17 wide along x, 0.15 along z. Both scenes stretch the letters by 2 along
// z: the title's camera sees them at a slant, the game-over camera straight from above. The
// title's letters stand 1.4 apart and the camera looks along the word from its end, so the
// first letters are seen nearly edge-on: a letter 0.85 wide and thin leaves a gap between
// each two that their side walls do not fill, and the word reads as its letters.
constexpr float kCellWidth = 0.17f;
constexpr float kCellHeight = 0.15f;

// A block per filled cell. The letters lie flat, as both cameras that show them look down on
// them: the glyph is drawn in the x-z plane, its top row towards +z (the top of the screen for
// both cameras), centred on x, and its thickness runs up y towards the camera, from y0 to y1;
// `grow` widens every cell (the back layer). The top row starts half a unit behind the origin:
// so placed, the title's first letters stay below the top of the screen, and the two words of
// the game-over scene, which stop 5 units apart, fill the middle of its frame, whole even when
// the fly-in's last frame step carries them a unit further.
constexpr float kTopRowZ = -0.5f;

// Where a letter layer takes its colours from the letters' texture (the panel texture
// "Sections.1"): the front layer from the part that holds neither its frame nor its panel
// lines, its top-to-bottom shading alone; the back layer from the dark frame's left column, a
// shadow under the front letters that leaves the gaps between them dark.
struct Shade {
  float u0, u1, v0, v1;
};
constexpr Shade kFrontShade{0.05f, 0.17f, 0.05f, 0.45f};
constexpr Shade kBackShade{0.01f, 0.02f, 0.1f, 0.4f};

bool Filled(const Glyph& glyph, int row, int col) {
  return row >= 0 && row < 7 && col >= 0 && col < 5 && glyph.rows[row][col] == '#';
}

// Every face of a letter is mapped across the whole glyph, its top row at the top of the
// shading: a stroke reads as one piece of metal, not as a row of framed bricks. Faces between
// two filled cells are left out.
XMesh LetterMesh(const Glyph& glyph, const Shade& shade, float grow, float y0, float y1) {
  const float left = -2.5f * kCellWidth - grow, right = 2.5f * kCellWidth + grow;
  const float top = kTopRowZ + grow, bottom = kTopRowZ - 7.0f * kCellHeight - grow;
  const auto u = [&](float x) { return shade.u0 + (shade.u1 - shade.u0) * (x - left) / (right - left); };
  const auto v = [&](float z) { return shade.v0 + (shade.v1 - shade.v0) * (top - z) / (top - bottom); };
  // The letters are drawn unlit: their side walls take the darkest shade of the texture, so that
  // each stroke shows its edge against the face beside it.
  const auto face = [&](MeshBuilder& mesh, const Vec3& ul, const Vec3& ur, const Vec3& ll, const Vec3& lr,
                        const Vec3& outward) {
    const bool wall = outward.y == 0.0f;
    const auto corner = [&](const Vec3& p) { return XMeshCorner{p, u(p.x), wall ? shade.v1 : v(p.z)}; };
    mesh.Triangle(corner(ul), corner(ur), corner(ll), outward);
    mesh.Triangle(corner(ll), corner(ur), corner(lr), outward);
  };
  MeshBuilder mesh;
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 5; ++col) {
      if (!Filled(glyph, row, col)) continue;
      const float x0 = (static_cast<float>(col) - 2.5f) * kCellWidth - grow, x1 = x0 + kCellWidth + 2.0f * grow;
      const float z1 = kTopRowZ - static_cast<float>(row) * kCellHeight + grow, z0 = z1 - kCellHeight - 2.0f * grow;
      face(mesh, {x0, y1, z1}, {x1, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, {0, 1, 0});  // towards the camera
      face(mesh, {x0, y0, z0}, {x1, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {0, -1, 0});
      if (!Filled(glyph, row - 1, col)) face(mesh, {x0, y1, z1}, {x1, y1, z1}, {x0, y0, z1}, {x1, y0, z1}, {0, 0, 1});
      if (!Filled(glyph, row + 1, col)) face(mesh, {x1, y1, z0}, {x0, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, {0, 0, -1});
      if (!Filled(glyph, row, col - 1)) face(mesh, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z0}, {x0, y0, z1}, {-1, 0, 0});
      if (!Filled(glyph, row, col + 1)) face(mesh, {x1, y1, z1}, {x1, y1, z0}, {x1, y0, z1}, {x1, y0, z0}, {1, 0, 0});
    }
  }
  return mesh.Finish();
}

// A deep-space backdrop with a glow behind the title. Every front-end screen (menu, options,
// load and save) draws it under its own controls, so it holds no panel or frame of its own.
Canvas Background() {
  Canvas c(800, 600, 0xFF000000);
  c.Gradient(0, 0, 800, 600, 0xFF06122A, 0xFF0B2A4A);
  c.Stars(400, 7);
  c.Glow(560, 170, 260, 0x603A7FC0);
  c.Planet(660, 430, 120, 0xFF3A6A9A, -0.6, -0.5, 0.6);
  return c;
}

// Check boxes (unchecked, checked) and the slider thumb, in one small atlas.
Canvas Controls() {
  Canvas c(128, 32, 0x00000000);
  c.Gradient(0, 0, 32, 32, 0xFF20384F, 0xFF10202F);
  c.FrameRect(0, 0, 32, 32, 0xFF76BAE5, 2);
  c.Gradient(32, 0, 32, 32, 0xFF20384F, 0xFF10202F);
  c.FrameRect(32, 0, 32, 32, 0xFF76BAE5, 2);
  c.FillRect(40, 8, 16, 16, 0xFFB8E7FF);
  c.Gradient(64, 0, 64, 32, 0xFFB8E7FF, 0xFF2E7AAD);
  c.FrameRect(64, 0, 64, 32, 0xFFFFFFFF, 1);
  return c;
}

Clip SelectBlip() {
  Clip clip;
  Mix(clip, {Wave::Square, 880, 1320, 0.08, 0.4, 0.002, 0.04}, 0.0);
  Mix(clip, {Wave::Sine, 1320, 1760, 0.10, 0.3, 0.002, 0.06}, 0.03);
  Normalise(clip, 0.6);
  return clip;
}

}  // namespace

void GenerateMenu(DataSet& data) {
  for (const Glyph& glyph : kGlyphs) {
    const std::string name = std::string("Title.") + glyph.letter;
    // Thin letters; the back layer lies below the front one, further from the camera, a little
    // wider: their shadow.
    AddMeshAsset(data, name, LetterMesh(glyph, kFrontShade, 0.0f, -0.025f, 0.025f));
    AddMeshAsset(data, name + "2", LetterMesh(glyph, kBackShade, 0.03f, -0.05f, 0.0f));
  }

  if (!Background().WritePng(data.Path("images/menu/back.png"), false)) data.Fail("menu background not written");
  data.AddImage("Menu.Back", "images/menu/back.png");
  data.AddSection("Screen.Back", "Menu.Back", 0, 0, 800, 600);

  if (!Controls().WritePng(data.Path("images/menu/controls.png"))) data.Fail("option controls not written");
  data.AddImage("Menu.Controls", "images/menu/controls.png");
  data.AddSection("GUI.CheckBox.Unchecked", "Menu.Controls", 0, 0, 32, 32);
  data.AddSection("GUI.CheckBox.Checked", "Menu.Controls", 32, 0, 32, 32);
  data.AddSection("Scrollbar.Bar", "Menu.Controls", 64, 0, 64, 32);

  AddSoundAsset(data, "Menu.Select", SelectBlip());
}

}  // namespace datagen
