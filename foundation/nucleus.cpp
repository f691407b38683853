/*
 * Builds a nucleus from numbers, a material or a text, and derives its masses and display text.
 * The constructors, Assign and Parse all end in Set, which keeps Z, N, A, charge, symbol, weight
 * and parity consistent with each other; CopyExactly bypasses it and copies the members as they
 * stand. Element mode decides what a missing N means: the N implied by the atomic weight, or 0
 * without that mode. The masses build on the excess from gMassModel, so they depend on that global
 * being set.
 */
#include "foundation/nucleus.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/element_tables.h"
#include "foundation/ionization.h"
#include "foundation/mass_model.h"
#include "foundation/mechanisms.h"
#include "foundation/nucleus_text.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Mass number that the standard atomic weight of Z implies.
int MassNumberFromWeight(int Z) {
  // With N below 0 in element mode, Set keeps the N rounded from the atomic weight.
  Celement element(Z, -1, -1, true);
  return element.GetA();
}

}  // namespace

Celement::Celement(int Z, int N, int Q, bool elementMode) : elementMode_(elementMode) { Set(Z, N, Q); }

Celement::Celement(const Celement& other) : elementMode_(other.elementMode_) {
  Set(other.Z_, other.N_, other.Q_);
}

Celement::Celement(const Compound& material) { SetFromCompound(material); }

void Celement::SetFromCompound(const Compound& material) {
  elementMode_ = true;
  Set(material.GetComponentZ(0), material.GetComponentN(0), -1);
}

// The code is Z x 1000 + N, so 28030 gives Z 28 and N 30; the charge of -1 becomes Z in Set.
void Celement::SetFromZNCode(int code) { Set(code / 1000, code % 1000, -1); }

void Celement::Set(int Z, int N, int Q) {
  if (Z < 1) Z = elementMode_ ? 1 : 0;
  Z_ = Z;
  // Must come before N is stored, because SetAtomicWeight overwrites N_ with the value from the
  // weight. A given N then replaces it, and in element mode a negative N leaves it in place.
  SetAtomicWeight(AtomicWeight(Z));
  if (N >= 0)
    N_ = N;
  else if (!elementMode_)
    N_ = 0;
  // A charge of 0 or less means fully stripped, so a copy made through Set turns a stored Q of 0
  // into Z.
  Q_ = Q > 0 ? Q : Z;
  A_ = Z_ + N_;
  symbol_ = ElementSymbol(Z_);
  // 0 is even-even, 1 odd N only, 2 odd Z only, 3 odd-odd.
  parity_ = 2 * (Z_ % 2) + (N_ % 2);
}

void Celement::Assign(const Celement& other) {
  if (&other == this) return;
  elementMode_ = other.elementMode_;
  Set(other.Z_, other.N_, other.Q_);
}

void Celement::CopyExactly(const Celement& other) {
  Z_ = other.Z_;
  N_ = other.N_;
  A_ = other.A_;
  Q_ = other.Q_;
  symbol_ = other.symbol_;
  atomicWeight_ = other.atomicWeight_;
  elementMode_ = other.elementMode_;
  parity_ = other.parity_;
}

void Celement::SetAtomicWeight(double weight) {
  atomicWeight_ = weight;
  const double excess = weight - Z_;
  if (excess > 0 && excess <= kChartMaxN) {  // else (a NaN, an infinity, a weight no nucleus has) as none
    N_ = static_cast<int>(excess);
    // Rounds to the nearest neutron number, an exact half going down: weight 63.546 with Z 29
    // leaves 34.546, so N is 35 and A is 64.
    if (excess - N_ > 0.5) ++N_;
  } else {
    atomicWeight_ = Z_;
    N_ = 0;
  }
  A_ = Z_ + N_;
  parity_ = 2 * (Z_ % 2) + (N_ % 2);
}

bool Celement::Parse(std::string& text) {
  elementMode_ = true;
  const size_t end = NucleusTextEnd(text);
  int massNumber = 0;
  int Z = 1;
  int charge = 1;
  // Every exit stores a usable nucleus. Without a recognised symbol Z and charge stay 1, and a
  // mass number of 0 gives N = -1, which element mode replaces by the N from the weight.
  auto finish = [&](bool named) {
    Set(Z, massNumber - Z, charge);
    return named;
  };

  size_t i = 0;
  if (!ReadMassNumber(text, end, i, massNumber)) return finish(false);

  CorrectSymbolCase(text, i, end);
  const char first = text[i];
  int symbolLength = 2;
  // Two letters are tried before one, so "Co" is not taken for "C" followed by other text.
  int found = FindElementBySymbol(first, CharBefore(text, i + 1, end));
  if (found < 0) {
    symbolLength = 1;
    found = FindElementBySymbol(first, ' ');
  }
  if (found < 0) return finish(false);

  Z = found;
  charge = Z;
  // A missing mass number, or one smaller than Z, is replaced by that of the atomic weight.
  if (massNumber < 1 || massNumber < Z) massNumber = MassNumberFromWeight(Z);
  i += symbolLength;
  while (i < end && text[i] < '0') ++i;
  if (i >= end) return finish(true);
  const int readCharge = ReadNucleusNumber(text.c_str() + i);
  // A charge outside 1..Z is ignored and the ion stays fully stripped.
  if (readCharge > 0 && readCharge <= Z) charge = readCharge;
  return finish(true);
}

bool Celement::IsSettingNucleus() const { return gProjectile && IsSameNucleus(*gProjectile); }

double Celement::GetMassExcess(bool wantError) const {
  if (IsEmpty() || !gMassModel) return 0;
  double error = 0;
  const double excess = gMassModel->GetMassExcess(*this, &error);
  return wantError ? error : excess;
}

double Celement::GetAtomicMass() const {
  if (IsEmpty()) return 0;
  return A_ + GetMassExcess() * kInverseAtomicMassUnitMeV;
}

double Celement::GetMassWithCharge(int q) const {
  if (IsEmpty()) return 0;
  q = std::clamp(q, 0, std::max(Z_, 0));
  double binding = 0;  // MeV, of the removed electrons
  // Freeing electrons costs energy, which raises the ion's mass, so the binding is added while the
  // electron masses are subtracted. The factor 1e-6 turns eV into MeV; without the table or the
  // option the term stays 0.
  if (Z_ <= kIonizationMaxZ && gIonization && gOptions && gOptions->IonizationEnergy)
    binding = (IonizationCumulative(gIonization, Z_, 0) - IonizationCumulative(gIonization, Z_, q)) * 1e-6;
  return A_ + (GetMassExcess() - q * kElectronMassMeV + binding) * kInverseAtomicMassUnitMeV;
}

std::string Celement::GetText(int mode, bool keepBlank, int tag) const {
  if (IsEmpty()) return "gamma";
  const bool markup = mode / 10 > 0;
  const int units = mode % 10;

  std::string symbol(symbol_.begin(), symbol_.end());
  if (!keepBlank && symbol[1] == ' ') symbol.resize(1);
  if (units == 7) return symbol;

  std::string text = Format(markup ? "$%2d$" : "%2d", A_) + symbol;
  if (units > 0) text += Format(markup ? "$%d+$" : "%d+", Q_);

  // A negative tag keeps its sign under %, so the default -1 appends nothing. Tag 103 gives
  // mechanism 3 in its markup form.
  const int mechanism = tag % 100;
  if (mechanism >= 0 && mechanism < kMechanismCount) {
    text += tag < 100 ? Format("_%s", gMechanismShortNames[mechanism])
                      : Format("$%s$", gMechanismCodes[mechanism]);
  } else if (tag == 777) {
    text += "[beam]";
  }
  return text;
}

}  // namespace zefa
