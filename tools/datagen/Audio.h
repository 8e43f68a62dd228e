// Sound synthesis for the data set: every effect and tune of the game is made here from
// oscillators and noise, then written as WAV (effects) or Ogg Vorbis (music).
#pragma once

#include <string>
#include <vector>

namespace datagen {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// A mono clip of float samples in -1..1.
struct Clip {
  std::vector<float> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

// One voice: a wave whose pitch slides from `startHz` to `endHz`, shaped by an
// attack/decay envelope, mixed into `clip` at `atSeconds`.
struct Voice {
  Wave wave = Wave::Sine;
  double startHz = 440, endHz = 440;
  double seconds = 0.2;
  double volume = 0.5;
  double attack = 0.005;  // seconds to full volume
  double release = 0.05;  // seconds of fade at the end
};
void Mix(Clip& clip, const Voice& voice, double atSeconds);

// Scales the clip so its loudest sample reaches `peak`.
void Normalise(Clip& clip, double peak = 0.9);

// Frequency of a MIDI note number (69 = A 440 Hz).
double NoteHz(int midiNote);

// Both write through a temporary file and a rename; false (with a message on stderr) on failure.
bool WriteWav(const std::string& path, const Clip& clip);
bool WriteOgg(const std::string& path, const Clip& clip, float quality = 0.3f);

class DataSet;
// Writes the clip as sounds/<name>.wav and adds it to the asset project as the sound `name`.
void AddSoundAsset(DataSet& data, const std::string& name, const Clip& clip);

}  // namespace datagen
