// The intro, end and game-over sequences: their timelines, what they draw at given moments,
// and the skip inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/ClassFactory.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/frontend/GSExtro.h"
#include "game/frontend/GSGameOver.h"
#include "game/frontend/GSIntro.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

using frontendtest::ScreenFixture;

// Each helper works on the stack and the fake game of ScreenFixture. Tests start a sequence with
// Start, advance it with Run or a single Update, then read what it asked for through
// ChangeRequests and what one frame drew through Draw.
class SequenceTest : public ScreenFixture {
 protected:
  // Builds a fresh T, pushes it onto the fixture's stack with Init run, and returns it typed so a
  // test can reach the sequence's own accessors.
  template <class T>
  T* Start() {
    auto* state = new T();
    stack.PushStateAndInit(state);
    return state;
  }
  // Frames of `step` seconds until `seconds` have passed, with the intro's two ticks per step.
  void Run(GameState& state, float seconds, float step = 0.05f) {
    // The half-step margin absorbs float drift in t: Run(state, 1.0f) gives exactly 20 frames of
    // 0.05 s, and Run(state, 0.05f) gives exactly one, where a bare t < seconds could add or drop
    // a frame.
    for (float t = 0; t < seconds - step / 2; t += step) {
      state.Tick();
      state.Tick();
      state.Update(step);
    }
  }
  // The posts are never cleared within a test, so an equality against a one-element vector also
  // proves that no second change request was queued.
  std::vector<std::string> ChangeRequests() { return game.PostsOf(event_name::kChangeState); }
  std::vector<std::string>& Draw(GameState& state) {
    // Clearing first means both the returned calls and recordingRenderer.Count see only this one
    // frame. The returned reference is the renderer's own list, so the next Draw replaces what it
    // holds.
    game.recordingRenderer.ClearCalls();
    state.Render(game.recordingRenderer);
    return game.recordingRenderer.calls;
  }
  // Matches a whole recorded call exactly; a prefix or part of a call does not count.
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  // A test gets text drawn only after it installs this font as "Big". The expected wrap of 600
  // pixels at 60 characters shows 10 pixels per character.
  fakes::FixedFont big{10, 20, "Big"};
};

TEST_F(SequenceTest, EverySequenceIsMadeByItsName) {
  // The load and save screens are included, so every one of these names must be registered with
  // ClassFactory and report that same name back.
  for (const char* name : {"GSIntro", "GSExtro", "GSGameOver", "GSLoadGame", "GSSaveGame"}) {
    std::unique_ptr<Prototype> made = ClassFactory::Create(name);
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->GetName(), name);
  }
}

// ---------------------------------------------------------------- intro

TEST_F(SequenceTest, IntroWithoutInputAsksForTheGameOnceAfterItsWholeTimeline) {
  GSIntro* intro = Start<GSIntro>();
  float radio = 0;
  for (const RadioLine& line : intro->Lines()) radio += GSIntro::LineSeconds(line);
  // The four line times sum to 13.72 s.
  EXPECT_NEAR(radio, 3.36f + 3.37f + 3.76f + 3.23f, 1e-4);
  // 13 s pass before the radio phase, as IntroTypesTheRadioLine shows, so the total comes to 13 +
  // 13.72 + 1 + 3 = 30.72 s.
  const float total = 13.0f + radio + 1.0f + 3.0f;  // about 30.7 s

  // Run to 30.22 s: the intro is in its arrival phase and has not yet asked for the game.
  Run(*intro, total - 0.5f);
  EXPECT_TRUE(ChangeRequests().empty());
  EXPECT_EQ(intro->GetPhase(), GSIntro::kArrival);
  Run(*intro, 1.0f);
  // The application replaces the scene only at the next dispatch; the frames until then
  // must not queue a second game.
  Run(*intro, 2.0f);
  EXPECT_EQ(ChangeRequests(), std::vector<std::string>{"GSGame"});
}

// The four radio messages, letter for letter (the lower-case "i" of the second included), each
// with its line feed where the station's call sign stands on a line of its own.
TEST_F(SequenceTest, IntroRadioLinesAreTheMessagesAsWritten) {
  GSIntro* intro = Start<GSIntro>();
  std::vector<std::string> texts;
  for (const RadioLine& line : intro->Lines()) texts.push_back(line.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "This last warp jump was different...",
                       "Looks like i finally arrived at home.",
                       "ISC 74\nRequesting permission to land. I return from my rescue mission Omega.",
                       "ISC 74!\nDo you read me?",
                   }));
}

TEST_F(SequenceTest, IntroSkipPostsOnceAndKeepsUpdating) {
  // 14 s puts the intro one second into its radio phase.
  GSIntro* intro = Start<GSIntro>();
  Run(*intro, 14.0f);
  ASSERT_EQ(intro->GetPhase(), GSIntro::kRadio);
  game.scriptedInput.Press(kKeySpace);
  intro->Update(0.05f);
  game.scriptedInput.Update(0);
  // Lines() shrinks as lines are finished, so a smaller count after 20 more seconds shows the
  // scene kept running after the skip.
  const size_t before = intro->Lines().size();
  Run(*intro, 20.0f);
  EXPECT_LT(intro->Lines().size(), before);  // the scene went on
  game.scriptedInput.Press(kKeyEscape);
  intro->Update(0.05f);
  // Space and then Escape both skipped, yet there is a single "GSGame": the second skip adds no
  // further request.
  EXPECT_EQ(ChangeRequests(), std::vector<std::string>{"GSGame"});
}

TEST_F(SequenceTest, SkipKeysAreEscapeSpaceAndTheFireBinding) {
  // Fire is bound to the right mouse button, so that button skips while the left button and Enter
  // do not.
  game.settings.bindings[kBindFire] = kKeyMouseButton2;
  struct Case {
    int32_t key;
    bool skips;
  };
  for (const Case& c : {Case{kKeyEscape, true}, Case{kKeySpace, true}, Case{kKeyMouseButton2, true},
                        Case{kKeyMouseButton1, false}, Case{kKeyEnter, false}}) {
    GSGameOver* over = Start<GSGameOver>();
    game.scriptedInput.Press(c.key);
    over->Update(0.05f);
    game.scriptedInput.Update(0);
    EXPECT_EQ(over->MenuRequested(), c.skips) << c.key;
    // Popping each game-over screen keeps the next case's Start on a stack without an older
    // sequence.
    stack.PopState();
  }
}

TEST_F(SequenceTest, IntroTickRaisesTheBandSpeed) {
  GSIntro* intro = Start<GSIntro>();
  // One second is 20 frames and so 40 ticks, which together take the band speed from 1 to 1.4.
  Run(*intro, 1.0f);
  EXPECT_NEAR(intro->Speed(), 1.4f, 1e-4);
}

TEST_F(SequenceTest, IntroBandsAtZeroAndSeventyFiveDegrees) {
  GSIntro* intro = Start<GSIntro>();
  // Only the first band has no countdown; its angle starts at 0.
  std::vector<std::string>& calls = Draw(*intro);
  // At angle 0 the first band is two 11-pixel rows meeting at the screen's middle, at 289 and 299.
  EXPECT_TRUE(Has(calls, "FillRect(0,289,800,11,0xFFFFFFFF)"));
  EXPECT_TRUE(Has(calls, "FillRect(0,299,800,11,0xFFFFFFFF)"));
  EXPECT_EQ(game.recordingRenderer.Count("FillRect"), 2u);  // the others still count down

  // 75 degrees in radians, about 1.309 s of Update, turns the first band to 75 degrees because the
  // speed is 1.
  const float seventyFive = 75.0f * 3.14159265f / 180.0f;
  intro->Update(seventyFive);  // speed 1 without ticks
  calls = Draw(*intro);
  EXPECT_TRUE(Has(calls, "FillRect(0,0,800,77,0xFFFFFFFF)"));
  EXPECT_TRUE(Has(calls, "FillRect(0,522,800,77,0xFFFFFFFF)"));
}

TEST_F(SequenceTest, IntroBandShowsOnlyOnceItsCountdownIsZero) {
  GSIntro* intro = Start<GSIntro>();
  intro->Update(1.49f);
  // At 1.49 s the second band is still counting down. EXPECT_EQ with 0 after 1.51 s then shows its
  // countdown stops at exactly zero instead of going below.
  EXPECT_GT(intro->Bands()[1].countdown, 0.0f);
  EXPECT_EQ(Draw(*intro).size(), 4u);  // state, blend, the first band's two rows
  intro->Update(0.02f);
  EXPECT_EQ(intro->Bands()[1].countdown, 0.0f);
  // No Draw has run since the update, so this count still belongs to the earlier frame with only
  // the first band.
  EXPECT_EQ(game.recordingRenderer.Count("FillRect"), 2u);
  Draw(*intro);
  EXPECT_EQ(game.recordingRenderer.Count("FillRect"), 4u);
}

TEST_F(SequenceTest, IntroWhiteFlashRisesHoldsAndFalls) {
  struct Case {
    float time;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {10.5f, {"SetBlendMode(4)", "SetTexture(0,null)", "FillRect(0,0,800,600,0x7FFFFFFF)"}},
      {11.5f, {"SetBlendMode(2)", "FillRect(0,0,800,600,0xFFFFFFFF)"}},
      {12.25f, {"SetBlendMode(4)", "SetTexture(0,null)", "FillRect(0,0,800,600,0xBFFFFFFF)"}},
  };
  for (const Case& c : cases) {
    // Each case starts a fresh intro outside the stack and jumps to its moment with one Update.
    // Only the last calls of the frame are compared, because the flash is drawn last.
    auto intro = std::make_unique<GSIntro>();
    intro->SetOwner(&stack);
    intro->Init();
    intro->Update(c.time);
    const std::vector<std::string>& calls = Draw(*intro);
    ASSERT_GE(calls.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.tail.size()), calls.end()), c.tail)
        << c.time;
    // From 11 s on the flash's rectangle is the only FillRect, so no band is drawn any more.
    if (c.time >= 11.0f) {
      EXPECT_EQ(game.recordingRenderer.Count("FillRect"), 1u) << "no bands after 11 s";
    }
  }
}

TEST_F(SequenceTest, IntroTypesTheRadioLineAtAHundredCharactersASecond) {
  game.fonts["Big"] = &big;
  GSIntro* intro = Start<GSIntro>();
  intro->Update(13.0f);
  ASSERT_EQ(intro->GetPhase(), GSIntro::kRadio);
  // 0.105 s at 100 characters a second gives 10.5, and 10 characters are shown: "This last ".
  intro->Update(0.105f);  // 10 characters
  EXPECT_EQ(Draw(*intro), (std::vector<std::string>{"SetBlendMode(6)", "DrawText(Big,100,100,This last ,0xFFFFFFFF)"}));
  intro->Update(1.0f);
  EXPECT_EQ(Draw(*intro).back(), "DrawText(Big,100,100,This last warp jump was different...,0xFFFFFFFF)");

  // The third line breaks at its line feed and wraps at 600 pixels (60 characters here).
  intro->Update(3.0f);
  // By now 7.485 s of the radio phase have passed, beyond the first two line times of 3.36 s and
  // 3.37 s, so two lines remain.
  intro->Update(3.37f + 0.01f);
  ASSERT_EQ(intro->Lines().size(), 2u);
  intro->Update(2.0f);
  const std::vector<std::string>& calls = Draw(*intro);
  // The calls are a blend mode plus three rows 30 pixels apart. "Requesting … rescue" is 54
  // characters, and adding " mission" would make it 62, which is over 60.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1], "DrawText(Big,100,100,ISC 74,0xFFFFFFFF)");
  EXPECT_EQ(calls[2], "DrawText(Big,100,130,Requesting permission to land. I return from my rescue,0xFFFFFFFF)");
  EXPECT_EQ(calls[3], "DrawText(Big,100,160,mission Omega.,0xFFFFFFFF)");
}

TEST_F(SequenceTest, IntroDrawsNoTextWithoutItsFont) {
  GSIntro* intro = Start<GSIntro>();
  intro->Update(13.5f);
  ASSERT_EQ(intro->GetPhase(), GSIntro::kRadio);
  // Without the "Big" font the radio phase records no call at all, not even its blend mode.
  EXPECT_TRUE(Draw(*intro).empty());
}

TEST_F(SequenceTest, IntroPurpleFlash) {
  GSIntro* intro = Start<GSIntro>();
  while (intro->GetPhase() != GSIntro::kArrival) intro->Update(0.05f);
  // The arrival phase begins with its phase time at exactly zero, so the following updates measure
  // the purple flash from its start.
  ASSERT_EQ(intro->PhaseTime(), 0.0f);
  // 0.25 s × 510 = 127, which is 0x7F, on the rise.
  intro->Update(0.25f);
  EXPECT_EQ(Draw(*intro).back(), "FillRect(0,0,800,600,0x7FBC00D7)");
  intro->Update(0.4f);
  EXPECT_EQ(Draw(*intro).back(), "FillRect(0,0,800,600,0xFFBC00D7)");
  intro->Update(0.35f);  // 1.0: (1.25 - 1.0) x 510 = 127
  EXPECT_EQ(Draw(*intro).back(), "FillRect(0,0,800,600,0x7FBC00D7)");
  intro->Update(0.5f);
  EXPECT_TRUE(Draw(*intro).empty());
}

// ---------------------------------------------------------------- end sequence

TEST_F(SequenceTest, ExtroPhasesFollowTheDoorAndTheMan) {
  GSExtro* extro = Start<GSExtro>();
  // The end sequence carries 24 text lines.
  ASSERT_EQ(extro->Lines().size(), 24u);
  Run(*extro, 4.9f);
  EXPECT_EQ(extro->GetPhase(), GSExtro::kDoorOpening);
  Run(*extro, 0.2f);
  EXPECT_EQ(extro->GetPhase(), GSExtro::kManAppearing);
  // At 5.1 s the man is appearing and the door edge stands at -2.
  EXPECT_EQ(extro->DoorEdge(), -2.0f);
  Run(*extro, 3.0f);
  EXPECT_EQ(extro->GetPhase(), GSExtro::kScrolling);
  Run(*extro, 20.0f);
  // Twenty seconds of scrolling reach about 600, the 30 units a second that the later step (700.5
  // − scroll) / 30 relies on.
  EXPECT_NEAR(extro->Scroll(), 600.0f, 3.0f);
  EXPECT_TRUE(ChangeRequests().empty());
}

TEST_F(SequenceTest, ExtroScrollPlacesTheLines) {
  EXPECT_EQ(GSExtro::FirstLine(629.0f), 0);
  EXPECT_EQ(GSExtro::FirstLine(700.0f), 2);
  // All three LineY results fit 600 + 30 × line − scroll; for example 600 + 60 − 700 = −40, and
  // 600 + 690 − 1320 = −30.
  EXPECT_EQ(GSExtro::LineY(2, 700.0f), -40);
  EXPECT_EQ(GSExtro::LineY(0, 600.0f), 0);
  EXPECT_EQ(GSExtro::LineY(23, 1320.0f), -30);
}

TEST_F(SequenceTest, ExtroDrawsWallLightManAndShadowedText) {
  game.fonts["Big"] = &big;
  GSExtro* extro = Start<GSExtro>();
  std::vector<std::string> calls = Draw(*extro);
  // The scene's nine coloured quads are drawn with or without text. A textured quad appears only
  // later, once the man shows.
  EXPECT_EQ(game.recordingRenderer.Count("DrawColoredQuad3D"), 9u);
  EXPECT_EQ(game.recordingRenderer.Count("DrawQuad3D"), 0u);
  EXPECT_TRUE(Has(calls, "DrawColoredQuad3D((-1,8,0),(1,8,0),(-1,8,0),(1,8,0),0xFFFFFFFF,0xFFFFFFFF,0xFFFFFFFF,"
                         "0xFFFFFFFF)"));

  Run(*extro, 5.0f + 1.5f);
  calls = Draw(*extro);
  ASSERT_EQ(game.recordingRenderer.Count("DrawQuad3D"), 1u);
  EXPECT_TRUE(Has(calls, "SetBlendMode(4)"));

  while (extro->GetPhase() != GSExtro::kScrolling) extro->Update(0.05f);
  // Aiming at 700.5 instead of 700 keeps the integer cast at 700 despite rounding in the float
  // step.
  extro->Update((700.5f - extro->Scroll()) / 30.0f);
  ASSERT_EQ(static_cast<int32_t>(extro->Scroll()), 700);
  calls = Draw(*extro);
  EXPECT_FALSE(Has(calls, "DrawText(Big,400,-70,,0xFFB8E7FF)"));  // line 1 is above the first row
  EXPECT_TRUE(Has(calls, "DrawText(Big,400,-40,,0xFFB8E7FF)"));
  const std::string line3 = extro->Lines()[3];
  // Each line is centred on x = 400 with the fixed font's width.
  const std::string x3 = std::to_string(400 - big.GetTextWidth(line3) / 2);
  // Each line is drawn twice: first a black shadow one pixel lower at −9, then the line itself at
  // −10 in the text colour.
  EXPECT_TRUE(Has(calls, "DrawText(Big," + x3 + ",-9," + line3 + ",0xFF000000)"));
  EXPECT_TRUE(Has(calls, "DrawText(Big," + x3 + ",-10," + line3 + ",0xFFB8E7FF)"));
  EXPECT_EQ(game.recordingRenderer.Count("DrawText") % 5, 0u);
}

TEST_F(SequenceTest, ExtroWithoutItsFontStillDrawsTheScene) {
  GSExtro* extro = Start<GSExtro>();
  // Ten seconds reach the scrolling phase even without a font, and the nine scene quads are still
  // drawn.
  Run(*extro, 10.0f);
  ASSERT_EQ(extro->GetPhase(), GSExtro::kScrolling);
  Draw(*extro);
  EXPECT_EQ(game.recordingRenderer.Count("DrawText"), 0u);
  EXPECT_EQ(game.recordingRenderer.Count("DrawColoredQuad3D"), 9u);
}

TEST_F(SequenceTest, ExtroSkipInTheDoorPhaseGoesToTheMenuAtOnce) {
  GSExtro* extro = Start<GSExtro>();
  Run(*extro, 1.0f);
  game.scriptedInput.Press(kKeySpace);
  // The long 10 s update ends in the menu request while the phase stays at the door, so the skip
  // does not let the time carry the scene on.
  extro->Update(10.0f);
  EXPECT_EQ(extro->GetPhase(), GSExtro::kDoorOpening);
  EXPECT_EQ(ChangeRequests(), std::vector<std::string>{"GSMenu"});
}

// ---------------------------------------------------------------- game over

TEST_F(SequenceTest, GameOverLettersSweepThenFlyIn) {
  GSGameOver* over = Start<GSGameOver>();
  ASSERT_EQ(over->Letters().size(), 8u);
  // The eight letter meshes run from "Title.G" to "Title.R".
  EXPECT_EQ(over->Letters()[0]->GetMeshName(), "Title.G");
  EXPECT_EQ(over->Letters()[7]->GetMeshName(), "Title.R");
  Run(*over, 3.3f);
  EXPECT_NEAR(over->Letters()[0]->GetPosition().x, 0.0f, 1e-3);
  Run(*over, 1.7f - 0.05f);
  EXPECT_EQ(over->GetPhase(), GSGameOver::kSweep);
  // Letter 0 has moved from 0 at 3.3 s to 33 at 4.95 s, while letter 4 mirrors it at −33.
  EXPECT_NEAR(over->Letters()[0]->GetPosition().x, 34.0f - 1.0f, 1e-3);
  EXPECT_NEAR(over->Letters()[4]->GetPosition().x, -34.0f + 1.0f, 1e-3);

  Run(*over, 0.05f);
  ASSERT_EQ(over->GetPhase(), GSGameOver::kFlyIn);
  Run(*over, 3.0f);
  // GAME and OVER each take these four x positions. GAME stands at z 0.5 and OVER at z −4.5.
  const float xs[] = {-3.3f, -1.1f, 1.1f, 3.3f};
  for (size_t i = 0; i < 8; ++i) {
    const Deco& letter = *over->Letters()[i];
    EXPECT_NEAR(letter.GetPosition().x, xs[i % 4], 1e-4);
    EXPECT_NEAR(letter.GetPosition().z, i < 4 ? 0.5f : -4.5f, 1e-3f) << i;
    EXPECT_EQ(GSGameOver::WordOf(letter), i < 4 ? GSGameOver::kWordGame : GSGameOver::kWordOver);
  }
}

// The words stop where they stand after the fly-in's 40 units, however the frames fall: a
// long frame that starts the fly-in or ends it carries them no further.
TEST_F(SequenceTest, GameOverWordsStopInPlaceWhateverTheFrameSteps) {
  const struct Case {
    const char* what;
    std::vector<float> steps;  // after the sweep's first 4.9 seconds
  } cases[] = {
      {"steady frames", std::vector<float>(60, 0.05f)},
      {"a long frame starts the fly-in", {0.7f, 0.05f, 0.05f, 0.05f, 3.0f}},
      {"a long frame ends it", {0.1f, 0.05f, 1.5f, 2.5f}},
      {"slow frames", std::vector<float>(12, 0.3f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GSGameOver* over = Start<GSGameOver>();
    Run(*over, 4.9f);
    for (float step : c.steps) over->Update(step);
    ASSERT_EQ(over->GetPhase(), GSGameOver::kFlyIn);
    for (size_t i = 0; i < 8; ++i)
      EXPECT_NEAR(over->Letters()[i]->GetPosition().z, i < 4 ? 0.5f : -4.5f, 1e-3f) << i;
  }
}

TEST_F(SequenceTest, GameOverVeilFadesOut) {
  GSGameOver* over = Start<GSGameOver>();
  // The white veil starts opaque, is at half (0x7F) after 1 s and is gone after 2 s, when no
  // FillRect is drawn at all.
  EXPECT_EQ(Draw(*over).back(), "FillRect(0,0,800,600,0xFFFFFFFF)");
  over->Update(1.0f);
  EXPECT_EQ(Draw(*over).back(), "FillRect(0,0,800,600,0x7FFFFFFF)");
  over->Update(1.0f);
  Draw(*over);
  EXPECT_EQ(game.recordingRenderer.Count("FillRect"), 0u);
}

TEST_F(SequenceTest, GameOverSkipInTheSweepBuildsNoFlyIn) {
  GSGameOver* over = Start<GSGameOver>();
  const Deco* first = over->Letters()[0].get();
  game.scriptedInput.Press(kKeyEscape);
  over->Update(6.0f);
  EXPECT_EQ(over->GetPhase(), GSGameOver::kSweep);
  // The first letter is the very same object, so skipping during the sweep built no new letters
  // for a fly-in.
  EXPECT_EQ(over->Letters()[0].get(), first);
  EXPECT_EQ(ChangeRequests(), std::vector<std::string>{"GSMenu"});
}

TEST_F(SequenceTest, GameOverCopyStartsWithoutLettersAndBuildsItsOwn) {
  GSGameOver* over = Start<GSGameOver>();
  // A Clone of a started screen keeps its name but none of its letters. Init then builds eight of
  // its own, apart from the original's.
  std::unique_ptr<Prototype> copy(over->Clone());
  auto* other = dynamic_cast<GSGameOver*>(copy.get());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetName(), "GSGameOver");
  EXPECT_TRUE(other->Letters().empty());
  other->SetOwner(&stack);
  other->Init();
  ASSERT_EQ(other->Letters().size(), 8u);
  EXPECT_NE(other->Letters()[0].get(), over->Letters()[0].get());
}

}  // namespace
