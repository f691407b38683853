/*
 * Maps the parameter index 0 to 7 onto the separate settings arrays and moves the fit's settings
 * between the program-wide records and ".fitset" text. CurrentAAFitFile and ApplyAAFitFile
 * exchange an AAFitFile with the globals; AAFitFileText and ReadAAFitFile convert one to and from
 * text without touching them. A file that is read therefore takes effect only once it is applied.
 * Writer and reader spell out sections and keys separately, so a changed key has to be changed in
 * both, and for upper bounds in UpperBoundKey too.
 */
#include "app/aa_fit_settings.h"

#include "foundation/line_fault.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "plot/plot_type_choice.h"
#include "platform/system/profile.h"
#include "platform/system/regular_file.h"
#include "settings/checked_ini.h"
#include "reactions/abrasion_ablation_cross_section.h"

namespace zefa {
namespace {

// "%.5f" without its trailing zeros and needless point, or the round-trip text when that loses digits.
std::string ShortBound(double value) {
  // A bound of 15 is first "15.00000" and ends as "15".
  std::string text = ExactNumberText("%.5f", value);
  TrimNumberText(text);
  return text;
}

std::string Flag(unsigned char on) { return on != 0 ? "1" : "0"; }

// Any integer other than 0 counts as on, and the result is exactly 0 or 1.
unsigned char ReadFlag(CheckedIni& file, const char* section, const std::string& key, int fallback) {
  return file.Integer(section, key, fallback, IsIntegerValue) != 0 ? 1 : 0;
}

// The section and key of a parameter's upper bound.
std::pair<const char*, std::string> UpperBoundKey(int parameter) {
  // Upper bounds have 1 as the first digit of their key, the coefficient as the second: parameter
  // 4 gives "Sig_bound" and "Sbound11".
  if (parameter < 3) return {"E_bound", Format("Ebound1%d", parameter)};
  if (parameter < 6) return {"Sig_bound", Format("Sbound1%d", parameter - 3)};
  return {parameter == kAAFactorParameter ? "AA_factor" : "TCoef", "bound1"};
}

}  // namespace

// Returns a reference, so callers can write the switch through it. The index must be 0 to 7; after
// the energy, sigma and factor cases the rest is taken as the time coefficient.
unsigned char& AAFitSettings::Use(int parameter) {
  if (parameter < 3) return energyUse[parameter];
  if (parameter < 6) return sigmaUse[parameter - 3];
  return parameter == kAAFactorParameter ? aaFactorUse : timeCoefUse;
}

unsigned char& AAFitSettings::BoundUse(int parameter) {
  if (parameter < 3) return energyBoundUse[parameter];
  if (parameter < 6) return sigmaBoundUse[parameter - 3];
  return parameter == kAAFactorParameter ? aaFactorBoundUse : timeCoefBoundUse;
}

double& AAFitSettings::Lower(int parameter) {
  if (parameter < 3) return energyBounds[parameter];
  if (parameter < 6) return sigmaBounds[parameter - 3];
  return parameter == kAAFactorParameter ? aaFactorBounds[0] : timeCoefBounds[0];
}

// Each six-element array holds three lower bounds, then three upper ones. For sigma the offsets
// cancel: parameter 4 is coefficient 1, with its lower bound at index 1 and its upper one at 1 + 3
// = 4.
double& AAFitSettings::Upper(int parameter) {
  if (parameter < 3) return energyBounds[parameter + 3];
  if (parameter < 6) return sigmaBounds[parameter];
  return parameter == kAAFactorParameter ? aaFactorBounds[1] : timeCoefBounds[1];
}

AAFitFile CurrentAAFitFile() {
  AAFitFile file;
  file.fit = gAAFitSettings;
  file.weights = gDataFitSettings.weights;
  file.divide = gDataFitSettings.divide;
  file.lastZ = gAbrasionAblationLastZ;
  file.lineKind = gLocalLineKind;
  file.lineValue = gLocalLineValue;
  file.levmar = gLevmarSettings;
  return file;
}

// Copies the values without checking them; the ranges are checked in ReadAAFitFile. Of
// gDataFitSettings only the weights and the divide switch are replaced.
void ApplyAAFitFile(const AAFitFile& file) {
  gAAFitSettings = file.fit;
  gDataFitSettings.weights = file.weights;
  gDataFitSettings.divide = file.divide;
  gAbrasionAblationLastZ = file.lastZ;
  gLocalLineKind = file.lineKind;
  gLocalLineValue = file.lineValue;
  gLocalLineValue2 = file.lineValue;
  gLevmarSettings = file.levmar;
}

std::string AAFitFileText(const AAFitFile& file) {
  ProfileFile text("");
  text.Clear();
  const AAFitSettings& s = file.fit;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      // The row i is 0 for lower and 1 for upper bounds: i = 1 and j = 2 give "Ebound12" from
      // index 5, the upper bound of coefficient 2.
      text.SetString("E_bound", Format("Ebound%d%d", i, j), ShortBound(s.energyBounds[3 * i + j]));
      text.SetString("Sig_bound", Format("Sbound%d%d", i, j), ShortBound(s.sigmaBounds[3 * i + j]));
    }
  for (int i = 0; i < 2; ++i) text.SetString("AA_factor", Format("bound%d", i), ShortBound(s.aaFactorBounds[i]));
  // Unlike the other bounds these keep their trailing zeros, so 0.1 is written as "0.10000".
  for (int i = 0; i < 2; ++i) text.SetString("TCoef", Format("bound%d", i), ExactNumberText("%.5f", s.timeCoefBounds[i]));
  for (int j = 0; j < 3; ++j) {
    text.SetString("EFitUse", Format("efu%d", j), Flag(s.energyUse[j]));
    text.SetString("EBoundUse", Format("ebu%d", j), Flag(s.energyBoundUse[j]));
    text.SetString("SigFitUse", Format("sfu%d", j), Flag(s.sigmaUse[j]));
    text.SetString("SigBoundUse", Format("sbu%d", j), Flag(s.sigmaBoundUse[j]));
  }
  text.SetString("AA_factor", "aafu", Flag(s.aaFactorUse));
  text.SetString("AA_factor", "aabu", Flag(s.aaFactorBoundUse));
  text.SetString("TCoef", "tcfu", Flag(s.timeCoefUse));
  text.SetString("TCoef", "tcbu", Flag(s.timeCoefBoundUse));
  for (int k = 0; k < 4; ++k) text.SetString("Weights", Format("Weight%d", k), ShortBound(file.weights[k]));
  text.SetString("Global", "Divide", Flag(file.divide != 0));
  text.SetString("Global", "LastZ", Format("%d", file.lastZ));
  text.SetString("Global", "state", Format("%d", file.lineKind));
  text.SetString("Global", "N", Format("%d", file.lineValue));
  text.SetString("Levmar", "Niter", Format("%d", file.levmar.itmax));
  text.SetString("Levmar", "Bounds", Format("%d", file.levmar.useBounds));
  text.SetString("Levmar", "Example", Format("%d", file.levmar.example));
  for (int k = 0; k < 5; ++k) text.SetString("Levmar", Format("opt%d", k), ExactNumberText("%.3e", file.levmar.opts[k]));
  return text.Text();
}

std::optional<AAFitFile> ReadAAFitFile(const std::string& path, const AAFitFile& inMemory, std::string* fault) {
  const ProfileFile profile(path);
  if (!IsReadableRegularFile(path) || !profile.IsReadable()) {
    if (fault) *fault = path + " cannot be read.";
    return std::nullopt;
  }
  CheckedIni in(profile);
  // Works on a copy, so a refused file leaves inMemory as it was. The present bounds in the copy
  // serve as the fallbacks below.
  AAFitFile file = inMemory;
  AAFitSettings& s = file.fit;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) {
      double& e = s.energyBounds[3 * i + j];
      double& sigma = s.sigmaBounds[3 * i + j];
      e = in.Real("E_bound", Format("Ebound%d%d", i, j), e, IsFiniteValue);
      sigma = in.Real("Sig_bound", Format("Sbound%d%d", i, j), sigma, IsFiniteValue);
    }
  for (int i = 0; i < 2; ++i) {
    s.aaFactorBounds[i] = in.Real("AA_factor", Format("bound%d", i), s.aaFactorBounds[i], IsFiniteValue);
    s.timeCoefBounds[i] = in.Real("TCoef", Format("bound%d", i), s.timeCoefBounds[i], IsFiniteValue);
  }
  for (int j = 0; j < 3; ++j) {
    // These fallbacks differ from the initial values in AAFitSettings: without its key, an energy
    // coefficient is fitted and bounded only for j = 1, while the sigma switches below all come
    // on.
    s.energyUse[j] = ReadFlag(in, "EFitUse", Format("efu%d", j), j == 1);
    s.energyBoundUse[j] = ReadFlag(in, "EBoundUse", Format("ebu%d", j), j == 1);
    s.sigmaUse[j] = ReadFlag(in, "SigFitUse", Format("sfu%d", j), 1);
    s.sigmaBoundUse[j] = ReadFlag(in, "SigBoundUse", Format("sbu%d", j), 1);
  }
  s.aaFactorUse = ReadFlag(in, "AA_factor", "aafu", 0);
  s.aaFactorBoundUse = ReadFlag(in, "AA_factor", "aabu", 1);
  s.timeCoefUse = ReadFlag(in, "TCoef", "tcfu", 0);
  s.timeCoefBoundUse = ReadFlag(in, "TCoef", "tcbu", 1);
  for (int k = 0; k < 4; ++k) file.weights[k] = in.Real("Weights", Format("Weight%d", k), 1.0, IsNonNegativeFinite);
  file.divide = in.Integer("Global", "Divide", 1, IsIntegerValue) != 0 ? 1 : 0;
  file.lastZ = in.Integer("Global", "LastZ", 1, IsNuclearCharge);
  // Any integer is accepted for the line kind and value; unlike the last Z, they get no range
  // check at this point.
  file.lineKind = in.Integer("Global", "state", 0, IsIntegerValue);
  file.lineValue = in.Integer("Global", "N", 1, IsIntegerValue);
  file.levmar.itmax = in.Integer("Levmar", "Niter", 10, kCountRange);
  file.levmar.useBounds = in.Integer("Levmar", "Bounds", 1, IsIntegerValue);
  file.levmar.example = in.Integer("Levmar", "Example", 4, IsIntegerValue);
  // Each solver option has its own default and its own permitted range.
  for (int k = 0; k < 5; ++k)
    file.levmar.opts[k] = in.Real("Levmar", Format("opt%d", k), kDefaultLevmarOptions[k], kLevmarOptionRanges[k]);
  // Compared only after all bounds are read, since a pair may come half from the file and half
  // from memory. A file with just Ebound00 = 20 against an upper bound of 15 in memory is refused
  // under Ebound10. Equal bounds pass, and a pair is checked even when its bound switch is off.
  for (int parameter = 0; parameter < kAAFitParameterCount; ++parameter) {
    if (s.Lower(parameter) <= s.Upper(parameter)) continue;
    const auto [section, key] = UpperBoundKey(parameter);
    in.Refuse(section, key, "upper bound (below the lower one)");
  }
  // Reading does not stop at a bad value; the verdict on all the reads and the bound check is
  // taken once, here.
  if (!in.Ok()) {
    if (fault) *fault = in.Fault();
    return std::nullopt;
  }
  return file;
}

}  // namespace zefa
