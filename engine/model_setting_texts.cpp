/*
 * Builds the one-line texts that state which excitation-energy and fusion settings are in force.
 * ExcitationMethodText picks a path by method number: one method gets a text of its own, the
 * others get a common header, their own parameters and optional endings. FusionSettingsText stands
 * apart and reads the fusion target table, which it refills first. The helpers read the global
 * settings at the moment of the call, so a text holds what was set then; only the prefragment
 * record can be supplied by the caller.
 */
#include "engine/setting_descriptions.h"

// The excitation-energy settings are those of gFireball (gFireballSettings),
// the method options (gExcitationModelOptions) and the parametrised model's
// record (gPrefragmentSettings); the fusion-evaporation model's are
// gEvaporationSettings and its channel switches.

#include <algorithm>
#include <filesystem>

#include "settings/channel_flags.h"
#include "deexcitation/prefragment_excitation.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"
#include "deexcitation/bass_fusion.h"
#include "reactions/fusion_compound.h"
#include "deexcitation/fusion_target_table.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kFusionEvaporationMethod = 7;

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// label"value"
std::string Quoted(const char* label, const std::string& value) { return label + ("\"" + value + "\""); }

// Friction counts as on only when the setting is exactly 1; any other value prints "Off" and
// leaves out the two friction coefficients.
std::string SurfaceModelText() {
  const FireballSettings& f = gFireballSettings;
  std::string text = Format("g=%.2f;  Sigma=%.1f;  c1,2=(%.1f,%.1f)  ", f.surfaceCoefficient, f.sigmaCoefficient,
                            f.factorCoefficient1, f.factorCoefficient2);
  text += Quoted("Friction:", OnOff(f.friction == 1));
  if (f.friction == 1) text += Format("  cf1,2=(%.1f,%.1f)", f.frictionCoefficient1, f.frictionCoefficient2);
  return text;
}

// "label(c0,c1,c2)" with trailing zeros removed.
std::string TripleText(const char* label, const CoefficientTriple& triple) {
  // The label brings its own opening bracket, as in "L.Ex("; only the closing one is added here.
  std::string text = label;
  for (size_t i = 0; i < triple.size(); ++i) {
    std::string number = Format("%.3f", triple[i]);
    TrimNumberText(number);
    text += (i == 0 ? "" : ",") + number;
  }
  return text + ")";
}

// Mode 0 shows just the middle coefficient (index 1) of the two abraded-mass triples. Modes 1 and
// 2 print all four triples and differ only in the threshold named, and any other mode gives an
// empty text.
std::string ParametrisedModelText(const PrefragmentSettings& s) {
  if (s.mode == 0)
    return Format("<E*>:%.1f*dA MeV  Sigma:%.2f", s.energyByAbradedMass[1], s.widthByAbradedMass[1]);
  if (s.mode != 1 && s.mode != 2) return "";
  std::string text = s.mode == 1 ? Format("Zb=%d;  ", s.zThreshold) : Format("Ab=%d;  ", s.aThreshold);
  text += TripleText("L.Ex(", s.energyByPrefragmentMass) + TripleText("  L.s(", s.widthByPrefragmentMass) +
          TripleText("  H.Ex(", s.energyByAbradedMass) + TripleText("  H.s(", s.widthByAbradedMass);
  // These two values come from the global options even when the caller passed its own record.
  const auto& D = gExcitationModelOptions.globalD;
  return text + Format("  D(%.2f,%.2f)", D[0], D[1]);
}

// The record matters for method 2 alone, where null means the global settings. The caller admits
// only 0 to 3, so the default branch serves method 3.
std::string MethodParametersText(int method, const PrefragmentSettings* record) {
  switch (method) {
    case 0: return SurfaceModelText();
    case 1: return Format("  Hole Depth :  %.1f MeV", gExcitationModelOptions.holeDepth);
    case 2: return ParametrisedModelText(record ? *record : gPrefragmentSettings);
    default: return Format("  Mean Temperature :  %.1f MeV", gExcitationModelOptions.meanTemperature);
  }
}

// Empty unless the mass method is 0 with database 1. Only the file's stem is shown: a path
// "data/user.dat" gives ;  DB~1~="$user$".
std::string UserMassFileText() {
  if (!gMassModel || gMassModel->GetMassMethod() != 0 || gMassModel->GetMassDatabase() != 1) return "";
  return Quoted(";  DB~1~=", "$" + std::filesystem::path(gMassModel->Path()).stem().string() + "$");
}

// Mass formula, or database and formula, of the separation energies.
std::string SeparationEnergySource() {
  if (!gMassModel) return "";
  // Method 1 names the formula alone; any other names both, so database 1 with formula 2 gives
  // "DB1+Cal2".
  if (gMassModel->GetMassMethod() == 1) return Format("Calc%d", gMassModel->GetMassFormula());
  return Format("DB%d+Cal%d", gMassModel->GetMassDatabase(), gMassModel->GetMassFormula());
}

// Entry `choice` of the names under the manual mode, else (and out of range) "auto".
template <size_t N>
std::string ManualChoice(const char* const (&names)[N], int choice) {
  // N is deduced from the table, so the range check follows its length: in manual mode the
  // tunnelling choice 1 gives "On", while 3 or -1 gives "auto".
  const bool manual = gEvaporationSettings.Mode_manual == 1;
  return manual && choice >= 0 && choice < static_cast<int>(N) ? names[choice] : "auto";
}

std::string FusionEvaporationText() {
  static const char* const kDensities[] = {"A", "B", "C", "auto"};
  static const char* const kTunnelling[] = {"Off", "On", "auto"};
  const EvaporationSettings& e = gEvaporationSettings;
  const std::string tunnelling = ManualChoice(kTunnelling, e.Tunnelling);
  std::string text = Format("NP=%d; ", e.NPevaporation) + Quoted("SE:", SeparationEnergySource()) + " " +
                     Quoted("Density:", ManualChoice(kDensities, e.StateDensityMode)) + " " +
                     Quoted("GeomCor:", OnOff(gFireballSettings.geometricCorrection == 1)) + " " +
                     Quoted("Tunlg:", tunnelling);
  // The radius appears only for a manual "On"; under "auto" it is left out.
  if (tunnelling == "On") text += Format("  dR=%.1ffm", e.R_Evaporation);
  return text + Format(" $Fis$Bar=#%d  Bar$Fac$=%.2f  Modes=$%s$", gOptions->FissionBarrierMode,
                       gOptions->FissionBarrierFactor, ChannelFlagsText(gEvaporationChannels).c_str());
}

}  // namespace

std::string ExcitationMethodText(int method, const PrefragmentSettings* record, bool thermalization,
                                 bool limitTemperature) {
  // Tested before the range check, which would otherwise turn method 7 into an empty text. The
  // record and both flags have no effect on this path.
  if (method == kFusionEvaporationMethod) return FusionEvaporationText();
  if (method < 0 || method > 3) return "";
  std::string text = Format("Excit.Energy Method:< %i >;  ", method) + MethodParametersText(method, record);
  // The caller's flag decides whether thermalization is mentioned at all, the setting which of the
  // two wordings is used.
  if (thermalization) {
    const FireballSettings& f = gFireballSettings;
    text += f.thermalization != 0
                ? Format("; Coef$Thermalization$=%.2e$MeV.s$", f.thermalizationTime * kThermalizationTimeUnit)
                : "; No Intrin.Thermalztn";
  }
  if (limitTemperature)
    text += std::string("; LimitTemp: ") + (gExcitationModelOptions.limitTemperature != 0 ? "Yes" : "No");
  return text + UserMassFileText();
}

// A negative argument means "not given" and is replaced from the table, each one independently of
// the others.
std::string FusionSettingsText(double e1, double e2, double cs) {
  // Must run before the table entries and averages below are read.
  FillFusionTargetTable();
  const double entrance = gFusionTargetTable[0].ExcitationEnergy, exit = gFusionTargetTable[2].ExcitationEnergy;
  // With energies 40 and 25 in the two entries, a missing e1 becomes 25 and a missing e2 becomes
  // 40, whichever entry holds the larger.
  if (e1 < 0) e1 = std::min(entrance, exit);
  if (e2 < 0) e2 = std::max(entrance, exit);
  // Remembered before cs is overwritten, because the second cross section is added only when the
  // first was taken from the table.
  const bool computed = cs < 0;
  if (computed) cs = FusionTargetAverage(0);
  const double barrier = gFusionCompound ? gFusionCompound->bassBarrier : kAbsentValue;
  std::string text =
      Format("Excit.Energy: %.1f-%.1f MeV;  Fus.CS: %.1f mb; Fus.Barrier: %.2f MeV", e1, e2, cs, barrier);
  if (computed) text += Format("  FusFis.CS : %.1f mb", FusionTargetAverage(1));
  if (gOptions->BarrierShape == 1) text += Format(";  h_omega = %.1f MeV", BarrierCurvature());
  return text;
}

}  // namespace zefa
