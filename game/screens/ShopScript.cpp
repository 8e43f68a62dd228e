// Reading shop scripts.
#include "game/screens/ShopScript.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"

#include <cctype>

bool ReadShopScript(const std::string& text, std::vector<ShopItemEntry>& items) {
  items.clear();
  if (text.size() > kShopScriptMaxBytes) {
    LogError("ReadShopScript script of %zu bytes refused", text.size());
    Log("Error parsing shop script!");
    return false;
  }
  const std::string wrapped = XMLHeaderLine() + "<Script>" + text + "</Script>";
  XMLLimits limits;
  limits.maxBytes = kShopScriptMaxBytes + wrapped.size() - text.size();
  limits.maxElements = kShopScriptMaxElements;
  XML document;
  if (!document.Parse(wrapped.data(), wrapped.size(), limits)) {
    Log("Error parsing shop script!");
    return false;
  }
  const XMLElement* script = document.FindElement("Script");
  if (script == nullptr) {
    Log("Error parsing shop script!");
    return false;
  }
  for (const XMLElement* child : script->Children()) {
    if (child->Name() != "Item") continue;
    items.push_back(ShopItemEntry{child->Attribute("Type"), child->Attribute("Price")});
  }
  return true;
}

std::optional<int64_t> ShopPrice(const std::string& text) {
  // Walks the digits StringToInt reads ("0x" or '#' first for hexadecimal, then blanks, then a
  // '-' only as the very first character). More significant digits than fit a signed 64-bit
  // value without wrapping are refused rather than wrapped into a small price.
  size_t i = 0;
  bool hex = false;
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') {
    hex = true;
    i = 2;
  } else if (!text.empty() && text[0] == '#') {
    hex = true;
    i = 1;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (!hex && i == 0 && !text.empty() && text[0] == '-') ++i;
  while (i < text.size() && text[i] == '0') ++i;
  size_t digits = 0;
  const auto isDigit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
  };
  while (i + digits < text.size() && isDigit(text[i + digits])) ++digits;
  if (digits > (hex ? 15u : 18u)) {
    LogWarning("ShopPrice price %s out of range, not for sale", text.c_str());
    return std::nullopt;
  }
  return StringToInt(text, 10);
}
