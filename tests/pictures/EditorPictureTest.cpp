// The world editor's view: the box of the selected object is drawn around the object where it
// stands, wherever that is and however it is turned.
#include <cmath>
#include <memory>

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

}  // namespace
