// What the player changed in a world and the game remembers across visits - collected and
// destroyed objects, opened doors, switch positions, and the gates, doors and shields that
// story variables open - put back onto a freshly loaded copy of that world.
#pragma once

#include <string>

class PlayerData;
class World;

// Re-applies the record's state of `worldName` to the world just loaded under that name:
// collected objects and destroyed ones (not lift buttons or decoration) are taken out and
// deleted without telling the hooks; switches take the position their story variable (or,
// without one, their last use) gives them; doors open by their "Switch..." variable or their
// opened-door entry, gates by their variable; a shield goes once the seventeen tank
// variables 15 to 31 are all set. Only the world file's objects (ids from 1) are touched: the
// walking player, the ship and whatever else play made stay, whatever ids the record holds.
// Creates the record's empty entries for the world.
void ApplyPersistentWorldState(World& world, PlayerData& record, const std::string& worldName);
