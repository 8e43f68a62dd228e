// LeaveOnce: a state's way out, asked for at most once.
//
// A screen can be left by several inputs (Escape and a button, Enter and Escape, the use key
// and Escape), and all of them may arrive in one frame: the GUI raises its clicks while the
// input device hands out the frame's events, before the states' update reads the keys. Every
// request is carried out at the frame's dispatch, one after the other, so a second pop would
// take the state beneath as well, and a change after a pop would replace the state beneath
// (handing the new state whatever the popped one had lent it). The first way out wins; the
// state's Init re-arms the guard for a state object opened again.
//
//   leave_.Pop(*this);                          Escape or "Leave"
//   leave_.Change(*this, "GSMenu");             back to the title menu
//   leave_.Take([&] { return PostBoth(); });    a way out of its own (a pop and a change)
//
// Depends on: GameState, EngineContext, the event queue.
#pragma once

#include <string>
#include <utility>

#include "engine/app/GameState.h"

struct QueueEvent;

class LeaveOnce {
 public:
  void Rearm() { left_ = false; }
  // A way out was posted.
  bool Left() const { return left_; }

  // Runs `post`, which posts the state's way out and answers whether it did, unless a way out
  // was posted already. True when this call posted it.
  template <class Post>
  bool Take(Post&& post) {
    if (left_) return false;
    left_ = std::forward<Post>(post)();
    return left_;
  }
  // Records a way out the state posted itself (a request that may come more than once, such
  // as the title menu's changes, but after which nothing else may follow).
  void MarkLeft() { left_ = true; }

  // "App.PopState"; nothing when the state's queue refuses it (a state on no stack).
  bool Pop(const GameState& state);
  // "App.ChangeState" with the state text `text`.
  bool Change(const GameState& state, const std::string& text);
  // "App.ChangeState" with `request` (a state object it hands over, the objects it lends).
  bool Change(const GameState& state, const QueueEvent& request);

 private:
  bool left_ = false;
};
