/*
 * Keeps a layer's formula and derives its name, fractions, mean mass and charge, density and
 * target atoms from it. A change of a component's use, element or atom count goes through
 * AfterComponentChange, which rebuilds the name and, on request, the density. UpdateDensity
 * refreshes the fractions first, so a run of changes can pass false and end with one
 * UpdateDensity. Slot 0 stays in use throughout, and the counting and fusion code relies on that.
 * The fusion component is a slot index that can go stale when slots are dropped;
 * ValidateFusionComponent puts it right.
 */
#include "foundation/compound.h"

#include <algorithm>
#include <utility>

#include "foundation/compound_atoms.h"
#include "foundation/constants.h"
#include "foundation/element_tables.h"

namespace zefa {

namespace {
constexpr int kSilicon = 14;
constexpr int kMaxComponentZ = 103;
// Ideal gas at 760 Torr and 293.15 K with R = 62.36 L Torr / (mol K), in g/cm3 per g/mol.
constexpr double kIdealGasDensityPerMolarMass = 1.0 / 62.36 / 293.15 * 760 * 0.001;
}  // namespace

CIngradient::CIngradient(bool used, int Z) : Celement(Z, -1, -1, true), used_(used) {}

double ElementDensity(const CIngradient& component, bool gas) {
  const int Z = component.GetZ();
  // An element outside the gas table gets 0.001 g/cm3 instead of an index past its end.
  if (gas) return Z >= 0 && Z <= kMaxZ ? gGasDensities[Z] : 0.001;
  return SolidDensity(Z);
}

Compound::Compound(int Z, double thickness, int unit) : Ctarget(thickness, unit) {
  components_[0] = CIngradient(true, Z);
  for (int i = 1; i < kMaxComponents; ++i) components_[i] = CIngradient(false, kSilicon);
  BuildName();
  UpdateDensity();
}

Compound::Compound(const Compound& other) : Ctarget(other), fusionComponent_(other.fusionComponent_) {
  components_[0] = CIngradient(true, other.GetComponentZ(0));
  // Assign skips the unused slots of the other compound, so they get a defined element here.
  for (int i = 1; i < kMaxComponents; ++i) components_[i] = CIngradient(false, kSilicon);
  Assign(other);
}

void Compound::Assign(const Compound& other) {
  if (&other == this) return;
  multiComponent_ = other.multiComponent_;
  for (int i = 0; i < kMaxComponents; ++i) {
    const CIngradient& from = other.components_[i];
    // The use flag goes first because the other setters ignore an unused slot, and the element
    // goes before the mass because the range of weights a component keeps depends on Z.
    SetComponentUsed(i, from.IsUsed(), false);
    SetComponentZ(i, from.GetZ(), false);
    SetComponentAtoms(i, from.GetAtoms(), false);
    SetComponentMass(i, from.GetAtomicWeight());
  }
  if (other.IsGas())
    SetGas();
  else
    ClearGas();
  UpdateDensity();
  // Comes after UpdateDensity, so that the density calculated from the elements cannot overwrite
  // what the base class takes over.
  Ctarget::Assign(other);
  fusionComponent_ = other.fusionComponent_;
}

void Compound::CopyExactly(const Compound& other) {
  Ctarget::CopyExactly(other);
  components_ = other.components_;
  // The array assignment above brings the atoms, use flags and fractions; this loop repeats the
  // inherited element part with its own exact copy.
  for (int i = 0; i < kMaxComponents; ++i) components_[i].CopyExactly(other.components_[i]);
  name_ = other.name_;
  meanAtomicMass_ = other.meanAtomicMass_;
  meanZ_ = other.meanZ_;
  multiComponent_ = other.multiComponent_;
  fusionComponent_ = other.fusionComponent_;
}

void Compound::AfterComponentChange(bool updateDensity) {
  BuildName();
  if (updateDensity) UpdateDensity();
}

void Compound::SetComponentUsed(int i, bool used, bool updateDensity) {
  if (!IsIndex(i)) return;
  if (i == 0 && !used) return;
  // Extra slots can be switched on only in multi-component mode, but switching them off is allowed
  // in either mode; ClearExtraComponents needs that, as it clears the mode first.
  if (used && i > 0 && !multiComponent_) return;
  if (components_[i].IsUsed() == used) return;
  components_[i].SetUsed(used);
  AfterComponentChange(updateDensity);
}

void Compound::SetComponentAtoms(int i, int atoms, bool updateDensity) {
  if (!IsComponentUsed(i)) return;
  components_[i].SetAtoms(std::clamp(atoms, 0, kMaxComponentAtoms));
  AfterComponentChange(updateDensity);
}

void Compound::SetComponentZ(int i, int Z, bool updateDensity) {
  if (!IsComponentUsed(i)) return;
  components_[i].SetZ(std::clamp(Z, 1, kMaxComponentZ));
  AfterComponentChange(updateDensity);
}

void Compound::SetComponentFromText(int i, const std::string& text, bool updateDensity) {
  if (!IsComponentUsed(i)) return;
  components_[i].SetFromText(text);
  AfterComponentChange(updateDensity);
}

void Compound::SetComponentMass(int i, double mass) {
  if (!IsComponentUsed(i)) return;
  components_[i].SetAtomicWeight(mass);
  // Only fractions and means follow the new mass; the density stays until the next UpdateDensity.
  UpdateFractions();
}

void Compound::SetAtomFraction(int i, double value) {
  // A value set here lasts until the next UpdateFractions, which calculates it again from the atom
  // counts.
  if (IsIndex(i)) components_[i].SetAtomFraction(components_[i].IsUsed() ? value : 0);
}

void Compound::SetMassFraction(int i, double value) {
  if (IsIndex(i)) components_[i].SetMassFraction(components_[i].IsUsed() ? value : 0);
}

void Compound::ClearExtraComponents() {
  multiComponent_ = false;
  for (int i = 1; i < kMaxComponents; ++i) SetComponentUsed(i, false, true);
}

bool Compound::HasExtraComponents() const {
  return std::any_of(components_.begin() + 1, components_.end(),
                     [](const CIngradient& c) { return c.IsUsed(); });
}

int Compound::UsedComponentCount() const {
  return 1 + static_cast<int>(std::count_if(components_.begin() + 1, components_.end(),
                                            [](const CIngradient& c) { return c.IsUsed(); }));
}

double Compound::MolarMass() const {
  double mass = 0;
  for (const CIngradient& c : components_)
    if (c.IsUsed()) mass += c.GetAtoms() * c.GetAtomicWeight();
  return mass;
}

// For H2O with weights 1.008 and 15.999 the sums are 3 atoms, mass 18.015 and charge 10: hydrogen
// gets atom fraction 0.667 and mass fraction 0.112, the mean mass is 6.005 and the mean Z 3.33.
void Compound::UpdateFractions() {
  double atoms = 0, mass = 0, charge = 0;
  for (const CIngradient& c : components_) {
    if (!c.IsUsed()) continue;
    atoms += c.GetAtoms();
    mass += c.GetAtoms() * c.GetAtomicWeight();
    charge += c.GetAtoms() * c.GetZ();
  }
  // Atom counts may all be 0; the divisors then become 1, which leaves the fractions 0 and both
  // means 1.
  if (atoms == 0) atoms = 1;
  if (mass == 0) mass = 1;
  if (charge == 0) charge = 1;
  for (CIngradient& c : components_) {
    c.SetAtomFraction(c.IsUsed() ? c.GetAtoms() / atoms : 0);
    c.SetMassFraction(c.IsUsed() ? c.GetAtoms() * c.GetAtomicWeight() / mass : 0);
  }
  meanAtomicMass_ = mass / atoms;
  meanZ_ = charge / atoms;
}

double Compound::UpdateDensity() {
  UpdateFractions();
  double density = 0;
  if (IsGas()) {
    // N2 with molar mass 28.014 gives about 0.001165 g/cm3. The atom count matters here: a single
    // N would give half of that.
    density = MolarMass() * kIdealGasDensityPerMolarMass;
  } else {
    // The mean is weighted by atom fraction, not by mass fraction.
    for (const CIngradient& c : components_) density += c.GetAtomFraction() * ElementDensity(c, false);
  }
  SetDensity(density);
  return GetDensity();
}

const std::string& Compound::BuildName() {
  // A solid of one element is named by its symbol alone whatever its atom count, while a gas shows
  // the count, since its density depends on it.
  const bool withCounts = HasExtraComponents() || IsGas();
  name_.clear();
  for (const CIngradient& c : components_) {
    if (!c.IsUsed()) continue;
    name_ += c.GetSymbolText();
    if (c.GetAtoms() != 1 && withCounts) name_ += std::to_string(c.GetAtoms());
  }
  return name_;
}

std::string Compound::GetText(int mode) {
  if (mode != -1 && GetEffectiveMassThickness() == 0) return " ";
  std::string text = BuildName();
  if (mode <= 0) return text;
  text += mode >= 2 ? " (" : " ";
  // Modes 1, 2 and 3 reach the thickness text as -1, 0 and 1.
  text += EffectiveThicknessText(mode - 2, GetUnit());
  if (mode >= 2) text += ")";
  return text;
}

// Slots are compared by position, so the same elements in another order count as different.
// Weights and density may differ by 1 %; the thickness takes no part.
bool Compound::IsSame(const Compound& other) const {
  for (int i = 0; i < kMaxComponents; ++i) {
    const CIngradient& mine = components_[i];
    const CIngradient& theirs = other.components_[i];
    if (mine.IsUsed() != theirs.IsUsed()) return false;
    if (!mine.IsUsed()) continue;
    if (mine.GetZ() != theirs.GetZ() || mine.GetN() != theirs.GetN() || mine.GetAtoms() != theirs.GetAtoms())
      return false;
    const double mass = mine.GetAtomicWeight();
    if (theirs.GetAtomicWeight() < 0.99 * mass || theirs.GetAtomicWeight() > 1.01 * mass) return false;
  }
  const double density = other.GetDensity();
  if (GetDensity() < 0.99 * density || GetDensity() > 1.01 * density) return false;
  return IsGas() == other.IsGas() && fusionComponent_ == other.fusionComponent_;
}

double Compound::AtomsPerMillibarn() const { return GetEffectiveMassThickness() * AtomsPerMillibarnPerMg(*this); }

// Divides 1e-27 cm2 per millibarn by the mean mass of one atom in mg. Carbon at 12.011 u has
// 1.994e-20 mg per atom, which gives about 5.01e-8. The sums are taken afresh, so the result does
// not depend on an earlier UpdateFractions.
double AtomsPerMillibarnPerMg(const Compound& compound) {
  double atoms = 0, mass = 0;
  for (int i = 0; i < kMaxComponents; ++i) {
    const CIngradient& c = compound.GetComponent(i);
    if (!c.IsUsed()) continue;
    atoms += c.GetAtoms();
    mass += c.GetAtoms() * c.GetAtomicWeight();
  }
  if (atoms == 0) atoms = 1;
  if (mass == 0) mass = 1;
  const double meanAtomMg = mass * kAtomicMassUnitMg / atoms;
  return kCm2PerMillibarn / meanAtomMg;
}

void Compound::SetFusionComponent(int i) {
  fusionComponent_ = i;
  ValidateFusionComponent();
}

int Compound::ValidateFusionComponent() {
  if (IsComponentUsed(fusionComponent_)) return fusionComponent_;
  // Fractions may be out of date after changes made without a density update. The heaviest share
  // then wins, a tie going to the lower slot: in H2O oxygen (0.888) is chosen over hydrogen
  // (0.112).
  UpdateFractions();
  int best = 0;
  for (int i = 1; i < kMaxComponents; ++i)
    if (components_[i].IsUsed() && components_[i].GetMassFraction() > components_[best].GetMassFraction())
      best = i;
  fusionComponent_ = best;
  return best;
}

void Compound::MoveFusionComponentFirst() {
  const int i = ValidateFusionComponent();
  if (i == 0) return;
  // The validated slot is in use, so slot 0 is still in use after the swap.
  std::swap(components_[0], components_[i]);
  fusionComponent_ = 0;
}

}  // namespace zefa
