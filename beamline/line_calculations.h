#pragma once
// Calculations along the beam line: the momentum and energy of a nucleus at a
// block (BLOCK::Momentum, EnergyAfter, MomentumAfter), flight paths and times of
// flight, the line's optics and acceptances, the charge-state stages, the
// secondary production targets and the distribution summaries left in the blocks.
//
// Units: energies MeV/u, momenta MeV/c, lengths m, times ns, positions mm,
// angles mrad, momentum acceptance percent.

#include <array>

#include "beamline/block.h"
#include "beamline/matrix.h"

namespace zefa {

class Creglage;

// Paths and times
// 0 for a equal to b; -1 when either is not in the enabled line; else the summed
// optical lengths from the first met to the other (both included), negative when
// b lies upstream of a.
double BlockDistance(BLOCK* a, BLOCK* b);
// The first enabled non-Fit optical block whose exit position is >= s (m); the
// offset is s minus its entrance position. Null beyond the last optical block.
BLOCK* OpticalBlockAtPath(double s, double& offset);
// Time of flight (ns) over the optical blocks from the first met of a and b to
// the other, with the energy behind each block; 99999 while the nucleus stands.
double TimeOfFlightBetween(const Creglage& nucleus, BLOCK* a, BLOCK* b, double& length);
// Time of flight (ns) from `from` (included) to `to` (excluded) starting with
// the energy, downstream or (backward) upstream from the block before `to`;
// -777 when the nucleus stops. With the time-axis mode 1 the returned time is
// folded into the RF period and shifted by `periods` periods.
double TimeOfFlight(const Creglage& nucleus, int periods, double& time, double energy, BLOCK* from,
                    BLOCK* to, bool forward);
// As TimeOfFlight with nucleus and energy changing at the split block; times
// receives the parts before and after the split and the total.
double TimeOfFlightSplit(const Creglage& nucleus1, const Creglage& nucleus2, int periods,
                         std::array<double, 3>& times, double energy1, double energy2, BLOCK* from,
                         BLOCK* split, BLOCK* to, bool forward);

// Optics of the line
// The cumulative matrix of the block when optical, else of the nearest enabled
// optical block upstream; copied into out when given (the unit matrix without
// such a block). Null when there is none.
const MATRIX* CumulativeMatrixUpstream(BLOCK* block, MATRIX* out = nullptr);
// Cumulative (x|d) (plane 0) or (y|d) (plane 1) upstream of the block (excluded); 0 when none.
double DispersionUpstream(BLOCK* block, int plane);
// Width of a coordinate of gBeam at the block's entrance.
double BeamSizeAt(BLOCK* block, int coordinate);
// Cumulative update of the block and of every enabled field element behind it.
void UpdateCumulativeMatricesFrom(BLOCK* block);
// Converts every optical block behind the stripper to the length unit.
void SetOpticalUnits(int unit);
int MaxOpticsOrder();
// Full momentum acceptance (%) of the line's slits and angular acceptances; 100
// when nothing limits.
double MomentumAcceptance();
inline double DefaultAcceptance() { return 100; }
// Angular acceptance of the line referred to its start (mrad) per plane and the
// magnifications used; true when any limit was set.
bool AngularAcceptance(std::array<double, 2>& limits, std::array<double, 2>& magnifications);

// Charge-state stages
// Gives every optical block behind the stripper its charge-state step and sizes
// the options' charge table to the number of field elements (at least 1).
void AssignChargeStateSteps();
// Writes the setting nucleus's charge changes (Z - Q) per stage into the field
// elements and the options' charge table.
void StoreChargeChanges();
// Number of field elements behind the stripper that lie before the block.
int FieldElementIndex(BLOCK* block);

// Secondary production targets: enabled matter layers behind the stripper.
bool IsEnabledMatter(BLOCK* block);
int MatterIndexOf(BLOCK* block);
BLOCK* MatterBlockAt(int n);
// Keeps the production flag on the first three layers; returns 1 + the number kept.
int LimitProductionTargets();

}  // namespace zefa
