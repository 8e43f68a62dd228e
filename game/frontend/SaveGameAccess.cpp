/*
 * Holds the one access pointer that the screens read and the program sets.
 */
#include "game/frontend/SaveGameAccess.h"

namespace {
SaveGameAccess* g_access = nullptr;
}

SaveGameAccess* CurrentSaveGameAccess() { return g_access; }
void UseSaveGameAccess(SaveGameAccess* access) { g_access = access; }
