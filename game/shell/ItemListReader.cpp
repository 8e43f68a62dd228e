// Reading the item list.
#include "game/shell/ItemListReader.h"

#include "engine/core/XML.h"

void ReadItemList(const XML& document, ItemList& items) {
  // The list is cleared first, so a document without "Items" leaves it empty instead of keeping
  // the previous file's entries.
  items.clear();
  const XMLElement* list = document.FindElement("Items");
  if (list == nullptr) return;
  for (const XMLElement* child : list->Children()) {
    if (child->Name() != "Item") continue;
    ItemInfo info;
    info.type = child->Attribute("Type");
    info.desc = child->Attribute("Desc");
    info.section = child->Attribute("Section");
    info.name = child->Attribute("Name");
    // The list is keyed by type, so a later Item with the same Type silently overwrites the
    // earlier one.
    items[info.type] = info;
  }
}
