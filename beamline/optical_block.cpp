/*
 * Implements the transfer-map arithmetic shared by optical blocks. UpdateCumulativeMatrix
 * multiplies a block's own matrix onto the cumulative matrix of the nearest enabled optic
 * upstream, caches selected terms and then composes the second-order maps, so blocks have to be
 * updated from the line start downstream. PropagateBeam, the dispersion helpers and the ray
 * functions work from matrices prepared this way. Some charge methods change the global setting
 * nucleus, so the order in which blocks are tuned matters.
 */
#include "beamline/optical_block.h"

#include <algorithm>
#include <cmath>

#include "beamline/block_kinds.h"
#include "foundation/charge_state_setting.h"
#include "foundation/text_lines.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/random.h"
#include "settings/global_objects.h"

namespace zefa {

namespace {

inline constexpr double kOpticalFloor = 1e-10;

// The sign is lost: a tiny negative value also becomes +1e-10.
void FloorMagnitude(double& value) {
  if (std::fabs(value) < kOpticalFloor) value = kOpticalFloor;
}

}  // namespace

void HighOrderElement::Set(int order_, int output_, int unit_, const std::array<int, 6>& factors_,
                           double coefficient_) {
  order = order_;
  output = output_;
  unit = unit_;
  factors = factors_;
  coefficient = coefficient_;
}

bool HighOrderElement::SameTerm(const HighOrderElement& other) const {
  return order == other.order && output == other.output && factors == other.factors;
}

// The eight integers are order, output and the six factors. A null position before the coefficient
// is reached means the text ran out; the order then becomes -1 and the coefficient keeps its
// earlier value.
void HighOrderElement::Parse(const char* text) {
  std::array<int, 8> integers{};
  const char* position = text;
  bool complete = true;
  for (int& value : integers) {
    if (!position) {
      complete = false;
      break;
    }
    position = ReadIntToken(value, position);
  }
  if (!position) complete = false;
  if (complete) ReadDoubleToken(coefficient, position);
  unit = kUnitMm;
  order = complete ? integers[0] : -1;
  output = integers[1];
  std::copy(integers.begin() + 2, integers.end(), factors.begin());
}

// Even indices are lengths, odd ones are not rescaled. From mm to cm, a term with output 0 and
// factors 0, 0, 1 gets 0.1 for the output and 100 for its two length inputs, so the coefficient
// grows tenfold. The stored unit makes a repeated call harmless.
void HighOrderElement::SetLengthUnit(int newUnit) {
  if (unit == newUnit) return;
  const bool toCm = newUnit == kUnitCm;
  const double d = output % 2 != 0 ? 1.0 : (toCm ? 0.1 : 10.0);
  int evenFactors = 0;
  for (int i = 0; i < std::min(order, 6); ++i)
    if (factors[i] % 2 == 0) ++evenFactors;
  double e = std::pow(10.0, evenFactors);
  if (!toCm) e = 1 / e;
  coefficient *= e * d;
  unit = newUnit;
}

BLOCK_Optic::BLOCK_Optic(int kind, const char* label, BLOCK* after) : BLOCK(kind, label, after) {
  SetCategory(kFieldElement);
  ClearMatrices();
  for (int p = 0; p < 2; ++p) {
    SlitRange& slits = Plane(p).slits;
    slits.Enable();
    slits.SetShown(true);
    slits.SetSymmetric(true, kSwapInverted);
  }
}

void BLOCK_Optic::SetLengthMode(int method) {
  seMethod_ = method;
  if (method == kElementMethod) quadsBefore_ = quadsAfter_ = 0;
}

std::unique_ptr<FieldSetting> BLOCK_Optic::TakeField() {
  auto setting = std::make_unique<FieldSetting>();
  setting->mainField = MainField();
  return setting;
}

DerivedOptics BLOCK_Optic::TakeDerivedOptics() const {
  DerivedOptics optics;
  optics.own = own_;
  optics.cumulative = cumulative_;
  optics.rotatedCumulative = rotatedCumulative_;
  optics.ownSecond = ownSecond_;
  optics.cumulativeSecond = cumulativeSecond_;
  optics.highOrder = highOrder_;
  optics.beamAtExit.Assign(beamAtExit_);
  optics.beamRadius = beamRadius_;
  optics.ownTerms = ownTerms_;
  optics.rotatedTerms = rotatedTerms_;
  return optics;
}

// Puts matrices, cached terms and beam back together so that they agree with one another. The
// second- and third-order flags are not in the snapshot and keep their present values.
void BLOCK_Optic::PutDerivedOptics(const DerivedOptics& optics) {
  own_ = optics.own;
  cumulative_ = optics.cumulative;
  rotatedCumulative_ = optics.rotatedCumulative;
  ownSecond_ = optics.ownSecond;
  cumulativeSecond_ = optics.cumulativeSecond;
  highOrder_ = optics.highOrder;
  beamAtExit_.Assign(optics.beamAtExit);
  beamRadius_ = optics.beamRadius;
  ownTerms_ = optics.ownTerms;
  rotatedTerms_ = optics.rotatedTerms;
}

// Clears the order flags, both second-order maps and the listed terms; the first-order matrices
// stay untouched. The result is always true.
bool BLOCK_Optic::ClearMatrices() {
  secondOrder_ = thirdOrder_ = false;
  ZeroSecondOrder(ownSecond_);
  ZeroSecondOrder(cumulativeSecond_);
  highOrder_.Clear();
  return true;
}

// Listed terms count only while the third-order flag is on: terms of order 3 and 5 then give 5,
// and an empty list still gives 3.
int BLOCK_Optic::CalculationOrder() const {
  int order = secondOrder_ ? 2 : 1;
  if (thirdOrder_) {
    order = std::max(order, 3);
    for (const auto& term : highOrder_) order = std::max(order, term.order);
  }
  return order;
}

void BLOCK_Optic::SetUnits(int unit) {
  MATRIX::SetLengthUnit(own_, unit, kFirstOrderMatrix);
  MATRIX::SetLengthUnit(cumulative_, unit, kFirstOrderMatrix);
  SetSecondOrderUnit(ownSecond_, unit);
  SetSecondOrderUnit(cumulativeSecond_, unit);
  if (thirdOrder_)
    for (auto& term : highOrder_) term.SetLengthUnit(unit);
}

BLOCK_Optic* BLOCK_Optic::UpstreamOptic() const {
  BLOCK* previous = PrevEnabled();
  return previous ? static_cast<BLOCK_Optic*>(previous->FirstOpticalUpstream()) : nullptr;
}

// Reads the upstream block's cumulative matrix as it stands, so that block must have been updated
// first.
void BLOCK_Optic::UpdateCumulativeMatrix() {
  if (own_.UnitFlag() == kUnitCm) SetUnits(kUnitMm);
  BLOCK_Optic* upstream = UpstreamOptic();
  // A rotation by 90 degrees has true zeros on this diagonal, so that kind is left alone.
  if (GetKind() != kRotateBlock)
    for (int i : {kX, kA, kY, kB}) FloorMagnitude(own_(i, i));
  if (upstream)
    cumulative_ = MATRIX::Multiply(own_, upstream->cumulative_);
  else
    cumulative_ = own_;
  // The rotation stands on the right of the product, so it acts on the ray at the line start,
  // before the line's own matrix.
  OPTICAL_MATRIX rotation;
  RotationMatrix(rotation, -FrameRotation());
  rotatedCumulative_ = MATRIX::Multiply(cumulative_, rotation);
  // These are copies: a later change to the own matrix, for example through SetDispersion, reaches
  // the methods that use the cached terms only after the next update.
  ownTerms_ = {own_(kX, kX), own_(kY, kY), own_(kX, kDelta), own_(kY, kDelta),
               own_(kA, kA), own_(kB, kB), own_(kA, kDelta), own_(kB, kDelta)};
  rotatedTerms_ = {rotatedCumulative_(kX, kX), rotatedCumulative_(kY, kY),
                   rotatedCumulative_(kX, kDelta), rotatedCumulative_(kY, kDelta)};
  UpdateCumulativeSecondOrder();
}

void BLOCK_Optic::UpdateCumulativeSecondOrder() {
  BLOCK_Optic* upstream = UpstreamOptic();
  if (!upstream) {
    cumulativeSecond_ = ownSecond_;
    return;
  }
  // First- and second-order coefficients are combined below, so all four inputs have to be in the
  // same length unit. This may convert the upstream block's matrices in place.
  SetSecondOrderUnit(ownSecond_, kUnitMm);
  SetSecondOrderUnit(upstream->cumulativeSecond_, kUnitMm);
  MATRIX::SetLengthUnit(own_, kUnitMm, kFirstOrderMatrix);
  MATRIX::SetLengthUnit(upstream->cumulative_, kUnitMm, kFirstOrderMatrix);
  OPTICAL_MATRIX firstOrder;
  MATRIX::ComposeSecondOrder(own_, ownSecond_, firstOrder, cumulativeSecond_, upstream->cumulative_,
                             upstream->cumulative_, upstream->cumulativeSecond_, true);
}

// Sends each ray through the line up to the upstream block (x1) and up to this one (x2). What own
// x x1 fails to explain in x2 is linear in the unknown second-order coefficients, which a matrix
// inversion then yields. Both cumulative maps and the own first-order matrix must be set
// beforehand.
void BLOCK_Optic::DeriveOwnSecondOrder() {
  BLOCK_Optic* upstream = UpstreamOptic();
  if (!upstream) {
    ownSecond_ = cumulativeSecond_;
    return;
  }
  // Six coordinates have 6 x 7 / 2 = 21 distinct pair products, so 21 rays give a square system.
  constexpr int kTerms = 21;
  MATRIX products(kTerms, kTerms);
  std::array<VECTOR, kPhaseSpaceSize> residuals;
  for (auto& r : residuals) r = VECTOR(kTerms);
  for (int ray = 0; ray < kTerms; ++ray) {
    VECTOR x0(kPhaseSpaceSize), x1(kPhaseSpaceSize), x2(kPhaseSpaceSize);
    for (int i = 0; i < kPhaseSpaceSize; ++i) x0[i] = 0.1 + Random();
    TransportRay(x1, x0, upstream->cumulativeSecond_, &upstream->cumulative_);
    TransportRay(x2, x0, cumulativeSecond_, &cumulative_);
    const MATRIX linear = MATRIX::Multiply(own_, x1);
    int column = 0;
    // The columns run (0,0), (1,0), (1,1), (2,0) and so on; the loop that stores the coefficients
    // must walk the pairs in the same order.
    for (int k = 0; k < kPhaseSpaceSize; ++k)
      for (int l = 0; l <= k; ++l) products(ray, column++) = x1[k] * x1[l];
    for (int i = 0; i < kPhaseSpaceSize; ++i) residuals[i][ray] = x2[i] - linear(i, 0);
  }
  const MATRIX inverse = MATRIX::Invert(products);
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    const MATRIX coefficients = MATRIX::Multiply(inverse, residuals[i]);
    ownSecond_[i].Zero();
    int row = 0;
    for (int k = 0; k < kPhaseSpaceSize; ++k)
      for (int l = 0; l <= k; ++l, ++row) {
        const double c = coefficients(row, 0);
        // Coefficients of 1e-9 or less in magnitude are stored as exact zeros. Only the lower
        // triangle is filled, which is the part TransportRay reads.
        ownSecond_[i](k, l) = std::fabs(c) > 1e-9 ? c : 0;
      }
  }
}

// Needs an up-to-date cumulative matrix; the beam radius is refreshed here too, so the two stay in
// step.
const BEAM& BLOCK_Optic::PropagateBeam(const BEAM& initial) {
  MATRIX::PropagateSigma(beamAtExit_, cumulative_, initial);
  beamRadius_ = beamAtExit_.Radius();
  return beamAtExit_;
}

void BLOCK_Optic::SetCalibrationFile(const char* text) {
  calibrationFile_ = text ? FirstLine(text) : std::string();
}

// Null clears the name. A non-empty name makes MayComputeMatrices false and StepCount 0.
void BLOCK_Optic::SetMatrixFileName(const char* text) { mapFile_ = text ? FirstLine(text) : std::string(); }

bool BLOCK_Optic::IsLengthEditable() const {
  switch (GetKind()) {
    case kRotateBlock:
    case kShiftBlock:
    case kDelayBlock:
    case kFitBlock:
    case kRFseparBlock:
    case kSolenoidBlock:
    case kRFbuncherBlock:
      return false;
    case kDriftBlock: {
      const int type = static_cast<const BLOCK_Drift*>(this)->DriftType();
      return type == kBeamlineDrift || type == kStandardDrift;
    }
    default:
      return seMethod_ != kElementMethod;
  }
}

bool BLOCK_Optic::MayComputeMatrices() const {
  return seMethod_ == kElementMethod && remotePermission_ == 1 && mapFile_.empty();
}

// Selector 2 adds both fits, so two use values of 1 give 2; an unknown selector gives 0.
int BLOCK_Optic::StepCount(int which) const {
  if (seMethod_ == kSectionMethod || !mapFile_.empty()) return 0;
  switch (which) {
    case 0: return fieldFit_.use;
    case 1: return sFieldFit_.use;
    case 2: return fieldFit_.use + sFieldFit_.use;
    default: return 0;
  }
}

char BLOCK_Optic::TypeLetter() const {
  const bool element = seMethod_ == kElementMethod;
  switch (GetKind()) {
    case kDipoleBlock:
    case kWienBlock:
    case kElecDipBlock:
      return element ? 'E' : 'S';
    case kDriftBlock:
      return element ? 'e' : 's';
    case kRotateBlock:
    case kCompDipBlock:
    case kSolenoidBlock:
    case kFitBlock:
      return 'e';
    case kShiftBlock:
    case kGasFSBlock:
    case kRFseparBlock:
    case kRFbuncherBlock:
    case kDelayBlock:
      return 's';
    default:
      return 'm';
  }
}

// Leaves its charge on the global setting nucleus. For the kinds that break out, or a step outside
// the nucleus's list, the momentum is taken with whatever charge was set before.
double BLOCK_Optic::TuneForSettingNucleus() {
  Creglage& setting = *gSettingNucleus;
  switch (GetKind()) {
    case kDriftBlock:
    case kSolenoidBlock:
    case kRotateBlock:
    case kRFbuncherBlock:
      break;
    default:
      if (chargeStep_ >= 0 && chargeStep_ < setting.GetChargeStateCount())
        setting.SetQFromDouble(setting.GetChargeState(chargeStep_));
  }
  return Momentum(setting, -1, 0);
}

int BLOCK_Optic::StageCharge(const Creglage& nucleus) const {
  if (chargeStep_ >= 0 && chargeStep_ < nucleus.GetChargeStateCount()) return nucleus.GetChargeState(chargeStep_);
  return nucleus.GetQ();
}

// The momentum must be taken first, with the charge of this block's step; only then is the charge
// replaced. With Z = 50 and a charge change of 2, the rigidity uses Q = 48.
double BLOCK_Optic::SettingRigidity() {
  const double momentum = TuneForSettingNucleus();
  gSettingNucleus->SetQFromDouble(gSettingNucleus->GetZ() - chargeChange_);
  return BrhoFromMomentum(momentum, gSettingNucleus->GetQ());
}

void BLOCK_Optic::TakeUpstreamChargeChange() {
  const Creglage& setting = *gSettingNucleus;
  if (BLOCK* field = FirstFieldElementUpstream())
    chargeChange_ = static_cast<BLOCK_Optic*>(field)->ChargeChange();
  else
    chargeChange_ = setting.GetZ() - (setting.GetChargeStateCount() > 0 ? setting.GetChargeState(0) : setting.GetQ());
}

// Any plane other than 0 counts as vertical. The reference lets the setter and the floor write
// straight into the stored matrix.
double& BLOCK_Optic::DispersionElement(int plane, bool cumulative) {
  OPTICAL_MATRIX& m = cumulative ? cumulative_ : own_;
  return m(plane == 0 ? kX : kY, kDelta);
}

double BLOCK_Optic::Dispersion(int plane, bool cumulative) { return DispersionElement(plane, cumulative); }

void BLOCK_Optic::SetDispersion(int plane, bool cumulative, double value) {
  DispersionElement(plane, cumulative) = value;
}

void BLOCK_Optic::FloorDispersion(int plane, bool cumulative) {
  FloorMagnitude(DispersionElement(plane, cumulative));
}

double BLOCK_Optic::FlooredMainField() {
  const double field = MainField();
  return std::fabs(field) < kOpticalFloor ? kOpticalFloor : field;
}

// Flooring changes the stored matrix, not a copy. The factor 0.01 turns percent into a fraction: 2
// Tm at 20 mm/% gives 0.001 Tm per mm.
double BLOCK_Optic::BrhoPerMillimetre(int plane, bool cumulative) {
  FloorDispersion(plane, cumulative);
  return MainField() / Dispersion(plane, cumulative) * 0.01;
}

double BLOCK_Optic::MomentumOrAtBlock(const Creglage& nucleus, double momentum, double energy) {
  return momentum > 0 ? momentum : Momentum(nucleus, energy, 0);
}

double BLOCK_Optic::MomentumPerMillimetre(int plane, bool cumulative, const Creglage& nucleus,
                                          double momentum, double energy) {
  FloorDispersion(plane, cumulative);
  return MomentumOrAtBlock(nucleus, momentum, energy) / Dispersion(plane, cumulative) * 0.01;
}

double BLOCK_Optic::MillimetresPerMomentum(int plane, bool cumulative, const Creglage& nucleus,
                                           double momentum, double energy) {
  FloorDispersion(plane, cumulative);
  const double p = MomentumOrAtBlock(nucleus, momentum, energy);
  // The limit lies just above the 1e-10 floor, so a dispersion that was floored gives 0 instead of
  // a huge quotient.
  if (std::fabs(Dispersion(plane, cumulative)) < 1.1e-10 || std::fabs(p) < 1.1e-10) return 0;
  return 1 / MomentumPerMillimetre(plane, cumulative, nucleus, p, energy);
}

double BLOCK_Optic::PositionPerMomentum(int plane, const Creglage& nucleus, double momentum, double energy) {
  // Only this local copy is floored, so the cached term stays as it was. With 20 mm/% and 1000
  // MeV/c the result is 2 mm per MeV/c.
  double d = OwnDispersionFor(plane, nucleus);
  FloorMagnitude(d);
  const double p = MomentumOrAtBlock(nucleus, momentum, energy);
  return std::fabs(p) > 0.1 ? d * 100 / p : 0;
}

double BLOCK_Optic::AnglePerMomentum(int plane, const Creglage& nucleus, double momentum, double energy) {
  double d = ownTerms_[6 + plane];
  FloorMagnitude(d);
  const double p = MomentumOrAtBlock(nucleus, momentum, energy);
  return std::fabs(p) > 0.1 ? d * 100 / p : 0;
}

// Inverts x = magnification * x0 + dispersion * delta. With magnification -2, dispersion 20, x =
// 10 and delta = 1, the entrance position is (10 - 20) / -2 = 5 mm.
double BLOCK_Optic::BackProjectPosition(double x, double delta, int plane, const Creglage& nucleus) {
  const double magnification = ownTerms_[plane];
  // The comparison is strict, so a magnification floored to exactly 1e-10 does not pass and is
  // never used as a divisor.
  if (std::fabs(magnification) > kOpticalFloor)
    return (x - delta * OwnDispersionFor(plane, nucleus)) / magnification;
  BLOCK_Optic* upstream = UpstreamOptic();
  const int row = plane == 0 ? kX : kY;
  if (!upstream || std::fabs(upstream->cumulative_(row, row)) <= kOpticalFloor) return 0;
  return (x - delta * upstream->cumulative_(row, kDelta)) / upstream->cumulative_(row, row) *
             cumulative_(row, row) +
         delta * cumulative_(row, kDelta);
}

void RotationMatrix(MATRIX& m, double degrees) {
  m.SetIdentity();
  double c, s;
  // Right angles get exact values, because the cosine of a rounded 90 degrees is not exactly zero
  // and would leave small coupling terms.
  if (degrees == 0) {
    c = 1, s = 0;
  } else if (degrees == 90) {
    c = 0, s = 1;
  } else if (degrees == -90) {
    c = 0, s = -1;
  } else if (degrees == 180) {
    c = -1, s = 0;
  } else {
    c = std::cos(DegToRad(degrees));
    s = std::sin(DegToRad(degrees));
  }
  m(kX, kX) = m(kA, kA) = m(kY, kY) = m(kB, kB) = c;
  m(kX, kY) = m(kA, kB) = s;
  m(kY, kX) = m(kB, kA) = -s;
}

void TransportRay(VECTOR& out, const VECTOR& x, const SecondOrderMap& t, const MATRIX* m) {
  if (m)
    out.CopyFrom(MATRIX::Multiply(*m, x));
  else
    out = VECTOR(kPhaseSpaceSize);
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    double sum = 0;
    for (int j = 0; j < kPhaseSpaceSize; ++j)
      for (int k = 0; k <= j; ++k) sum += t[i](j, k) * x[j] * x[k];
    out[i] += sum;
  }
}

void TransportRayHighOrder(VECTOR& out, const VECTOR& x, const HighOrderList& terms,
                           const SecondOrderMap& t, const MATRIX* m, int order) {
  TransportRay(out, x, t, m);
  // Second-order terms are already in the result here, even for a requested order of 1.
  if (order <= 2) return;
  for (const auto& term : terms) {
    if (term.order > order || term.output < 0) continue;
    double product = term.coefficient;
    // Factors index the incoming ray, so the sequence of terms does not matter, and a repeated
    // index gives a power: coefficient 0.01, order 3 and factors 0, 0, 1 with x[0] = 2 and x[1] =
    // 3 add 0.12.
    for (int i = 0; i < std::min(term.order, 6); ++i) product *= x[term.factors[i]];
    out[term.output] += product;
  }
}

}  // namespace zefa
