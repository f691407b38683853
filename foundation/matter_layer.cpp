/*
 * Keeps the eight thicknesses of a layer in step with its density and tilt, and the defect in step
 * with the thickness. A new thickness, density or angle ends in SetThickness, which takes the
 * number in the current unit as given, derives the other seven and then calls UpdateDefect. The
 * unit index sits in the low three bits of flags_, so replacing flags_ also changes which
 * thickness is current.
 */
#include "foundation/matter_layer.h"

#include <algorithm>
#include <cmath>

#include "foundation/kinematics.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "settings/resolution_defaults.h"

namespace zefa {

namespace {
struct UnitNames {
  const char* plain;
  const char* markup;
};
// Indexed by ThicknessUnit. An effective unit has the same names as its plain partner, so
// EffectiveThicknessText can pass the unit on without bit 2.
constexpr std::array<UnitNames, kThicknessUnitCount> kUnitNames = {{
    {"micron", "µm"}, {"mg/cm2", "mg/cm$2$"}, {"micron", "µm"}, {"mg/cm2", "mg/cm$2$"},
    {"mm", "mm"},     {"g/cm2", "g/cm$2$"},   {"mm", "mm"},     {"g/cm2", "g/cm$2$"},
}};
}  // namespace

Ctarget::Ctarget(double thickness, int unit) { Init(thickness, unit); }

Ctarget::Ctarget(const Ctarget& other) {
  // Assign leaves defectEnabled_ and mixtureMolarMass_ alone, so Init has to give them their
  // values first.
  Init(1, kMicron);
  Assign(other);
}

void Ctarget::Init(double thickness, int unit) {
  const ResolutionDefaults& defaults = gResolutionDefaults;
  flags_ = 0;
  angle_ = 0;
  density_ = 0.5;
  defectEnabled_ = true;
  mixtureMolarMass_ = -1;
  SetDefectInMicrons(defaults.defectUnit != 0);
  defect_ = {defaults.defectPercent, defaults.defectMicrons};
  energyResolution_ = {defaults.energyPercent, defaults.energyMeV};
  energyResolutionUnit_ = defaults.energyUnit;
  // Comes after density, angle and defect, since it derives the other units and the defect from
  // them.
  SetThickness(thickness, unit);
  tofResolution_ = defaults.timeResolution;
  xResolution_ = defaults.xResolution;
  yResolution_ = defaults.yResolution;
}

void Ctarget::Assign(const Ctarget& other) {
  if (&other == this) return;
  flags_ = other.flags_;
  angle_ = other.angle_;
  SetDensity(other.density_);
  SetThickness(other.GetThicknessInCurrentUnit(), other.GetUnit());
  // After the thickness: a defect in microns is only kept against the final thickness.
  SetDefect(other.GetDefect(), other.IsDefectInMicrons() ? 1 : 0);
  energyResolution_ = other.energyResolution_;
  energyResolutionUnit_ = other.energyResolutionUnit_;
  tofResolution_ = other.tofResolution_;
  xResolution_ = other.xResolution_;
  yResolution_ = other.yResolution_;
}

void Ctarget::CopyExactly(const Ctarget& other) {
  defectEnabled_ = other.defectEnabled_;
  mixtureMolarMass_ = other.mixtureMolarMass_;
  flags_ = other.flags_;
  thickness_ = other.thickness_;
  density_ = other.density_;
  angle_ = other.angle_;
  energyResolutionUnit_ = other.energyResolutionUnit_;
  energyResolution_ = other.energyResolution_;
  tofResolution_ = other.tofResolution_;
  xResolution_ = other.xResolution_;
  yResolution_ = other.yResolution_;
  defectByUnit_ = other.defectByUnit_;
  defect_ = other.defect_;
}

void Ctarget::SetThickness(double value, int unit) {
  if (density_ <= 0) density_ = 1.0;
  // 1 micron is 1e-4 cm, so a density of 2.7 g/cm3 gives 0.27 mg/cm2 per micron.
  const double mgPerMicron = 0.1 * density_;
  const int u = unit & 7;
  SetUnit(u);
  thickness_[u] = value;

  const double pathFactor = std::max(InverseCosine(angle_), 0.0001);
  const double cosine = std::max(1 / pathFactor, 0.0001);
  double micron = value;
  // Undoes the unit bit by bit to reach plain microns. With density 2.7 and path factor 2, 0.054
  // in unit 7 becomes 54, then 27, then 100 micron.
  if (u & 4) micron *= 1000;
  if (u & 2) micron *= cosine;
  if (u & 1) micron /= mgPerMicron;
  thickness_[kMicron] = micron;

  // Every other unit in index order, from the values as they stand.
  auto derive = [&](int i, double v) {
    // The entered number is not derived again, so repeated recomputing cannot make it drift by
    // rounding.
    if (i != u) thickness_[i] = v;
  };
  // The order matters: unit 3 reads unit 1, and units 4 to 7 read units 0 to 3.
  derive(1, mgPerMicron * thickness_[0]);
  derive(2, pathFactor * thickness_[0]);
  derive(3, pathFactor * thickness_[1]);
  for (int i = 4; i < kThicknessUnitCount; ++i) derive(i, 0.001 * thickness_[i - 4]);
  UpdateDefect();
}

// Holds the number in the current unit: a layer given in mg/cm2 keeps its mg/cm2 and changes its
// microns.
void Ctarget::SetDensity(double density) {
  density_ = density > 0 ? density : 1.0;
  RecomputeThickness();
}

void Ctarget::SetAngle(double degrees) {
  angle_ = degrees;
  RecomputeThickness();
}

std::string Ctarget::UnitName(int style, int unit) const {
  const UnitNames& names = kUnitNames[(unit < 0 ? GetUnit() : unit) & 7];
  return style == 1 ? names.markup : names.plain;
}

std::string Ctarget::EffectiveThicknessText(int style, int unit) const {
  if (unit < 0) unit = GetUnit();
  const double x = thickness_[(unit & 7) | 2];
  const char* format = x > 100000 ? "%.1g" : x > 1000 ? "%.1f" : x > 0.1 ? "%.2f" : x > 0 ? "%.2e" : "%f";
  std::string text = Format(format, x);
  TrimNumberText(text);
  return text + " " + UnitName(style, unit);
}

void Ctarget::SetDefectInMicrons(bool inMicrons) {
  if (inMicrons)
    flags_ |= kDefectInMicronsFlag;
  else
    flags_ &= ~kDefectInMicronsFlag;
}

void Ctarget::SetDefect(double value, int unit) {
  SetDefectInMicrons(unit != 0);
  defect_[unit != 0 ? 1 : 0] = value;
  UpdateDefect();
}

bool Ctarget::KeepsDefectInMicrons(double microns) const {
  const double t = thickness_[kMicron];
  return microns >= 0 && microns <= t && t > 0;  // any layer with a thickness, however thin
}

void Ctarget::UpdateDefect() {
  if (!defectEnabled_) return;
  double percent = defect_[0];
  if (IsDefectInMicrons()) {
    const double microns = defect_[1];
    // 2 micron on a 50 micron layer is 4 %; 60 micron does not fit, so it becomes 0.1 %, or 0.05
    // micron.
    percent = KeepsDefectInMicrons(microns) ? 100 * microns / std::abs(thickness_[kMicron]) : 0.1;
  }
  // The negated test also catches NaN.
  if (percent > 100 || !(percent >= 0)) percent = 1;
  for (int i = 0; i < kThicknessUnitCount; ++i) defectByUnit_[i] = std::abs(percent * thickness_[i] * 0.01);
  // Both forms are written back, so a refused micron value is replaced and does not return when
  // the layer grows.
  defect_[1] = defectByUnit_[kMicron];
  defect_[0] = percent;
}

}  // namespace zefa
