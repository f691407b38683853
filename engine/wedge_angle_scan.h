#pragma once
// The scan of a plain wedge's slope over the usable slope range with the full
// transmission of the setting fragment: at the last block for calculation the
// r.m.s. widths of its position (X) and energy (E), its reduced dispersion and
// |X/P| against the angle, and from the X and E curves the achromatic and the
// monochromatic angle (MinimumByTwoLines).
//
// Units: angles mrad, positions mm, energies MeV/u, dispersion mm/%, X/P
// mm/(MeV/c). -777 marks a point without transmission or an angle not found.

#include <functional>

#include "beamline/wedge_block.h"
#include "numerics/distribution.h"

namespace zefa {

// The four curves of a scan, on one angle grid.
struct WedgeScanCurves {
  WedgeScanCurves();
  // Every curve on [low, high] (mrad) with `intervals` intervals.
  void Recreate(double low, double high, int intervals);
  void SetRange(double low, double high);

  distribution x;     // "X", mm
  distribution e;     // "E", MeV/u
  distribution disp;  // "disp", rel
  distribution xp;    // "XP", mm/MeVc
};

struct WedgeScanOutcome {
  bool found = false;    // a point transmitted the fragment
  bool aborted = false;  // Escape ended the scan
  double achromatic = -777;
  double monochromatic = -777;
};

// Scans the slope of record.wedge over the curves' grid (the wedge is a plain
// wedge meanwhile; shape and slope are put back), the fragment evaluated at
// record.settingBlock in record.plane; progress(percent) is called per point
// and Escape (polled per point) ends the scan. When the scan is complete and
// found a point, the two angles are taken and the stray dispersion point is
// dropped (DropStrayDispersionPoint).
WedgeScanOutcome ScanWedgeAngles(BLOCK_Wedge_Dlg& record, WedgeScanCurves& curves,
                                 const std::function<void(int percent)>& progress);

// When the largest and the smallest value of the dispersion curve lie on the
// same side of the achromatic angle, the one of them that keeps the curve from
// crossing there is set to -777.
void DropStrayDispersionPoint(distribution& disp, double achromatic);

}  // namespace zefa
