// RunFolder: a private program folder for one scripted run.
//
// The game finds its data beside its own program file (ProgramFolder, from /proc/self/exe), so a
// run gets a fresh temporary folder with links to the built program folder's images, fonts,
// meshes, sounds, plug-ins, engine library and asset project, a data folder of its own with a
// link to each of the program's data files (a world saved by the editor stays in the run), a
// copy of options.dat
// (windowed, mouse acceleration off) and a copy - not a link - of the driver itself, which is
// then started from there. Nothing of the run lands in the real program folder, and runs can go
// side by side. The folder is removed when the run is over (STORY_KEEP_FOLDER=1 keeps it).
#pragma once

#include <string>
#include <vector>

namespace story {

class RunFolder {
 public:
  // The environment variable that tells the copy it is the run itself.
  static constexpr const char* kInsideVariable = "ORBITANE_STORY_INSIDE";

  explicit RunFolder(std::string programFolder) : source_(std::move(programFolder)) {}
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Builds the folder; false (with a line on stderr) when something is missing.
  bool Prepare();
  // Starts the driver's copy in the folder with these arguments and waits for it; its exit code
  // (1 when it could not be started or died of a signal).
  int RunCopy(const std::vector<std::string>& arguments);
  const std::string& Path() const { return path_; }

 private:
  bool Link(const std::string& name);
  bool LinkDataFiles();
  bool CopyOptions();

  std::string source_;
  std::string path_;
};

}  // namespace story
