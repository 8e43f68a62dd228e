// The renderer builds the image, section, font and mesh assets of a small project at Init and
// takes them down again at Shutdown.
#include "engine/assets/AssetLoader.h"
#include "engine/graphics/ImageLoader.h"
#include "engine/graphics/XMeshFile.h"
#include "modules/GfxFixture.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"
#include "support/TempFolder.h"

namespace {

// Each test writes a small image and mesh into a temporary folder, describes them in an asset
// project that the AssetLoader parses, registers the loader as the "AssetLoader" service, and then
// restarts the renderer so that its Init builds the entries. The order matters: the loader must be
// registered before r->Init, because Init looks it up then and only logs its absence otherwise.
// Built entries are checked through their textures, sections, font and mesh. Entries that cannot
// be built stay null, each with a log line naming it. Shutdown must leave every entry's object
// null before the loader's own ReleaseAll runs.
class GfxAssets : public GfxFixture {};

TEST_F(GfxAssets, BuildsTheProjectsEntriesAndReleasesThem) {
  TempFolder folder;
  std::vector<uint32_t> texels(16);
  // Every texel is opaque, with green rising by 15 per index; for example, texel 9 is 0xFF008700.
  for (int i = 0; i < 16; ++i) texels[size_t(i)] = 0xFF000000u | uint32_t(i * 15) << 8;
  ImageData picture;
  // The row stride is 16 bytes: 4 texels of 4 bytes each.
  picture.Attach(4, 4, 16, kFormatA8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()));
  ASSERT_TRUE(TGAFormat().Save(folder.File("pic.tga"), &picture, nullptr));
  XMesh triangle;
  triangle.AddTriangle(Vec3(0, 0, 0), 0, 0, Vec3(1, 0, 0), 1, 0, Vec3(0, 1, 0), 0, 1);
  triangle.ComputeNormals();
  ASSERT_TRUE(XMeshFile::Save(folder.File("tri.xmsh"), triangle));
  const std::string dir = folder.Path() + "/";
  // Each group holds at least one good entry and one bad one: an image with no file, a section of
  // that image, a font with no file, and a TGA given as a mesh.
  const std::string project = folder.Write(
      "test.assetproject",
      "<AssetProject>\n"
      " <AssetGroup Type=\"Image\">\n"
      "  <Image Name=\"Pic\" File=\"" + dir + "pic.tga\"/>\n"
      "  <Image Name=\"Missing\" File=\"" + dir + "none.tga\"/>\n"
      " </AssetGroup>\n"
      " <AssetGroup Type=\"ImageSection\">\n"
      "  <ImageSection Name=\"Part\" Image=\"Pic\" X=\"1\" Y=\"2\" Width=\"2\" Height=\"1\"/>\n"
      "  <ImageSection Name=\"Whole\" Image=\"Pic\"/>\n"
      "  <ImageSection Name=\"Orphan\" Image=\"Missing\" X=\"0\" Y=\"0\" Width=\"1\" Height=\"1\"/>\n"
      " </AssetGroup>\n"
      " <AssetGroup Type=\"Font\">\n"
      "  <Font Name=\"Big\" File=\"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\" Size=\"22\"/>\n"
      "  <Font Name=\"Broken\" File=\"" + dir + "none.ttf\" Size=\"10\"/>\n"
      " </AssetGroup>\n"
      " <AssetGroup Type=\"Mesh\">\n"
      "  <Mesh Name=\"Tri\" File=\"" + dir + "tri.xmsh\"/>\n"
      "  <Mesh Name=\"NotAMesh\" File=\"" + dir + "pic.tga\"/>\n"
      " </AssetGroup>\n"
      "</AssetProject>\n");
  AssetLoader loader;
  ASSERT_TRUE(loader.LoadProject(project));
  ScopedService registered("AssetLoader", &loader);

  // The fixture's SetUp already started the renderer with no loader registered, so it is restarted
  // here; the capture opens first to record Init's lines.
  r->Shutdown();
  LogCapture log;
  ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
  ASSERT_TRUE(r->BeginScene());

  auto* pic = loader.FindAs<TextureAsset>(kAssetImage, "Pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->name, "Pic");
  ASSERT_NE(pic->texture, nullptr);
  EXPECT_EQ(pic->texture->GetWidth(), 4);
  EXPECT_EQ(pic->texture->GetFormat(), kFormatA8R8G8B8);

  struct SectionCase {
    const char* name;
    int x, y, w, h;
  } sections[] = {{"Part", 1, 2, 2, 1}, {"Whole", 0, 0, 4, 4}};
  for (const SectionCase& c : sections) {
    auto* asset = loader.FindAs<SectionAsset>(kAssetImageSection, c.name);
    ASSERT_NE(asset, nullptr) << c.name;
    EXPECT_EQ(asset->section.texture, pic->texture);
    EXPECT_EQ(asset->section.x, c.x);
    EXPECT_EQ(asset->section.y, c.y);
    EXPECT_EQ(asset->section.width, c.w);
    EXPECT_EQ(asset->section.height, c.h);
  }
  // The section draws the texels of the image file.
  PointFilters();
  ClearTo(0xFF000000);
  r->SetBlendMode(kBlendOpaque);
  // Part starts at column 1, row 2, so texel 2 * 4 + 1 = 9 lands at (50, 60) and texel 10 at (51,
  // 60); Pixel drops alpha, hence the mask.
  r->DrawSection(50, 60, loader.FindAs<SectionAsset>(kAssetImageSection, "Part")->section);
  EXPECT_EQ(Pixel(50, 60), texels[2 * 4 + 1] & 0xFFFFFFu);
  EXPECT_EQ(Pixel(51, 60), texels[2 * 4 + 2] & 0xFFFFFFu);

  auto* font = loader.FindAs<FontAsset>(kAssetFont, "Big");
  ASSERT_NE(font, nullptr);
  ASSERT_NE(font->font, nullptr);
  EXPECT_GT(font->font->GetTextHeight("A"), 20);
  EXPECT_GT(font->font->GetTextWidth("AA"), font->font->GetTextWidth("A"));

  auto* mesh = loader.FindAs<MeshAsset>(kAssetMesh, "Tri");
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh->buffer, 0);
  EXPECT_EQ(mesh->mesh.GetFaceCount(), 1u);
  EXPECT_EQ(mesh->mesh.GetBounds().GetMax().x, 1.0f);

  // What could not be built stays null, each with its line.
  for (auto [type, name] : {std::pair{kAssetImage, "Missing"}, {kAssetImageSection, "Orphan"}, {kAssetFont, "Broken"},
                            {kAssetMesh, "NotAMesh"}}) {
    EXPECT_EQ(loader.Find(type, name), nullptr) << name;
    // Each refusal line carries the entry's name followed by a colon.
    EXPECT_TRUE(log.Contains(std::string(" ") + name + ":")) << name;
  }

  // Shutdown alone must take down every built object, leaving nothing for the loader to report.
  r->Shutdown();
  EXPECT_FALSE(log.Contains("were not released"));
  for (const auto& [type, entries] : loader.AllEntries())
    for (const auto& [name, entry] : entries) EXPECT_EQ(entry.object, nullptr) << name;
  // Clearing the log makes "still allocated" refer only to ReleaseAll.
  log.Clear();
  loader.ReleaseAll();
  EXPECT_FALSE(log.Contains("still allocated"));
}

// Section attributes are outside data: numbers at and past the 32-bit edges, and rectangles
// that leave their 4 x 4 image, are refused with a line each instead of overflowing.
TEST_F(GfxAssets, SectionsOutsideTheirImageAreRefused) {
  TempFolder folder;
  std::vector<uint32_t> texels(16, 0xFFFFFFFFu);
  ImageData picture;
  picture.Attach(4, 4, 16, kFormatA8R8G8B8, reinterpret_cast<uint8_t*>(texels.data()));
  ASSERT_TRUE(TGAFormat().Save(folder.File("pic.tga"), &picture, nullptr));
  struct Case {
    const char* name;
    const char* attributes;
    bool built;
    // The rectangle fields are compared only when `built` is true.
    int32_t x, y, w, h;
  } cases[] = {
      {"Inside", "X=\"1\" Y=\"1\" Width=\"3\" Height=\"3\"", true, 1, 1, 3, 3},
      {"ToTheEdge", "X=\"3\" Y=\"2\"", true, 3, 2, 1, 2},
      {"MostNegativeX", "X=\"-2147483648\"", false, 0, 0, 0, 0},
      {"MostPositiveY", "Y=\"2147483647\"", false, 0, 0, 0, 0},
      {"HugeWidth", "Width=\"99999999999999999999999\"", false, 0, 0, 0, 0},
      {"WrapsTo2", "Width=\"18446744073709551618\"", false, 0, 0, 0, 0},
      {"NegativeHeight", "Height=\"-1\"", false, 0, 0, 0, 0},
      {"PastTheRight", "X=\"2\" Width=\"3\"", false, 0, 0, 0, 0},
      {"StartsPastTheImage", "X=\"5\" Y=\"0\" Width=\"0\" Height=\"1\"", false, 0, 0, 0, 0},
  };
  std::string sections;
  for (const Case& c : cases)
    sections += std::string("  <ImageSection Name=\"") + c.name + "\" Image=\"Pic\" " + c.attributes + "/>\n";
  const std::string project = folder.Write(
      "test.assetproject",
      "<AssetProject>\n <AssetGroup Type=\"Image\">\n  <Image Name=\"Pic\" File=\"" + folder.File("pic.tga") +
          "\"/>\n </AssetGroup>\n <AssetGroup Type=\"ImageSection\">\n" + sections +
          " </AssetGroup>\n</AssetProject>\n");
  AssetLoader loader;
  ASSERT_TRUE(loader.LoadProject(project));
  ScopedService registered("AssetLoader", &loader);

  r->Shutdown();
  LogCapture log;
  ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* asset = loader.FindAs<SectionAsset>(kAssetImageSection, c.name);
    // A refused section must log exactly one line naming it, and a built section must log none.
    size_t lines = 0;
    for (const std::string& line : log.Lines())
      if (line.find(std::string("ImageSection ") + c.name + ":") != std::string::npos) ++lines;
    if (!c.built) {
      EXPECT_EQ(asset, nullptr);
      EXPECT_EQ(lines, 1u);
      continue;
    }
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(asset->section.x, c.x);
    EXPECT_EQ(asset->section.y, c.y);
    EXPECT_EQ(asset->section.width, c.w);
    EXPECT_EQ(asset->section.height, c.h);
  }
  // Shutdown runs before ReleaseAll, in the same order as the first test.
  r->Shutdown();
  loader.ReleaseAll();
}

// No loader is registered here, so Init must still succeed, log the failed lookup, and allow a
// frame to begin.
TEST_F(GfxAssets, InitWithoutAnAssetLoaderStillRuns) {
  r->Shutdown();
  LogCapture log;
  ASSERT_TRUE(r->Init(800, 600, 16, window_, 0, &IEnvironment::Instance()));
  EXPECT_TRUE(log.Contains("GlRenderer::Init No AssetLoader found"));
  EXPECT_TRUE(r->BeginScene());
}

}  // namespace
