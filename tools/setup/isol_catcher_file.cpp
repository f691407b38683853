#include "tools/setup/isol_catcher_file.h"

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/profile.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "settings/compound_ini.h"
#include "settings/ini_values.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr const char* kIsolEmittanceKeys[kPhaseSpaceSize] = {"X", "T", "Y", "P", "L", "D"};
constexpr const char* kIsolNoFile = "NULL";

std::string IsolLayerSection(int index) { return Format("Material_0%d", index + 1); }
std::string IsolUsedKey(int index) { return Format("m%d", index + 1); }

void PutIsolInt(ProfileFile& profile, const char* section, const std::string& key, int value) {
  profile.SetString(section, key, Format("%d", value));
}
void PutIsolReal(ProfileFile& profile, const char* section, const char* key, double value, const char* format) {
  profile.SetString(section, key, Format(format, value));
}

int ModeInRange(int value, int last, int current) { return value >= 0 && value <= last ? value : current; }

void ReadIsolExcitationFile(o_isol_catcher& record, const std::string& name) {
  if (name.compare(0, 4, kIsolNoFile) == 0) {
    record.SetExcitationFileName(std::nullopt);
    return;
  }
  record.SetExcitationFileName(name);
  const int code = record.LoadExcitationFunction();
  if (code >= 0) return;
  User().MessageBox(ExcitationCodeText(code), name, mb::kOk | mb::kIconError);
  record.SetExcitationFileName(std::nullopt);
}

}  // namespace

std::string IsolCatcherFilePath(std::string name) {
  MakeAbsolutePath(name, gFilesFolder);
  return name;
}

bool ReadIsolCatcherFile(o_isol_catcher& record, const std::string& path) {
  const std::string file = IsolCatcherFilePath(path);
  if (!IsReadableRegularFile(file)) return false;
  const ProfileFile profile(file);
  if (!profile.IsReadable()) return false;
  const char* geometry = "geometry";
  record.sourceToTarget = ReadIniDouble(profile, geometry, "Length: Source_Target", record.sourceToTarget);
  record.targetToCatcher = ReadIniDouble(profile, geometry, "Length: Target_Capture", record.targetToCatcher);
  record.targetRadius = ReadIniDouble(profile, geometry, "Target Radius", record.targetRadius);
  record.catcherRadius1 = ReadIniDouble(profile, geometry, "Catcher Radius1", record.catcherRadius1);
  record.catcherRadius2 = ReadIniDouble(profile, geometry, "Catcher Radius2", record.catcherRadius2);
  record.minimumSize = ReadIniDouble(profile, geometry, "MinimumSize", record.minimumSize);
  ReadCompoundIni(profile, "target", record.target);
  record.target.SetMultiComponent();
  ReadCompoundIni(profile, "catcher", record.catcher);

  const Cproj& ion = record.projectile;
  const char* projectile = "projectile";
  record.projectile.Assign(Cproj(profile.GetInt(projectile, "Z", ion.GetZ()), profile.GetInt(projectile, "N", ion.GetN()),
                                 profile.GetInt(projectile, "Q", ion.GetQ()),
                                 ReadIniDouble(profile, projectile, "Energy", ion.GetEnergy()),
                                 ReadIniDouble(profile, projectile, "Intensity", ion.GetIntensity(kPnA)), kPnA));
  record.fragment.Set(profile.GetInt("fragment", "Z", record.fragment.GetZ()),
                      profile.GetInt("fragment", "N", record.fragment.GetN()), -1);
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    record.emittance[i] = ReadIniDouble(profile, "beam_emittance", kIsolEmittanceKeys[i], record.emittance[i]);

  const char* options = "options";
  record.place = ModeInRange(profile.GetInt(options, "place", record.place), 2, record.place);
  record.plot = ModeInRange(profile.GetInt(options, "plot", record.plot), 4, record.plot);
  record.reaction = profile.GetInt(options, "reaction", 0);
  record.crossSectionSource = profile.GetInt(options, "crosssection", 0);
  ReadIsolExcitationFile(record, profile.GetString(options, "excitation_file", kIsolNoFile, 199));

  for (int i = 0; i < kIsolLayerCount; ++i) record.layerUsed[i] = profile.GetInt("materials", IsolUsedKey(i), 0);
  for (int i = 0; i < kIsolLayerCount; ++i) ReadCompoundIni(profile, IsolLayerSection(i), record.layers[i]);
  return true;
}

int WriteIsolCatcherFile(const o_isol_catcher& record, const std::string& path) {
  ProfileFile profile{std::string()};
  const char* geometry = "geometry";
  PutIsolReal(profile, geometry, "Length: Source_Target", record.sourceToTarget, "%.3f");
  PutIsolReal(profile, geometry, "Length: Target_Capture", record.targetToCatcher, "%.3f");
  PutIsolReal(profile, geometry, "Target Radius", record.targetRadius, "%.3f");
  PutIsolReal(profile, geometry, "Catcher Radius1", record.catcherRadius1, "%.3f");
  PutIsolReal(profile, geometry, "Catcher Radius2", record.catcherRadius2, "%.3f");
  PutIsolReal(profile, geometry, "MinimumSize", record.minimumSize, "%.4f");
  StoreCompoundIni(profile, "target", record.target);
  StoreCompoundIni(profile, "catcher", record.catcher);

  const char* projectile = "projectile";
  PutIsolInt(profile, projectile, "Z", record.projectile.GetZ());
  PutIsolInt(profile, projectile, "N", record.projectile.GetN());
  PutIsolInt(profile, projectile, "Q", record.projectile.GetQ());
  PutIsolReal(profile, projectile, "Energy", record.projectile.GetEnergy(), "%.4f");
  PutIsolReal(profile, projectile, "Intensity", record.projectile.GetIntensity(kPnA), "%.4g");
  PutIsolInt(profile, "fragment", "Z", record.fragment.GetZ());
  PutIsolInt(profile, "fragment", "N", record.fragment.GetN());
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    PutIsolReal(profile, "beam_emittance", kIsolEmittanceKeys[i], record.emittance[i], "%.4f");

  const char* options = "options";
  PutIsolInt(profile, options, "place", record.place);
  PutIsolInt(profile, options, "plot", record.plot);
  PutIsolInt(profile, options, "reaction", record.reaction);
  PutIsolInt(profile, options, "crosssection", record.crossSectionSource);
  profile.SetString(options, "excitation_file", record.ExcitationFileName().value_or(kIsolNoFile));

  for (int i = 0; i < kIsolLayerCount; ++i) PutIsolInt(profile, "materials", IsolUsedKey(i), record.layerUsed[i]);
  for (int i = 0; i < kIsolLayerCount; ++i) StoreCompoundIni(profile, IsolLayerSection(i), record.layers[i]);
  return WriteFileAtomically(IsolCatcherFilePath(path), profile.Text()) ? 1 : -1;
}

}  // namespace zefa
