// The names the game's states are registered under and asked for by: each state's registrar,
// the name it gives itself and every request for it use these, so that a misspelt state is a
// compile error, not a warning of an unregistered state at run time.
//
// They live in game/shell, below every layer that holds a state or asks for one (the splash
// screen here asks for the title menu). A new state gets its name here.
#pragma once

namespace state_name {

// ---- the shell
inline constexpr const char* kSplashScreen = "GSSplashScreen";

// ---- the front end
inline constexpr const char* kMenu = "GSMenu";
inline constexpr const char* kOptions = "GSOptions";
inline constexpr const char* kLoadGame = "GSLoadGame";
inline constexpr const char* kSaveGame = "GSSaveGame";
inline constexpr const char* kIntro = "GSIntro";
inline constexpr const char* kExtro = "GSExtro";
inline constexpr const char* kGameOver = "GSGameOver";

// ---- game play and the screens over it
inline constexpr const char* kGame = "GSGame";
inline constexpr const char* kTerminal = "GSTerminal";
inline constexpr const char* kATM = "GSATM";
inline constexpr const char* kShop = "GSShop";
inline constexpr const char* kLog = "GSLog";

// ---- the world editor
inline constexpr const char* kEdit = "GSEdit";

}  // namespace state_name
