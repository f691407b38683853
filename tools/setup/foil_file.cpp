/*
 * Saves a foil setup (beam, target material, beam vector and settings) as an INI file and reads it
 * back. One table of keys drives the writing, the reading and the range lookup, so a setting added
 * there is handled by all three. Both directions work as a whole: a number that is not finite
 * stops the save before the file is written, and reading fills copies that reach the caller only
 * when every value has passed its check.
 */
#include "tools/setup/foil_file.h"

#include <array>

#include "beamline/beam.h"
#include "foundation/compound.h"
#include "foundation/number_text.h"
#include "foundation/projectile.h"
#include "foundation/quantity_ranges.h"
#include "platform/system/profile.h"
#include "foundation/line_fault.h"
#include "platform/system/regular_file.h"
#include "settings/checked_ini.h"
#include "settings/compound_ini.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr const char* kTargetSection = "Target";
// The position of a key is the index into the beam vector, so the order must not change; writing
// and reading share it.
constexpr std::array<const char*, 6> kBeamVectorKeys = {"X", "T", "Y", "P", "L", "D"};

// One settings key: an integer ("%d") or a double with its format, and the range of the dialog's field or choice.
struct FoilKey {
  // The section belongs to the identity of a key: "Select" and "alpha" occur in several sections
  // and lead to different fields.
  const char* section;
  const char* key;
  // Exactly one of the two member pointers is set, and a non-null integer pointer decides how the
  // row is written and read.
  int FoilSettings::*integer;
  double FoilSettings::*real;
  const char* format;
  QuantityRange range;
};

// A choice needs no format, as integers are stored with std::to_string. The count is the number of
// choices, from which ChoiceRange makes the allowed range.
constexpr FoilKey FoilChoice(const char* section, const char* key, int FoilSettings::*field, int count) {
  return {section, key, field, nullptr, nullptr, ChoiceRange(count)};
}
// Four significant digits unless the row names another format, as the percentage does.
constexpr FoilKey FoilDouble(const char* section, const char* key, double FoilSettings::*field, QuantityRange range,
                             const char* format = "%.4g") {
  return {section, key, nullptr, field, format, range};
}

// The settings keys in file order, after the beam vector.
constexpr std::array<FoilKey, 21> kFoilSettingKeys = {{
    FoilChoice("BeamOptions", "Select", &FoilSettings::FluxStructure, 4),
    FoilDouble("BeamOptions", "PulseDuration", &FoilSettings::PulseDuration, InUnit(kPositiveRange, "s")),
    FoilDouble("BeamOptions", "RepetitionFrequency", &FoilSettings::RepetitionFrequency, InUnit(kPositiveRange, "Hz")),
    FoilDouble("BeamOptions", "RotationTargetRadius", &FoilSettings::RotationTargetRadius, InUnit(kPositiveRange, "cm")),
    FoilDouble("BeamOptions", "RotationTargetFrequency", &FoilSettings::RotationTargetFrequency,
               InUnit(kPositiveRange, "Hz")),
    FoilChoice("BeamShapes", "Select", &FoilSettings::SpotShape, 3),
    FoilDouble("BeamShapes", "procent", &FoilSettings::procent, kPercentRange, "%.4f"),
    FoilChoice("MaterialProperties", "Select", &FoilSettings::HeatCapacityMode, 2),
    FoilChoice("MaterialProperties", "SelectK1", &FoilSettings::UseK1Function, 2),
    FoilDouble("MaterialProperties", "epsilon", &FoilSettings::epsilon, kFractionRange),
    FoilDouble("MaterialProperties", "DisplacementEnergy", &FoilSettings::DisplacementEnergy,
               InUnit(kPositiveRange, "eV")),
    FoilDouble("MaterialProperties", "foil_k1", &FoilSettings::foil_k1, kPositiveRange),
    FoilDouble("MaterialProperties", "foil_k2", &FoilSettings::foil_k2, InUnit(kAnyNumber, "K")),
    FoilDouble("MaterialProperties", "foil_k10", &FoilSettings::foil_k10, kPositiveRange),
    FoilDouble("MaterialProperties", "foil_k11", &FoilSettings::foil_k11, kAnyNumber),
    FoilDouble("MaterialProperties", "CapacityConstant", &FoilSettings::CapacityConstant,
               InUnit(kPositiveRange, "J/g/K")),
    FoilDouble("MaterialProperties", "InitialTemperature", &FoilSettings::InitialTemperature,
               InUnit(kPositiveRange, "K")),
    FoilChoice("Sublimation1", "Select", &FoilSettings::SimulationSize, 5),
    FoilDouble("Sublimation1", "alpha", &FoilSettings::alpha1, kNonNegativeRange),
    FoilDouble("Sublimation2", "alpha", &FoilSettings::alpha2, kNonNegativeRange),
    FoilDouble("Sublimation2", "ZEFAcoef", &FoilSettings::ZEFAcoef, kSublimationScaleRange),
}};

bool StoreFoilInteger(ProfileFile& profile, const char* section, const char* key, int value) {
  return profile.SetString(section, key, std::to_string(value));
}

}  // namespace

// Finds the row by comparing member pointers. Rows for choices have a null real pointer and so
// never match a field; a field outside the table is not limited.
QuantityRange FoilSettingRange(double FoilSettings::*field) {
  for (const FoilKey& key : kFoilSettingKeys)
    if (key.real == field) return key.range;
  return kAnyNumber;
}

bool WriteFoilFile(const std::string& path, const FoilSettings& settings, const Cproj& beam,
                   const Compound& material, const BEAM& beamVector, std::string* fault) {
  ProfileFile profile(path);
  // Starts from an empty profile, so keys of an earlier file at this path do not survive beside
  // the new ones.
  profile.Clear();
  // The && chain stops at the first failure. Later values are then not stored, and the profile is
  // not saved because the final return tests the flag first.
  bool stored = StoreFoilInteger(profile, "Projectile", "Z", beam.GetZ()) &&
                StoreFoilInteger(profile, "Projectile", "N", beam.GetN()) &&
                StoreFoilInteger(profile, "Projectile", "Q", beam.GetQ()) &&
                profile.SetString("Projectile", "Energy", ExactNumberText("%.4f", beam.GetEnergy())) &&
                profile.SetString("Projectile", "Intensity", ExactNumberText("%.4g", beam.GetIntensity(kPnA))) &&
                StoreCompoundIni(profile, kTargetSection, material);
  for (std::size_t row = 0; row < kBeamVectorKeys.size(); ++row)
    stored = stored && profile.SetString("BeamVector", kBeamVectorKeys[row],
                                         ExactNumberText("%.4f", beamVector[static_cast<int>(row)]));
  // The flag is tested before each row, so one failed store skips all the rows after it.
  for (const FoilKey& key : kFoilSettingKeys) {
    stored = stored && (key.integer ? StoreFoilInteger(profile, key.section, key.key, settings.*key.integer)
                                    : profile.SetString(key.section, key.key,
                                                        ExactNumberText(key.format, settings.*key.real)));
  }
  // Checks the finished text, which covers the beam, material, vector and settings in one pass. It
  // comes before Save, so a value that is not finite leaves the file on disk untouched.
  const std::string nonFinite = NonFiniteKey(profile.Text());
  if (!nonFinite.empty()) {
    // The caller may pass no fault string. A failure to store or save returns false without
    // setting it.
    if (fault) *fault = NonFiniteSaveText(nonFinite);
    return false;
  }
  return stored && profile.Save();
}

bool ReadFoilFile(const std::string& path, FoilSettings& settings, Cproj& beam, Compound& material,
                  BEAM& beamVector, std::string* fault) {
  // Files that cannot be read return false with no fault text, which lets the caller tell them
  // from files holding a bad value.
  if (!IsReadableRegularFile(path)) return false;
  const ProfileFile profile(path);
  if (!profile.IsReadable()) return false;
  CheckedIni ini(profile);
  // The intensity is read in kPnA, the unit it is written in; the two must stay the same.
  const Cproj readBeam = ReadCheckedProjectile(ini, "Projectile", beam, kPnA);
  Compound readMaterial = material;
  ReadCheckedCompound(ini, kTargetSection, readMaterial);
  readMaterial.ClearExtraComponents();
  // The vector, like the material and the settings, starts as a copy of the caller's and is filled
  // in place of it.
  BEAM readVector = beamVector;
  for (std::size_t row = 0; row < kBeamVectorKeys.size(); ++row) {
    double& value = readVector[static_cast<int>(row)];
    // The vector's components have no range in the table, so being finite is the one condition.
    value = ini.Real("BeamVector", kBeamVectorKeys[row], value, IsFiniteValue);
  }
  FoilSettings read = settings;
  for (const FoilKey& key : kFoilSettingKeys) {
    if (key.integer)
      read.*key.integer = ini.Integer(key.section, key.key, read.*key.integer, key.range);
    else
      read.*key.real = ini.Real(key.section, key.key, read.*key.real, key.range);
  }
  // The reader collects faults over all sections, so one test after the last read is enough.
  // Leaving here discards the copies and keeps the caller's four objects as they were.
  if (!ini.Ok()) {
    if (fault) *fault = ini.Fault();
    return false;
  }
  // From here on nothing is checked any more, so beam, material, vector and settings change
  // together.
  beam.Assign(readBeam);
  material.CopyExactly(readMaterial);
  beamVector = readVector;
  settings = read;
  return true;
}

}  // namespace zefa
