// The item list that the shops look items up in, keyed by type.
#include "tools/datagen/groups/Groups.h"

namespace datagen {

void GenerateItems(DataSet& data) {
  Node items{"Items", {}, {}, {}};
  items.Child(Node{"Item", {}, {}, {}})
      .Attr("Type", "Handgun.Booster")
      .Attr("Desc", "Raises the power of the handgun")
      .Attr("Section", "Item.Handgun.Booster")
      .Attr("Name", "Handgun booster");
  items.Child(Node{"Item", {}, {}, {}})
      .Attr("Type", "Ship.ShieldBooster")
      .Attr("Desc", "Strengthens the shield of the ship")
      .Attr("Section", "Item.Ship.ShieldBooster")
      .Attr("Name", "Ship shield booster");
  if (!data.WriteXml("data/items.xml", items)) data.Fail("data/items.xml not written");
}

}  // namespace datagen
