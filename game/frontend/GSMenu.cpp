// The title menu.
#include "game/frontend/GSMenu.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/EventNames.h"
#include "engine/core/EventQueue.h"
#include "engine/core/PositionalFormat.h"
#include "engine/core/Timer.h"
#include "engine/graphics/Matrix4.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/IMusic.h"
#include "engine/interfaces/IRenderer.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/GameContext.h"
#include "game/shell/StateNames.h"
#include "game/world/PlayerData.h"
#include "game/world/objects/Scenery.h"
#include "game/world/objects/Stations.h"

namespace {
// Registers the menu with the class factory under state_name::kMenu, so a change-state event
// naming it can build one.
ClassRegistrar<GSMenu> g_registrar(state_name::kMenu);

// DrawCredits draws each credit line in this colour one pixel right of and below the line drawn in
// kCreditColour.
constexpr uint32_t kCreditShadow = 0xFF62A7D8;
constexpr uint32_t kCreditColour = 0xFF76BAE5;

// A title letter: a Deco whose mesh is named directly and whose texture is the shared one,
// not one named after the mesh.
class TitleLetter : public Deco {
 public:
  TitleLetter(EngineContext* engine, const std::string& mesh, const std::string& sharedTexture) : Deco(engine) {
    SetMesh(mesh);
    // Set after SetMesh, so the shared name is what the letter keeps, whatever SetMesh left in
    // textureName.
    textureName = sharedTexture;
  }
};

// The one texture given to every title letter of both layers.
constexpr const char* kTitleTexture = "Sections.1";

constexpr const char* kAuthorLine = "The Orbitane Team";
constexpr const char* kMusicianLine = "The Orbitane Sound Crew";

// The text of the test terminal's scrolling page; blank lines ("\n\n") part its paragraphs.
constexpr const char* kTestStory =
    "Nobody went looking for energon. The survey crew of the outer belt was drilling for ice "
    "when the core sample began to glow, faintly at first and then bright enough to read by.\n\n"
    "The crystal gave off a steady current for as long as anyone cared to measure it. Stranger "
    "still, every sample was wrapped in a thin field that turned dust and small stones aside, "
    "much like the shields of a ship but without any machine to drive it.\n\n"
    "Within a year the first stations were built around energon cells, and within ten the belt "
    "was the busiest place in the system. The field that had puzzled the survey crew became the "
    "shield of every ship and station, and the crystal that fed it the most valuable thing a "
    "pilot could carry.";
}  // namespace

GSMenu::GSMenu() { SetName("GSMENU"); }

// The letters, the screen and the test terminal's record belong to the state whose Init built
// them; a copy builds its own in its own Init.
GSMenu::GSMenu(const GSMenu& other)
    : GameState(other), EventListener<GUIEvent>(), camera_(other.camera_),
      optionsRequested_(other.optionsRequested_) {}

GSMenu::~GSMenu() = default;

// The copy made here keeps only the camera and the options flag; Init builds the rest anew.
Prototype* GSMenu::Clone() const { return CloneState(this, "GSMENU"); }

std::string GSMenu::VersionCaption(int32_t major, int32_t minor, int32_t release, int32_t build) {
  return PositionalFormat("V%1%.%2%.%3%.%4%").Arg(major).Arg(minor).Arg(release).Arg(build).ToString();
}

// The music starts and the flags reset before the GUI check, so a menu entered again takes input
// even when no GUI is found and nothing else is built.
void GSMenu::Init() {
  PlayMusic(kMusic);
  optionsRequested_ = false;
  covered_ = false;
  leave_.Rearm();
  EngineContext* engine = Engine();
  GUIManager* gui = GameContext::GUIOf(*this);
  // Without a GUI, screen_ stays null and the title is not built; Render then draws the backdrop
  // over empty letter lists, and Exit and OnCovered skip the screen.
  if (gui == nullptr) return;

  screen_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);
  gui->AddChild(screen_);

  // The label spans x 700 to 795 and y 580 to 595; right and bottom alignment put the caption in
  // that box's lower-right corner.
  versionLabel_ = new DefaultLabel(700, 580, 95, 15, "", 0);
  screen_kit::ShowBackdropThrough(*versionLabel_);
  versionLabel_->SetTextAlignment(gui_align::kRight | gui_align::kBottom);
  int32_t major = 0, minor = 0, release = 0, build = 0;
  GetFileVersion(major, minor, release, build);
  versionLabel_->SetCaption(VersionCaption(major, minor, release, build));
  screen_->AddChild(versionLabel_);

  // Cleared so a second Init holds no pointers into an earlier screen.
  buttons_.clear();
  for (const ButtonEntry& entry : kButtons) {
    MenuButton* button = screen_kit::MakeMenuButton(engine, kButtonX, entry.y, kButtonWidth, kButtonHeight,
                                                    entry.caption, GUIHandler(this, &GSMenu::OnButtonClicked));
    screen_kit::UseMenuCaptionColours(*button);
    // OnButtonClicked reads this value back as the Action; the four buttons sit at y 400, 440, 480
    // and 520.
    button->SetUserValue(static_cast<intptr_t>(entry.action));
    screen_->AddChild(button);
    buttons_.push_back(button);
  }

  camera_.SetLookAt({9.81640625f, 7.439453125f, -11.93359375f}, {9.503272f, 6.691877f, -11.347867f},
                    {-0.3356253f, 0.6642269f, 0.6679509f});
  BuildTitle();
}

// For letter i of kTitleWord both meshes sit at x = i * 1.4: index 2, 'B', gives "Title.B" in
// titleLetters_ and "Title.B2" in titleLetters2_ at x 2.8, so equal indices in the two lists are
// the same letter.
void GSMenu::BuildTitle() {
  titleLetters_.clear();
  titleLetters2_.clear();
  EngineContext* engine = Engine();
  const std::string word = kTitleWord;
  for (size_t i = 0; i < word.size(); ++i) {
    const float x = static_cast<float>(i) * kLetterSpacing;
    const std::string mesh = std::string("Title.") + word[i];
    for (int layer = 0; layer < 2; ++layer) {
      std::unique_ptr<Deco> letter = std::make_unique<TitleLetter>(engine, layer == 0 ? mesh : mesh + "2", kTitleTexture);
      letter->SetLookAt({x, 0.0f, -2.0f}, {x, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
      (layer == 0 ? titleLetters_ : titleLetters2_).push_back(std::move(letter));
    }
  }
}

// Destroying the screen through the GUI takes its label and buttons with it, so the raw pointers
// are cleared rather than freed.
void GSMenu::Exit() {
  if (screen_ != nullptr)
    if (GUIManager* gui = GameContext::GUIOf(*this)) gui->Destroy(screen_);
  screen_ = nullptr;
  versionLabel_ = nullptr;
  buttons_.clear();
  titleLetters_.clear();
  titleLetters2_.clear();
}

void GSMenu::OnCovered() {
  covered_ = true;
  // Hiding the screen also keeps its buttons from being clicked while the menu is covered.
  if (screen_ != nullptr) screen_->Show(false);
}

void GSMenu::OnUncovered() {
  covered_ = false;
  // optionsRequested_ is cleared and leave_ rearmed, so the menu acts again once the terminal pops
  // back to it.
  optionsRequested_ = false;
  leave_.Rearm();
  if (screen_ != nullptr) screen_->Show(true);
}

// Drawing order: backdrop, the second letter layer blended, the first layer opaque over it, then
// the credits.
void GSMenu::Render(IRenderer& renderer) {
  if (covered_) return;
  screen_kit::DrawBackdrop(renderer, Engine());

  renderer.SetTransform(kTransformView, camera_.GetViewMatrix());
  screen_kit::UsePerspective(renderer);
  renderer.SetTransform(kTransformWorld, matrix4());

  renderer.SetBlendMode(kBlendCustom);
  renderer.SetRenderState(kRenderStateColourOp, kTextureOpBlendAlpha);
  renderer.SetRenderState(kRenderStateAlphaOp, kTextureOpAdd);
  renderer.SetRenderState(kRenderStateNoLighting, 1);
  // Both layers are stretched twice in z; the first layer is also combined with a 0.2 lift in y.
  const matrix4 stretch = matrix4::Scaling(1.0f, 1.0f, 2.0f);
  for (const auto& letter : titleLetters2_) {
    renderer.SetTransform(kTransformWorld, stretch * letter->GetTransform());
    letter->Render(renderer);
  }
  renderer.SetBlendMode(kBlendOpaque);
  const matrix4 lifted = stretch * matrix4::Translation(0.0f, 0.2f, 0.0f);
  for (const auto& letter : titleLetters_) {
    renderer.SetTransform(kTransformWorld, lifted * letter->GetTransform());
    letter->Render(renderer);
  }
  // Both letter layers are drawn with the stages above. They stay set for every later drawing,
  // the credits, the GUI's text and the game's HUD included: left on "add" alpha, every glyph
  // and icon would cover its whole box.
  renderer.SetRenderState(kRenderStateColourOp, kTextureOpModulate);
  renderer.SetRenderState(kRenderStateAlphaOp, kTextureOpModulate);
  DrawCredits(renderer);
}

void GSMenu::DrawCredits(IRenderer& renderer) {
  renderer.SetBlendMode(kBlendAlpha);
  EngineContext* engine = Engine();
  // The engine is checked here because Engine() may give null.
  IFont* font = engine != nullptr ? engine->Font("GUI.Default") : nullptr;
  // Without the font there is nothing to measure or draw the credits with.
  if (font == nullptr) return;
  struct Line {
    const char* text;
    bool rightAligned;
    int32_t x, y;
  };
  const Line lines[] = {
      {"Written by", false, 420, 465},
      {kAuthorLine, false, 420, 485},
      {"Awesome Music by", true, 710, 505},
      {kMusicianLine, true, 710, 525},
  };
  for (const Line& line : lines) {
    // A right-aligned line ends at its x: text 150 wide at x 710 starts at 560.
    const int32_t x = line.rightAligned ? line.x - font->GetTextWidth(line.text) : line.x;
    renderer.DrawText(font, x + 1, line.y + 1, line.text, kCreditShadow);
    renderer.DrawText(font, x, line.y, line.text, kCreditColour);
  }
}

void GSMenu::Update(float /*elapsed*/) {
  // Once options are asked for, no key acts again until the menu is replaced or uncovered; keys
  // are tested in kKeys order, and several can act in one frame.
  if (optionsRequested_ || covered_) return;
  IInput& input = InputOf(Engine());
  for (const KeyEntry& key : kKeys)
    if (input.WasKeyPressed(key.code)) Perform(key.action);
}

void GSMenu::OnButtonClicked(const GUIEvent& event) {
  auto* button = dynamic_cast<Button*>(event.sender);
  // Senders that are not Buttons carry no action value and are ignored.
  if (button == nullptr) return;
  // A click that arrives after the options were asked for (the menu is going) does nothing.
  if (optionsRequested_ || covered_) return;
  Perform(static_cast<Action>(button->GetUserValue()));
  // The select sound plays only for a click that reached Perform.
  screen_kit::PlaySelectSound(Engine());
}

// Every case but the test terminal goes through Post, which marks leave_ as left when
// screen_kit::Post reports success.
void GSMenu::Perform(Action action) {
  switch (action) {
    case Action::kNewGame:
      // An empty name is handed to the game's PlayMusic before the intro is asked for.
      PlayMusic("");
      Post(event_name::kChangeState, state_name::kIntro);
      break;
    case Action::kContinue:
      Post(event_name::kChangeState, state_name::kLoadGame);
      break;
    case Action::kOptions:
      Post(event_name::kChangeState, state_name::kOptions);
      // Set after posting, whether or not the post succeeded.
      optionsRequested_ = true;
      break;
    case Action::kQuit:
      Post(event_name::kShutDown, "");
      break;
    case Action::kQuitAtOnce: {
      Post(event_name::kShutDown, "");
      // The music is stopped only after the shutdown is posted.
      MusicOf(Engine()).Stop();
      break;
    }
    case Action::kGameOver:
      Post(event_name::kChangeState, state_name::kGameOver);
      break;
    case Action::kEditor:
      Post(event_name::kChangeState, state_name::kEdit);
      break;
    case Action::kExtro:
      Post(event_name::kChangeState, state_name::kExtro);
      break;
    case Action::kTestTerminal:
      // OpenTestTerminal gives false, and posts nothing, when there is no engine.
      leave_.Take([this] { return OpenTestTerminal(); });
      break;
  }
}

// The terminal is made by name and pushed over the menu, which keeps its record and page alive
// for as long as it runs; both go with the menu. Changing to it instead would leave nothing to
// return to when the terminal pops itself. Until a terminal is registered the engine
// refuses the push with its warning.
bool GSMenu::OpenTestTerminal() {
  EngineContext* engine = Engine();
  if (engine == nullptr) return false;
  // Each call makes a fresh record and page, replacing any the menu held before.
  testRecord_ = std::make_unique<PlayerData>();
  testPage_ = std::make_unique<Extradata>();
  testPage_->param1 = Terminal::kScrollingText;
  testPage_->text = kTestStory;
  QueueEvent event;
  event.text = state_name::kTerminal;
  // The terminal finds the record under "PlayerData" and the page, as const, under "ExtraData";
  // the menu keeps ownership of both.
  event.objects.Set("PlayerData", testRecord_.get());
  event.objects.Set<const Extradata>("ExtraData", testPage_.get());
  engine->Events().Post(event_name::kPushState, event);
  // True once posted; the result of the post itself is not checked.
  return true;
}

void GSMenu::Post(const char* eventName, const std::string& text) {
  if (screen_kit::Post(*this, eventName, text)) leave_.MarkLeft();
}

void GSMenu::PlayMusic(const std::string& name) {
  // Does nothing when the state has no GameContext.
  if (GameContext* game = GameContext::Of(*this)) game->PlayMusic(name, false);
}

