#pragma once
// Compound: a layer of matter made of up to five elements (CIngradient: an element
// with its atom count in the formula), with fractions, mean mass, default density,
// formula name and target atoms per millibarn.

#include <array>
#include <string>

#include "foundation/chart_tables.h"
#include "foundation/matter_layer.h"
#include "foundation/nucleus.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

class CIngradient : public Celement {
 public:
  CIngradient(bool used = false, int Z = 14);

  int GetAtoms() const { return atoms_; }
  bool IsUsed() const { return used_; }
  double GetAtomFraction() const { return atomFraction_; }
  double GetMassFraction() const { return massFraction_; }
  void SetAtoms(int atoms) { atoms_ = atoms; }
  void SetUsed(bool used) { used_ = used; }
  void SetAtomFraction(double fraction) { atomFraction_ = fraction; }
  void SetMassFraction(double fraction) { massFraction_ = fraction; }
  void SetZ(int Z) { Set(Z, -1, -1); }
  void SetFromText(std::string text) { Parse(text); }
  // The element symbol alone.
  std::string GetSymbolText() const { return Celement::GetText(7); }

 private:
  int atoms_ = 1;
  bool used_ = false;
  double atomFraction_ = 0;
  double massFraction_ = 0;
};

inline constexpr int kMaxComponents = 5;
// Atoms of one component in a molecule: sums over the components stay within an int.
inline constexpr int kMaxComponentAtoms = 1000000;
static_assert(kAtomCountRange.hi == kMaxComponentAtoms, "the atom counts a component keeps");

// The atomic weight a component of element Z keeps (Celement::SetAtomicWeight): from Z to
// Z + kChartMaxN; another weight would be replaced by Z.
inline QuantityRange ComponentMassRange(int Z) {
  return {static_cast<double>(Z), static_cast<double>(Z + kChartMaxN), true, true, "u"};
}

class Compound : public Ctarget {
 public:
  Compound(int Z = 6, double thickness = 1, int unit = kMicron);
  Compound(const Compound& other);
  Compound& operator=(const Compound& other) { Assign(other); return *this; }

  void Assign(const Compound& other);
  // Every member as it stands, to the last bit (Assign derives the fractions,
  // the density and the thicknesses again).
  void CopyExactly(const Compound& other);

  // Components; the setters act only on used components (and i in 0..4).
  bool IsComponentUsed(int i) const { return IsIndex(i) && components_[i].IsUsed(); }
  void SetComponentUsed(int i, bool used, bool updateDensity);
  // Clamped to 0..kMaxComponentAtoms.
  void SetComponentAtoms(int i, int atoms, bool updateDensity);
  void SetComponentZ(int i, int Z, bool updateDensity);   // Z clamped to 1..103
  void SetComponentFromText(int i, const std::string& text, bool updateDensity);
  void SetComponentMass(int i, double mass);
  void SetAtomFraction(int i, double value);
  void SetMassFraction(int i, double value);
  int GetComponentZ(int i) const { return components_[i].GetZ(); }
  int GetComponentN(int i) const { return components_[i].GetN(); }
  int GetComponentA(int i) const { return components_[i].GetA(); }
  int GetComponentAtoms(int i) const { return components_[i].GetAtoms(); }
  double GetComponentMass(int i) const { return components_[i].GetAtomicWeight(); }
  double GetComponentFraction(int i) const { return components_[i].GetAtomFraction(); }
  double GetComponentMassFraction(int i) const { return components_[i].GetMassFraction(); }
  std::string GetComponentText(int i) const { return components_[i].GetSymbolText(); }
  const CIngradient& GetComponent(int i) const { return components_[i]; }

  bool IsMultiComponent() const { return multiComponent_; }
  void SetMultiComponent() { multiComponent_ = true; }
  void ClearExtraComponents();
  bool HasExtraComponents() const;
  int UsedComponentCount() const;

  // Derived quantities
  double MolarMass() const;           // g/mol of the formula
  double GetMeanAtomicMass() const { return meanAtomicMass_; }
  double GetMeanZ() const { return meanZ_; }
  void UpdateFractions();
  // Density from the elements, or of the ideal gas at 760 Torr and 293.15 K.
  double UpdateDensity();
  // The formula name: "C", "N2" (gas), "H2O".
  const std::string& BuildName();
  // Name, then for mode 1 the thickness, for mode 2 and above "(thickness)"
  // (mode 3 with plot markup); " " for a layer without thickness unless mode is -1.
  std::string GetText(int mode);
  bool IsSame(const Compound& other) const;
  // Target atoms per cm2 expressed per millibarn: cross section (mb) x this = probability.
  double AtomsPerMillibarn() const;

  // Component used by fusion reactions
  int GetFusionComponent() { return ValidateFusionComponent(); }
  void SetFusionComponent(int i);
  int GetFusionComponentZ() { return components_[ValidateFusionComponent()].GetZ(); }
  std::string GetFusionComponentName() { return components_[ValidateFusionComponent()].GetSymbolText(); }
  const CIngradient& GetFusionComponentObject() const { return components_[fusionComponent_]; }
  int ValidateFusionComponent();
  void MoveFusionComponentFirst();

 private:
  static bool IsIndex(int i) { return i >= 0 && i < kMaxComponents; }
  void AfterComponentChange(bool updateDensity);

  std::array<CIngradient, kMaxComponents> components_;
  std::string name_;
  double meanAtomicMass_ = 0;
  double meanZ_ = 0;
  bool multiComponent_ = true;
  int fusionComponent_ = 0;
};

// Density of the component's element: the gas table when gas is set, else the solid table.
double ElementDensity(const CIngradient& component, bool gas);

}  // namespace zefa
