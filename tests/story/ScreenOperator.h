// ScreenOperator: finds what a player sees on the GUI screens (menu, terminal, cash machine,
// shop) - a shown, enabled component by its caption - and where to click it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace story {

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

class ScreenOperator {
 public:
  // The centre of the first shown, enabled component whose caption is `caption` (case and
  // surrounding blanks ignored), in screen coordinates.
  static std::optional<ScreenPoint> Find(const std::string& caption);
  // The captions of every shown component, for a report.
  static std::vector<std::string> Captions();
};

}  // namespace story
