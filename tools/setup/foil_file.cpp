#include "tools/setup/foil_file.h"

#include <array>
#include <cstdio>

#include "beamline/beam.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "platform/system/profile.h"
#include "foundation/line_fault.h"
#include "platform/system/regular_file.h"
#include "settings/checked_ini.h"
#include "settings/compound_ini.h"
#include "tools/setup/foil_settings.h"

namespace zefa {

namespace {

constexpr const char* kTargetSection = "Target";
constexpr std::array<const char*, 6> kBeamVectorKeys = {"X", "T", "Y", "P", "L", "D"};

// One settings key: an integer ("%d") or a double with its format.
struct FoilKey {
  const char* section;
  const char* key;
  int FoilSettings::*integer;
  double FoilSettings::*real;
  const char* format;
};

constexpr FoilKey FoilInteger(const char* section, const char* key, int FoilSettings::*field) {
  return {section, key, field, nullptr, nullptr};
}
constexpr FoilKey FoilDouble(const char* section, const char* key, double FoilSettings::*field,
                             const char* format = "%.4g") {
  return {section, key, nullptr, field, format};
}

// The settings keys in file order, after the beam vector.
constexpr std::array<FoilKey, 21> kFoilSettingKeys = {{
    FoilInteger("BeamOptions", "Select", &FoilSettings::FluxStructure),
    FoilDouble("BeamOptions", "PulseDuration", &FoilSettings::PulseDuration),
    FoilDouble("BeamOptions", "RepetitionFrequency", &FoilSettings::RepetitionFrequency),
    FoilDouble("BeamOptions", "RotationTargetRadius", &FoilSettings::RotationTargetRadius),
    FoilDouble("BeamOptions", "RotationTargetFrequency", &FoilSettings::RotationTargetFrequency),
    FoilInteger("BeamShapes", "Select", &FoilSettings::SpotShape),
    FoilDouble("BeamShapes", "procent", &FoilSettings::procent, "%.4f"),
    FoilInteger("MaterialProperties", "Select", &FoilSettings::HeatCapacityMode),
    FoilInteger("MaterialProperties", "SelectK1", &FoilSettings::UseK1Function),
    FoilDouble("MaterialProperties", "epsilon", &FoilSettings::epsilon),
    FoilDouble("MaterialProperties", "DisplacementEnergy", &FoilSettings::DisplacementEnergy),
    FoilDouble("MaterialProperties", "foil_k1", &FoilSettings::foil_k1),
    FoilDouble("MaterialProperties", "foil_k2", &FoilSettings::foil_k2),
    FoilDouble("MaterialProperties", "foil_k10", &FoilSettings::foil_k10),
    FoilDouble("MaterialProperties", "foil_k11", &FoilSettings::foil_k11),
    FoilDouble("MaterialProperties", "CapacityConstant", &FoilSettings::CapacityConstant),
    FoilDouble("MaterialProperties", "InitialTemperature", &FoilSettings::InitialTemperature),
    FoilInteger("Sublimation1", "Select", &FoilSettings::SimulationSize),
    FoilDouble("Sublimation1", "alpha", &FoilSettings::alpha1),
    FoilDouble("Sublimation2", "alpha", &FoilSettings::alpha2),
    FoilDouble("Sublimation2", "ZEFAcoef", &FoilSettings::ZEFAcoef),
}};

std::string FormatFoilValue(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool StoreFoilInteger(ProfileFile& profile, const char* section, const char* key, int value) {
  return profile.SetString(section, key, std::to_string(value));
}

}  // namespace

bool WriteFoilFile(const std::string& path, const FoilSettings& settings, const Cproj& beam,
                   const Compound& material, const BEAM& beamVector, std::string* fault) {
  ProfileFile profile(path);
  profile.Clear();
  bool stored = StoreFoilInteger(profile, "Projectile", "Z", beam.GetZ()) &&
                StoreFoilInteger(profile, "Projectile", "N", beam.GetN()) &&
                StoreFoilInteger(profile, "Projectile", "Q", beam.GetQ()) &&
                profile.SetString("Projectile", "Energy", FormatFoilValue("%.4f", beam.GetEnergy())) &&
                profile.SetString("Projectile", "Intensity", FormatFoilValue("%.4g", beam.GetIntensity(kPnA))) &&
                StoreCompoundIni(profile, kTargetSection, material);
  for (std::size_t row = 0; row < kBeamVectorKeys.size(); ++row)
    stored = stored && profile.SetString("BeamVector", kBeamVectorKeys[row],
                                         FormatFoilValue("%.4f", beamVector[static_cast<int>(row)]));
  for (const FoilKey& key : kFoilSettingKeys) {
    stored = stored && (key.integer ? StoreFoilInteger(profile, key.section, key.key, settings.*key.integer)
                                    : profile.SetString(key.section, key.key,
                                                        FormatFoilValue(key.format, settings.*key.real)));
  }
  const std::string nonFinite = NonFiniteKey(profile.Text());
  if (!nonFinite.empty()) {
    if (fault) *fault = NonFiniteSaveText(nonFinite);
    return false;
  }
  return stored && profile.Save();
}

bool ReadFoilFile(const std::string& path, FoilSettings& settings, Cproj& beam, Compound& material,
                  BEAM& beamVector, std::string* fault) {
  if (!IsReadableRegularFile(path)) return false;
  const ProfileFile profile(path);
  if (!profile.IsReadable()) return false;
  CheckedIni ini(profile);
  const Cproj readBeam = ReadCheckedProjectile(ini, "Projectile", beam, kPnA);
  Compound readMaterial = material;
  ReadCheckedCompound(ini, kTargetSection, readMaterial);
  readMaterial.ClearExtraComponents();
  BEAM readVector = beamVector;
  for (std::size_t row = 0; row < kBeamVectorKeys.size(); ++row) {
    double& value = readVector[static_cast<int>(row)];
    value = ini.Real("BeamVector", kBeamVectorKeys[row], value, IsFiniteValue);
  }
  FoilSettings read = settings;
  for (const FoilKey& key : kFoilSettingKeys) {
    if (key.integer)
      read.*key.integer = ini.Integer(key.section, key.key, read.*key.integer, IsIntegerValue);
    else
      read.*key.real = ini.Real(key.section, key.key, read.*key.real, IsFiniteValue);
  }
  if (!ini.Ok()) {
    if (fault) *fault = ini.Fault();
    return false;
  }
  ClampFoilMaterialValues(read);
  beam.Assign(readBeam);
  material.CopyExactly(readMaterial);
  beamVector = readVector;
  settings = read;
  return true;
}

}  // namespace zefa
