#pragma once
// The evaporation settings the fission runs (Coulomb fission, post-scission
// evaporation, fission entrance channels) replace for their duration, inside an
// EvaporationSettingsOverride: automatic barrier distances, tunnelling, no
// evaporation velocity, state density mode 2.

#include "settings/channel_flags.h"
#include "settings/evaporation_settings.h"

namespace zefa {

inline void UseFissionRunSettings(int points, int takeAccountUnstable, const ChannelSwitches& channels) {
  gEvaporationSettings.NPevaporation = points;
  gEvaporationSettings.StateDensityMode = 2;
  gEvaporationSettings.Mode_manual = 0;
  gEvaporationSettings.Tunnelling = 1;
  gEvaporationSettings.EvaporationVelocity = 0;
  gEvaporationSettings.TakeAccountUnstable = takeAccountUnstable;
  gEvaporationChannels = channels;
}

}  // namespace zefa
