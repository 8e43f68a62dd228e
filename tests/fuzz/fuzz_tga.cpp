// libFuzzer target: the TGA reader on arbitrary bytes from memory.
#include "ImageFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzImageFormat(TGAFormat(), data, size);
}
