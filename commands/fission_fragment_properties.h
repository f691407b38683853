#pragma once
// Cross-section-weighted properties of fission fragments along lines of the
// chart of nuclides: kinetic energy, velocity and excitation energy of the
// fragments, and the numbers of nucleons, neutrons and charges emitted on the
// way to the final fragment or by the excited fragment, of one fragment or of
// both fragments of a fission. One curve per region and fixed value, the
// sums per line (plot types 5..8), or a chart.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"
#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {

class FissionCS;

enum FissionPropertyItem : int {
  kFissionItemKineticEnergy = 0,
  kFissionItemVelocity,
  kFissionItemExcitation,
  kFissionItemNucleonsIn,  // on the way to the final fragment
  kFissionItemNeutronsIn,
  kFissionItemChargeIn,
  kFissionItemNucleonsOut,  // by the excited fragment
  kFissionItemNeutronsOut,
  kFissionItemChargeOut,
  kFissionPropertyItemCount
};

struct FissionPropertyItemRow {
  const char* title;
  const char* shortName;
  const char* unit;
};
extern const std::array<FissionPropertyItemRow, kFissionPropertyItemCount> kFissionPropertyItems;

// Items 2 and 6..8 are weighted with the excited fragments' yields.
bool IsExcitedFragmentItem(int item);
// 29.9792458 beta (cm/ns) of a kinetic energy per nucleon (MeV/u).
double VelocityOfEnergyPerNucleon(double energy);

// What the property plots read of one fission model.
class FissionPropertySource {
 public:
  virtual ~FissionPropertySource() = default;
  virtual double FinalCrossSection(int z, int n) = 0;
  virtual double ExcitedYield(int z, int n) = 0;
  // Excitations (MeV) of the excited fragment and its partner at scission.
  virtual void PairExcitation(const Celement& fragment, double& own, double& partner) = 0;
  // The excited partner of a final fragment and the kinetic energies per
  // nucleon (MeV/u, centre of mass) of the fragment and the partner; false
  // when the breakup is closed.
  virtual bool Kinematics(const Celement& finalFragment, Celement& partner, double& energy, double& partnerEnergy) = 0;
  // Mean numbers emitted on the way to a final fragment.
  virtual double NucleonsIn(const Celement& finalFragment) = 0;
  virtual double NeutronsIn(const Celement& finalFragment) = 0;
  // Mean numbers emitted by an excited fragment.
  virtual double NucleonsOut(int z, int n) = 0;
  virtual double NeutronsOut(int z, int n) = 0;
  virtual const Celement& Fissile() const = 0;
  virtual double FissileCrossSection() const = 0;  // mb
  virtual double Excitation() const = 0;           // MeV
};

// A cached model read at the beam energy (MeV/u).
std::unique_ptr<FissionPropertySource> FissionModelPropertySource(FissionCS& model, double beamEnergy);

struct FissionPropertySums {
  double weighted = 0;      // sum of value x cross section
  double crossSection = 0;  // sum of the cross sections with a positive value
};
// The sums over the models of one point; both: the fragment and its partner.
FissionPropertySums FissionPropertyAt(int item, bool both, const Celement& fragment,
                                      const std::vector<FissionPropertySource*>& models);

// One plotted region: its name and the models summed at each point.
struct FissionPropertyRegion {
  std::string name;  // empty when only one region is plotted
  std::vector<FissionPropertySource*> models;
};

struct FissionPropertyRequest : ChartLines {
  int item = 0;
  bool both = true;
  bool chart = false;
  std::vector<FissionPropertyRegion> regions;
  double crossSectionShare = 1e-6;  // "FisCS_TKE"
};

struct FissionPropertyCurve {
  distribution values;
  distribution crossSections;  // summary types: the cross-section sums per point
  std::string label;
  double weight = 1;
};

struct FissionPropertyData {
  std::vector<FissionPropertyCurve> curves;     // per region and fixed value
  std::vector<FissionPropertyCurve> summaries;  // plot types 5..8, per region
  std::vector<PropertyCell> cells;
  ValueSpan value{1e50, -1e50};
  ValueSpan x{1e50, -1e50};
  ValueSpan summaryValue{1e50, -1e50};
  bool aborted = false;  // a model computation was interrupted
};

// Escape between points only keeps the remaining points from starting
// abrasion-ablation runs (range mode 0); an interruption inside a model
// (gAbortCalculation) stops the plot after the current curve.
FissionPropertyData BuildFissionPropertyPlot(const FissionPropertyRequest& request,
                                             const PropertyProgress& progress = nullptr);

// The axis titles of a chart: "<axis title>   -- final --" (items 0..5) or "-- excited --".
std::string FissionPropertyChartAxisTitle(const char* axisTitle, int item);
// The fragment-mode text of note 0.
const char* FissionFragmentModeText(int item, bool both);

}  // namespace zefa
