/*
 * Collects the asset project as Node trees grouped by asset type, and turns Node trees into the
 * engine's XML documents on write. AddAsset and its wrappers append to a type's group,
 * WriteAssetProject wraps each group in an AssetGroup element under one root, and Fail records
 * errors without stopping the run.
 */
#include "tools/datagen/DataSet.h"

#include <cstdio>
#include <memory>

#include "engine/core/XML.h"

namespace datagen {

namespace {

// Converts recursively: attributes in insertion order, text only when non-empty, then children in
// order.
XMLElement* ToElement(const Node& node) {
  auto* element = new XMLElement(node.name);
  for (const auto& [key, value] : node.attributes) element->SetAttribute(key, value);
  if (!node.text.empty()) element->SetText(node.text);
  for (const auto& child : node.children) element->AddChild(ToElement(child));
  return element;
}

}  // namespace

DataSet::DataSet(std::string programFolder, std::string sourceFolder)
    : folder_(std::move(programFolder)), source_(std::move(sourceFolder)) {}

std::string DataSet::Path(const std::string& relative) const { return folder_ + "/" + relative; }
std::string DataSet::Source(const std::string& relative) const { return source_ + "/" + relative; }

Node& DataSet::AddAsset(const std::string& type, const std::string& name) {
  // The group is created on its type's first asset.
  auto& group = groups_[type];
  group.push_back(Node{type, {{"Name", name}}, {}, {}});
  // The reference points into the group's vector and may be invalidated by the next AddAsset of
  // the same type, so attributes should be chained on at once.
  return group.back();
}

void DataSet::AddImage(const std::string& name, const std::string& file) {
  AddAsset("Image", name).Attr("File", file);
}

void DataSet::AddSection(const std::string& name, const std::string& image, int x, int y, int w, int h) {
  AddAsset("ImageSection", name).Attr("Image", image).Attr("X", x).Attr("Y", y).Attr("Width", w).Attr("Height", h);
}

void DataSet::AddFont(const std::string& name, const std::string& file, int size) {
  AddAsset("Font", name).Attr("File", file).Attr("Size", size);
}

void DataSet::AddSound(const std::string& name, const std::string& file) {
  AddAsset("Sound", name).Attr("File", file);
}

bool DataSet::WriteXml(const std::string& relative, const Node& root) const {
  XML doc;
  doc.AddElement(ToElement(root));
  if (!doc.SaveFile(Path(relative))) {
    std::fprintf(stderr, "datagen: cannot write %s\n", relative.c_str());
    return false;
  }
  return true;
}

bool DataSet::WriteAssetProject() const {
  Node root{"AssetProject", {}, {}, {}};
  // Groups come out in the map's key order, assets in the order they were added; the assets are
  // copied, leaving the collected groups unchanged.
  for (const auto& [type, assets] : groups_) {
    Node& group = root.Child(Node{"AssetGroup", {{"Type", type}}, {}, {}});
    group.children = assets;
  }
  return WriteXml("orbitane.assetproject", root);
}

void DataSet::Fail(const std::string& what) {
  std::fprintf(stderr, "datagen: %s\n", what.c_str());
  // Only flags the failure; callers carry on, so every error gets reported.
  failed_ = true;
}

}  // namespace datagen
