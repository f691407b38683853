#include "engine/object_slits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/electrostatic_dipole_block.h"
#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "beamline/fragment_trace.h"
#include "engine/momentum_record.h"
#include "engine/monotone_axis_map.h"
#include "engine/plane_coefficients.h"
#include "beamline/transport_services.h"
#include "engine/transport_state.h"
#include "foundation/calculated_fragment.h"
#include "foundation/constants.h"
#include "foundation/interpolation.h"
#include "foundation/kinematics.h"
#include "foundation/least_squares_fit.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution2.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kSpline = 4;
constexpr double kNegligibleCoefficient = 1e-8;
constexpr double kSmallestPositionSpread = 1e-5;  // mm

// The contributions of a plane's position, in the order the cuts take them.
enum PositionContribution : int {
  kOwnPositionPart = 0,
  kOwnAnglePart = 1,
  kOtherPositionPart = 2,
  kOtherAnglePart = 3,
  kSpreadPart = 4,
  kMomentumPart = 5,
};
constexpr int kPositionParts = 6;
using PositionParts = std::array<distribution, kPositionParts>;

// Lower and upper position spread coordinates of the phase-space record.
int LowerPositionSpread(int plane) { return plane == 0 ? kLowerXEntry : kLowerYEntry; }
int UpperPositionSpread(int plane) { return plane == 0 ? kUpperXEntry : kUpperYEntry; }

// The plane's position distributions, created when missing (the angles stay).
void EnsurePositions(BLOCK_Component& plane) {
  if (!plane.positions)
    plane.positions = std::make_unique<distribution>(plane.slits.Lower(), plane.slits.Upper(), -1, "mm", "ou_S");
  if (!plane.centredPositions)
    plane.centredPositions =
        std::make_unique<distribution>(plane.slits.Lower(), plane.slits.Upper(), -1, "mm", "oc_S");
}

double Significant(double c) { return std::fabs(c) < kNegligibleCoefficient ? 0.0 : c; }

// The block that governs the block's optics: itself when optical, else the
// nearest enabled optical block upstream; null when there is none.
BLOCK_Optic* GoverningOptic(BLOCK& block) {
  for (BLOCK* b = &block; b != nullptr; b = b->PrevEnabled())
    if (auto* optic = dynamic_cast<BLOCK_Optic*>(b); optic != nullptr && b->IsOptical()) return optic;
  return nullptr;
}

// Coefficients of a plane's position at the block.
struct PositionCoefficientSet {
  std::array<double, 4> own{1, 0, 0, 0};       // cx, ca, mxy, mxb
  std::array<double, 4> rotated{1, 0, 0, 0};   // Rxx, Rxa, Rxy, Rxb
  double dispersion = 0;                       // mm per MeV/c
};

PositionCoefficientSet CoefficientsOf(BLOCK& block, int plane, double reference) {
  PositionCoefficientSet c;
  BLOCK_Optic* optic = GoverningOptic(block);
  if (optic == nullptr) return c;
  const auto own = PositionCoefficients(optic->OwnMatrix(), plane);
  const auto rotated = PositionCoefficients(optic->RotatedCumulativeMatrix(), plane);
  c.own[2] = own[2];
  c.own[3] = own[3];
  c.rotated[2] = rotated[2];
  c.rotated[3] = rotated[3];
  if (optic == &block) {
    c.own = own;
    c.rotated = rotated;
    if (reference > 0) c.dispersion = PositionDispersion(optic->OwnMatrix(), plane) * 100 / reference;
  }
  for (double& v : c.own) v = Significant(v);
  for (double& v : c.rotated) v = Significant(v);
  c.dispersion = Significant(c.dispersion);
  return c;
}

// Energy (MeV/u) and time of flight (ns) with their spreads of the nucleus
// at the exit of `upstream`.
struct Arrival {
  double energy = 0;
  double energySpread = 0;
  double time = 0;
  double timeSpread = 0;
};

// The trace starts from the nucleus's own energy behind the stripper (its
// slots 7 and 8, which the transport has written), or from its production
// record in a secondary target: left to find the energy, the trace would run
// the setting calculation, which rewrites gCalc and the target's phase space,
// the very fragment and distributions being transported.
std::optional<Arrival> ArrivalAt(BLOCK& upstream, Ccalc& nucleus) {
  FragmentTrace trace;
  trace.nucleus = &nucleus;
  trace.mechanism = nucleus.GetMechanism();
  const bool fromSecondaryTarget = trace.mechanism >= kSecondaryTarget1 && trace.mechanism <= kSecondaryTarget3;
  if (nucleus.GetResultCount() > kSlotEnergyDeviation) {
    trace.inEnergy = nucleus.GetResult(kSlotEnergyAfterTarget);
    trace.inEnergySigma = nucleus.GetResult(kSlotEnergyDeviation);
  }
  if (!fromSecondaryTarget && !(trace.inEnergy > 0 && trace.inEnergySigma >= 0)) return std::nullopt;
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = &upstream;
  trace.detectors.referenceBlock = &upstream;
  // The trace leaves the charge of the last stage of the line; the transport goes on at this one.
  const int charge = nucleus.GetQ();
  TraceFragment(trace);
  nucleus.SetQFromDouble(charge);
  if (trace.refEnergy == kAbsentValue || trace.flightTime == kAbsentValue) return std::nullopt;
  return Arrival{trace.refEnergy, std::max(trace.refEnergySigma, 0.0), trace.flightTime,
                 std::max(trace.flightTimeSpread, 0.0)};
}

// Straight line y = a + b x through the points; false when it cannot be fitted.
bool FitLine(std::span<const double> x, std::span<const double> y, double& a, double& b) {
  std::array<double, 2> c{};
  double relative = 0, absolute = 0;
  if (PolynomialFit(x, y, {}, c, 1, FitAxes::kLinear, relative, absolute) != 1) return false;
  a = c[0];
  b = c[1];
  return std::isfinite(a) && std::isfinite(b);
}

// The RF buncher's kick as a straight line in momentum, applied to every bin.
void BuncherKick(BLOCK_Buncher& buncher, BLOCK& upstream, Ccalc& nucleus) {
  const std::optional<Arrival> in = ArrivalAt(upstream, nucleus);
  if (!in) return;
  std::array<double, 5> e{std::max(in->energy - in->energySpread, 0.0), 0, in->energy, 0,
                          in->energy + in->energySpread};
  std::array<double, 5> t{in->time + in->timeSpread, 0, in->time, 0,
                          std::max(in->time - in->timeSpread, 0.0)};
  for (int k : {1, 3}) {
    e[k] = (e[k - 1] + e[k + 1]) / 2;
    t[k] = InterpolateParabola(e[0], t[0], e[2], t[2], e[4], t[4], e[k]);
  }
  std::vector<double> before, after;
  for (int k = 0; k < 5; ++k) {
    const double kicked = buncher.EnergyKick(nucleus, e[k], t[k]);
    if (kicked < 0) continue;
    before.push_back(NucleusMomentumFromEnergy(nucleus, e[k], 0));
    after.push_back(NucleusMomentumFromEnergy(nucleus, kicked, 0));
  }
  double a = 0, b = 0;
  if (before.size() < 2 || !FitLine(before, after, a, b)) return;
  distrFour& record = gTargetBlock->PhaseSpace();
  record.SetKey(kMomentumCoordinate, false);
  distribution2& momenta = record.Coordinate(kMomentumCoordinate);
  for (int i = 0; i <= record.PointCount(); ++i) {
    const double p = a + b * momenta.GetXAt(i);
    momenta.PutPoint(i, p, p);
  }
  momenta.UpdateRange();
  record.CopyKeyX();
  record.SortAll();
  record.InvalidateCheck();
  record.Check();
  record.EnergyFromMomentum(true);
  gMomentumAxisChanged = true;
}

// The RF separator's kick against momentum in its deflection plane: position
// and angle lines and the spread left around the position line.
void SeparatorKick(BLOCK_Kicker& kicker, BLOCK& upstream, Ccalc& nucleus) {
  const std::optional<Arrival> in = ArrivalAt(upstream, nucleus);
  if (!in) return;
  const std::array<double, 3> e{in->energy, in->energy + in->energySpread,
                                std::max(in->energy - in->energySpread, 0.0)};
  const std::array<double, 3> t{in->time, std::max(in->time - in->timeSpread, 0.0),
                                in->time + in->timeSpread};
  std::array<double, 3> p{}, d{}, angle{};
  for (int k = 0; k < 3; ++k) {
    p[k] = NucleusMomentumFromEnergy(nucleus, e[k], 0);
    d[k] = kicker.Deflection(nucleus, e[k], t[k], 0);
    angle[k] = kicker.LastDeflectionAngle();
  }
  BLOCK_Kicker::KickCoefficients kick;
  if (!FitLine(p, d, kick.positionOffset, kick.positionSlope) ||
      !FitLine(p, angle, kick.angleOffset, kick.angleSlope))
    kick = BLOCK_Kicker::KickCoefficients();
  const double s2 = ((d[0] - d[1]) * (d[0] - d[1]) + (d[2] - d[0]) * (d[2] - d[0])) / 2;
  const double r = std::fabs(kick.positionSlope * (p[1] - p[2])) / 2;
  kick.spread = s2 > r * r ? std::sqrt(s2 - r * r) : 0.0;
  kicker.kick = kick;
}

// The reference momentum of the plane at the block: the electrostatic dipole's
// own per plane, else the tuned momentum; below 1 MeV/c the upstream mean.
double ReferenceMomentum(BLOCK& block, const BLOCK* upstream, Ccalc& nucleus, int plane) {
  auto* dipole = dynamic_cast<BLOCK_ED*>(&block);
  double p = dipole != nullptr ? dipole->MomentumInPlane(nucleus, -1, 0, plane)
                               : block.TunedMomentum(nucleus, -1, 0);
  if (p < 1 && upstream != nullptr && upstream->ExitMomentum() != nullptr) {
    const double mean = upstream->ExitMomentum()->Mean();
    if (mean > 1) p = mean;
  }
  return p;
}

// The momentum bins' positions at the block (made monotonic and stored as the
// bins' own position, with their spreads); returns the intensity over position
// normalized to its maximum.
distribution MomentumBinPositions(BLOCK& block, int plane, const PositionCoefficientSet& c) {
  distrFour& record = gTargetBlock->PhaseSpace();
  record.SetKey(kMomentumCoordinate, false);
  const int n = record.PointCount();
  auto* kicker = dynamic_cast<BLOCK_Kicker*>(&block);
  const bool kicked = kicker != nullptr && kicker->DeflectionPlane() == plane;
  const double reference = gPlaneReferenceMomentum[plane];
  const distribution2& ownA = record.Coordinate(AngleCoordinate(plane));
  const distribution2& otherX = record.Coordinate(PositionCoordinate(1 - plane));
  const distribution2& otherA = record.Coordinate(AngleCoordinate(1 - plane));
  auto position = [&](int i, double p, double x) {
    const double k = kicked ? kicker->kick.positionSlope * p + kicker->kick.positionOffset : 0.0;
    return (p - reference) * c.dispersion + k + x * c.own[0] + ownA.GetValue(i) * c.own[1] +
           otherX.GetValue(i) * c.own[2] + otherA.GetValue(i) * c.own[3];
  };
  distribution2& ownX = record.Coordinate(PositionCoordinate(plane));
  distribution2& lower = record.Coordinate(LowerPositionSpread(plane));
  distribution2& upper = record.Coordinate(UpperPositionSpread(plane));
  const distribution2& momenta = record.Coordinate(kMomentumCoordinate);
  const distribution2& pd = record.Coordinate(kMomentumLowerSpread);
  const distribution2& pu = record.Coordinate(kMomentumUpperSpread);
  std::vector<double> centres(n + 1), mapped(n + 1);
  for (int i = 0; i <= n; ++i) {
    const double p = momenta.GetValue(i), x = ownX.GetValue(i);
    centres[i] = position(i, p, x);
    const double low = position(i, p - pd.GetValue(i), x - lower.GetValue(i));
    const double high = position(i, p + pu.GetValue(i), x + upper.GetValue(i));
    lower.PutValue(i, centres[i] - low);
    upper.PutValue(i, high - centres[i]);
  }
  MonotoneAxisMap(record.Coordinate(kIntensityCoordinate), centres, mapped, false);
  for (int i = 0; i <= n; ++i) ownX.PutValue(i, mapped[i]);
  record.SetKey(PositionCoordinate(plane), true);
  distribution moment(record.Coordinate(kIntensityCoordinate));
  moment.NormalizeToMax(false);
  moment.DebugLabel("moment(X)", block.GetLabel().c_str(), "slits", plane);
  RecordSpreadMeans(block);
  return moment;
}

// The extra position spread (mm) of a field element: the gas's charge-exchange
// spread, or the RF separator's kick spread in its deflection plane.
double ExtraSpread(BLOCK& block, int plane) {
  if (!block.IsFieldElement()) return 0.0;
  if (auto* gas = dynamic_cast<BLOCK_GFS*>(&block);
      gas != nullptr && std::fabs(gas->Dispersion(plane, true)) > 1e-10)
    return gas->ChargeExchangeSpread(plane);
  if (auto* kicker = dynamic_cast<BLOCK_Kicker*>(&block);
      kicker != nullptr && kicker->DeflectionPlane() == plane)
    return kicker->kick.spread;
  return 0.0;
}

// True when the optical block maps every position of the plane onto itself:
// unit own coefficients, no dispersion, no kick and no extra spread.
bool KeepsPositions(BLOCK& block, int plane, const PositionCoefficientSet& c) {
  auto* kicker = dynamic_cast<BLOCK_Kicker*>(&block);
  return block.IsOptical() && c.own == std::array<double, 4>{1, 0, 0, 0} && c.dispersion == 0 &&
         !(kicker != nullptr && kicker->DeflectionPlane() == plane) && ExtraSpread(block, plane) == 0;
}

// True when the upstream block's cut positions of the plane were built for the
// nucleus by the optics upstream: an optical or matter block behind an optical one.
bool HoldsBuiltPositions(BLOCK& upstream, int plane) {
  const int kind = upstream.GetKind();
  return upstream.Plane(plane).centredPositions && !upstream.IsFit() && kind != kRotateBlock &&
         kind != kShiftBlock && (upstream.IsOptical() || upstream.IsMatter()) && GoverningOptic(upstream) != nullptr;
}

// The convolution of the listed parts (copies), cubic spline without logarithms.
distribution Convolution(std::vector<const distribution*> parts) {
  std::vector<distribution> copies;
  copies.reserve(parts.size());
  std::vector<distribution*> pointers;
  for (const distribution* part : parts) {
    copies.push_back(*part);
    pointers.push_back(&copies.back());
  }
  distribution result(0.0, 1.0, -1);
  result.Convolve(static_cast<int>(pointers.size()), pointers.data(), kSpline, false, 0);
  return result;
}

distribution Mirrored(const distribution& d) {
  distribution m(d);
  m.ScaleX(-1, true);
  return m;
}

// Moves f onto the overlap of its range with the other's; false when they do not overlap.
bool MoveOntoOverlap(distribution& f, const distribution& other) {
  const double from = std::max(f.LowX(), other.LowX()), to = std::min(f.HighX(), other.HighX());
  if (!(from < to)) return false;
  f.Rebin(from, to, kInterpolateLinear, false);
  return true;
}

// Cuts the momentum bins with the gate of the momentum contribution: the bins
// beyond the gate's reach are dropped and the momentum axis repaired.
void MomentumGate(BLOCK& block, PositionParts& parts, const distribution& mirroredWindow,
                  double width, int plane) {
  distribution gate = Mirrored(Convolution({&parts[kOwnPositionPart], &parts[kOwnAnglePart],
                                            &parts[kOtherPositionPart], &parts[kOtherAnglePart],
                                            &parts[kSpreadPart], &mirroredWindow}));
  gate.DebugLabel("gate_convI", block.GetLabel().c_str(), "slits", plane);
  // The passing probability over the bins' position, before its top is flattened.
  distribution passing(gate);
  double lo = 0, hi = 0;
  FlatTopWindow(gate, width, lo, hi);
  const distribution& moment = parts[kMomentumPart];
  if (moment.LowX() >= lo && moment.HighX() <= hi) return;
  const double from = std::max(moment.LowX(), gate.LowX()), to = std::min(moment.HighX(), gate.HighX());
  distrFour& record = gTargetBlock->PhaseSpace();
  distribution2& intensity = record.Coordinate(kIntensityCoordinate);
  const distribution2& key = record.Coordinate(PositionCoordinate(plane));
  const double top = passing.MaxValue();
  for (int i = 0; i <= record.PointCount(); ++i) {
    const double x = key.GetXAt(i);
    const double kept =
        x < from || x > to || !(top > 0) ? 0.0 : passing.Interpolate(x, kInterpolateLinear, false) / top;
    intensity.PutValue(i, intensity.GetValue(i) * std::clamp(kept, 0.0, 1.0));
  }
  record.InvalidateCheck();
  record.Check();
  const int n = record.PointCount();
  distribution2& momenta = record.Coordinate(kMomentumCoordinate);
  std::vector<double> values(n + 1), mapped(n + 1);
  for (int i = 0; i <= n; ++i) values[i] = momenta.GetValue(i);
  // Monotonic momenta are kept; mixed ones are remapped, nearly equal ones
  // forced onto a straight line.
  MonotoneAxisMap(intensity, values, mapped, RelativeSpread(values) < 0.001);
  for (int i = 0; i <= n; ++i) momenta.PutValue(i, mapped[i]);
  record.EnergyFromMomentum(true);
  gMomentumAxisChanged = true;
}

// The angular cut carried into the target's kinematics matrices; false when
// they keep nothing.
bool CutKinematics(BLOCK* upstream, const distribution& cutAngles, int plane) {
  double k = 1;
  for (BLOCK* b = upstream; b != nullptr; b = b->PrevEnabled()) {
    auto* optic = dynamic_cast<BLOCK_Optic*>(b);
    if (optic == nullptr || !b->IsFieldElement()) continue;
    const int a = plane == 0 ? kA : kB;
    k = optic->CumulativeMatrix()(a, a);
    break;
  }
  if (std::fabs(k) <= 0.001) return true;
  distribution v(cutAngles);
  v.ScaleX(1 / k, true);
  return gTargetBlock->Kinematics().ApplyAngularCut(kBothBranches, plane, v, true) > 0;
}

// Steps 5.1 to 5.12 for one plane; false when the plane keeps nothing.
bool PlaneSlitStep(BLOCK& block, BLOCK* upstream, Ccalc& nucleus, int p) {
  BLOCK_Component& plane = block.Plane(p);
  const char* label = block.GetLabel().c_str();
  const PositionCoefficientSet c = CoefficientsOf(block, p, gPlaneReferenceMomentum[p]);
  BLOCK_Cible_Component& own = gTargetBlock->TargetPlane(p);
  BLOCK_Cible_Component& other = gTargetBlock->TargetPlane(1 - p);
  PositionParts parts = {own.currS(), own.currA(), other.currS(), other.currA(),
                         distribution(0.0, 1.0, -1), distribution(0.0, 1.0, -1)};
  const std::array<double, 4> scale = {c.rotated[0], c.rotated[1], c.rotated[2], c.rotated[3]};
  for (int k = 0; k < 4; ++k) parts[k].ScaleX(scale[k], true);

  if (auto* kicker = dynamic_cast<BLOCK_Kicker*>(&block);
      kicker != nullptr && kicker->DeflectionPlane() == p && upstream != nullptr)
    SeparatorKick(*kicker, *upstream, nucleus);
  parts[kMomentumPart] = MomentumBinPositions(block, p, c);

  double su = std::max(plane.spread.upper, kSmallestPositionSpread);
  double sd = std::max(plane.spread.lower, kSmallestPositionSpread);
  const double extra = ExtraSpread(block, p);
  su = std::hypot(su, extra);
  sd = std::hypot(sd, extra);
  parts[kSpreadPart].SetAsymmetricGaussian(-4 * sd, 4 * su, 0.0, sd, su, false);

  const bool slitsOn = plane.slits.IsEnabled();
  distribution window(0.0, 1.0, -1);
  if (slitsOn) {
    window.SetRectangleSmoothed(plane.slits.Width(), plane.slits.Centre(), gOptions->CutEdgeEffect != 0);
    window.DebugLabel("gate", label, "slits", p);
  }
  EnsurePositions(plane);
  distribution& before = *plane.positions;
  distribution& after = *plane.centredPositions;
  // Two matter blocks in a row, or an optical block that leaves the plane's
  // positions as they are, keep the upstream block's cut positions.
  const bool samePositions =
      upstream != nullptr && ((upstream->IsMatter() && block.IsMatter()) ||
                              (KeepsPositions(block, p, c) && HoldsBuiltPositions(*upstream, p)));
  if (!samePositions) {
    before = Convolution({&parts[kOwnPositionPart], &parts[kOwnAnglePart], &parts[kOtherPositionPart],
                          &parts[kOtherAnglePart], &parts[kSpreadPart], &parts[kMomentumPart]});
    before.SetUnit("mm");
    before.SetName("ou_S");
    before.DebugLabel("RESULT mm", label, "slits", p);
  }

  std::array<distribution, 4> gates = {parts[0], parts[1], parts[2], parts[3]};
  bool ownAngleCut = false;
  if (!slitsOn) {
    after = before;
  } else {
    plane.spaceFactor = before.FractionBetween(plane.slits.Lower(), plane.slits.Upper());
    if (!(plane.spaceFactor > 0)) return false;
    distribution kept(window);
    if (MoveOntoOverlap(kept, before)) kept.MultiplyBy(before, kInterpolateLinear, false, false);
    else kept.Clear();
    kept.NormalizeToMax(false);
    kept.SetUnit("mm");
    kept.SetName("oc_S");
    after = kept;
    after.DebugLabel("cutted mm", label, "slits", p);

    const double w = plane.slits.Width();
    const distribution mirrored = Mirrored(window);
    std::array<distribution*, kPositionParts> list;
    for (int k = 0; k < kPositionParts; ++k) list[k] = &parts[k];
    struct Cut {
      distribution* target;
      double coefficient;
      const char* label;
    };
    const std::array<Cut, 4> cuts = {Cut{&own.currS(), c.rotated[0], "X"},
                                     Cut{&own.currA(), c.rotated[1], "A"},
                                     Cut{&other.currS(), c.rotated[2], "Xi"},
                                     Cut{&other.currA(), c.rotated[3], "Ai"}};
    for (int j = 0; j < 4; ++j) {
      const bool cut = SlitCut(kPositionParts, w, list.data(), mirrored, cuts[j].target, &gates[j], j,
                               cuts[j].coefficient, block, cuts[j].label, p);
      if (cut) gMomentumAxisChanged = true;
      if (j == kOwnAnglePart) ownAngleCut = cut;
    }
    distribution spread(parts[kSpreadPart]);
    if (SlitCut(kPositionParts, w, list.data(), mirrored, &spread, nullptr, kSpreadPart, 1.0, block,
                "dPX", p)) {
      gMomentumAxisChanged = true;
      const double mean = (su + sd) / 2;
      if (mean > 0.0001) {
        const double f = spread.Sigma() / mean;
        if (f < 0.99) ScaleRecordSpreads(block, f);
      }
    }
    MomentumGate(block, parts, mirrored, w, p);
  }

  plane.beamSize = Convolution({&gates[0], &gates[1], &gates[2], &gates[3]}).Sigma();

  if (ownAngleCut && IsKinematicFragment(nucleus) && gOptions->FisMomCutForAngDist != 0 &&
      !CutKinematics(upstream, own.currA(), p))
    return false;
  return true;
}

}  // namespace

double SlitStep(BLOCK& block, Ccalc& nucleus) {
  if (gTargetBlock == nullptr) return 0;
  gTargetBlock->PhaseSpace().SetKey(kMomentumCoordinate, false);
  gMomentumAxisChanged = false;
  BLOCK* upstream = block.PrevEnabled();
  if (upstream != nullptr) {
    block.MomentumSpread() = upstream->MomentumSpread();
    for (int p = 0; p < 2; ++p) {
      BLOCK_Component& plane = block.Plane(p);
      const BLOCK_Component& source = upstream->Plane(p);
      EnsurePositions(plane);
      if (source.centredPositions) {
        *plane.positions = *source.centredPositions;
        *plane.centredPositions = *source.centredPositions;
        plane.positions->SetName("ou_S");
      }
      plane.spread = source.spread;
      plane.beamSize = source.beamSize;
      plane.secondValue = source.secondValue;
    }
  }
  if (!gTransportActive) return 0;
  for (int p = 0; p < 2; ++p) gPlaneReferenceMomentum[p] = ReferenceMomentum(block, upstream, nucleus, p);
  if (auto* buncher = dynamic_cast<BLOCK_Buncher*>(&block); buncher != nullptr && upstream != nullptr)
    BuncherKick(*buncher, *upstream, nucleus);
  for (int p = 0; p < 2; ++p) {
    if (!block.IsOptical() && !block.Plane(p).slits.IsEnabled()) continue;
    if (!PlaneSlitStep(block, upstream, nucleus, p)) return 0;
  }
  return block.Transmission(nullptr);
}

bool SlitCut(int n, double w, distribution* const* list, const distribution& window,
             distribution* cutOut, distribution* gate, int j, double coefficient, BLOCK& block,
             const char* label, int plane) {
  const distribution& part = *list[j];
  if (coefficient == 0) {
    if (gate != nullptr) *gate = part;
    return false;
  }
  std::vector<const distribution*> parts(list, list + n);
  parts[j] = &window;
  distribution passing = Mirrored(Convolution(parts));
  passing.DebugLabel("CUT gate_convI", block.GetLabel().c_str(), label, plane);
  double lo = 0, hi = 0;
  FlatTopWindow(passing, w, lo, hi);
  bool cut = part.LowX() < lo || part.HighX() > hi;
  if (cut) {
    if (!MoveOntoOverlap(passing, part)) passing.Clear();
    if (passing.MaxValue() > 0) {
      passing.MultiplyBy(*list[j], kInterpolateLagrange, true, false);
      passing.MakeRising();
      passing.NormalizeToMax(false);
      passing.DebugLabel("mult", block.GetLabel().c_str(), label, plane);
    } else {
      cut = false;
      block.Plane(plane).spaceFactor = 0;
    }
  }
  if (gate != nullptr) *gate = cut ? passing : part;
  if (cutOut != nullptr && cut && std::fabs(coefficient) > 1e-5) {
    distribution result(passing);
    if (coefficient != 1) result.ScaleX(1 / coefficient, true);
    result.MakeRising();
    *cutOut = result;
  }
  return cut;
}

void FlatTopWindow(distribution& f, double w, double& lo, double& hi) {
  const int n = f.GetN();
  auto value = [&](int i) { return i < 0 || i > n ? -1.0 : f.GetValue(i); };
  const double step = std::fabs(f.GetStep());
  const int k = step > 0 ? static_cast<int>(std::fabs(w) / step) : 0;
  int a = f.IndexOfMax(), b = a;
  double smallest = f.GetValue(a);
  for (int m = 1; m < k && (a > 0 || b < n); ++m) {
    if (value(b + 1) >= value(a - 1)) ++b;
    else --a;
    smallest = std::min({smallest, f.GetValue(a), f.GetValue(b)});
  }
  if (a == b && n > 0) {
    if (a == 0 || (a < n && value(a + 1) >= value(a - 1))) ++b;
    else --a;
    smallest = std::min({smallest, f.GetValue(a), f.GetValue(b)});
  }
  for (int i = a; i <= b; ++i) f.PutValue(i, smallest);
  f.ResetStatistics();
  lo = std::min(f.GetX(a), f.GetX(b));
  hi = std::max(f.GetX(a), f.GetX(b));
}

void ScaleRecordSpreads(BLOCK& block, double factor) {
  if (gTargetBlock != nullptr) {
    distrFour& record = gTargetBlock->PhaseSpace();
    for (int k : {kMomentumLowerSpread, kMomentumUpperSpread, kLowerXEntry, kUpperXEntry,
                  kLowerYEntry, kUpperYEntry}) {
      distribution2& d = record.Coordinate(k);
      for (int i = 0; i <= record.PointCount(); ++i) d.ScaleValueAt(i, factor);
    }
  }
  block.MomentumSpread().Scale(factor);
  block.Plane(0).spread.Scale(factor);
  block.Plane(1).spread.Scale(factor);
}

double RelativeSpread(std::span<const double> values) {
  if (values.empty()) return 0;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return std::fabs(*high - *low) / std::max(1.0, std::fabs(*high + *low) / 2);
}

}  // namespace zefa
