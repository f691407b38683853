#pragma once
// Reduced cross sections: the production cross sections of the nuclei held in
// a secondary-reaction store, multiplied by their secondary-reaction factors,
// and the text of the ".cs2" file that keeps them.

#include <functional>
#include <string>
#include <vector>

namespace zefa {

class Base_SR;
class Celement;

// Where the cross sections (mb) come from: the production cross section under
// the main mechanism, and under abrasion-fission the sum over the regions in use.
struct ReducedCrossSectionModel {
  std::function<double(const Celement&)> production;
  std::function<double(const Celement&)> abrasionFissionSum;
};
// EPAX::CrossSection under the main mechanism and AbrasionFissionCrossSectionSum.
ReducedCrossSectionModel DefaultReducedCrossSectionModel();

enum ReducedCrossSectionMode : int {
  kReducedCrossSection = 0,  // sigma_p x factor (+ the other fission regions, unmultiplied)
  kSecondaryFactor = 1,      // the factor alone, where sigma_p >= 1e-97
};

// One value per entry of the store, -777 where there is none (no nucleus, or
// below 1e-97). The fit-file switch of the options is 0 during the run.
std::vector<double> ComputeReducedCrossSections(Base_SR& store, int mode, const ReducedCrossSectionModel& model);

// The five header lines, then "Z\tN\t%.4e" for every entry with a value.
// reaction: the reaction line of the second header line; mechanism: the name
// of the main mechanism.
std::string ReducedCrossSectionFileText(const Base_SR& store, const std::vector<double>& values,
                                        const std::string& reaction, const std::string& mechanism);

}  // namespace zefa
