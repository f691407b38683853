#pragma once
// What the scans of the plot and optimisation commands share: the number of
// scan intervals, the request dialog run again after a pick on the chart of
// nuclides, and the field elements a scan retunes and puts back afterwards.

#include <functional>
#include <vector>

#include "engine/result_registry_keep.h"
#include "foundation/scoped_value.h"
#include "settings/setting_nucleus_restore.h"

class QWidget;

namespace zefa {

class BLOCK;
class BLOCK_Optic;
class Creglage;
class TGraph;
class TuningRefusals;

// The display threshold (pps) while a scan runs.
inline constexpr double kScanDisplayThreshold = 1e-20;

// A pick on the chart of nuclides into gSelectedNucleus; true when a nucleus was picked.
using ChartPick = std::function<bool()>;

// The number of scan intervals: the optimum-target point count, 32 below 4.
int ScanIntervalCount();

// Runs the request dialog (run returns its end and fills its result flag)
// until it ends other than by its Table of Nuclides button, with a chart pick
// between; true when it ended with OK.
bool RunWithChartPick(const std::function<int(int* result)>& run, const ChartPick& pick);

// The field element at or behind `from` (any block) and every enabled field
// element after it, in line order; with stopAtCup none from the first Faraday
// cup on.
std::vector<BLOCK_Optic*> FieldElementsFrom(BLOCK* from, bool stopAtCup = false);

// One message for the scan's points whose tuning was refused and which it skipped: the first
// refused value and their count; none when no point was refused or an outer command tells.
void TellRefusedPoints(const TuningRefusals& refusals, const Creglage& fragment, int refused, int points);

// The scan's plot window, shown with its title and its gauge running.
TGraph* OpenScanWindow(QWidget* parent, const char* title);
// After the scan: the sound of a found optimum, the window maximized.
void EndScan(TGraph& graph);

// Keeps the main fields of the elements and puts them back, with the optics
// recalculated, on every way out.
class FieldRestore {
 public:
  explicit FieldRestore(std::vector<BLOCK_Optic*> elements);
  ~FieldRestore();
  FieldRestore(const FieldRestore&) = delete;
  FieldRestore& operator=(const FieldRestore&) = delete;

  const std::vector<BLOCK_Optic*>& Elements() const { return elements_; }

 private:
  std::vector<BLOCK_Optic*> elements_;
};

// A scan's changes of the experiment: `fragment` as the setting fragment, the
// scan's display threshold, the elements' fields and the calculated results;
// all put back on every way out, the fields for the setting fragment they were
// kept for, the results last. The results' stamp is taken once for the whole
// scan (ResultStampPin), not at every point.
class ScanGuard {
 public:
  ScanGuard(std::vector<BLOCK_Optic*> elements, const Creglage& fragment);

  const std::vector<BLOCK_Optic*>& Elements() const { return fields_.Elements(); }

 private:
  ResultStampPin stamp_;
  RegistryKeep results_;
  FieldRestore fields_;
  SettingNucleusRestore setting_;
  ScopedValue<double> threshold_;
};

}  // namespace zefa
