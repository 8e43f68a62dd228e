// PersonPilot: flies the ship the way the way through tells a person to - by what the window
// shows, with a person's hand and eyes. It looks no more often than its reaction time allows,
// picks the next light of the approach line as the window draws it (the nearest one ahead), and
// moves the pointer a little towards it (farther the farther the light stands off the gun sight),
// at a hand's pace and never so far that the ship turns faster than a person turns it. The
// throttle is read off its bar, the landing off the view; the ship's pitch and heading are never
// read.
//
//   W until the bar is three quarters full; the magenta lights one after the other in the gun
//   sight; once the one after the next is green, through the last magenta one and then the
//   throttle right down (S until the bar is empty); the green one over the rim, then the nose
//   down (pushed on down while the next one does not show) onto the green one over the pad;
//   past it, the yellow lights at the foot of the well's walls held a little above the gun
//   sight: the ship sets down. A fighter in the gun sight is shot at.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class GSGame;
class GameObject;
struct GameSettings;

namespace story {

class InputFeeder;

// One person's way of flying: how far the hand moves for what the eye sees, how long the eye
// takes between looks, and how long after boarding the first move comes.
struct Person {
  std::string name;
  float gain = 1.0f;
  double reaction = 0.3;
  double startDelay = 0.0;
};

class PersonPilot {
 public:
  enum class Phase { kBoarded, kClimbingOut, kFollowing, kOverTheLastMagenta, kGliding, kSettling };

  // The fastest a person turns the ship, degrees a second.
  static constexpr float kPersonsTurn = 20.0f;
  // Colours of the approach line, its glide lights and the pad's corner lights (the data set's).
  static constexpr uint32_t kApproachColour = 0xFF30E0;
  static constexpr uint32_t kGlideColour = 0x30FF50;
  static constexpr uint32_t kWallFootColour = 0xFFE020;
  // The way through counts them: four green lights lead down into the well.
  static constexpr size_t kGlideLights = 4;

  PersonPilot(InputFeeder& input, const GameSettings& settings, const Person& person);

  // One frame of game time `now` (seconds) in the ship.
  void Frame(GSGame& game, double now);
  // Whether the first button is pressed this frame (a click for a fighter in the gun sight).
  bool Firing() const { return firing_; }
  // Lets go of the keys and the pointer.
  void Release();
  Phase Current() const { return phase_; }
  static const char* NameOf(Phase phase);

 private:
  // What the eye takes in and the hand is told to do; between looks the hand goes on.
  void Look(GSGame& game, double now);
  // The pointer offset that turns or pitches towards a light seen that far off the gun sight.
  void AimAt(float offX, float offY);
  void MoveHand(double seconds);

  InputFeeder& input_;
  const GameSettings& settings_;
  Person person_;
  int32_t up_;
  int32_t down_;
  Phase phase_ = Phase::kBoarded;
  double boardedAt_ = -1.0;
  double nextLook_ = 0.0;
  double lastFrame_ = -1.0;
  bool sawALight_ = false;
  // Where the last light of the line was seen, pixels off the gun sight.
  float lastOffX_ = 0.0f, lastOffY_ = 0.0f;
  bool firing_ = false;
  double settlingSince_ = 0.0;
  double searchingSince_ = -1.0;
  // The light the eye was on at the last look and how near it was then; a glide light the eye
  // left while it was that near has been flown past.
  const GameObject* onLight_ = nullptr;
  float onLightDepth_ = 0.0f;
  std::set<const GameObject*> glidePassed_;
  // Where the hand is and where it is going, pixels off the middle of the screen.
  float handX_ = 0.0f, handY_ = 0.0f;
  float aimX_ = 0.0f, aimY_ = 0.0f;
  float maxTurnPixels_ = 0.0f;
  float maxPitchPixels_ = 0.0f;
};

}  // namespace story
