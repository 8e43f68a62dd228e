#include "tests/story/ScreenOperator.h"

#include "engine/core/StringUtil.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"

namespace story {

namespace {

std::string Plain(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return ToUpperCopy(text.substr(first, last - first + 1));
}

template <class Visit>
void Walk(const ComponentContainer& container, Visit& visit) {
  for (Component* child : container.Children()) {
    if (child == nullptr || !child->IsVisible()) continue;
    visit(*child);
    Walk(*child, visit);
  }
}

}  // namespace

std::optional<ScreenPoint> ScreenOperator::Find(const std::string& caption) {
  const std::string wanted = Plain(caption);
  std::optional<ScreenPoint> found;
  auto visit = [&](Component& component) {
    if (found || !component.IsShown() || !component.IsEnabled()) return;
    if (Plain(component.CaptionText()) != wanted) return;
    const Rect r = component.GetRootRect();
    found = ScreenPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  Walk(GUIManager::Instance(), visit);
  return found;
}

std::vector<std::string> ScreenOperator::Captions() {
  std::vector<std::string> captions;
  auto visit = [&](Component& component) {
    if (component.IsShown() && !component.CaptionText().empty()) captions.push_back(component.CaptionText());
  };
  Walk(GUIManager::Instance(), visit);
  return captions;
}

}  // namespace story
