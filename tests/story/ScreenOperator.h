// ScreenOperator: finds what a player sees on the GUI screens (menu, terminal, cash machine,
// shop, editor panels) - a shown, enabled component by its caption, a field by its hot-tip, a
// list row by its text - and where to click it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace story {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// A field (an edit, a combo box) as seen: where to click it and the text it shows.
struct FieldView {
  ScreenPoint at;
  std::string text;
};

class ScreenOperator {
 public:
  // The centre of the first shown, enabled component whose caption is `caption` (case and
  // surrounding blanks ignored), in screen coordinates.
  static std::optional<ScreenPoint> Find(const std::string& caption);
  // The shown, enabled component that a hot-tip with the text `tip` explains (case and
  // surrounding blanks ignored), the first of several.
  static std::optional<FieldView> FindField(const std::string& tip);
  // The centre of the row showing `text` (compared as captions are) of the first shown list
  // that has it in view.
  static std::optional<ScreenPoint> FindEntry(const std::string& text);
  // The captions of every shown component, for a report.
  static std::vector<std::string> Captions();
};

}  // namespace story
