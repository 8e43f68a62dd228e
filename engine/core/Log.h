// Debug log: printf-style lines delivered to the external log viewer "TraceDesk V2".
//
// With no viewer listening a line is dropped: the engine writes no log file and no console
// output of its own. Callers ignore the results. Tests replace the delivery with a sink.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct LogSettings {
  uint32_t flags = 11;  // 1 warnings pass, 2 errors pass, 8 plain lines pass
  std::string prefix;   // put in front of every delivered line
};

inline constexpr uint32_t kLogFlagWarnings = 1;
inline constexpr uint32_t kLogFlagErrors = 2;
inline constexpr uint32_t kLogFlagPlain = 8;
inline constexpr const char* kLogViewerTitle = "TraceDesk V2";

LogSettings& GetLogSettings();

bool Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool LogWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Delivers prefix + line (with its terminating zero byte) to the viewer named `title`.
bool SendToViewer(const char* title, const std::string& line, intptr_t wParam);

// Replaces the viewer transport; the sink gets the title and the payload (prefix + line,
// without the zero byte) and answers whether a viewer received it. An empty sink restores
// the socket transport.
using LogSink = std::function<bool(const std::string& title, const std::string& payload)>;
void SetLogSink(LogSink sink);

// Makes the platform layer's report lines (platform::Report) lines of this log, with their
// severity. Done when the engine is loaded; callable again after a test replaced it.
void RoutePlatformReports();
