// The layout attributes of a component: read from and written to an XML element.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/StringUtil.h"
#include "engine/core/XML.h"
#include "engine/gui/Component.h"

namespace {

// Layouts may not make a component larger than this on either axis.
constexpr int32_t kMaxLayoutSize = 16384;

std::string Decimal(int64_t value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
  return buffer;
}

}  // namespace

void Component::LoadFromXML(const XMLElement& element) {
  auto number = [&](const char* name) { return ClampToInt32(StringToInt(element.Attribute(name))); };
  auto size = [&](const char* name) { return std::clamp(number(name), 0, kMaxLayoutSize); };
  Send(gui_msg::kSetPosition, number("X"), number("Y"));
  Send(gui_msg::kSetSize, size("Width"), size("Height"));
  SetCaption(element.Attribute("Caption"));
  ID = number("ID");
  HottipID = number("HottipID");
  SetEdge(static_cast<uint32_t>(number("Edge")), 0xFFFFFFFFu);
  SetStyle(static_cast<uint32_t>(number("Style")), 0xFFFFFFFFu);
  // Focus, hover, drag and dead bits belong to the running toolkit, not to a layout.
  Flags = (Flags & ~gui_flag::kPublicMask) |
          (static_cast<uint32_t>(number("Flags")) & gui_flag::kPublicMask);
  TextAlignment = static_cast<uint32_t>(number("TextAlignment"));
}

void Component::SaveToXML(XMLElement& element) {
  element.SetAttribute("ID", Decimal(ID));
  element.SetAttribute("HottipID", Decimal(HottipID));
  if (element.Attribute("Class").empty()) element.SetAttribute("Class", GetName());
  element.SetAttribute("X", Decimal(X));
  element.SetAttribute("Y", Decimal(Y));
  element.SetAttribute("Width", Decimal(Width));
  element.SetAttribute("Height", Decimal(Height));
  element.SetAttribute("Caption", Caption);
  element.SetAttribute("Edge", Decimal(static_cast<int32_t>(Edge)));
  element.SetAttribute("Style", Decimal(static_cast<int32_t>(Style)));
  element.SetAttribute("Flags", Decimal(static_cast<int32_t>(Flags & gui_flag::kPublicMask)));
  element.SetAttribute("TextAlignment", Decimal(static_cast<int32_t>(TextAlignment)));
}
