/*
 * Moves a catcher record to and from INI text. Reading fills a copy of the record through range
 * checks, and the copy replaces the record only when they pass; the excitation file is loaded
 * last, and its failure costs only its name. Writing builds the whole text in memory, checks the
 * excitation name and the numbers, and only then goes to the disk. Both directions spell out the
 * same sections and keys, so a renamed key has to change in both.
 */
#include "tools/setup/isol_catcher_file.h"

#include <utility>

#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/profile.h"
#include "platform/system/regular_file.h"
#include "platform/system/user_channel.h"
#include "foundation/line_fault.h"
#include "settings/checked_ini.h"
#include "settings/compound_ini.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

constexpr const char* kIsolEmittanceKeys[kPhaseSpaceSize] = {"X", "T", "Y", "P", "L", "D"};
constexpr const char* kIsolNoFile = "NULL";

// Sections and keys count from 1: layer 0 is Material_01 with flag m1, layer 5 is Material_06 with
// m6.
std::string IsolLayerSection(int index) { return Format("Material_0%d", index + 1); }
std::string IsolUsedKey(int index) { return Format("m%d", index + 1); }

void PutIsolInt(ProfileFile& profile, const char* section, const std::string& key, int value) {
  profile.SetString(section, key, Format("%d", value));
}
void PutIsolReal(ProfileFile& profile, const char* section, const char* key, double value, const char* format) {
  profile.SetString(section, key, ExactNumberText(format, value));
}

void ReadIsolExcitationFile(o_isol_catcher& record, const std::string& name) {
  // Only the first four characters count, so NULL.zexf also means no file. An empty name does not
  // match and goes on to the name check.
  if (name.compare(0, 4, kIsolNoFile) == 0) {
    record.SetExcitationFileName(std::nullopt);
    return;
  }
  std::string fault = IsolExcitationNameFault(name);
  if (!fault.empty()) {
    User().MessageBox(fault, name, mb::kOk | mb::kIconError);
    record.SetExcitationFileName(std::nullopt);
    return;
  }
  // The load takes its path from the stored name, so the name has to go in first.
  record.SetExcitationFileName(name);
  const int code = record.LoadExcitationFunction(&fault);
  if (code >= 0) return;
  // fault was empty before the load and stays empty when the file does not open; the text of the
  // code is shown then.
  User().MessageBox(fault.empty() ? ExcitationCodeText(code) : fault, name, mb::kOk | mb::kIconError);
  // A failed load keeps the name but has no table; clearing the name keeps it out of the next
  // save.
  record.SetExcitationFileName(std::nullopt);
}

}  // namespace

std::string IsolExcitationNameFault(std::string_view name) {
  const std::string field = "The excitation file name";
  // Has to come first, because front() and back() below are undefined on an empty name.
  if (name.empty()) return field + " is empty.";
  if (name.size() > kIsolExcitationNameLength)
    return Format("%s is %zu characters long; the catcher file holds at most %zu.", field.c_str(), name.size(),
                  kIsolExcitationNameLength);
  for (const char c : name) {
    // The cast matters where char is signed: the UTF-8 bytes 0xC3 0xA9 of an accented letter would
    // be negative there and count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return field + " holds a line break or another control character; the catcher file holds one line.";
  }
  if (name.front() == ' ' || name.back() == ' ')
    return field + " begins or ends with a blank, which the catcher file does not keep.";
  if (name.starts_with(kIsolNoFile))
    return field + " begins with \"" + kIsolNoFile + "\", which the catcher file reads as no file.";
  return {};
}

std::string IsolCatcherFilePath(std::string name) {
  MakeAbsolutePath(name, gFilesFolder);
  return name;
}

bool ReadIsolCatcherFile(o_isol_catcher& record, const std::string& path, std::string* fault) {
  const std::string file = IsolCatcherFilePath(path);
  if (!IsReadableRegularFile(file)) return false;
  const ProfileFile profile(file);
  if (!profile.IsReadable()) return false;
  CheckedIni ini(profile);
  // The copy's present values are the defaults for missing keys, and the early return below can
  // simply abandon it.
  o_isol_catcher read = record;
  const char* geometry = "geometry";
  read.sourceToTarget = ini.Real(geometry, "Length: Source_Target", read.sourceToTarget, kCatcherLengthRange);
  read.targetToCatcher = ini.Real(geometry, "Length: Target_Capture", read.targetToCatcher, kCatcherLengthRange);
  read.targetRadius = ini.Real(geometry, "Target Radius", read.targetRadius, kCatcherLengthRange);
  read.catcherRadius1 = ini.Real(geometry, "Catcher Radius1", read.catcherRadius1, kCatcherLengthRange);
  read.catcherRadius2 = ini.Real(geometry, "Catcher Radius2", read.catcherRadius2, kCatcherLengthRange);
  read.minimumSize = ini.Real(geometry, "MinimumSize", read.minimumSize, kCatcherLengthRange);
  ReadCheckedCompound(ini, "target", read.target);
  read.target.SetMultiComponent();
  ReadCheckedCompound(ini, "catcher", read.catcher);

  read.projectile.Assign(ReadCheckedProjectile(ini, "projectile", read.projectile, kPnA));
  // Z and N wait in locals until the checks have passed and then enter the fragment together.
  const int fragmentZ = ini.Integer("fragment", "Z", read.fragment.GetZ(), IsNuclearCharge);
  const int fragmentN = ini.Integer("fragment", "N", read.fragment.GetN(), IsNeutronNumber);
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    read.emittance[i] = ini.Real("beam_emittance", kIsolEmittanceKeys[i], read.emittance[i], IsFiniteValue);

  const char* options = "options";
  read.place = ini.Integer(options, "place", read.place, ChoiceRange(kIsolPlaceCount));
  read.plot = ini.Integer(options, "plot", read.plot, ChoiceRange(kIsolPlotCount));
  read.reaction = ini.Integer(options, "reaction", 0, ChoiceRange(2));
  read.crossSectionSource = ini.Integer(options, "crosssection", 0, ChoiceRange(2));
  // Unlike the geometry, a missing flag does not keep the record's value: it reads as 0 and the
  // layer is unused.
  for (int i = 0; i < kIsolLayerCount; ++i)
    read.layerUsed[i] = ini.Integer("materials", IsolUsedKey(i), 0, ChoiceRange(2));
  for (int i = 0; i < kIsolLayerCount; ++i) ReadCheckedCompound(ini, IsolLayerSection(i), read.layers[i]);
  // Stands before the excitation file is loaded, so that a rejected settings file brings up no
  // message about its cross-section table.
  if (!ini.Ok()) {
    if (fault) *fault = ini.Fault();
    return false;
  }
  read.fragment.Set(fragmentZ, fragmentN, -1);
  // A missing key gives NULL and so clears the name the record had. A table that fails to load
  // does not fail the read: the result is still true.
  ReadIsolExcitationFile(read, profile.GetString(options, "excitation_file", kIsolNoFile));
  record = read;
  return true;
}

int WriteIsolCatcherFile(const o_isol_catcher& record, const std::string& path, std::string* fault) {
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
  // The reader passes the same kPnA, so the unit has to change in both places or in neither.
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
  const std::string excitationFile = record.ExcitationFileName().value_or(kIsolNoFile);
  // Only a stored name is checked, since the NULL placeholder would itself fail the check.
  if (record.ExcitationFileName()) {
    if (std::string nameFault = IsolExcitationNameFault(excitationFile); !nameFault.empty()) {
      if (fault) *fault = std::move(nameFault);
      return -1;
    }
  }
  profile.SetString(options, "excitation_file", excitationFile);

  for (int i = 0; i < kIsolLayerCount; ++i) PutIsolInt(profile, "materials", IsolUsedKey(i), record.layerUsed[i]);
  for (int i = 0; i < kIsolLayerCount; ++i) StoreCompoundIni(profile, IsolLayerSection(i), record.layers[i]);
  // Searches the finished text, so the numbers of the materials are covered as well as those put
  // in here.
  const std::string nonFinite = NonFiniteKey(profile.Text());
  if (!nonFinite.empty()) {
    if (fault) *fault = NonFiniteSaveText(nonFinite);
    return -1;
  }
  // A failed write returns -1 without setting fault, so a caller needs a text of its own for that
  // case.
  return WriteFileAtomically(IsolCatcherFilePath(path), profile.Text()) ? 1 : -1;
}

}  // namespace zefa
