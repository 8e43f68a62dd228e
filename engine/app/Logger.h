// "Logger": log channels switched on by the command line ("/log:gfx,ai").
//
// The engine itself reads no channel; plug-ins find the service by name and ask it.
#pragma once

#include <map>
#include <string>

#include "engine/core/Service.h"

class Logger : public Service {
 public:
  // channels[name] = on.
  void SetChannel(const std::string& name, bool on);
  // False for a channel never set.
  bool IsChannelOn(const std::string& name) const;
  const std::map<std::string, bool>& Channels() const { return channels_; }

 private:
  std::map<std::string, bool> channels_;
};
