// libFuzzer target: the asset project reader on arbitrary file contents, with the splines the
// engine builds from it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/graphics/Spline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once per process: it silences logging, and the process id in the name keeps processes
  // running at once from sharing a file.
  static const std::string path = [] {
    SetLogSink([](const std::string&, const std::string&) { return true; });
    return "/tmp/fuzz_assetproject-" + std::to_string(getpid()) + ".assetproject";
  }();
  if (size > (1u << 20)) return 0;
  // The loader reads a path, so the bytes go to a file first; an input is dropped if the file
  // cannot be opened.
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  } else {
    return 0;
  }
  AssetLoader loader;
  if (loader.LoadProject(path)) {
    for (auto& [name, entry] : loader.Entries(kAssetSpline)) {
      Spline spline;
      spline.LoadFromXML(entry.element.get());
      // Summing into a volatile keeps every point's read from being optimized away.
      volatile float sum = 0;
      for (const SplinePoint& p : spline.Points()) sum = sum + p.c2.x + p.c2.y;
    }
  }
  // Released and deleted each run, so no input sees the last one's assets or file.
  loader.ReleaseAll();
  std::remove(path.c_str());
  return 0;
}
