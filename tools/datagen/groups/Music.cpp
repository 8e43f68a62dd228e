// The music tracks: short loops of our own, made from a few synthesised voices.
#include <string>
#include <vector>

#include "tools/datagen/Audio.h"
#include "tools/datagen/groups/Groups.h"

namespace datagen {

namespace {

// A slow pad with an arpeggio over a minor progression: the title theme.
Clip TitleTheme() {
  Clip clip;
  const std::vector<std::vector<int>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
  const double bar = 3.0;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < chords.size(); ++i) {
      const double at = (round * chords.size() + i) * bar;
      for (int note : chords[i])
        Mix(clip, {Wave::Triangle, NoteHz(note - 12), NoteHz(note - 12), bar, 0.18, 0.6, 0.8}, at);
      for (int step = 0; step < 12; ++step) {
        const int note = chords[i][step % 3] + 12 * (1 + (step / 3) % 2);
        Mix(clip, {Wave::Sine, NoteHz(note), NoteHz(note), 0.4, 0.22, 0.01, 0.3}, at + step * bar / 12);
      }
    }
  Normalise(clip, 0.8);
  return clip;
}

// A driving bass line with a square lead: flying over the outdoor world.
Clip OutsideTheme() {
  Clip clip;
  const std::vector<int> bass = {45, 45, 57, 45, 43, 43, 55, 43, 41, 41, 53, 41, 40, 40, 52, 44};
  const std::vector<int> lead = {69, 72, 76, 74, 72, 71, 67, 69, 65, 69, 72, 71, 68, 71, 76, 0};
  const double beat = 0.375;
  for (int round = 0; round < 4; ++round)
    for (size_t i = 0; i < bass.size(); ++i) {
      const double at = (round * bass.size() + i) * beat;
      Mix(clip, {Wave::Saw, NoteHz(bass[i]), NoteHz(bass[i]), beat * 0.9, 0.25, 0.005, 0.08}, at);
      Mix(clip, {Wave::Noise, 0, 0, 0.04, 0.05, 0.001, 0.03}, at);
      if (round >= 1 && lead[i] != 0)
        Mix(clip, {Wave::Square, NoteHz(lead[i]), NoteHz(lead[i]), beat * 1.8, 0.09, 0.02, 0.2}, at);
    }
  Normalise(clip, 0.8);
  return clip;
}

}  // namespace

void GenerateMusic(DataSet& data) {
  if (!WriteOgg(data.Path("data/Title.ogg"), TitleTheme())) data.Fail("data/Title.ogg not written");
  if (!WriteOgg(data.Path("data/Outside.ogg"), OutsideTheme())) data.Fail("data/Outside.ogg not written");
}

}  // namespace datagen
