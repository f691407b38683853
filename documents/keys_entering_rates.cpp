#include "documents/keys_entering_rates.h"

#include <algorithm>
#include <iterator>

namespace zefa {

namespace {

// A section and a key name; a name may hold one '*' standing for any text.
struct KeyPattern {
  std::string_view section;
  std::string_view key;
};

bool Matches(std::string_view pattern, std::string_view name) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  return name.size() >= pattern.size() - 1 && name.starts_with(pattern.substr(0, star)) &&
         name.ends_with(pattern.substr(star + 1));
}

template <std::size_t n>
bool Listed(const KeyPattern (&list)[n], std::string_view section, std::string_view key) {
  return std::any_of(std::begin(list), std::end(list), [&](const KeyPattern& p) {
    return Matches(p.section, section) && Matches(p.key, key);
  });
}

// Options that enter no rate: how results, plots and the separator's drawing
// look, the identification plots' detectors, the tools' own settings (data
// and target-wedge fits, optimum-target plot, gamma detection, detector,
// physical and radiation calculators, proton pickup, ray files, initial fissile nuclei,
// fission properties), the web sites, the start-up checks, what files the
// abrasion-ablation run writes, the user cross-section file's keeping, the
// dialogs' protected channels, the charge-state combinations' skipping (a
// speed choice), the resolutions new detector blocks get, the fission
// channel records and the one choice of the fission angular shape.
constexpr KeyPattern kOptionsOutsideRates[] = {
    {"Distribution", "NPforOptimalTargetPlot"},
    {"Distribution", "NPwedge"},
    {"Display", "display*"},
    {"Display", "Spline for Optimal Target plot"},
    {"Display", "AngleTargetStripper"},
    {"Display", "Check*Files"},
    {"Display", "ShowTime"},
    {"Display", "AA_show"},
    {"Scheme", "*"},
    {"Resolution", "*"},
    {"Plots", "*"},
    {"Evaporation", "Calculate ablation"},
    {"Evaporation", "Create * references file"},
    {"Evaporation", "Make a full version of CS file"},
    {"Evaporation", "ProtectedChannels"},
    {"Mechanism", "ChargeStateOptimimzation"},
    {"Internet", "*"},
    {"MSP144", "*"},
    {"Fission", "FisAngDistShape"},
    {"Fission", "cpol*"},
    {"Fission", "width*"},
    {"AbrasionFission", "CSthreshold"},
    {"CSfile", "*"},
    {"FisCS_suppression", "TKE"},
    {"DataFit", "*"},
    {"TargetOptimization", "*"},
    {"DataTW", "*"},
    {"GammaDetector", "*"},
    {"MC_options", "XY_orientation"},
    {"MC_options", "Envelope_show"},
    {"ProtonPickup", "*"},
    {"RayFile", "*"},
    {"Levmar", "*"},
    {"RadiationRes", "*"},
};

// The Monte Carlo switches and widths, which no analytic rate reads (but the
// two display choices above).
constexpr KeyPattern kMonteCarloOptions[] = {{"MC_options", "*"}};

// Document keys that enter no rate: the file's own texts, the keys that set
// the options above, the user cross sections' count and keeping (their
// entries are stamped themselves), the previous area offered again, the
// scheme's angle, the unread delta peak and secondary-target projectile range.
constexpr KeyPattern kDocumentOutsideRates[] = {
    {"general", "*"},
    {"OpticsBeam", "Scheme Angle"},
    {"options", "Delta peak"},
    {"mechanism", "ChargeStateOptim"},
    {"fission", "FisAngDistShape"},
    {"fission", "FisCS_TKE"},
    {"fission", "cpol*"},
    {"fission", "width*"},
    {"evaporation", "ProtectedChannels"},
    {"options", "NP wedge"},
    {"plot", "*"},
    {"cs_file", "UserDiffCS"},
    {"cs_file", "AppendOverwrite"},
    {"cs_file", "AttachedInside"},
    {"cs_file", "ShowCSinPlot"},
    {"cs_file", "Chi2"},
    {"gamma_detection", "*"},
    {"sec_target", "Pr_*"},
    {"previous", "*"},
    {"Levmar_fit", "*"},
};

// The document's Monte Carlo options, the plots' axes and gates and the
// isotope source the dialog opens with, outside the stamp since its form 4; of
// them, form 3 left out the plots' axes, gates and shown envelope as well.
constexpr KeyPattern kDocumentMonteCarloOptions[] = {{"MC_options", "*"}};
constexpr KeyPattern kDocumentMonteCarloOutsideForm3[] = {
    {"MC_options", "d*sel"},         {"MC_options", "dAZQ_*"},   {"MC_options", "dVEL_*"},
    {"MC_options", "envelope_show"}, {"MC_options", "XY_orientation"}, {"MC_options", "G*_gate"},
    {"MC_options", "G*_component"},
};

// Keys that left the stamp after its form 2: the equilibrium thickness, read
// only by the physical calculator.
constexpr KeyPattern kOptionsOutsideRatesSinceForm2[] = {{"Mechanism", "equil_thickness"}};
constexpr KeyPattern kDocumentOutsideRatesSinceForm2[] = {{"mechanism", "EquilThickness"}};

}  // namespace

bool OptionEntersRates(std::string_view section, std::string_view key, StampKeys form) {
  if (Listed(kOptionsOutsideRates, section, key)) return false;
  if (Listed(kMonteCarloOptions, section, key)) return form != StampKeys::kThisForm;
  return form == StampKeys::kForm2 || !Listed(kOptionsOutsideRatesSinceForm2, section, key);
}

bool OptionEntersMonteCarlo(std::string_view section, std::string_view key) {
  return Listed(kMonteCarloOptions, section, key) && !Listed(kOptionsOutsideRates, section, key);
}

bool DocumentKeyEntersRates(std::string_view section, std::string_view key, StampKeys form) {
  if (Listed(kDocumentOutsideRates, section, key)) return false;
  if (Listed(kDocumentMonteCarloOptions, section, key))
    return form != StampKeys::kThisForm && !Listed(kDocumentMonteCarloOutsideForm3, section, key);
  return form == StampKeys::kForm2 || !Listed(kDocumentOutsideRatesSinceForm2, section, key);
}

}  // namespace zefa
