// ShopScript: the offer of a shop, read from the text a world file keeps with the shop object.
//
// The text is a list of <Item Type="..." Price="..."/> elements; it is wrapped in a "Script"
// element before parsing. Scripts are outside data: they are bounded in size, and a text that
// does not parse yields no items and one log line. Prices stay texts as written; ShopPrice
// turns one into a number the shop can charge.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ShopItemEntry {
  std::string type;
  std::string price;

  bool operator==(const ShopItemEntry& other) const = default;
};

// Bytes of script text a shop reads at most; a larger text is refused whole.
inline constexpr uint64_t kShopScriptMaxBytes = 256 * 1024;
inline constexpr size_t kShopScriptMaxElements = 4096;

// Replaces `items` by the script's entries in order; false (and "Error parsing shop script!")
// when the text does not parse or exceeds the bounds, leaving `items` empty.
bool ReadShopScript(const std::string& text, std::vector<ShopItemEntry>& items);

// The price a text stands for, read as a decimal integer ("12 credits" is 12, "free" is 0,
// a leading '-' makes it negative). Nothing for a text whose digits do not fit 64 bits: such a
// price would wrap into a small one, so the item is not for sale.
std::optional<int64_t> ShopPrice(const std::string& text);
