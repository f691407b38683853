#pragma once
// The numbers of a set-up file read with the check of their quantity
// (foundation/line_fault.h). A missing key or an empty value keeps the current value; a value
// that is not a number, or breaks its check, is kept as the file's fault,
// which names the file, the line and the key. A reader that finds a fault
// changes nothing of its model.

#include <string>
#include <string_view>

#include "foundation/line_fault.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

class Cproj;
class Compound;
class ProfileFile;

class CheckedIni {
 public:
  explicit CheckedIni(const ProfileFile& profile) : profile_(profile) {}

  const ProfileFile& Profile() const { return profile_; }
  double Real(std::string_view section, std::string_view key, double current, ValueCheck valid);
  // A whole number within the int range that passes `valid`.
  int Integer(std::string_view section, std::string_view key, int current, ValueCheck valid);
  // A number within the range of the field that sets it; a refusal names the range.
  double Real(std::string_view section, std::string_view key, double current, const QuantityRange& range);
  int Integer(std::string_view section, std::string_view key, int current, const QuantityRange& range);
  // Records a fault of the key's value found by a check across values; `range` describes what it may be.
  void Refuse(std::string_view section, std::string_view key, std::string_view what = {},
              std::string_view range = {});

  bool Ok() const { return fault_.empty(); }
  // The first fault, empty when there is none.
  const std::string& Fault() const { return fault_; }

 private:
  const ProfileFile& profile_;
  std::string fault_;
};

// The projectile keys "Z", "N", "Q", "Energy" (EnergyPerNucleonRange) and "Intensity" (in `unit`) of a section.
Cproj ReadCheckedProjectile(CheckedIni& ini, std::string_view section, const Cproj& current, int unit);
// The material lines of a section (see settings/compound_ini.h) read into `material`.
void ReadCheckedCompound(CheckedIni& ini, std::string_view section, Compound& material);

// The first key of the text whose value holds a number that is not finite, as
// "[section] key"; empty when every number is finite. Writers refuse such a text.
std::string NonFiniteKey(const std::string& iniText);
// The writer's message for it.
std::string NonFiniteSaveText(const std::string& key);

}  // namespace zefa
