// World names: the one rule for the name of a world, wherever it comes from (the editor's
// "World Name" edit and door targets, a door, lift or trigger of a world file, a savegame).
//
// A world's file is data\<NAME>.dat, so a name becomes part of a path: it must not leave the
// data folder or carry bytes no file name should hold. That is all the rule asks: a name may
// hold blanks, dots, '-', '%' and any other printable byte, but no path separator ('/', '\'),
// no "..", no control byte, and no more than kMaxWorldNameLength bytes. Names are raised to
// upper case (ASCII letters only), as the game has always looked worlds up, so that the editor
// writes the file the game looks for.
//
// Depends on engine/core (text functions) only.
#pragma once

#include <cstddef>
#include <string>

inline constexpr size_t kMaxWorldNameLength = 64;

// Whether the name may name a world's file: 1 to 64 bytes, none a separator or a control
// byte, and no "..".
bool IsWorldName(const std::string& name);

// The name raised to upper case when it is a world name; empty otherwise.
std::string WorldNameOf(const std::string& typed);
