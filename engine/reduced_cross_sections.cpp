/*
 * Combines the factors of a secondary-reaction store with cross sections from the model, and
 * formats the outcome as text. The vector of values runs parallel to the store, with kAbsent
 * marking the gaps, so the text function needs the same store in the same order. The main
 * mechanism is read from gOptions, which must be set.
 */
#include "engine/reduced_cross_sections.h"

#include <algorithm>
#include <utility>

#include "reactions/mechanism_cross_sections.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/text_format.h"
#include "reactions/production_cross_section.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kSmallest = 1e-97;
constexpr double kFloor = 1e-99;

bool FissionFamily(int mechanism) { return mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh; }

// The fit-file switch off for the lifetime of the object.
class FitFileOff {
 public:
  // The old value comes back from exchange as 0 goes in; the destructor restores it on every way
  // out, also when a model function throws.
  FitFileOff() : saved_(std::exchange(gOptions->CrossSectionFitFile, 0)) {}
  ~FitFileOff() { gOptions->CrossSectionFitFile = saved_; }
  FitFileOff(const FitFileOff&) = delete;
  FitFileOff& operator=(const FitFileOff&) = delete;

 private:
  int saved_;
};

}  // namespace

ReducedCrossSectionModel DefaultReducedCrossSectionModel() {
  return {[](const Celement& n) { return EPAX().CrossSection(n.GetZ(), n.GetA(), -1, true); },
          [](const Celement& n) { return AbrasionFissionCrossSectionSum(n); }};
}

std::vector<double> ComputeReducedCrossSections(Base_SR& store, int mode, const ReducedCrossSectionModel& model) {
  FitFileOff fitFileOff;
  const bool fission = FissionFamily(gOptions->MainMechanism);
  std::vector<double> values(store.Count(), kAbsent);
  for (int i = 0; i < store.Count(); ++i) {
    const Celement* nucleus = store.NucleusAt(i);
    if (nucleus == nullptr) continue;
    // Negative results are raised to 1e-99 too, which lies below kSmallest and so counts as no
    // cross section.
    double sigmaP = std::max(model.production(*nucleus), kFloor);
    if (mode == kSecondaryFactor) {
      if (sigmaP >= kSmallest) values[i] = store.FactorAt(i);
      continue;
    }
    double sigmaAll = sigmaP;
    double h = 0;
    if (fission) {
      sigmaAll = model.abrasionFissionSum(*nucleus);
      // The share of the other regions, which the factor must not touch: with sigmaP 2, a sum of 5
      // and a factor of 0.5, the value is 2 x 0.5 + 3 = 4.
      h = sigmaAll - sigmaP;
    }
    // Outside the fission family sigmaAll equals sigmaP, so this one test serves both cases.
    if (sigmaAll < kSmallest) {
      h = 0;
      sigmaP = kFloor;
    }
    const double value = sigmaP * store.FactorAt(i) + h;
    if (value >= kSmallest) values[i] = value;
  }
  return values;
}

std::string ReducedCrossSectionFileText(const Base_SR& store, const std::vector<double>& values,
                                        const std::string& reaction, const std::string& mechanism) {
  std::string text = Format(
      "! Reduced cross sections = Calculated CS with SecondaryReactions\n! %s\n! primary reaction \"%s\"\n! Total "
      "number of SR coefficients = %d\n! Protons(Z) Neutrons(N) CS(mb)\n",
      reaction.c_str(), mechanism.c_str(), store.Count());
  for (int i = 0; i < store.Count() && i < static_cast<int>(values.size()); ++i) {
    const Celement* nucleus = store.NucleusAt(i);
    // The exact comparison works because kAbsent is stored unchanged and never computed.
    if (nucleus == nullptr || values[i] == kAbsent) continue;
    text += Format("%d\t%d\t%.4e\n", nucleus->GetZ(), nucleus->GetN(), values[i]);
  }
  return text;
}

}  // namespace zefa
