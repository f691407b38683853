/*
 * Saves and loads a set-up as INI text by running one list of exchange calls in either direction.
 * The Exchange functions name section, key, format and check once, and TwinsolKeys turns each call
 * into a write to a ProfileFile or a checked read from a CheckedIni. Both directions work on
 * copies: reading replaces the caller's model and options only after the checks have passed, and
 * writing fills a profile in memory before the target file is touched. The absorber's compound
 * goes through its own pair of helpers, called after the common list.
 */
#include "tools/setup/twinsol_file.h"

#include <array>

#include "foundation/number_text.h"
#include "foundation/paths.h"
#include "foundation/quantity_ranges.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/profile.h"
#include "platform/system/regular_file.h"
#include "foundation/line_fault.h"
#include "settings/checked_ini.h"
#include "settings/compound_ini.h"
#include "settings/program_paths.h"

namespace zefa {

namespace {

// Entry i names beam[i], so a changed order here would load the values of existing files into
// other coordinates.
constexpr std::array<const char*, kPhaseSpaceSize> kTwinsolBeamKeys = {"X", "T", "Y", "P", "L", "D"};

// Sections count from 1 while the index counts from 0: index 0 gives "solenoid_1" and, for its
// electrode, "solenoid_1_electrode".
std::string SolenoidSection(int index) { return Format("%s_%d", "solenoid", index + 1); }
std::string ElectrodeSection(int index) { return SolenoidSection(index) + "_electrode"; }

// Every key is written and read through one table, so both keep one order;
// a reader checks what it reads.
class TwinsolKeys {
 public:
  // The constructor chosen sets one of the two pointers, and writing_ tells which one may be used.
  // The object keeps only the address, so the profile or reader must outlive it.
  explicit TwinsolKeys(ProfileFile& profile) : profile_(&profile), writing_(true) {}
  explicit TwinsolKeys(CheckedIni& reader) : reader_(&reader), writing_(false) {}

  // A flag travels as 0 or 1 through Integer. On reading, a number other than 0 counts as true; on
  // writing, the value is simply set back to itself.
  void Flag(const std::string& section, const char* key, bool& value) {
    int number = value ? 1 : 0;
    Integer(section, key, number);
    value = number != 0;
  }
  // The current value is handed to the reader as the fallback for a missing key. The check is used
  // on reading only; nothing is tested when writing.
  void Integer(const std::string& section, const char* key, int& value, ValueCheck valid = IsIntegerValue) {
    if (writing_) profile_->SetString(section, key, Format("%d", value));
    else value = reader_->Integer(section, key, value, valid);
  }
  // The format serves writing and the check serves reading. A number that is not finite therefore
  // passes through here on writing and is caught later by WriteTwinsolFile.
  void Real(const std::string& section, const char* key, double& value, const char* format,
            ValueCheck valid = IsFiniteValue) {
    if (writing_) profile_->SetString(section, key, ExactNumberText(format, value));
    else value = reader_->Real(section, key, value, valid);
  }
  void Real(const std::string& section, const char* key, double& value, const char* format,
            const QuantityRange& range) {
    if (writing_) profile_->SetString(section, key, ExactNumberText(format, value));
    else value = reader_->Real(section, key, value, range);
  }

 private:
  ProfileFile* profile_ = nullptr;
  CheckedIni* reader_ = nullptr;
  bool writing_;
};

// The coil is a non-const reference because the same call may fill it, which is why the writer has
// to pass a copy.
void ExchangeSolenoid(TwinsolKeys& keys, int index, o_solenoid& coil) {
  const std::string section = SolenoidSection(index);
  keys.Flag(section, "UseSolenoid", coil.enabled);
  keys.Integer(section, "Direct", coil.polarity);
  keys.Real(section, "Current", coil.current, "%.4f");
  keys.Real(section, "BfieldMax", coil.peakField, "%.4f");
  keys.Integer(section, "state", coil.fieldMode);
  keys.Flag(section, "UseGas", coil.useGas);
  keys.Real(section, "Bore", coil.bore, "%.4f");
  keys.Real(section, "CoilLength", coil.coilLength, "%.4f");
  keys.Real(section, "EffRadius", coil.effectiveRadius, "%.4f");
  keys.Real(section, "FirstHalf", coil.firstHalf, "%.4f");
  keys.Real(section, "SecondHalf", coil.secondHalf, "%.4f");
  keys.Real(section, "LengthDraw", coil.drawingLength, "%.3f");
  keys.Real(section, "MAconstant", coil.currentConstant, "%.4g");
  const std::string electrode = ElectrodeSection(index);
  SolenoidElectrode& e = coil.electrode;
  keys.Flag(electrode, "Use", e.on);
  keys.Real(electrode, "Radius_in", e.innerRadius, "%.4f");
  keys.Real(electrode, "Radius_out", e.outerRadius, "%.4f");
  keys.Real(electrode, "Voltage_in", e.innerPotential, "%.4f");
  keys.Real(electrode, "Voltage_out", e.outerPotential, "%.4f");
  keys.Real(electrode, "El_length", e.length, "%.4f");
  keys.Real(electrode, "Center", e.centreOffset, "%.4f");
}

void ExchangeBeam(TwinsolKeys& keys, const std::string& section, BEAM& beam) {
  for (int i = 0; i < kPhaseSpaceSize; ++i) keys.Real(section, kTwinsolBeamKeys[i], beam[i], "%.4f");
}

void ExchangePlotOptions(TwinsolKeys& keys, TwinsolPlotOptions& options) {
  const std::string section = "plot_options";
  keys.Flag(section, "TransportBeamSigma", options.beamSigma);
  keys.Flag(section, "TransportBeamRay", options.beamRay);
  keys.Flag(section, "RayTrace", options.rayTrace);
  keys.Flag(section, "ScratchFileData", options.comparison);
  keys.Integer(section, "ComboSelectPos", options.coordinate);
}

// The whole set-up in the file's order; the projectile is exchanged through
// its numbers and rebuilt by the reader.
struct ProjectileNumbers {
  int z, n, q;
  double energy, intensity;
};

// The order of these calls is the order in which the keys are set in a written file. A new key
// added here is saved and loaded at once, with no second list to keep in step.
void ExchangeTwinsol(TwinsolKeys& keys, G_twinsol& model, ProjectileNumbers& ion, TwinsolPlotOptions& options) {
  const std::string twinsol = "twinsol";
  keys.Flag(twinsol, "MiddleAbsorber", model.absorberOn);
  keys.Flag(twinsol, "EdgeCorrection", model.softEdges);
  keys.Real(twinsol, "MaxDistance", model.maxDistance, "%.3f", kSolenoidDistanceRange);
  keys.Real(twinsol, "Step", model.step, "%.3g", kSolenoidStepRange);
  // The coils are exchanged whether enabled or not, so the values of an unused coil survive saving
  // and loading.
  for (int i = 0; i < o_twinsol::kCoilCount; ++i) ExchangeSolenoid(keys, i, model.coils[i]);
  const std::string projectile = "projectile";
  keys.Integer(projectile, "Z", ion.z, IsNuclearCharge);
  keys.Integer(projectile, "N", ion.n, IsNeutronNumber);
  // Q gets only the default integer check here, because its limit depends on Z; ReadTwinsolFile
  // tests the pair once both are known.
  keys.Integer(projectile, "Q", ion.q);
  keys.Real(projectile, "Energy", ion.energy, "%.4f", EnergyPerNucleonRange());
  keys.Real(projectile, "Intensity", ion.intensity, "%.4g", IsNonNegativeFinite);
  ExchangeBeam(keys, "beam_sigma", model.beam);
  ExchangeBeam(keys, "beam_ray", model.rayStart);
  ExchangePlotOptions(keys, options);
  keys.Real("absorber", "Distance", model.absorberPosition, "%.4f");
  keys.Integer("absorber", "ZmQ", model.chargeDifference);
}

// The intensity is taken in kPps, the unit in which ReadTwinsolFile builds the projectile again.
// Changing one side alone would alter the intensity on each save and load.
ProjectileNumbers NumbersOf(const Cproj& ion) {
  return {ion.GetZ(), ion.GetN(), ion.GetQ(), ion.GetEnergy(), ion.GetIntensity(kPps)};
}

}  // namespace

G_twinsol NewTwinsolModel() {
  G_twinsol model;
  model.beam = BEAM({1, 20, 1, 20, 0, 0});
  model.rayStart = BEAM({5, 20, -5, 25, 0, 0});
  return model;
}

// The name is taken by value because MakeAbsolutePath changes its argument in place.
std::string TwinsolFilePath(std::string name) {
  MakeAbsolutePath(name, gFilesFolder);
  return name;
}

// The two early returns for an unreadable file leave fault as it was; only a refused value fills
// it.
bool ReadTwinsolFile(G_twinsol& model, const std::string& path, TwinsolPlotOptions& options, std::string* fault) {
  if (!IsReadableRegularFile(path)) return false;
  const ProfileFile profile(path);
  if (!profile.IsReadable()) return false;
  CheckedIni ini(profile);
  TwinsolKeys keys(ini);
  // Starting from a copy lets absent keys keep the model's values, while readOptions below starts
  // from the struct's defaults, so absent plot options are reset instead of kept.
  G_twinsol read = model;
  ProjectileNumbers ion = NumbersOf(model.ion);
  TwinsolPlotOptions readOptions;
  ExchangeTwinsol(keys, read, ion, readOptions);
  // This test and the compound must both come before Ok(), so that a failure in either one stops
  // the load.
  if (!IsIonCharge(ion.q, ion.z)) ini.Refuse("projectile", "Q");
  ReadCheckedCompound(ini, "absorber", read.absorber);
  if (!ini.Ok()) {
    if (fault) *fault = ini.Fault();
    return false;
  }
  // The projectile is rebuilt as a whole from the checked numbers, and the offsets are updated
  // after the coils have changed, before the caller sees the model.
  read.ion.Assign(Cproj(ion.z, ion.n, ion.q, ion.energy, ion.intensity, kPps));
  read.UpdateOffsets();
  model = read;
  options = readOptions;
  return true;
}

std::unique_ptr<G_twinsol> ReadTwinsolFile(const std::string& path, TwinsolPlotOptions& options, std::string* fault) {
  if (!IsReadableRegularFile(path)) return nullptr;
  // The set-up starts from the plain constructor and not from NewTwinsolModel, so keys missing in
  // the file do not get the utility's beam and ray. A refused value also ends in null, with fault
  // filled.
  auto model = std::make_unique<G_twinsol>();
  if (!ReadTwinsolFile(*model, path, options, fault)) return nullptr;
  return model;
}

int WriteTwinsolFile(const G_twinsol& model, const std::string& path, const TwinsolPlotOptions& options,
                     std::string* fault) {
  // The profile is not opened on the target path, so keys that an older file holds there are not
  // carried over.
  ProfileFile profile{std::string()};
  TwinsolKeys keys(profile);
  // The exchange takes non-const references, so copies stand in for the const arguments.
  G_twinsol copy = model;
  ProjectileNumbers ion = NumbersOf(model.ion);
  TwinsolPlotOptions shown = options;
  ExchangeTwinsol(keys, copy, ion, shown);
  StoreCompoundIni(profile, "absorber", model.absorber);
  // The finished text is searched before anything is written, so a single infinite or undefined
  // number leaves the old file in place.
  const std::string nonFinite = NonFiniteKey(profile.Text());
  if (!nonFinite.empty()) {
    if (fault) *fault = NonFiniteSaveText(nonFinite);
    return -1;
  }
  // Both results are non-zero, so a caller must compare with 1 or test the sign. A failed write
  // gives -1 without setting fault.
  return WriteFileAtomically(path, profile.Text()) ? 1 : -1;
}

}  // namespace zefa
