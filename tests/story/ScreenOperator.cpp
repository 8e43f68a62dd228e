/*
 * Finds components on the GUI manager's screen and answers where to click them. Plain normalises
 * every text before comparing, so blanks around it and letter case never matter. Walk visits the
 * component tree depth first, each parent before its children. First keeps the earliest answer in
 * that order, so the first match wins. Find matches captions, FindField goes from a hot-tip to the
 * component it explains, FindEntry looks inside list boxes, and Captions collects shown texts.
 */
#include "tests/story/ScreenOperator.h"

#include "engine/core/StringUtil.h"
#include "engine/gui/Component.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"

namespace story {

namespace {

// For example, " ok\n" gives "OK". An empty or all-blank text gives an empty string.
std::string Plain(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  size_t last = text.find_last_not_of(" \t\r\n");
  // If `first` is npos then so is `last`, and the substr arithmetic below would be meaningless, so
  // this check must come first.
  if (first == std::string::npos) return std::string();
  return ToUpperCopy(text.substr(first, last - first + 1));
}

// The shown components; with `hiddenToo` every component, shown or not (a hot-tip is hidden
// until the mouse rests on its target).
template <class Visit>
void Walk(const ComponentContainer& container, Visit& visit, bool hiddenToo = false) {
  for (Component* child : container.Children()) {
    // The recursion sits below the `continue`, so a hidden component hides its whole subtree
    // unless `hiddenToo` is set.
    if (child == nullptr || (!hiddenToo && !child->IsVisible())) continue;
    visit(*child);
    Walk(*child, visit, hiddenToo);
  }
}

// The first answer `look` gives for a component (the shown ones; with `hiddenToo` all).
template <class Answer, class Look>
std::optional<Answer> First(Look look, bool hiddenToo = false) {
  std::optional<Answer> found;
  auto visit = [&](Component& component) {
    // After the first answer, the walk still visits the remaining components, but `look` is no
    // longer called.
    if (!found) found = look(component);
  };
  Walk(GUIManager::Instance(), visit, hiddenToo);
  return found;
}

ScreenPoint Centre(const Rect& r) { return ScreenPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

std::optional<ScreenPoint> ScreenOperator::Find(const std::string& caption) {
  const std::string wanted = Plain(caption);
  return First<ScreenPoint>([&](Component& component) -> std::optional<ScreenPoint> {
    // Walk has already dropped invisible components; IsShown and IsEnabled are checked on top of
    // that.
    if (!component.IsShown() || !component.IsEnabled() || Plain(component.CaptionText()) != wanted) return {};
    return Centre(component.GetRootRect());
  });
}

std::optional<FieldView> ScreenOperator::FindField(const std::string& tip) {
  const std::string wanted = Plain(tip);
  auto look = [&](Component& component) -> std::optional<FieldView> {
    auto* hottip = dynamic_cast<Hottip*>(&component);
    // The hot-tip itself may be hidden; only its caption is compared.
    if (hottip == nullptr || Plain(hottip->CaptionText()) != wanted) return {};
    Component* target = hottip->GetTarget();
    // The target must be shown and enabled even though its tip was reached among hidden
    // components.
    if (target == nullptr || !target->IsShown() || !target->IsEnabled()) return {};
    return FieldView{Centre(target->GetRootRect()), target->GetCaption()};
  };
  return First<FieldView>(look, true);
}

std::optional<ScreenPoint> ScreenOperator::FindEntry(const std::string& text) {
  const std::string wanted = Plain(text);
  return First<ScreenPoint>([&](Component& component) -> std::optional<ScreenPoint> {
    auto* list = dynamic_cast<ListBox*>(&component);
    if (list == nullptr || !list->IsShown() || !list->IsEnabled()) return {};
    // A row whose text matches but for which GetItemRect answers false is passed over, and the
    // search goes on.
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      Rect row;
      if (Plain(list->GetItemText(i)) != wanted || !list->GetItemRect(i, row)) continue;
      const Rect box = list->GetRootRect();
      const Point origin = list->GetClientOrigin();
      const ScreenPoint at = Centre(row);
      // The row rectangle is relative to the list's client area. Adding the list's root corner and
      // client origin turns it into screen coordinates: box.left 100, origin.x 4 and a row centre
      // at x 30 give x 134.
      return ScreenPoint{box.left + origin.x + at.x, box.top + origin.y + at.y};
    }
    return {};
  });
}

std::vector<std::string> ScreenOperator::Captions() {
  std::vector<std::string> captions;
  auto visit = [&](Component& component) {
    // An edit keeps its text apart from the caption it was made with: GetCaption gives it.
    const std::string caption = component.GetCaption();
    // Components are listed in Walk's order, duplicates are kept, and empty captions are left out.
    if (component.IsShown() && !caption.empty()) captions.push_back(caption);
  };
  Walk(GUIManager::Instance(), visit);
  return captions;
}

}  // namespace story
