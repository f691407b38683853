/*
 * Carries a nucleus's angle distributions across one block. The matter step folds a Gaussian
 * straggling kernel into the angles inherited from the previous block and into the target's plane
 * record. The optical step starts from that record instead: it scales four contributions with
 * matrix coefficients, adds a fifth from the momentum in the target's phase-space record, and
 * convolves them all. It also stores gates, each leaving out one contribution, which the
 * acceptance cut reads. Both steps update shared target state, so blocks must be handled in beam
 * order.
 */
#include "engine/angular_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/rf_separator_block.h"
#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "engine/monotone_axis_map.h"
#include "engine/plane_coefficients.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution2.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kLowestStragglingEnergy = 0.5;  // MeV/u
constexpr double kLargestStraggling = 15.0;      // mrad
// Coefficients of at most this magnitude leave their gate as it was.
constexpr double kGateCoefficient = 0.001;

std::string Label(const char* format, const BLOCK& block, int plane) {
  char text[160];
  std::snprintf(text, sizeof text, format, block.GetLabel().c_str(), plane);
  return text;
}

// The same function on a grid that runs the other way.
distribution Reversed(const distribution& d) {
  // GetN is the last point index, so N + 1 values move: with N = 4, point 0 takes the value of
  // point 4 and point 4 that of point 0.
  distribution r(d.GetXmax(), d.GetXmin(), d.GetN());
  for (int i = 0; i <= d.GetN(); ++i) r.PutValue(i, d.GetValue(d.GetN() - i));
  return r;
}

// d = d (x) kernel on copies; a falling grid is turned rising first and the
// result turned back.
void ConvolveWith(distribution& d, const distribution& kernel, int mode, bool logFlag) {
  const bool falling = d.Direction() < 0;
  distribution part = falling ? Reversed(d) : distribution(d), width(kernel);
  distribution* parts[2] = {&part, &width};
  d.Convolve(2, parts, mode, logFlag, 0);
  if (falling) d = Reversed(d);
}

// The material whose straggling a block adds, null when none.
Compound* StragglingMaterial(BLOCK& block) {
  if (auto* separator = dynamic_cast<BLOCK_GFS*>(&block)) return separator->GasMaterial(true);
  if (auto* matter = dynamic_cast<BLOCK_Compound*>(&block)) return &matter->Material();
  return nullptr;
}

// The straggling kernel of the block, absent when the block adds none.
std::optional<distribution> StragglingKernel(BLOCK& block, Ccalc& nucleus) {
  Compound* material = StragglingMaterial(block);
  // A block without material gets thickness 0 and leaves at the test below, so material is
  // non-null wherever it is dereferenced.
  double thickness = material ? material->GetEffectiveMassThickness() : 0.0;
  if (gOptions->MainMechanism == kIsolMethod && &block == gStripperBlock) thickness = 0;
  distribution* behind = block.ExitMomentum();
  if (thickness == 0 || behind == nullptr || !(behind->MaxValue() > 0)) return std::nullopt;
  const double mean = behind->Mean();
  // A negative or NaN mean fails the comparison and becomes 0; the energy floor then supplies the
  // starting point.
  const double momentum = mean > 0 ? mean : 0.0;
  const double exit =
      std::max(NucleusEnergyFromMomentum(nucleus, momentum, 0), kLowestStragglingEnergy);
  // From the energy at the entrance, which the straggling of a thick block integrates from.
  const double entrance = ResidualEnergy(nucleus, exit, *material, -thickness);
  // The cap also bounds the grid, which reaches two sigma each way: a straggling of 40 mrad
  // becomes 15, and the kernel runs from -30 to 30.
  const double sigma =
      std::min(AngularStraggling(nucleus, entrance, *material, thickness, -1), kLargestStraggling);
  distribution kernel(0.0, 1.0, -1);
  kernel.SetGaussian(-2 * sigma, 2 * sigma, 0.0, sigma);
  return kernel;
}

// Value of the map at x: linear inside its points, the end value outside.
double MapValue(distribution2& map, double x) {
  // The map is built on the saved phase-space record but read at momenta of the current one, so a
  // point can lie beyond its ends; holding the end value avoids extrapolation.
  const int lo = map.LowIndex(), hi = map.HighIndex();
  if (x <= map.GetXAt(lo)) return map.GetValue(lo);
  if (x >= map.GetXAt(hi)) return map.GetValue(hi);
  return map.Interpolate(x, 2, false);
}

// The exit angle of every bin of the target's phase-space record from its
// momentum (plus the RF separator's kick in its deflection plane); returns the
// intensity over that angle.
distribution MomentumContribution(BLOCK& block, Ccalc& nucleus, int plane) {
  distribution2 map(0.0, 1.0, -1);
  MomentumAngleMap(block, nucleus, plane, map);
  distrFour& phaseSpace = gTargetBlock->PhaseSpace();
  phaseSpace.SetKey(kMomentumCoordinate, false);
  const distribution2& momenta = phaseSpace.Coordinate(kMomentumCoordinate);
  distribution2& angles = phaseSpace.Coordinate(AngleCoordinate(plane));
  auto* kicker = dynamic_cast<BLOCK_Kicker*>(&block);
  const bool kicked = kicker != nullptr && kicker->DeflectionPlane() == plane;
  for (int i = 0; i <= phaseSpace.PointCount(); ++i) {
    const double p = momenta.GetXAt(i);
    double angle = MapValue(map, p);
    // With slope 0.01 and offset -5, a bin at momentum 1000 gains 10 - 5 = 5.
    if (kicked) angle += p * kicker->kick.angleSlope + kicker->kick.angleOffset;
    angles.PutValue(i, angle);
  }
  // The bins' angles have just been overwritten, so the record must be keyed on them before the
  // intensity is read over angle. The result is a copy and survives the key change for the next
  // plane.
  phaseSpace.SetKey(AngleCoordinate(plane), true);
  return distribution(phaseSpace.Coordinate(kIntensityCoordinate));
}

// The five contributions of a plane's exit angle, in AngleContribution order.
using Contributions = std::array<distribution, kAngleContributions>;

// The convolution of all contributions but `left` (none: all five).
void ConvolveAllBut(distribution& result, Contributions& parts, int left) {
  std::vector<distribution> copies;
  std::vector<distribution*> pointers;
  // Without the reserve, a reallocation during push_back would leave the collected pointers
  // dangling.
  copies.reserve(kAngleContributions);
  for (int k = 0; k < kAngleContributions; ++k) {
    if (k == left) continue;
    copies.push_back(parts[k]);
    pointers.push_back(&copies.back());
  }
  result.Convolve(static_cast<int>(pointers.size()), pointers.data(), kInterpolateLinear, true, 0);
}

// Gates of the target plane record in AngleContribution order.
constexpr std::array<int, kAngleContributions> kGates = {kGateA, kGateAi, kGateAX, kGateAXi,
                                                          kGateAP};
constexpr std::array<const char*, kAngleContributions> kGateLabels = {
    "A-Optic %s gateA %d", "A-Optic %s gateAi %d", "A-Optic %s gateAX %d",
    "A-Optic %s gateAXi %d", "A-Optic %s gateAP %d"};

}  // namespace

// Changes nothing while transport is inactive or no enabled block lies upstream. Otherwise each
// plane takes over the previous block's angles before the kernel is looked up, so a block without
// straggling still passes them on.
void MatterAngularStraggling(BLOCK& block, Ccalc& nucleus) {
  if (!gTransportActive) return;
  BLOCK* previous = block.PrevEnabled();
  if (previous == nullptr) return;
  const bool kinematic = IsKinematicFragment(nucleus);
  for (int p = 0; p < 2; ++p) {
    distribution& angles = *block.Plane(p).angles;
    angles = *previous->Plane(p).angles;
    angles.DebugDump(Label("A-Mater %s bcp->o_dis_A %d", block, p).c_str());
    const std::optional<distribution> kernel = StragglingKernel(block, nucleus);
    if (!kernel) continue;
    kernel->DebugDump(Label("A-Mater %s straggling %d", block, p).c_str());
    BLOCK_Cible_Component& record = gTargetBlock->TargetPlane(p);
    ConvolveWith(record.currA(), *kernel, kInterpolateLinear, true);
    record.currA().DebugDump(Label("A-Mater %s bcc->currA %d", block, p).c_str());
    distribution& gate = record.gateA();
    // The absolute value allows for a falling grid; a gate spanning 0.01 or less stays as it is.
    if (std::fabs(gate.GetXmax() - gate.GetXmin()) > 0.01) {
      ConvolveWith(gate, *kernel, kInterpolateLagrange, true);
      gate.DebugDump(Label("A-Mater %s bcc->gateA %d", block, p).c_str());
    }
    ConvolveWith(angles, *kernel, kinematic ? kInterpolateLinear : kInterpolateLagrange, true);
    ReplaceDegenerateAngles(angles);
    if (kinematic) {
      // The addition relies on the second plane's angle distribution directly following
      // kHorizontalAngles in index order.
      distribution* stored = gTargetBlock->Kinematics().Distribution(kHorizontalAngles + p);
      if (stored != nullptr) ConvolveWith(*stored, *kernel, kInterpolateLinear, false);
    }
    angles.DebugDump(Label("A-Mater %s bc->o_disA %d", block, p).c_str());
  }
}

// Recomputes the exit angle from the target's records and does not read the previous block's
// angles. For a solenoid only plane 0 is written, though the plane 1 record still contributes to
// it as the other plane.
void OpticAngularStep(BLOCK& block, Ccalc& nucleus) {
  if (!gTransportActive) return;
  auto* optic = dynamic_cast<BLOCK_Optic*>(&block);
  if (optic == nullptr) return;
  const int planes = block.IsSolenoid() ? 1 : 2;
  for (int p = 0; p < planes; ++p) {
    const auto c = ExitAngleCoefficients(optic->RotatedCumulativeMatrix(), p);
    BLOCK_Cible_Component& own = gTargetBlock->TargetPlane(p);
    BLOCK_Cible_Component& other = gTargetBlock->TargetPlane(1 - p);
    // These are copies, so the scaling below leaves the record's own distributions unscaled for
    // the next optical block, which applies its own cumulative coefficients.
    Contributions parts = {own.currA(), other.currA(), own.currS(), other.currS(),
                           MomentumContribution(block, nucleus, p)};
    const std::array<const char*, 4> labels = {"A-Optic %s thisA %d", "A-Optic %s thisA_i %d",
                                               "A-Optic %s thisX %d", "A-Optic %s thisX_i %d"};
    for (int k = 0; k < 4; ++k) {
      parts[k].ScaleX(c[k], true);
      parts[k].DebugDump(Label(labels[k], block, p).c_str());
    }
    parts[kMomentumContribution].DebugDump(Label("A-Optic %s thisP %d", block, p).c_str());

    distribution& angles = *block.Plane(p).angles;
    ConvolveAllBut(angles, parts, -1);
    angles.DebugDump(Label("A-Optic %s bc->o_disA %d", block, p).c_str());
    for (int k = 0; k < kAngleContributions; ++k) {
      // The momentum part is already an exit angle and is not scaled by c, so it bypasses the
      // coefficient test and its gate is rebuilt each time.
      if (k != kMomentumContribution && std::fabs(c[k]) <= kGateCoefficient) continue;
      distribution& gate = own.Distribution(kGates[k]);
      ConvolveAllBut(gate, parts, k);
      gate.DebugDump(Label(kGateLabels[k], block, p).c_str());
    }
  }
}

// Tabulates exit angle against momentum from the saved phase-space record, using the block's own
// matrix where OpticAngularStep uses the cumulative one. A block that is not optical returns
// kAxisMixed and leaves out untouched.
int MomentumAngleMap(BLOCK& block, Ccalc& nucleus, int plane, distribution2& out) {
  auto* optic = dynamic_cast<BLOCK_Optic*>(&block);
  if (optic == nullptr) return kAxisMixed;
  const OPTICAL_MATRIX& m = optic->OwnMatrix();
  double reference = gPlaneReferenceMomentum[plane];
  if (!(reference > 0)) reference = block.Momentum(nucleus, -1, 0);
  double dispersion = ExitAngleDispersion(m, plane);
  if (std::fabs(dispersion) < 1e-10) dispersion = 1e-10;
  // Turns angle per percent into angle per unit of momentum: dispersion 2 at reference 1000 gives
  // 2 * 100 / 1000 = 0.2, so momentum 1010 adds 10 * 0.2 = 2. A reference of magnitude 0.1 or less
  // skips the division and ends at the 1e-10 minimum.
  double perMomentum = std::fabs(reference) <= 0.1 ? 0.0 : dispersion * 100 / reference;
  if (std::fabs(perMomentum) < 1e-10) perMomentum = 1e-10;
  const auto c = ExitAngleCoefficients(m, plane);

  distrFour& entrance = gTargetBlock->SavedPhaseSpace();
  entrance.SetKey(kMomentumCoordinate, true);
  const int n = entrance.PointCount();
  const distribution2& momenta = entrance.Coordinate(kMomentumCoordinate);
  const distribution2& ownX = entrance.Coordinate(PositionCoordinate(plane));
  const distribution2& ownA = entrance.Coordinate(AngleCoordinate(plane));
  const distribution2& otherX = entrance.Coordinate(PositionCoordinate(1 - plane));
  const distribution2& otherA = entrance.Coordinate(AngleCoordinate(1 - plane));
  std::vector<double> values(n + 1), mapped(n + 1);
  for (int i = 0; i <= n; ++i) {
    values[i] = (momenta.GetXAt(i) - reference) * perMomentum + ownA.GetValue(i) * c[kOwnAngle] +
                ownX.GetValue(i) * c[kOwnPosition] + otherA.GetValue(i) * c[kOtherAngle] +
                otherX.GetValue(i) * c[kOtherPosition];
  }
  const int code =
      MonotoneAxisMap(entrance.Coordinate(kIntensityCoordinate), values, mapped, false);
  // The assignment supplies the momentum axis of the keyed record; the loop then replaces its n +
  // 1 angles with the mapped ones.
  out.AssignData(ownA);
  for (int i = 0; i <= n; ++i) out.PutValue(i, mapped[i]);
  return code;
}

}  // namespace zefa
