// The silent sound device that stands in when no sound plug-in runs.
#include "engine/app/ISound.h"

NullSoundDevice& NullSoundDevice::Instance() {
  static NullSoundDevice device;
  return device;
}
