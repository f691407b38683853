#pragma once
// A scope that may change the program-wide evaporation settings and channel
// switches for one run: both are restored when the scope ends, however it ends.

#include "settings/channel_flags.h"
#include "settings/evaporation_settings.h"

namespace zefa {

class EvaporationSettingsOverride {
 public:
  EvaporationSettingsOverride() : settings_(gEvaporationSettings), channels_(gEvaporationChannels) {}
  ~EvaporationSettingsOverride() {
    gEvaporationSettings = settings_;
    gEvaporationChannels = channels_;
  }
  EvaporationSettingsOverride(const EvaporationSettingsOverride&) = delete;
  EvaporationSettingsOverride& operator=(const EvaporationSettingsOverride&) = delete;

 private:
  EvaporationSettings settings_;
  ChannelSwitches channels_;
};

}  // namespace zefa
