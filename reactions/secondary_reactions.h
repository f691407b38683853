#pragma once
// Secondary reactions in the production target: fragments made in two or more
// steps (beam -> intermediate nucleus -> fragment) and lost by further
// reactions on their way out. Base_SR keeps, per nucleus, the secondary-reaction
// factor (total amount over primary amount) as a function of target thickness,
// together with the settings it was computed for.
//
// Two program-wide stores: gSecondaryReactions1 (mode 1) for the ordinary rate
// calculation, gSecondaryReactions0 (mode 0) for the optimum-target command and
// the target-output plots.

#include <memory>
#include <string>
#include <vector>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "numerics/distribution.h"
#include "foundation/user_cross_sections.h"
#include "reactions/secondary_reaction_filter.h"

namespace zefa {

class TWindow;

// Entries a store holds at most.
inline constexpr int kSecondaryReactionCapacity = 15001;

// Reasons of Base_SR::CheckSettings; a filter difference in field k gives -(k + 1) - 20.
enum SecondaryReactionCheck : int {
  kSettingsMatch = 1,
  kMechanismDiffers = -1,
  kPointCountDiffers = -2,
  kBeamDiffers = -3,
  kMaterialDiffers = -4,
  kEnergyTooLow = -5,
  kEnergyTooHigh = -6,
  kTargetTooThin = -7,
  kTargetTooThick = -8,
  kMethodDiffers = -9,
  kMethodSRDiffers = -10,
  kOtherSettingsDiffer = -11,
  kFilterOffset = -20,
};

// 1.5 to the power of the number of binary digits of NP / 16: the factor by
// which the calculation thickness exceeds the real one.
double SecondaryReactionThicknessScale();

// gFragmentFilter under projectile fragmentation, else gFissionFilter.
const SecondaryReactionFilter& CurrentSecondaryReactionFilter();

class Base_SR {
 public:
  // mode 1 adds the lower thickness limit to the settings check.
  explicit Base_SR(int mode);

  // Deletes every entry; the recorded settings stay.
  void Clear();
  // The next validation fails; deletes every entry.
  void Invalidate();
  // Records the current beam, target material and thickness (times the thickness
  // scale), point count, mechanism, methods and filter, and the digest of every
  // other setting the stamp holds but the target's thickness (the runs read the
  // production cross sections, the stopping and the beam's energy).
  void StoreSettings();
  // 1 when the current settings match the recorded ones, else a negative reason.
  int CheckSettings() const;
  // Checks the settings; on a mismatch empties the store and records the current
  // ones. Writes nothing while they match.
  void Validate();
  void Reset();

  // -1 for an empty store, else the index of the nucleus (same Z and A), -2 when
  // absent. refresh validates first.
  int IndexOf(const Celement& nucleus, bool refresh);
  // Appends a copy of the nucleus and its factor (smoothing the first interval);
  // an entry already present keeps its factor and its index is returned.
  // -2 when the store is full.
  int Add(const Celement& nucleus, const distribution& factor);

  // The nucleus's factor at the target block's current thickness, at least 1;
  // 1 when the nucleus has no entry.
  double FactorAtTarget(const Celement& nucleus, bool refresh);
  // The factor of entry index at the target's thickness (at least 1); -777
  // outside the entries.
  double FactorAt(int index);
  // Null outside the entries.
  const Celement* NucleusAt(int index) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  int LastIndex() const { return Count() - 1; }

  // Main mechanism of the recorded settings: -1 never recorded, -777 invalidated.
  int Mechanism() const { return mechanism_; }
  int Validity() const { return validity_; }
  int Mode() const { return mode_; }
  const Cproj& Projectile() const { return projectile_; }
  const Compound& Target() const { return target_; }

 private:
  struct Entry {
    Celement nucleus;
    distribution factor;
  };

  double FactorOf(Entry& entry);

  int validity_ = 0;
  int mode_;
  Cproj projectile_;
  Compound target_;
  std::vector<Entry> entries_;
  int pointCount_ = 0;
  int mechanism_ = -1;
  int crossSectionMethod_ = 0;
  int crossSectionMethodSR_ = 0;
  SecondaryReactionFilter filter_;
  std::string settings_;
};

// Created at start-up with the secondary-transmission distributions.
inline std::unique_ptr<Base_SR> gSecondaryReactions0;
inline std::unique_ptr<Base_SR> gSecondaryReactions1;

// What a run computes, and for which caller.
enum SecondaryReactionKind : int {
  kSelectedNucleusRun = 0,  // the selected nucleus over the enlarged target (optimum target)
  kRangeRun = 1,            // every nucleus of a range over the enlarged target (rate calculation)
  kTargetOutputRun = 2,     // the selected nucleus over the real target, with its report
};

// Per nucleus of the last run of kind 2 (Z, N and, as its cross section, the
// contribution to the selected nucleus), in list order, the beam first.
inline std::vector<Ccross> gSecondaryParentList;

class EPAX;
class Creglage;

// The cross sections (mb) a run takes. This source asks the production models
// and the total reaction cross section; another can be installed in its place.
class SecondaryReactionCrossSections {
 public:
  virtual ~SecondaryReactionCrossSections() = default;
  // Production from the beam: the plain model value (not below 0) and the value
  // the run uses (under abrasion-fission the sum over the fission regions).
  virtual void FromBeam(const Creglage& nucleus, double& model, double& used);
  // Total reaction cross section in the target block's material at E MeV/u.
  virtual double Reaction(const Celement& nucleus, double energy);
  // Production of (Z, A) from the nucleus gProjectile holds, by a fragmentation method.
  virtual double FromParent(EPAX& epax, int Z, int A, int method);
};

// Installs a source of cross sections and returns the one it replaces.
std::unique_ptr<SecondaryReactionCrossSections> InstallSecondaryReactionCrossSections(
    std::unique_ptr<SecondaryReactionCrossSections> source);

// Amount of a product made with cross section sigma (mb) from a parent of
// reaction cross section sigmaParent over `depth` (atoms per mb), not reacted
// again with sigmaProduct: sigma (e^(-depth sigmaProduct) - e^(-depth
// sigmaParent)) / (sigmaParent - sigmaProduct), and its limit depth sigma
// e^(-depth sigmaProduct) for equal reaction cross sections.
double TwoStepAmount(double depth, double sigmaParent, double sigmaProduct, double sigma);

// Follows a (Z, N) window of nuclei depth step by depth step through the target
// block given the material, splitting each nucleus's amount into a primary part
// (made from the beam) and a secondary part (made from another nucleus of the
// window), and adds the factor curves of the tracked nuclei to the store.
// corner1 defaults to the beam, corner2 to the selected nucleus; count receives
// the number of nuclei of the run, the beam included. Returns the area of the
// window (Z rows times N columns), or -1 when the user stopped the run (the store
// is then invalidated and gAbortCalculation stays set) and for a missing store,
// an unknown kind or fewer than two points. The beam, the target
// block's material and thickness are restored on return.
int ComputeSecondaryReactions(Base_SR* store, TWindow* owner, const Compound& material, int kind, int& count,
                              const Celement* corner1, const Celement* corner2);

}  // namespace zefa
