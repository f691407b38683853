#pragma once
// AbraAblaRunKey: the settings a cached evaporation run was computed with, as
// their digest (settings/model_settings_digest.h), so that the run is reused
// only while they hold.

#include <string>

namespace zefa {

class AbraAblaRunKey {
 public:
  // Takes the settings in force; lastZ is the run's own last Z.
  void Store(int lastZ);
  // The stored settings still hold for a request down to askedLastZ. On a
  // mismatch with store set, the settings in force are stored.
  bool Matches(bool store, int askedLastZ);
  int LastZ() const { return lastZ_; }

 private:
  // The digest of the settings in force for the run of the main mechanism:
  // a fusion-residue run reads the beam's energy and the target's thickness,
  // a fragmentation run no thickness, and the energy only through the
  // thermalization of its prefragments.
  static std::string CurrentDigest(int mechanism);

  int lastZ_ = 0;
  int mechanism_ = -1;
  std::string digest_;
};

}  // namespace zefa
