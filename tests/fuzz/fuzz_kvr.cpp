// libFuzzer target: the KVR reader on arbitrary bytes from memory.
#include "ImageFormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzImageFormat(KVRFormat(), data, size);
}
