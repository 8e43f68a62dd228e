// The program folder's data set as the generator builds it: files written directly, and the
// asset project "orbitane.assetproject" collected group by group and written at the end.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

// A small element tree, turned into the engine's XML documents when written.
struct Node {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<Node> children;

  Node& Attr(const std::string& key, const std::string& value) {
    attributes.emplace_back(key, value);
    return *this;
  }
  Node& Attr(const std::string& key, long value) { return Attr(key, std::to_string(value)); }
  Node& Child(Node child) {
    children.push_back(std::move(child));
    return children.back();
  }
};

class DataSet {
 public:
  explicit DataSet(std::string programFolder, std::string sourceFolder);

  // Path of a file of the program folder ("images/splash800x600.png").
  std::string Path(const std::string& relative) const;
  // Path of a file of the project's sources (for the fonts and templates the tool reads).
  std::string Source(const std::string& relative) const;

  // Adds one asset to the group of its type ("Image", "ImageSection", "Font", "Sound", ...).
  Node& AddAsset(const std::string& type, const std::string& name);
  // Convenience for the attributes the renderer and sound plug-ins read.
  void AddImage(const std::string& name, const std::string& file);
  void AddSection(const std::string& name, const std::string& image, int x, int y, int w, int h);
  void AddFont(const std::string& name, const std::string& file, int size);
  void AddSound(const std::string& name, const std::string& file);

  // Writes `root` as an XML document of the engine's layout. False on failure.
  bool WriteXml(const std::string& relative, const Node& root) const;
  // Writes the collected asset project.
  bool WriteAssetProject() const;

  // Set when any step failed; the generator's exit code.
  void Fail(const std::string& what);
  bool Failed() const { return failed_; }

 private:
  std::string folder_, source_;
  std::map<std::string, std::vector<Node>> groups_;  // by "Type", in name order of types
  bool failed_ = false;
};

// One generator per asset group; each adds its files and assets to the data set.
using GroupGenerator = void (*)(DataSet&);

}  // namespace datagen
