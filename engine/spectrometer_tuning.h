#pragma once
// Tuning of the separator for the setting fragment: every field element gets
// the momentum with which the setting fragment arrives there, its energy
// carried through the layers in between by the range tables; single blocks
// tuned from a neighbouring field element; the correction that puts the
// setting fragment in the middle of a field element's slits; and the beam
// energy or target thickness that match the first field element.
// The nucleus's energy at a block is EnergyAtBlock (beamline/transport_services.h).
//
// Momenta in MeV/c, energies in MeV/u, thicknesses in mg/cm2 along the path.

#include <functional>
#include <optional>
#include <string>

namespace zefa {

class BLOCK;

// Result of a setting fragment that does not reach the first field element.
inline constexpr int kSettingFragmentLost = -2;
// Result of a tuning that would give a block a value no document holds: the
// user is told the block, the value and its range, and the line is left as it was.
inline constexpr int kTuningOutOfRange = -3;

// Why a document holding the line as it stands would not open (a block, its
// value and the range), nullopt when it would; installed at start-up with the
// program-wide objects, none before.
using TunedLineCheck = std::function<std::optional<std::string>()>;
void UseTunedLineCheck(TunedLineCheck check);
// The installed check's answer for the line as it stands, for a command that rebuilds the line
// (a TRANSPORT deck, the reverse configuration) and puts it back itself; nullopt without one.
std::optional<std::string> TunedLineFault();

// The tunings made while a step lives are one: every tuning function below
// opens one, and a command that tunes in several calls (the slit-middle tune
// over the field elements, a dialog's "ALL") opens one around them. After each
// tuning the line is checked (UseTunedLineCheck); at the first value no document
// holds, the line goes back to what the outermost step found, the user is told
// once per command (platform/system/command_messages.h), and every later tuning
// of the step leaves the line alone and answers as refused.
class TuningStep {
 public:
  TuningStep();
  ~TuningStep();
  TuningStep(const TuningStep&) = delete;
  TuningStep& operator=(const TuningStep&) = delete;
  // A tuning of the running step was refused.
  static bool Refused();
};

// A command's own write of the line's settings (a scan point's rigidity, a Brho limit, an
// applied printout or import), checked as a tuning is, inside the running step or one of its
// own; false when refused.
bool WriteCheckedSettings(const std::function<void()>& write);

// While one lives on the thread, a refused step tells nobody: the refusals are counted and the
// first one's reason kept, for the command that opened it to tell once (a scan over its points,
// a batch over its nuclei). An inner one hands its first reason to the outer.
class TuningRefusals {
 public:
  TuningRefusals();
  ~TuningRefusals();
  TuningRefusals(const TuningRefusals&) = delete;
  TuningRefusals& operator=(const TuningRefusals&) = delete;
  int Count() const { return count_; }
  // The block, value and range of the first refusal ("Dipole 1 would get ..."); empty when none.
  const std::string& First() const { return first_; }
  // Another one lives around it: the outer command tells.
  bool Nested() const { return outer_ != nullptr; }
  void Add(const std::string& reason);

 private:
  TuningRefusals* outer_;
  int count_ = 0;
  std::string first_;
};

// Tunes every optical block after the stripper up to the first Faraday cup.
// 1 tuned; -1 no valid beam or setting nucleus; -2 the setting fragment does
// not reach the first field element (which is then set to 0); -3 refused
// (kTuningOutOfRange); the reference momentum's failure code (at or below
// -777) for a fission-type fragment.
int TuneDipolesForSettingNucleus();

// Tunes the block from the nearest enabled field element upstream (or the
// stripper); returns its main setting (as it stays when refused). An RF
// separator is tuned with 0.
double TuneBlockFromUpstream(BLOCK* block);
// Tunes the block from the nearest enabled field element downstream; returns
// its main setting, 0 when no field element follows.
double TuneBlockFromDownstream(BLOCK* block);
// Tunes every field element after the block from its upstream neighbour;
// returns the main setting of the last one (0 when none).
double TuneAllFromUpstream(BLOCK* block);

// Corrects the field element so that the fragment in gCalc, whose distributions
// the last transmission left at the element, passes the middle of its slits.
// Returns 1, or kTuningOutOfRange.
int TuneBlockAtSlitMiddle(BLOCK* field);

// The beam energy (MeV/u) at which the projectile with charge q, after the
// target, has the rigidity of the first field element.
double BeamEnergyForFirstElement(int q);
// The target thickness (mg/cm2) that slows the beam to that rigidity; -1 when
// the beam is too slow.
double TargetThicknessForFirstElement(int q);

}  // namespace zefa
