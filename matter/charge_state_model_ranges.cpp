/*
 * Decides whether a charge-state model is used within the energies and charges of its data, and
 * words the answer for the user. ChargeModelValidity picks the range, and the test, the texts and
 * the list of labels all go through it, so they agree with each other. For the two global models
 * the range also depends on the option MinZGlobal.
 */
#include "matter/charge_state_model_ranges.h"

#include <algorithm>

#include "foundation/text_format.h"
#include "matter/charge_state_models.h"
#include "matter/energy_loss_method_texts.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// The data each publication fitted: Winger et al., Nucl. Instr. Meth. B70 (1992) 380; Leon
// et al., At. Data Nucl. Data Tables 69 (1998) 217; Shima et al., Nucl. Instr. Meth. 200
// (1982) 605; Schiwietz and Grande, Nucl. Instr. Meth. B175-177 (2001) 125; the
// charge-state code as Scheidenberger et al., Nucl. Instr. Meth. B142 (1998) 441 give it.
constexpr ChargeModelRange kWingerRange = {10, 1000, 6, 92};
constexpr ChargeModelRange kLeonRange = {1, 100, 6, 92};
constexpr ChargeModelRange kShimaRange = {0.01, 6, 8, 92};
constexpr ChargeModelRange kSchiwietzRange = {0.01, 50, 1, 92};
constexpr ChargeModelRange kGlobalCodeRange = {kGlobalLowestEnergy, 2000, 29, 92};

bool ZInModelRange(const ChargeModelRange& r, int Z) { return Z >= r.lowestZ && Z <= r.highestZ; }

// A code without a label, negative ones included, shows as "?" and never indexes the array.
const char* ChargeModelLabel(int model) {
  return model >= 0 && model < static_cast<int>(gChargeMethodLabels.size()) ? gChargeMethodLabels[model] : "?";
}

}  // namespace

ChargeModelRange ChargeModelValidity(int model, int Z) {
  switch (model) {
    case kLeonModel: return kLeonRange;
    case kShimaModel: return kShimaRange;
    case kSchiwietzModel: return kSchiwietzRange;
    case kGlobalWingerModel:
    case kGlobalLeonModel: {
      const ChargeModelRange low = model == kGlobalWingerModel ? kWingerRange : kLeonRange;
      // The option can raise the limit of 29 but not lower it: at 40, Z = 35 gets the low-energy
      // model's range and Z = 50 the joined one, with Winger 10-2000 MeV/u for Z 40-92.
      if (Z < std::max(gOptions->MinZGlobal, kGlobalCodeRange.lowestZ)) return low;
      return {low.lowestEnergy, kGlobalCodeRange.highestEnergy, std::max(gOptions->MinZGlobal, kGlobalCodeRange.lowestZ),
              kGlobalCodeRange.highestZ};
    }
    default: return kWingerRange;
  }
}

bool InChargeModelRange(int model, int Z, double energy) {
  const ChargeModelRange r = ChargeModelValidity(model, Z);
  return ZInModelRange(r, Z) && energy >= r.lowestEnergy && energy <= r.highestEnergy;
}

std::string ChargeModelRangeText(int model, int Z) {
  const ChargeModelRange r = ChargeModelValidity(model, Z);
  // The charge is checked first, as no energy would bring such an ion inside the range.
  if (!ZInModelRange(r, Z)) return Format("Z %d-%d only", r.lowestZ, r.highestZ);
  return Format("%g-%g MeV/u", r.lowestEnergy, r.highestEnergy);
}

std::string ChargeModelsOutsideRange(int Z, double energy) {
  std::string labels;
  // The loop index is the model code, so the labels must stand in the order of the codes. At 300
  // MeV/u and Z = 50 Leon, Shima and Schiwietz are listed, Winger is not.
  for (int model = 0; model < static_cast<int>(gChargeMethodLabels.size()); ++model) {
    if (InChargeModelRange(model, Z, energy)) continue;
    labels += (labels.empty() ? "" : ", ") + std::string(gChargeMethodLabels[model]);
  }
  return labels;
}

std::string ChargeModelRangeNote(int model, int Z, double energy) {
  if (InChargeModelRange(model, Z, energy)) return {};
  return Format("Charge states: %s is outside its range at %.4g MeV/u, Z=%d (%s); the values are extrapolated",
                ChargeModelLabel(model), energy, Z, ChargeModelRangeText(model, Z).c_str());
}

}  // namespace zefa
