/*
 * Keeps one charge per stage beside the nucleus, in a vector whose length follows the options.
 * Methods that set the nucleus do so first, because a resize fills the stages from the current Z.
 * The beam flag is checked against the nucleus when it is asked for. Text goes out through GetText
 * and comes in through Parse, which falls back on defaults instead of reporting an error.
 */
#include "foundation/charge_state_setting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "foundation/element_tables.h"
#include "foundation/nucleus_text.h"
#include "foundation/text_format.h"
#include "settings/program_options.h"

namespace zefa {

int ChargeStateArraySize() {
  return std::max(gOptions ? gOptions->ChargeStateStageCount() : 0, 1);
}

// The vector starts empty and the size is at least 1, so this resize sets every stage to Z.
Creglage::Creglage(int Z, int N, int Q) : Celement(Z, N, Q, true) { ResizeChargeStates(); }

Creglage::Creglage(const Celement& nucleus) : Celement(nucleus) { ResizeChargeStates(); }

Creglage::Creglage(const Creglage& other) : Celement(other) {
  CopyChargeStates(other);
  settingFlag_ = other.settingFlag_;
}

void Creglage::CopyChargeStates(const Creglage& other) {
  const int size = ChargeStateArraySize();
  if (other.GetChargeStateCount() == size)
    chargeStates_ = other.chargeStates_;
  else
    chargeStates_.assign(size, GetZ());
}

void Creglage::Assign(const Creglage& other) {
  if (&other == this) return;
  Celement::Assign(other);
  CopyChargeStates(other);
  settingFlag_ = other.settingFlag_;
}

void Creglage::SetNucleus(const Celement& nucleus) {
  Celement::Assign(nucleus);
  ResizeChargeStates();
  // Needed because the resize leaves a vector of the right length alone, with the charges of the
  // old nucleus.
  std::fill(chargeStates_.begin(), chargeStates_.end(), GetZ());
  settingFlag_ = false;
}

void Creglage::SetZNQ(int Z, int N, int Q) {
  Set(Z, N, Q);
  ResizeChargeStates();
  std::fill(chargeStates_.begin(), chargeStates_.end(), GetZ());
  settingFlag_ = false;
}

bool Creglage::ResizeChargeStates() {
  const int size = ChargeStateArraySize();
  if (GetChargeStateCount() == size) return true;
  chargeStates_.assign(size, GetZ());
  return false;
}

void Creglage::SetChargeStatesFromElectrons() {
  ResizeChargeStates();
  const std::vector<int>* electrons = gOptions ? &gOptions->ChargeStateElectrons : nullptr;
  for (int i = 0; i < GetChargeStateCount(); ++i) {
    // Without options, or past the end of the list, the number is 0. With 2 in the list, Z 28
    // gives 26, while Z 2 gives 0, which becomes 1.
    const int removed = electrons && i < static_cast<int>(electrons->size()) ? (*electrons)[i] : 0;
    const int q = GetZ() - removed;
    chargeStates_[i] = q >= 2 ? q : 1;
  }
}

void Creglage::SetAllChargeStates(int q) {
  ResizeChargeStates();
  // The inner max keeps the upper bound from falling below 1 when Z is 0; std::clamp needs ordered
  // bounds.
  q = std::clamp(q, 1, std::max(GetZ(), 1));
  std::fill(chargeStates_.begin(), chargeStates_.end(), q);
}

bool Creglage::IsSame(const Creglage& other) const {
  if (!IsSameNucleus(other) || IsSetting() != other.IsSetting()) return false;
  // Extra stages of the other are ignored, so the comparison is not symmetric; fewer would make
  // std::equal read past its end.
  if (other.GetChargeStateCount() < GetChargeStateCount()) return false;
  return std::equal(chargeStates_.begin(), chargeStates_.end(), other.chargeStates_.begin());
}

bool Creglage::SameLeadingChargeStates(const Creglage& other, int n) const {
  if (n <= 0) return true;
  if (n > GetChargeStateCount() || n > other.GetChargeStateCount()) return false;
  return std::equal(chargeStates_.begin(), chargeStates_.begin() + n, other.chargeStates_.begin());
}

bool Creglage::IsSetting() const {
  // Clearing is lasting: setting the projectile's nucleus again does not restore the flag.
  if (!IsSettingNucleus()) ClearSettingFlag();
  return settingFlag_;
}

std::string Creglage::GetText(int mode, bool keepBlank, int tag) const {
  const int tens = mode / 10;
  const int units = mode % 10;
  if (units < 2 || units > 4 || tens > 1) return Celement::GetText(mode, keepBlank, tag);

  std::string text = Celement::GetText(tens * 10, keepBlank, tag);
  const int stages = GetChargeStateCount();
  if (tag > 0 && stages > 0) text += " ";
  for (int i = 0; i < stages; ++i) {
    if (units == 4) text += " ";
    // Charges 28, 27, 26 give "28+..26+" in mode 2, "28+27+26+" in mode 3 and " 28+ 27+ 26+" in
    // mode 4. With two stages mode 2 has no dots, as the second is also the last.
    if (i == 0 || i == stages - 1 || units >= 3)
      text += Format(tens ? "$%d+$" : "%d+", chargeStates_[i]);
    else if (i == 1)
      text += tens ? "$..$" : "..";
  }
  return text;
}

void Creglage::Parse(std::string& text) {
  settingFlag_ = false;
  SetMaterialFlag(true);
  const size_t end = NucleusTextEnd(text);
  int massNumber = 1;
  int Z = 1;
  // Until a symbol is found Z stays 1, so text without a known element ends as Z 1 with the mass
  // number held by then.
  auto finish = [&] { SetZNQ(Z, massNumber - Z, Z); };

  size_t i = 0;
  if (!ReadMassNumber(text, end, i, massNumber)) return finish();

  CorrectSymbolCase(text, i, end);
  const int found = FindElementBySymbol(text[i], CharBefore(text, i + 1, end));
  if (found < 0) return finish();

  Z = found;
  // Avoids a negative N: mass number 1 with Z 28 becomes 56.
  if (massNumber < 1 || massNumber < Z) massNumber = 2 * Z;
  i += 2;
  SetZNQ(Z, massNumber - Z, Z);
  // Every stage already holds Z, so stopping early leaves the rest there: "58Ni 28+27+" over three
  // stages gives 28, 27, 28.
  for (int stage = 0; stage < GetChargeStateCount(); ++stage) {
    while (i < end && text[i] < '0') ++i;
    if (i >= end) return;
    const int charge = ReadNucleusNumber(text.c_str() + i);
    if (charge <= 0 || charge > Z) return;
    chargeStates_[stage] = charge;
    const size_t plus = text.find('+', i);
    if (plus == std::string::npos || plus >= end) return;
    // Stays on the plus sign, which the next pass skips because it sorts below '0'.
    i = plus;
  }
}

}  // namespace zefa
