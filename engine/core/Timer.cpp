// Timer and file version.
#include "engine/core/Timer.h"

#include "Version.h"
#include "engine/core/StringUtil.h"
#include "engine/platform/Platform.h"

namespace {

struct TimerState {
  bool initialised = false;
  uint64_t frequency = 1000000;  // whole microseconds
  TimerClock clock = nullptr;
  // Marks are signed so that a step that moves the pause mark past the counter cannot wrap.
  int64_t resetMark = 0;
  int64_t pauseMark = 0;
  bool paused = false;
  int64_t intervalMark = 0;
};

TimerState& State() {
  static TimerState state;
  return state;
}

int64_t Counter(const TimerState& state) {
  return static_cast<int64_t>(state.clock != nullptr ? state.clock() : platform::MonotonicMicroseconds());
}

// The monotonic clock reads the same on every processor, so no thread pinning is needed.
void Initialise(TimerState& state) {
  state.frequency = 1000000;
  state.initialised = true;
}

double Seconds(const TimerState& state, int64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(state.frequency);
}

}  // namespace

void SetTimerClock(TimerClock clock) { State().clock = clock; }

double Timer(int32_t command) {
  TimerState& state = State();
  if (!state.initialised) Initialise(state);
  const int64_t counter = Counter(state);
  // While paused, time stands at the pause mark for everything but resume and absolute time.
  const int64_t now = state.paused ? state.pauseMark : counter;
  switch (command) {
    case kTimerReset:
      state.resetMark = now;
      state.intervalMark = now;
      return 0.0;
    case kTimerResume:
      // A running clock has no pause to take back.
      if (!state.paused) return 0.0;
      state.resetMark += counter - state.pauseMark;
      state.pauseMark = 0;
      state.paused = false;
      state.intervalMark = counter;
      return 0.0;
    case kTimerPause:
      state.pauseMark = now;
      state.paused = true;
      return 0.0;
    case kTimerStep:
      if (!state.paused) return 0.0;
      state.pauseMark += static_cast<int64_t>(state.frequency / 10);
      return 0.0;
    case kTimerAbsoluteTime:
      return Seconds(state, counter);
    case kTimerSinceReset:
      return Seconds(state, now - state.resetMark);
    case kTimerInterval: {
      const double seconds = Seconds(state, now - state.intervalMark);
      state.intervalMark = now;
      return seconds;
    }
    case kTimerReinitialise:
      Initialise(state);
      return -1.0;
    default:
      return -1.0;
  }
}

bool GetFileVersionFromText(const std::string& text, int32_t& major, int32_t& minor, int32_t& release,
                            int32_t& build) {
  if (text.empty()) return false;
  std::string rest = RemoveChar(text, ' ');
  const char separator = rest.find('.') != std::string::npos ? '.' : ',';
  int32_t* outputs[] = {&major, &minor, &release, &build};
  size_t next = 0;
  for (; next < 3; ++next) {
    const size_t at = rest.find(separator);
    if (at == std::string::npos) break;
    *outputs[next] = static_cast<int32_t>(StringToIntChecked(rest.substr(0, at), 10));
    rest.erase(0, at + 1);
  }
  // What remains is the next number: the build after three separators, the minor after one.
  if (!rest.empty()) *outputs[next] = static_cast<int32_t>(StringToIntChecked(rest, 10));
  return true;
}

bool GetFileVersion(int32_t& major, int32_t& minor, int32_t& release, int32_t& build) {
  return GetFileVersionFromText(ORBITANE_FILE_VERSION_TEXT, major, minor, release, build);
}
