/*
 * Builds the save screen (a caption, the name field, "Save Game" and "Back" buttons, and the list
 * of savegames) and adds it to the GUI. Save checks the typed name, writes the lent game through
 * the save-game access into the savegames folder, and then pops the screen. Back hands the game on
 * to a fresh options screen. Picking a row copies its file name into the field. The GUI owns the
 * controls, so Exit clears the pointers, and leave_ lets only the first exit of a frame through.
 */
#include "game/frontend/GSSaveGame.h"

#include "engine/app/ClassFactory.h"
#include "engine/app/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/NativePath.h"
#include "engine/core/StringUtil.h"
#include "engine/gui/Edit.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GameLooks.h"
#include "engine/gui/Label.h"
#include "engine/gui/ListBox.h"
#include "engine/interfaces/IInput.h"
#include "engine/interfaces/ScanCodes.h"
#include "game/shell/GameContext.h"
#include "game/shell/SaveGameAccess.h"
#include "game/screenkit/ScreenControls.h"
#include "game/screenkit/ScreenDrawing.h"
#include "game/screenkit/ScreenRequests.h"
#include "game/shell/StateNames.h"

namespace {
// Lets the class factory make this screen from its state name, which is how other screens reach
// it.
ClassRegistrar<GSSaveGame> g_registrar(state_name::kSaveGame);
}

GSSaveGame::GSSaveGame() { SetName(state_name::kSaveGame); }
GSSaveGame::GSSaveGame(const GSSaveGame& other) : GameState(other), EventListener<GUIEvent>() {}

void GSSaveGame::Init() {
  EngineContext* engine = Engine();
  // Rearmed on each Init, so a screen shown again can leave once more.
  leave_.Rearm();
  IFont* big = engine != nullptr ? engine->Font("Big") : nullptr;
  screen_ = new Screen(0, 0, screen_kit::kScreenWidth, screen_kit::kScreenHeight, 0);

  screen_->AddChild(screen_kit::MakeBackdropLabel(engine, 60, 60, 400, 40, "Save Game Name:",
                                                  gui_align::kLeft | gui_align::kVCentre | gui_align::kShadow));

  // The length limit and filter match IsAcceptableSaveName, so typed names pass. Save still
  // checks, because the caption can also come from a listed file.
  nameEdit_ = new DefaultEdit(100, 100, 600, 40, 0x1100, 0);
  if (big != nullptr) nameEdit_->SetFont(big);
  nameEdit_->SetMaxLength(static_cast<int32_t>(kSaveNameMaxLength));
  nameEdit_->SetFilter(kSaveNameCharacters);
  nameEdit_->AddHandler(gui_evt::kTextChanged, this, &GSSaveGame::OnNameChanged);
  // Enter calls Save directly and ignores whether the button is enabled, so an empty field saves
  // too.
  nameEdit_->AddHandler(gui_evt::kEnterPressed, this, &GSSaveGame::Save);
  screen_->AddChild(nameEdit_);

  using screen_kit::kMenuButtonHeight;
  using screen_kit::kMenuButtonWidth;
  saveButton_ = screen_kit::MakeMenuButton(engine, 80, 160, kMenuButtonWidth, kMenuButtonHeight, "Save Game",
                                           GUIHandler(this, &GSSaveGame::Save));
  screen_->AddChild(saveButton_);
  screen_->AddChild(screen_kit::MakeMenuButton(engine, 520, 160, kMenuButtonWidth, kMenuButtonHeight, "Back",
                                               GUIHandler(this, &GSSaveGame::BackToOptions)));

  saveList_ = new DefaultListCtrl(60, 240, 680, 320, 7, 0);
  if (IFont* medium = engine != nullptr ? engine->Font("GUI.Medium") : nullptr) saveList_->SetFont(medium);
  AddSaveColumns(*saveList_);
  screen_kit::UseSaveListLook(*saveList_);
  saveList_->AddHandler(gui_evt::kListRowClick, this, &GSSaveGame::TakeSelectedName);
  saveList_->AddHandler(gui_evt::kListDoubleClick, this, &GSSaveGame::OnRowDoubleClicked);
  screen_->AddChild(saveList_);

  // rows_ is kept because each list row's data is an index into it. Without an access the headers
  // stay empty.
  rows_ = ListSavegames(SavegamesFolder(), GameContext::SaveGamesOf(*this));
  FillSaveList(*saveList_, rows_);
  if (GUIManager* gui = GameContext::GUIOf(*this)) {
    gui->AddChild(screen_);
    // Focus goes to the field so typing starts there at once.
    gui->SetFocus(nameEdit_);
  }
}

void GSSaveGame::Exit() {
  // The GUI owns the controls. The pointers are cleared so that late handlers, which test for
  // null, do nothing.
  if (screen_ != nullptr)
    if (GUIManager* gui = GameContext::GUIOf(*this)) gui->Destroy(screen_);
  screen_ = nullptr;
  nameEdit_ = nullptr;
  saveList_ = nullptr;
  saveButton_ = nullptr;
}

void GSSaveGame::Render(IRenderer& renderer) {
  screen_kit::DrawBackdrop(renderer, Engine());
}

void GSSaveGame::Update(float) {
  // Escape is polled each frame. A second exit in the same frame is dropped by leave_.
  if (InputOf(Engine()).WasKeyPressed(kKeyEscape)) BackToOptions();
}

bool GSSaveGame::Save() {
  // An exit was already taken this frame, so nothing is written and nothing is popped again.
  if (leave_.Left()) return false;
  const std::string name = nameEdit_ != nullptr ? nameEdit_->GetCaption() : std::string();
  // A refused name leaves the screen and leave_ untouched, so the player can correct it.
  if (!IsAcceptableSaveName(name)) {
    LogWarning("GSSaveGame::Save refused the name \"%s\": at most %zu letters, digits, blanks or _-!#", name.c_str(),
               kSaveNameMaxLength);
    return false;
  }
  GameState* game = Objects().Get<GameState>("GSGame");
  bool saved = false;
  if (game == nullptr) {
    LogError("GSSaveGame::Save GSGame war NULL!");
  } else {
    SaveGameAccess* access = GameContext::SaveGamesOf(*this);
    // The steps short-circuit in order: without an access or a folder no write is tried.
    saved = access != nullptr && EnsureSavegamesFolder() && access->Save(*game, SavegamePath(name));
    if (!saved) LogError("GSSaveGame::Save could not write %s", SavegamePath(name).c_str());
    // The message is shown after a failure as well, so the player learns of it in the game.
    if (access != nullptr) access->ShowMessage(*game, saved ? kSavedMessage : kFailedMessage, kMessageSeconds);
  }
  // The screen pops in every case that gets here, even when the game was missing or the write
  // failed.
  leave_.Pop(*this);
  return saved;
}

void GSSaveGame::BackToOptions() {
  // The game goes back to the options screen as it came: lent, beside its name in the text.
  ParamMap params;
  HandedObjects objects;
  LendOn<GameState>(Params(), Objects(), "GSGame", params, objects);
  params.SetString("InGame", Params().GetString("InGame"));
  // Goes through leave_, so no change is posted after a save or an Escape earlier in the same
  // frame.
  leave_.Take([&] { return screen_kit::ChangeToStateNamed(*this, state_name::kOptions, params, objects); });
}

void GSSaveGame::TakeSelectedName() {
  if (saveList_ == nullptr || nameEdit_ == nullptr) return;
  const SaveRow* row = SelectedSaveRow(*saveList_, rows_);
  // Uses the file's own path, not the name stored inside it, so saving rebuilds that file's path.
  if (row != nullptr) nameEdit_->SetCaption(FileTitle(ToNativePath(row->path), '/'));
}

void GSSaveGame::OnNameChanged() {
  // "Save Game" is enabled only while the field holds text. For example, clearing the last letter
  // disables it.
  if (saveButton_ != nullptr && nameEdit_ != nullptr) saveButton_->Enable(!nameEdit_->GetCaption().empty());
}

void GSSaveGame::OnRowDoubleClicked() {
  // The name is taken first because Save reads the field.
  TakeSelectedName();
  Save();
}
