// The asset project reader, the engine's spline and animation objects, and the lookups by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/TarnixApp.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/XML.h"
#include "engine/graphics/Spline.h"
#include "tests/support/FakeApp.h"
#include "tests/support/FakePlugins.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

using AssetApp = fakes::FakeApp;

const char* kProject =
    "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
    "<AssetProject>\r\n"
    "  <AssetGroup Type=\"Image\">\r\n"
    "    <Image Name=\"Wall\" File=\"first.png\"/>\r\n"
    "    <Image Name=\"Wall\" File=\"second.png\"/>\r\n"
    "  </AssetGroup>\r\n"
    "  <AssetGroup Type=\"image\">\r\n"
    "    <Image Name=\"Skipped\" File=\"x.png\"/>\r\n"
    "  </AssetGroup>\r\n"
    "  <Other Type=\"Image\"><Image Name=\"AlsoSkipped\"/></Other>\r\n"
    "  <AssetGroup Type=\"Spline\">\r\n"
    "    <Spline Name=\"Path\">\r\n"
    "      <Point X=\"1\" Y=\"1\" ControlX1=\"0\" ControlY1=\"0\" ControlX2=\"9\" ControlY2=\"-4\"/>\r\n"
    "      <Point X=\"3\" Y=\"2\" ControlX1=\"3\" ControlY1=\"2\"/>\r\n"
    "      <Ignored/>\r\n"
    "    </Spline>\r\n"
    "  </AssetGroup>\r\n"
    "  <AssetGroup Type=\"Animation\">\r\n"
    "    <Animation Name=\"Blink\">\r\n"
    "      <Frame Section=\"Eye.Open\" Length=\"0.5\"/>\r\n"
    "      <Still Section=\"Eye.Half\" Length=\"1\"/>\r\n"
    "      <Frame Section=\"Eye.Shut\" Length=\"0.25\"/>\r\n"
    "    </Animation>\r\n"
    "  </AssetGroup>\r\n"
    "</AssetProject>\r\n";

class AssetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The loader is process-wide: leave it empty for the next test.
    AssetLoader& loader = AssetLoader::Instance();
    for (int32_t type = 1; type <= 8; ++type)
      for (auto& [name, entry] : loader.Entries(type)) {
        delete entry.object;
        entry.object = nullptr;
      }
    loader.ReleaseAll();
  }
  TempFolder folder;
};

TEST_F(AssetTest, ProjectGroupsAreReadByExactTypeAndTheLaterNameWins) {
  AssetLoader& loader = AssetLoader::Instance();
  ASSERT_TRUE(loader.LoadProject(folder.Write("game.assetproject", kProject)));
  auto& images = loader.Entries(kAssetImage);
  ASSERT_EQ(images.size(), 1u);
  ASSERT_TRUE(images.count("Wall"));
  EXPECT_EQ(images["Wall"].element->Attribute("File"), "second.png");
  EXPECT_EQ(images["Wall"].object, nullptr);

  EXPECT_FALSE(loader.LoadProject(folder.File("missing.assetproject")));
  EXPECT_FALSE(loader.LoadProject(folder.Write("other.xml", "<Other/>")));
}

// A group's "Type" names its assets' type exactly as written: each of the eight texts puts its
// group under its own number, and every other spelling skips the group whole.
TEST_F(AssetTest, EachGroupTypeIsTakenOnlyAsWritten) {
  struct Case {
    const char* type;
    int32_t number;  // 0: the group is skipped
  };
  const Case cases[] = {
      {"Image", kAssetImage}, {"ImageSection", kAssetImageSection}, {"Animation", kAssetAnimation},
      {"Sound", kAssetSound}, {"Font", kAssetFont},                 {"Text", kAssetText},
      {"Mesh", kAssetMesh},   {"Spline", kAssetSpline},
      {"image", 0},           {"IMAGE", 0},                         {"Image ", 0},
      {" Image", 0},          {"Images", 0},                        {"Imag", 0},
      {"ImageSectio", 0},     {"Imagesection", 0},                  {"Sounds", 0},
      {"", 0},                {"Sprite", 0},
  };
  std::string project = "<AssetProject>";
  for (size_t i = 0; i < std::size(cases); ++i)
    project += std::string("<AssetGroup Type=\"") + cases[i].type + "\"><A Name=\"N" + std::to_string(i) + "\"/></AssetGroup>";
  project += "</AssetProject>";
  AssetLoader& loader = AssetLoader::Instance();
  ASSERT_TRUE(loader.LoadProject(folder.Write("types.assetproject", project)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string("\"") + c.type + "\"");
    EXPECT_EQ(AssetTypeFromText(c.type), c.number);
    const std::string name = "N" + std::to_string(i);
    for (int32_t type = 1; type <= 8; ++type)
      EXPECT_EQ(loader.Entries(type).count(name), type == c.number ? 1u : 0u) << "type " << type;
  }
}

// The project is bounded at 100000 elements: a file past that is refused with one line and
// nothing of it is kept.
TEST_F(AssetTest, ProjectPastTheElementLimitIsRefused) {
  std::string project = "<AssetProject><AssetGroup Type=\"Image\">";
  for (int i = 0; i < 100000; ++i) project += "<Image Name=\"I" + std::to_string(i) + "\"/>";
  project += "</AssetGroup></AssetProject>";
  AssetLoader& loader = AssetLoader::Instance();
  LogCapture log;
  EXPECT_FALSE(loader.LoadProject(folder.Write("big.assetproject", project)));
  EXPECT_TRUE(log.Contains("more than 100000 elements"));
  EXPECT_TRUE(loader.Entries(kAssetImage).empty());
}

TEST_F(AssetTest, EngineBuildsSplinesAndAnimations) {
  AssetApp app;
  AssetLoader& loader = AssetLoader::Instance();
  ASSERT_TRUE(loader.LoadProject(folder.Write("game.assetproject", kProject)));
  ASSERT_TRUE(app.CreateAssetObjects());

  auto* spline = loader.FindAs<SplineAsset>(kAssetSpline, "Path");
  ASSERT_NE(spline, nullptr);
  const auto& points = spline->spline.Points();
  ASSERT_EQ(points.size(), 2u);
  // C2 ends as 2P - C1 whatever the file said.
  EXPECT_EQ(points[0].c2, Vec3(2, 2, 0));
  // A point on its own control point has no direction: C2 stays on P, no NaN.
  EXPECT_EQ(points[1].c2, Vec3(3, 2, 0));

  auto* blink = loader.FindAs<AnimationAsset>(kAssetAnimation, "Blink");
  ASSERT_NE(blink, nullptr);
  ASSERT_EQ(blink->animation.frames.size(), 2u);
  EXPECT_EQ(blink->animation.frames[1].section, "Eye.Shut");
  EXPECT_FLOAT_EQ(blink->animation.frames[1].length, 0.25f);
  EXPECT_EQ(blink->index, 0);
  EXPECT_EQ(app.Animations().size(), 1u);

  app.DestroyAssetObjects();
  EXPECT_EQ(loader.Find(kAssetSpline, "Path"), nullptr);
  EXPECT_EQ(loader.Find(kAssetAnimation, "Blink"), nullptr);
}

TEST_F(AssetTest, SplinePointsInsertAtAValidIndexOrAppend) {
  Spline spline;
  SplinePoint p;
  p.p = Vec3(1, 0, 0);
  EXPECT_EQ(spline.AddPoint(p, -1), 0);
  EXPECT_EQ(spline.AddPoint(p, 5), 1);
  p.p = Vec3(7, 0, 0);
  EXPECT_EQ(spline.AddPoint(p, 0), 0);
  EXPECT_EQ(spline.Points()[0].p, Vec3(7, 0, 0));
  EXPECT_FALSE(spline.LoadFromXML(nullptr));
  EXPECT_TRUE(spline.Points().empty());
}

// Each attribute goes to its own coordinate of its own point: no value here equals another.
TEST_F(AssetTest, SplinePointsTakeTheirControlPointsFromTheirOwnAttributes) {
  XMLElement element("Spline");
  auto* point = new XMLElement("Point");  // the element owns its children
  element.AddChild(point);
  point->SetAttribute("X", "4");
  point->SetAttribute("Y", "1");
  point->SetAttribute("ControlX1", "1");
  point->SetAttribute("ControlY1", "-3");
  point->SetAttribute("ControlX2", "100");
  point->SetAttribute("ControlY2", "60");
  Spline spline;
  ASSERT_TRUE(spline.LoadFromXML(&element));
  ASSERT_EQ(spline.Points().size(), 1u);
  const SplinePoint& loaded = spline.Points()[0];
  EXPECT_EQ(loaded.p, Vec3(4, 1, 0));
  EXPECT_EQ(loaded.c1, Vec3(1, -3, 0));
  EXPECT_EQ(loaded.c2, Vec3(7, 5, 0));  // 2P - C1
  EXPECT_TRUE(loaded.autoDirection);
  EXPECT_TRUE(loaded.autoDistance);
  // The same point under an element of another name is no spline; what was loaded goes.
  XMLElement other("Path");
  auto* stray = new XMLElement("Point");
  other.AddChild(stray);
  stray->SetAttribute("X", "4");
  EXPECT_FALSE(spline.LoadFromXML(&other));
  EXPECT_TRUE(spline.Points().empty());
}

// Each of the two rules alone, then both: C2 turned onto the line from C1 through P keeping its
// distance, C2 taking C1's distance in its own direction, and both giving 2P - C1.
TEST_F(AssetTest, SplineControlRulesOneAtATime) {
  struct Case {
    bool direction, distance;
    Vec3 c2;
  };
  for (const Case c : {Case{false, false, Vec3(0, 3, 0)}, Case{true, false, Vec3(3, 0, 0)},
                       Case{false, true, Vec3(0, 1, 0)}, Case{true, true, Vec3(1, 0, 0)}}) {
    SCOPED_TRACE(std::to_string(c.direction) + std::to_string(c.distance));
    Spline spline;
    SplinePoint p;
    p.p = Vec3(0, 0, 0);
    p.c1 = Vec3(-1, 0, 0);
    p.c2 = Vec3(0, 3, 0);
    p.autoDirection = c.direction;
    p.autoDistance = c.distance;
    spline.AddPoint(p, -1);
    const Vec3 got = spline.Points()[0].c2;
    EXPECT_NEAR(got.x, c.c2.x, 1e-5f);
    EXPECT_NEAR(got.y, c.c2.y, 1e-5f);
    EXPECT_NEAR(got.z, c.c2.z, 1e-5f);
    EXPECT_EQ(spline.Points()[0].c1, Vec3(-1, 0, 0));
  }
}

TEST_F(AssetTest, LookupsOfMissingNamesLogAndAnswerEmpty) {
  AssetApp app;
  LogCapture log;
  EXPECT_EQ(app.Texture("Nope"), nullptr);
  EXPECT_EQ(app.Font("Nope"), nullptr);
  EXPECT_EQ(app.Sound("Nope"), nullptr);
  EXPECT_EQ(app.Mesh("Nope"), nullptr);
  EXPECT_TRUE(app.MeshBounds("Nope").IsEmpty());
  EXPECT_EQ(app.VertexBuffer("Nope"), 0);
  const ImageSection section = app.Section("Nope");
  EXPECT_EQ(section.texture, nullptr);
  EXPECT_EQ(section.u0 + section.u1 + section.v0 + section.v1, 0.0f);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "TarnixApp::Texture Texture Nope not found\n",
                             "TarnixApp::Font Font Nope not found\n",
                             "TarnixApp::Sound Sound Nope not found\n",
                             "TarnixApp::Mesh Mesh Nope not found\n",
                             "TarnixApp::MeshBounds MeshBounds Nope not found\n",
                             "TarnixApp::VertexBuffer VertexBuffer Nope not found\n",
                             "[Error]TarnixApp:Section Section (Nope) not found\n",
                         }));

  IEnvironment::Instance().RemoveService("AssetLoader");
  log.Clear();
  EXPECT_EQ(app.Texture("Nope"), nullptr);
  app.Section("Nope");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TarnixApp::Texture No AssetLoader found\n"}));
  IEnvironment::Instance().SetService("AssetLoader", &AssetLoader::Instance());
}

// Game code asks for its assets every frame: a missing name is logged the first time only,
// and every other missing name once as well.
TEST_F(AssetTest, AMissingNameIsLoggedOnce) {
  AssetApp app;
  LogCapture log;
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(app.Sound("Nope"), nullptr);
    app.Section("Nope");
  }
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TarnixApp::Sound Sound Nope not found\n",
                                                   "[Error]TarnixApp:Section Section (Nope) not found\n"}));
  log.Clear();
  EXPECT_EQ(app.Sound("Other"), nullptr);
  EXPECT_EQ(app.Font("Nope"), nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TarnixApp::Sound Sound Other not found\n",
                                                   "TarnixApp::Font Font Nope not found\n"}));
}

// A world may name a section of its own on every face: the first names are logged, then one
// line says no more are, and nothing after that, however many follow and however often.
TEST_F(AssetTest, ManyMissingSectionsLogAFewNamesThenOneLine) {
  AssetApp app;
  LogCapture log;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(app.Section("Own." + std::to_string(i)).texture, nullptr);
  std::vector<std::string> expected;
  for (uint32_t i = 0; i < TarnixApp::kNamedMissingSections; ++i)
    expected.push_back("[Error]TarnixApp:Section Section (Own." + std::to_string(i) + ") not found\n");
  expected.push_back("[Error]TarnixApp:Section more sections not found; only the first 20 are named\n");
  EXPECT_EQ(log.Lines(), expected);
  // The other lookups keep their own lines.
  log.Clear();
  EXPECT_EQ(app.Sound("Own.1"), nullptr);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"TarnixApp::Sound Sound Own.1 not found\n"}));
}

// A name remembered as missing is found once the project holds it: a project loaded, or an
// entry made and built as the renderer does, forgets what was missing.
TEST_F(AssetTest, AMissingSectionIsFoundOnceTheProjectHoldsIt) {
  AssetApp app;
  AssetLoader& loader = AssetLoader::Instance();
  LogCapture log;
  EXPECT_EQ(app.Section("Wall.Top").texture, nullptr);
  EXPECT_EQ(app.Section("Wall.Top").texture, nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);

  fakes::FakeTexture texture{64, 32, 5};
  auto* built = new SectionAsset();
  built->section = ImageSection(&texture, 0, 0, 16, 16);
  loader.Entries(kAssetImageSection)["Wall.Top"].object = built;
  EXPECT_EQ(app.Section("Wall.Top").texture, &texture);

  EXPECT_EQ(app.Section("Wall.Side").texture, nullptr);
  ASSERT_TRUE(loader.LoadProject(folder.Write("game.assetproject",
                                              "<AssetProject><AssetGroup Type=\"ImageSection\">"
                                              "<ImageSection Name=\"Wall.Side\"/></AssetGroup></AssetProject>")));
  loader.FindEntry(kAssetImageSection, "Wall.Side")->object = new SectionAsset(*built);
  EXPECT_EQ(app.Section("Wall.Side").texture, &texture);
  // Each missing name was logged once.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Error]TarnixApp:Section Section (Wall.Top) not found\n",
                                                   "[Error]TarnixApp:Section Section (Wall.Side) not found\n"}));
}

// A section whose entry is there but not built yet (no renderer) is looked for again.
TEST_F(AssetTest, ASectionNotBuiltYetIsLookedForAgain) {
  AssetApp app;
  AssetLoader& loader = AssetLoader::Instance();
  loader.Entries(kAssetImageSection)["Floor"];
  LogCapture log;
  EXPECT_EQ(app.Section("Floor").texture, nullptr);
  fakes::FakeTexture texture{64, 32, 5};
  auto* built = new SectionAsset();
  built->section = ImageSection(&texture, 0, 0, 16, 16);
  loader.FindEntry(kAssetImageSection, "Floor")->object = built;
  EXPECT_EQ(app.Section("Floor").texture, &texture);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Error]TarnixApp:Section Section (Floor) not found\n"}));
}

TEST_F(AssetTest, BuiltObjectsAreFoundAndReportedWhenStillHeldAtRelease) {
  AssetApp app;
  AssetLoader& loader = AssetLoader::Instance();
  ASSERT_TRUE(loader.LoadProject(folder.Write("game.assetproject", kProject)));
  auto* wall = new TextureAsset();
  loader.Entries(kAssetImage)["Wall"].object = wall;
  EXPECT_EQ(app.Texture("Wall"), nullptr);  // built, but the renderer gave no texture
  LogCapture log;
  loader.ReleaseAll();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"[Error]Asset Wall is still allocated!\n"}));
  delete wall;
}

TEST(ImageSectionTest, TextureCoordinatesAreThePixelRectangleOverTheTextureSize) {
  struct Case {
    int32_t textureWidth, textureHeight;  // 0: no texture
    int32_t x, y, width, height;
    float u0, u1, v0, v1;
  };
  const Case cases[] = {
      {256, 128, 64, 32, 128, 64, 0.25f, 0.75f, 0.25f, 0.75f},
      {256, 256, 0, 0, 256, 256, 0.0f, 1.0f, 0.0f, 1.0f},
      {0, 0, 64, 32, 128, 64, 0.0f, 0.0f, 0.0f, 0.0f},  // no texture
  };
  for (const Case& c : cases) {
    fakes::FakeTexture texture(c.textureWidth, c.textureHeight, 7);
    const ImageSection section(c.textureWidth > 0 ? &texture : nullptr, c.x, c.y, c.width, c.height);
    EXPECT_EQ(section.u0, c.u0) << c.textureWidth;
    EXPECT_EQ(section.u1, c.u1) << c.textureWidth;
    EXPECT_EQ(section.v0, c.v0) << c.textureWidth;
    EXPECT_EQ(section.v1, c.v1) << c.textureWidth;
    EXPECT_EQ(section.flags, 0u);
  }
  // A texture of no size gives nothing to divide by: the coordinates stay 0.
  fakes::FakeTexture empty(0, 0, 7);
  const ImageSection degenerate(&empty, 1, 1, 2, 2);
  EXPECT_EQ(degenerate.u1 + degenerate.v1, 0.0f);
}

}  // namespace
