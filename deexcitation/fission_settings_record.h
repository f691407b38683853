#pragma once
// FissionCompare: the settings with which a cached FissionCS was computed (its
// fissile nucleus, and the digest of every setting the model may read,
// settings/model_settings_digest.h), to tell whether the current settings
// give the same result.

#include <string>

#include "deexcitation/af_fissile_region.h"

namespace zefa {

class FissionCS;

class FissionCompare : public AF_FissileNucleus {
 public:
  // Holds no settings until stored: it then matches everything.
  FissionCompare();

  // Records the settings in force and the fissile nucleus (when given); the
  // beam's energy only with withEnergy, under a mechanism whose model reads it.
  void Store(const FissionCS* nucleus, bool withEnergy);
  // False at the first difference (see Compare). On a mismatch with
  // storeOnMismatch the record is stored anew from the nucleus.
  bool Matches(const FissionCS* nucleus, bool storeOnMismatch);
  bool IsActive() const { return active_ != 0; }
  // Off: every later comparison matches, so the cached result is kept.
  void SetKeyCheck(bool on) { active_ = on ? 1 : 0; }
  // No later match succeeds (a failed computation).
  void Invalidate() { mechanism_ = -std::abs(mechanism_) - 1; }

 private:
  bool Compare(const FissionCS& nucleus) const;
  // The digest of the settings in force, with the beam's energy when it was
  // stored with it.
  std::string CurrentDigest() const;

  int mechanism_ = 0;
  bool withEnergy_ = false;
  std::string digest_;
  std::uint8_t active_ = 0;
};

}  // namespace zefa
