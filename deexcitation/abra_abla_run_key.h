#pragma once
// AbraAblaRunKey: the settings a cached evaporation run was computed with,
// so that the run is reused only while they hold.

#include "settings/channel_flags.h"
#include "deexcitation/prefragment_excitation.h"
#include "settings/evaporation_settings.h"

namespace zefa {

// The settings of the parametrised excitation model are the same.
bool SameExcitationBlock(const PrefragmentSettings& a, const PrefragmentSettings& b);

class AbraAblaRunKey {
 public:
  // Takes the current settings; lastZ is the run's own last Z.
  void Store(int lastZ);
  // The stored settings still hold for a request down to askedLastZ. On a
  // mismatch with store set, the current settings are stored.
  bool Matches(bool store, int askedLastZ);
  int LastZ() const { return lastZ_; }

 private:
  // The settings now, with the given last Z.
  static AbraAblaRunKey Current(int lastZ);
  bool Holds(const AbraAblaRunKey& now, int askedLastZ) const;

  int lastZ_ = 0;
  int mechanism_ = -1;
  int projectileA_ = 0, projectileZ_ = 0;
  double energy_ = 0;  // MeV/u
  int targetA_ = 0, targetZ_ = 0;
  double fraction_ = 0, thickness_ = 0;
  int massCode_ = 0;
  unsigned massTables_ = 0;  // MassTableChanges(): the user's masses and the working table
  unsigned nuclideStates_ = 0;  // NuclideStateChanges(): which prefragments off the chart start a chain
  int fast_ = 0;
  double barrierFactor_ = 0;
  EvaporationSettings evaporation_;
  FireballSettings fireball_;
  ExcitationModelOptions excitation_;
  PrefragmentSettings prefragment_;
  ChannelSwitches channels_{};
};

}  // namespace zefa
