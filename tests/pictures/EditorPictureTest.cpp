// The world editor's view: the box of the selected object is drawn around the object where it
// stands, wherever that is and however it is turned; a hot tip of the panel on the right stays
// on the screen.
#include <cmath>
#include <memory>

#include "engine/gui/Edit.h"
#include "engine/gui/Label.h"
#include "game/editor/GSEdit.h"
#include "game/world/GameObject.h"
#include "game/world/ObjectFactory.h"
#include "pictures/PictureFixture.h"

namespace {

constexpr uint32_t kSelection = 0x00FF00;

using EditorPicture = PictureFixture;

TEST_F(EditorPicture, TheSelectionBoxSurroundsTheObjectWhereItStands) {
  const struct Case {
    const char* what;
    Vec3 at;
    float degrees;  // its turn about the vertical from facing east
  } cases[] = {{"east of the origin", Vec3(1.0f, 0.7f, 0.0f), 0.0f}, {"turned", Vec3(0.7f, 1.0f, 0.0f), 35.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stack.PopAllStates();
    GSEdit& editor = Open(new GSEdit);
    RunFrames(1);
    const Picture empty = DrawFrame();
    std::unique_ptr<GameObject> made = CreateObject(kObjectShop, &game);
    ASSERT_NE(made, nullptr);
    const float turn = c.degrees * 3.14159265f / 180.0f;
    made->SetLookAt(c.at, c.at + Vec3(std::cos(turn), std::sin(turn), 0.0f), Vec3(0.0f, 0.0f, 1.0f));
    GameObject* shop = editor.world.AddObject(std::move(made));
    const Picture standing = DrawFrame();
    const Rect object = Difference(empty, standing).Bounds(OtherThan(0x000000));
    ASSERT_GT(object.Width(), 10) << "the shop is not drawn";

    editor.selectedObject = shop;
    const Picture selected = DrawFrame();
    Show(selected, std::string("-") + c.what);
    const Rect box = Difference(standing, selected).Bounds(NearColour(0xFFFFFF));
    ASSERT_FALSE(box.Empty()) << "no selection box";
    EXPECT_TRUE(selected.Has(NearColour(kSelection, 40), box));
    const Rect around{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    EXPECT_TRUE(around.Contains(object)) << "object " << object.left << "," << object.top << " - " << object.right
                                         << "," << object.bottom << "; box " << box.left << "," << box.top << " - "
                                         << box.right << "," << box.bottom;
    EXPECT_NEAR(box.CentreX(), object.CentreX(), object.Width() / 4 + 3);
    EXPECT_NEAR(box.CentreY(), object.CentreY(), object.Height() / 4 + 3);
  }
}

// The door target's Y field reaches past the panel's right edge, the screen's: its tip, centred
// above it, would run off the screen.
TEST_F(EditorPicture, AHotTipAtTheScreensRightEdgeStaysOnIt) {
  GSEdit& editor = Open(new GSEdit);
  RunFrames(1);
  ASSERT_NE(editor.Panels().doorTargetYEdit, nullptr);
  Hottip* tip = nullptr;
  for (Component* c : editor.Panels().blockPanel->Children())
    if (auto* t = dynamic_cast<Hottip*>(c); t != nullptr && t->GetTarget() == editor.Panels().doorTargetYEdit) tip = t;
  ASSERT_NE(tip, nullptr);
  const ::Rect field = editor.Panels().doorTargetYEdit->GetRootRect();
  GUIMessage move;
  move.type = gui_msg::kMouseMove;
  move.x = field.left + 10;
  move.y = (field.top + field.bottom) / 2;
  GUIManager::Instance().HandleMessage(move);
  RunFrames(20);
  const Picture shown = DrawFrame();
  Show(shown);
  ASSERT_TRUE(tip->IsVisible());
  const ::Rect box = tip->GetRootRect();
  EXPECT_LE(box.right, 800 - 10);
  EXPECT_GE(box.left, 10);
  // Its pale face and black frame are in the picture, where the tip says it is.
  const Rect face{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  EXPECT_TRUE(shown.Has(NearColour(0xC0C0C0, 60), face));
  EXPECT_TRUE(shown.Has(NearColour(0x000000, 8), Rect{box.right - 1, box.top, box.right, box.bottom}));
}

}  // namespace
