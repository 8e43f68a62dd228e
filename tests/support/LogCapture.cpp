/*
 * Routes every log payload into lines_ while the object lives, and sets an empty sink again when
 * it is destroyed.
 */
#include "support/LogCapture.h"

LogCapture::LogCapture() {
  SetLogSink([this](const std::string&, const std::string& payload) {
    lines_.push_back(payload);
    return true;
  });
}

LogCapture::~LogCapture() { SetLogSink({}); }

bool LogCapture::Contains(const std::string& text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}
