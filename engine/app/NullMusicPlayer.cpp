// The music player that stands in when no music plug-in runs.
#include "engine/interfaces/IMusic.h"

// Never destroyed, like the other stand-ins: a state's last Exit at the end of the process may
// still stop the music.
NullMusicPlayer& NullMusicPlayer::Instance() {
  static NullMusicPlayer& player = *new NullMusicPlayer;
  return player;
}
