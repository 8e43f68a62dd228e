// GSLog: the log-book viewer. The book's mesh with its text written in green before it,
// swaying gently over the still-drawn game; Escape or the use key ("Fire/Action") closes it.
// All lines are written, however many, at a fixed place, size and pitch on a plane behind the
// book, which the data set's "Diary" page and "Big" font and its logs are shaped to
// (tools/datagen): there is no paging.
//
// Handed in by the game: "ExtraData" (the book's record, its text the log); without it the
// viewer logs and closes itself. "PlayerData" is kept when it is there, and not needed.
#pragma once

#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/GUITypes.h"
#include "game/shell/StateNames.h"

class PlayerData;
struct Extradata;

class GSLog : public GameState, public EventListener<GUIEvent> {
 public:
  static constexpr int32_t kTextWidth = 270;
  static constexpr int32_t kTextHeight = 360;

  GSLog();
  Prototype* Clone() const override { return CloneState(this, state_name::kLog); }
  void Init() override;
  void Render(IRenderer& renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent&) override { return false; }

  const std::vector<std::string>& Lines() const { return lines_; }
  float SwayTime() const { return swayTime_; }

 private:
  void PlaceCamera();

  PlayerData* playerData_ = nullptr;  // kept, not used
  const Extradata* logData_ = nullptr;  // not owned
  Camera camera_;
  std::vector<std::string> lines_;
  float swayTime_ = 0.0f;
  LeaveOnce leave_;
};
