#include "deexcitation/fission_settings_record.h"

#include <cstdlib>

#include "deexcitation/fission_fragment_yields.h"
#include "foundation/mechanisms.h"
#include "settings/model_settings_digest.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

bool Within(double value, double reference, double low, double high) {
  return value >= low * reference && value <= high * reference;
}

// The models of these mechanisms read the beam's energy (the fusion
// compound's and the Coulomb excitation); the abrasion-fission regions' do not.
bool ReadsBeamEnergy(int mechanism) { return mechanism == kFusionFission || mechanism == kCoulombFission; }

}  // namespace

FissionCompare::FissionCompare() : AF_FissileNucleus(0) {}

void FissionCompare::Store(const FissionCS* nucleus, bool withEnergy) {
  active_ = 1;
  if (nucleus != nullptr) CopyFrom(nucleus);
  mechanism_ = gOptions->MainMechanism;
  withEnergy_ = withEnergy && ReadsBeamEnergy(mechanism_);
  digest_ = CurrentDigest();
}

std::string FissionCompare::CurrentDigest() const { return ModelSettingsDigest(withEnergy_); }

bool FissionCompare::Compare(const FissionCS& nucleus) const {
  if (mechanism_ < 0) return false;
  if (!nucleus.IsSameNucleus(*this)) return false;
  if (!Within(GetCrossSection(), nucleus.GetCrossSection(), 0.99, 1.01)) return false;
  if (!Within(GetExcitationEnergy(), nucleus.GetExcitationEnergy(), 0.99, 1.01)) return false;
  // A record stored without the energy under a mechanism that reads it holds no more.
  if (!withEnergy_ && ReadsBeamEnergy(mechanism_)) return false;
  return CurrentDigest() == digest_;
}

bool FissionCompare::Matches(const FissionCS* nucleus, bool storeOnMismatch) {
  if (!active_) return true;
  if (nucleus == nullptr) return false;
  if (Compare(*nucleus)) return true;
  if (storeOnMismatch) Store(nucleus, true);
  return false;
}

}  // namespace zefa
