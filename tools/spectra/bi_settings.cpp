/*
 * Keeps the search settings and the spectrum run counter in an ini file between sessions, widths
 * and window under one section and search parameters under another. Reading and writing both work
 * straight on the globals gBiSettings and gSpectrumRunNumber, so a read replaces what is in memory
 * and a write stores whatever is there at that moment. No value is range-checked here.
 */
#include "tools/spectra/bi_settings.h"

#include <cstdio>
#include <filesystem>

#include "platform/system/profile.h"
#include "settings/ini_values.h"
#include "settings/program_paths.h"
#include "tools/spectra/spectrum_file.h"

namespace zefa {
namespace {

constexpr const char* kSizes = "Sizes";
constexpr const char* kSearch = "Search";

// Three decimals are all that survives a write and a later read: 0.0126 comes back as 0.013.
std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

std::string BiSettingsPath() { return (std::filesystem::path(gWorkDir) / "bi.ini").string(); }

void ReadBiSettings(const std::string& path) {
  const ProfileFile file(path);
  BiSettings& s = gBiSettings;
  // A window set earlier in the session is lost on every read, whatever the file holds.
  s.xmin = s.ymin = -10000;
  s.xmax = s.ymax = 10000;
  // The fallbacks from here on repeat the initialisers of BiSettings; change a default in both
  // places.
  s.xsigma = ReadIniDouble(file, kSizes, "xsigma", 10);
  s.ysigma = ReadIniDouble(file, kSizes, "ysigma", 10);
  s.minbipeak = file.GetInt(kSearch, "minbipeak", 4);
  s.bi_step = file.GetInt(kSearch, "bi_step", 2);
  s.stepave = file.GetInt(kSearch, "stepave", 3);
  s.level = ReadIniDouble(file, kSearch, "level", 10);
  s.siglevel = ReadIniDouble(file, kSearch, "siglevel", 0.3);
  s.sigave = ReadIniDouble(file, kSearch, "sigave", 0.8);
  s.piklev = ReadIniDouble(file, kSearch, "piklev", 0.01);
  s.coefsi = ReadIniDouble(file, kSearch, "coefsi", 2.3);
  s.SubstractBackground = file.GetInt(kSearch, "SubstractBackground", 0);
  gSpectrumRunNumber = file.GetInt(kSearch, "Nrun", 100);
}

bool WriteBiSettings(const std::string& path) {
  ProfileFile file(path);
  const BiSettings& s = gBiSettings;
  const std::pair<const char*, double> sizes[] = {{"xmin", s.xmin}, {"xmax", s.xmax}, {"xsigma", s.xsigma},
                                                  {"ymin", s.ymin}, {"ymax", s.ymax}, {"ysigma", s.ysigma}};
  for (const auto& [key, value] : sizes) file.SetString(kSizes, key, Fixed(value));
  // The first pair is spelled out because the list's element type is deduced from it; the bare
  // braces after it then convert to that type.
  for (const auto& [key, value] : {std::pair{"minbipeak", s.minbipeak}, {"bi_step", s.bi_step}, {"stepave", s.stepave}})
    file.SetString(kSearch, key, std::to_string(value));
  const std::pair<const char*, double> search[] = {
      {"level", s.level}, {"siglevel", s.siglevel}, {"sigave", s.sigave}, {"piklev", s.piklev}, {"coefsi", s.coefsi}};
  for (const auto& [key, value] : search) file.SetString(kSearch, key, Fixed(value));
  file.SetString(kSearch, "SubstractBackground", std::to_string(s.SubstractBackground));
  file.SetString(kSearch, "Nrun", std::to_string(gSpectrumRunNumber));
  return file.Save();
}

}  // namespace zefa
