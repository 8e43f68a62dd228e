// The silent sound device that stands in when no sound plug-in runs.
#include "engine/interfaces/ISound.h"

NullSoundDevice& NullSoundDevice::Instance() {
  static NullSoundDevice device;
  return device;
}
