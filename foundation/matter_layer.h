#pragma once
// Ctarget: one layer of matter crossed by the beam. The thickness is kept in eight
// units at once (micron, mg/cm2, both along the tilted path, and the same / 1000),
// with density, tilt angle, state of matter, thickness defect and detector resolutions.

#include <array>
#include <cstdint>
#include <string>

namespace zefa {

// Thickness unit index: bit 1 mass thickness, bit 2 effective (along the beam),
// bit 4 divided by 1000.
enum ThicknessUnit : int {
  kMicron = 0,
  kMgPerCm2 = 1,
  kMicronEffective = 2,
  kMgPerCm2Effective = 3,
  kMillimetre = 4,
  kGPerCm2 = 5,
  kMillimetreEffective = 6,
  kGPerCm2Effective = 7,
};
inline constexpr int kThicknessUnitCount = 8;

// Flag bits of a layer.
inline constexpr uint32_t kUnitBits = 0x7;
inline constexpr uint32_t kGasFlag = 8;
inline constexpr uint32_t kDefectInMicronsFlag = 16;
inline constexpr uint32_t kGasMixtureFlag = 256;

class Ctarget {
 public:
  Ctarget(double thickness = 1, int unit = kMicron);
  Ctarget(const Ctarget& other);
  Ctarget& operator=(const Ctarget& other) { Assign(other); return *this; }
  virtual ~Ctarget() = default;

  void Init(double thickness, int unit);
  void Assign(const Ctarget& other);
  // Every member as it stands, to the last bit (Assign derives the other
  // thickness units again and keeps some settings of its own).
  void CopyExactly(const Ctarget& other);

  // Thickness
  virtual void SetThickness(double value, int unit);
  void SetThicknessValue(double value) { SetThickness(value, GetUnit()); }
  void RecomputeThickness() { SetThicknessValue(GetThicknessInCurrentUnit()); }
  double GetThickness(int unit) const { return thickness_[unit & 7]; }
  double GetThicknessInCurrentUnit() const { return thickness_[GetUnit()]; }
  double GetEffectiveThicknessInCurrentUnit() const { return thickness_[GetUnit() | 2]; }
  double GetEffectiveMassThickness() const { return thickness_[kMgPerCm2Effective]; }
  int GetUnit() const { return static_cast<int>(flags_ & kUnitBits); }
  void SetUnit(int unit) { flags_ = (flags_ & ~kUnitBits) | (static_cast<uint32_t>(unit) & kUnitBits); }
  // Name of the unit (current unit when negative): style 1 plot markup, else plain.
  std::string UnitName(int style, int unit) const;
  // The effective thickness in the unit (current when negative), tidied, with its unit name.
  std::string EffectiveThicknessText(int style, int unit) const;

  // Density and tilt
  void SetDensity(double density);   // g/cm3; not above 0 becomes 1
  double GetDensity() const { return density_; }
  void SetAngle(double degrees);
  double GetAngle() const { return angle_; }

  // Flags
  uint32_t GetFlags() const { return flags_; }
  bool TestFlag(uint32_t mask) const { return (flags_ & mask) != 0; }
  void SetFlags(uint16_t mask) { flags_ |= mask; }
  void ClearFlags(uint16_t mask) { flags_ &= ~static_cast<uint32_t>(mask); }
  bool IsGas() const { return TestFlag(kGasFlag); }
  bool IsSolid() const { return !IsGas(); }
  void SetGas() { flags_ |= kGasFlag; }
  void ClearGas() { flags_ &= ~kGasFlag; }
  bool IsGasMixture() const { return TestFlag(kGasMixtureFlag); }
  bool IsMolecularFormula() const { return !IsGasMixture(); }
  void SetGasMixture() { flags_ |= kGasMixtureFlag; }
  void ClearGasMixture() { flags_ &= ~kGasMixtureFlag; }
  double GetMixtureMolarMass() const { return mixtureMolarMass_; }
  void SetMixtureMolarMass(double gramsPerMole) { mixtureMolarMass_ = gramsPerMole; }

  // Thickness defect (non-uniformity), kept in % and in microns
  bool IsDefectInMicrons() const { return TestFlag(kDefectInMicronsFlag); }
  void SetDefectInMicrons(bool inMicrons);
  void SetDefect(double value, int unit);   // unit 0 %, 1 micron
  // Whether the layer keeps a defect of that many microns as given; else it takes 0.1 %.
  bool KeepsDefectInMicrons(double microns) const;
  double GetDefect() const { return defect_[IsDefectInMicrons() ? 1 : 0]; }
  void UpdateDefect();
  double GetDefectInUnit(int unit) const { return defectByUnit_[unit & 7]; }
  double ScaledThickness3() const { return defectByUnit_[kMgPerCm2Effective]; }

  // Detector resolutions
  void SetEnergyResolution(int index, double value) { energyResolution_[index] = value > 0 ? value : 0; }
  void SetEnergyResolutionUnit(int unit) { energyResolutionUnit_ = unit; }
  int GetEnergyResolutionUnit() const { return energyResolutionUnit_; }
  double GetEnergyResolution(int index) const { return energyResolution_[index]; }
  double GetEnergyResolutionValue() const { return energyResolution_[energyResolutionUnit_ ? 1 : 0]; }
  void SetTofResolution(double ns) { if (ns >= 0) tofResolution_ = ns; }
  void SetXResolution(double mm) { if (mm >= 0) xResolution_ = mm; }
  void SetYResolution(double mm) { if (mm >= 0) yResolution_ = mm; }
  double GetTofResolution() const { return tofResolution_; }
  double GetXResolution() const { return xResolution_; }
  double GetYResolution() const { return yResolution_; }

 private:
  bool defectEnabled_ = true;
  double mixtureMolarMass_ = -1;
  uint32_t flags_ = 0;
  std::array<double, kThicknessUnitCount> thickness_{};
  double density_ = 0.5;
  double angle_ = 0;
  int energyResolutionUnit_ = 1;
  std::array<double, 2> energyResolution_{};
  double tofResolution_ = 0;
  double xResolution_ = 0;
  double yResolution_ = 0;
  std::array<double, kThicknessUnitCount> defectByUnit_{};
  std::array<double, 2> defect_{};
};

}  // namespace zefa
