// A compact one-line picture of XML trees, so that parser tests read as tables.
//   name[key=value,...]"text"#cdata{child,child}   top-level elements joined by ';'
#pragma once

#include <string>

#include "engine/core/XML.h"

inline std::string XmlDump(const XMLElement& e) {
  std::string out = e.Name();
  if (e.AttributeCount() > 0) {
    out += '[';
    for (size_t i = 0; i < e.AttributeCount(); ++i) {
      if (i > 0) out += ',';
      out += e.AttributeName(i) + "=" + e.AttributeValue(i);
    }
    out += ']';
  }
  if (!e.Text().empty()) out += "\"" + e.Text() + "\"";
  if (e.IsCData()) out += "#cdata";
  if (!e.Children().empty()) {
    out += '{';
    for (size_t i = 0; i < e.Children().size(); ++i) {
      if (i > 0) out += ',';
      out += XmlDump(*e.Children()[i]);
    }
    out += '}';
  }
  return out;
}

inline std::string XmlDump(const XML& doc) {
  std::string out;
  for (const XMLElement* e : doc.Root().Children()) {
    if (!out.empty()) out += ';';
    out += XmlDump(*e);
  }
  return out;
}
