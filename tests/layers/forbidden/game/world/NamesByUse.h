// A fixture for the layer check: an elaborated type names a class as much as a forward
// declaration does.
#pragma once

void Notify(class GSGame* game);  // GSGame of game/play, above the world: refused
struct Hooks {
  friend class GSGame;            // refused
  struct GSGame* owner = nullptr;  // refused
};
void Draw(class Widget* widget);  // engine/gui lies below the world: allowed
enum class Kind : int { kOne };   // an enum, no class
template <class GSGame>
void Each(GSGame* each);          // a template parameter of that name: left alone
template <class T = class GSGame>
struct Later {};                  // a default template argument declares it too: refused
template <class T, class U = class Widget>
struct Pair {};                   // engine/gui lies below the world: allowed
void Pass(class ::GSGame* game);  // names a class declared before: the includes are judged
inline void Local() {
  class GSGame* mine = nullptr;   // in a function body: a class of that body
  (void)mine;
}
