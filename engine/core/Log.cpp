#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/platform/Platform.h"

namespace {

constexpr int kLogBufferSize = 5000;  // the formatted text holds at most 4999 characters

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

// The platform layer reports through a handler, since it sits below the log.
void PlatformLine(platform::Severity severity, const std::string& line) {
  switch (severity) {
    case platform::Severity::kWarning:
      LogWarning("%s", line.c_str());
      break;
    case platform::Severity::kError:
      LogError("%s", line.c_str());
      break;
    case platform::Severity::kPlain:
      Log("%s", line.c_str());
      break;
  }
}

// Installed when the engine is loaded; GetLogSettings installs it again for anything that
// logs from a static initializer running before this one.
[[maybe_unused]] const bool g_platformLinesRouted = (RoutePlatformReports(), true);

bool LogLine(uint32_t flag, const char* tag, const char* format, va_list args) {
  if ((GetLogSettings().flags & flag) == 0) return false;
  static char buffer[kLogBufferSize];
  int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
  if (n < 0) buffer[0] = 0;
  std::string line = tag;
  line += buffer;
  line += '\n';
  return SendToViewer(kLogViewerTitle, line, 0);
}

}  // namespace

void RoutePlatformReports() { platform::SetReportHandler(&PlatformLine); }

LogSettings& GetLogSettings() {
  // The sink is made first, so that it outlives the settings: statics are destroyed in the
  // reverse order of their making, and objects that log from their destructors at exit make
  // the settings before themselves.
  Sink();
  static const bool routed = (RoutePlatformReports(), true);
  (void)routed;
  static LogSettings settings;
  return settings;
}

bool Log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool sent = LogLine(kLogFlagPlain, "", format, args);
  va_end(args);
  return sent;
}

bool LogError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool sent = LogLine(kLogFlagErrors, "[Error]", format, args);
  va_end(args);
  return sent;
}

bool LogWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const bool sent = LogLine(kLogFlagWarnings, "[Warning]", format, args);
  va_end(args);
  return sent;
}

bool SendToViewer(const char* title, const std::string& line, intptr_t /*wParam*/) {
  if (title == nullptr) return false;
  const std::string payload = GetLogSettings().prefix + line;
  if (Sink()) return Sink()(title, payload);
  // The terminating zero byte travels with the text, as the viewer expects.
  return platform::SendDatagram(title, payload.c_str(), payload.size() + 1);
}

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
