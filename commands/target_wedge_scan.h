#pragma once
// The target-wedge scan (Calculations > Optimum Target-Wedge and Wedge-Wedge
// configurations, 29706): over a grid of two thicknesses (target and wedge 1,
// or wedge 1 and wedge 2) the separator is retuned, the wedge slope adapted,
// optionally the fragment's charge states searched, and the rectangle of
// nuclei around the setting fragment recalculated; the fragment's rate, the
// total rate and the purity of every point give the figures of merit. The
// experiment is put back on every way out, except the charge-state option a
// charge-state search switched on. No windows here.

#include <functional>
#include <vector>

#include "commands/target_wedge_figures.h"

namespace zefa {

class BLOCK_Optic;
class BLOCK_Wedge;

struct TargetWedgeRequest {
  bool secondaryReactions = false;
  bool chargeStates = false;  // the charge-state combination of maximum rate is searched per point
  BLOCK_Wedge* wedge1 = nullptr;
  BLOCK_Wedge* wedge2 = nullptr;  // "Wedge & Wedge" only
  BLOCK_Optic* keep = nullptr;    // a field element whose setting is held
};

// What the scan needs of the program; the defaults run the engine.
class TargetWedgeEngine {
 public:
  virtual ~TargetWedgeEngine() = default;
  // The rectangle gPreviousAreaLower .. gPreviousAreaUpper into the registry.
  virtual void CalculateArea() = 0;
  virtual int TuneDipoles();
  // Every field element upstream of keep tuned from its downstream neighbour,
  // every one downstream from its upstream neighbour.
  virtual void TuneAround(BLOCK_Optic& keep);
  // The best charge-state combination of gSelectedNucleus, written into it; its rate.
  virtual double OptimizeChargeStates();
  // The slope (mrad) that makes the wedge achromatic or monochromatic, -777 none.
  virtual double CalculatedSlope(BLOCK_Wedge& wedge);
  // The largest production cross section (mb) of gSettingNucleus in the
  // target or the stripper, over the main and every other active mechanism.
  virtual double ProductionCrossSection();
  // The beam nucleus itself into the registry.
  virtual void CalculateBeamRate();
  virtual void PrepareSecondaryReactions();
  // The setup panel shown again after the registry was emptied.
  virtual void RefreshSetup();
  virtual void Pause(int ms);
};

struct TargetWedgeScan {
  TargetWedgeGrid grid;
  std::vector<TargetWedgePoint> points;
  TargetWedgeFigures figures;
  bool aborted = false;
  bool Valid() const { return figures.merit.Valid(); }
};

struct TargetWedgeHooks {
  // Before point `done` of `total`.
  std::function<void(int done, int total)> progress = [](int, int) {};
  // After the figures are combined, before the experiment is put back.
  std::function<void(TargetWedgeScan&)> atEnd = [](TargetWedgeScan&) {};
};

// The rectangle of nuclei around the setting fragment, kept below the
// reference nucleus (fusion compound, else beam + 2) into gPreviousAreaUpper/Lower.
void SetTargetWedgeArea(const TargetWedgeSettings& settings);

// Scans gSelectedNucleus, made the setting fragment, over the grid of
// gTargetWedgeSettings; a fragment the thickest target does not produce
// without secondary reactions is not scanned.
TargetWedgeScan ScanTargetWedge(const TargetWedgeRequest& request, TargetWedgeEngine& engine,
                                const TargetWedgeHooks& hooks);

}  // namespace zefa
