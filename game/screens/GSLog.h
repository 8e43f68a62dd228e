// GSLog: the log-book viewer. The book's mesh with its text written in green before it,
// swaying gently over the still-drawn game; Escape or the use key ("Fire/Action") closes it.
// The lines are drawn upright in their order and inside the book's page as the eye sees it;
// a log too long for the page at the usual size is written smaller, never cut.
//
// Handed in by the game: "PlayerData" and "ExtraData" (the book's record, its text the log).
// Without either the viewer logs and closes itself.
#pragma once

#include <string>
#include <vector>

#include "engine/app/GameState.h"
#include "engine/app/LeaveOnce.h"
#include "engine/core/EventBroadcaster.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/GUITypes.h"

class BoundingBox;
class IFont;
class PlayerData;
struct Extradata;

class GSLog : public GameState, public EventListener<GUIEvent> {
 public:
  static constexpr int32_t kTextWidth = 270;
  static constexpr int32_t kTextHeight = 360;

  GSLog();
  Prototype* Clone() const override { return CloneState(this, "GSLog"); }
  void Init() override;
  void Render(IRenderer* renderer) override;
  void Update(float elapsed) override;
  bool OnEvent(const GUIEvent&) override { return false; }

  const std::vector<std::string>& Lines() const { return lines_; }
  float SwayTime() const { return swayTime_; }

 private:
  // Where the lines go in the page's plane: the top left of the first, the step down to the
  // next and the text's size in space per pixel of the font.
  struct TextLayout {
    float left = 0.0f, top = 0.0f, pitch = 0.0f, scale = 0.0f;
  };
  void PlaceCamera();
  // Fits the lines inside the page of `book` (the book mesh's bounds) as the eye sees it.
  TextLayout LayOut(IFont& font, const BoundingBox& book) const;

  PlayerData* playerData_ = nullptr;  // kept, not used
  const Extradata* logData_ = nullptr;  // not owned
  Camera camera_;
  std::vector<std::string> lines_;
  float swayTime_ = 0.0f;
  LeaveOnce closing_;
};
