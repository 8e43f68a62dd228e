// Reading data\items.xml: the "Item" children of its "Items" element into the item list, keyed
// by type (a later item of the same type replaces the earlier one; an absent attribute gives
// empty text). GameApp loads the file; this reads what it parsed (the fuzz target reads it the
// same way).
//
// Depends on: engine/core/XML.h, GameContext.h (ItemList).
#pragma once

#include "game/shell/GameContext.h"

class XML;

// Replaces `items` with the document's items; a document without "Items" gives none.
void ReadItemList(const XML& document, ItemList& items);
