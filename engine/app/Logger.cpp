/*
 * Keeps an on/off switch per channel name; the latest SetChannel for a name wins.
 */
#include "engine/app/Logger.h"

void Logger::SetChannel(const std::string& name, bool on) { channels_[name] = on; }

bool Logger::IsChannelOn(const std::string& name) const {
  auto it = channels_.find(name);
  return it != channels_.end() && it->second;
}
