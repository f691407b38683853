/*
 * Seeds a map of nuclei keyed by Z * 1000 + N and works through it from the largest key down until
 * no unprocessed nucleus is left. The constructor drives it all: it fills the map for the chosen
 * mode, opens the result files, loops over NextToProcess, Run and TakeResults, then closes the
 * files. Running nuclei ask Daughter for their products, so on one thread the work list can grow
 * while it is being consumed. Lookup, insertion and iteration share cursor_, so using one of them
 * moves the position of the others.
 */
#include "deexcitation/evaporation_run.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "deexcitation/csev_line.h"
#include "deexcitation/evaporation_result_files.h"
#include "foundation/chart_tables.h"
#include "foundation/compound.h"
#include "foundation/escape_poll.h"
#include "foundation/line_fault.h"
#include "foundation/projectile.h"
#include "platform/system/file_text.h"
#include "platform/system/user_channel.h"
#include "platform/system/user_file_limits.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/worker_count.h"

namespace zefa {
namespace {

constexpr int kStatusStep = 50;
constexpr int kFastStatusStep = 150;
constexpr int kFastEmptyRun = 100;  // nuclei in a row without residue that end a FAST run

bool Known(int Z, int N) { return NuclideStateAt(Z, N) > 0; }

// The admission rules of nuclei that the chart does not know.
bool Admitted(int Z, int N) {
  if (Known(Z, N)) return true;
  const EvaporationSettings& e = gEvaporationSettings;
  // An unknown nucleus needs TakeAccountUnstable in manual mode, or a mass number below
  // Auto_A_Bound in automatic mode.
  const bool allowed = (e.TakeAccountUnstable != 0 && e.Mode_manual == 1) || (Z + N < e.Auto_A_Bound && e.Mode_manual == 0);
  if (!allowed) return false;
  bool isotopeAbove = false;
  // The scan starts at N itself and goes up. Finding nothing means that no known isotope of Z has
  // this many neutrons or more, and such a nucleus is admitted without the neighbour test.
  for (int n = N; n < kChartMaxN && !isotopeAbove; ++n) isotopeAbove = Known(Z, n);
  if (!isotopeAbove) return true;
  // With a heavier known isotope, a known nuclide must lie close by: for Z = 10, N = 5 the window
  // is Z 7 to 10 and N 2 to 6. The sign tests keep negative numbers out of the chart lookup.
  for (int z = Z - 3; z <= Z; ++z)
    for (int n = N - 3; n <= N + 1; ++n)
      if (z >= 0 && n >= 0 && Known(z, n)) return true;
  return false;
}

}  // namespace

ManagementAbrationAblation::ManagementAbrationAblation(bool parentWindow, const Celement& nucleus, int L, int mode,
                                                       bool deleteAfterProcessing, int lastZ,
                                                       const EvaporationFiles& files, double Ex_L, double Ex_H,
                                                       double CS, int defaultShape, const Celement* watched,
                                                       int lowestKey)
    : nucleus_(nucleus),
      mode_(mode),
      deleteAfterProcessing_(deleteAfterProcessing),
      lastZ_(std::min(lastZ, nucleus.GetZ())),
      lowestKey_(lowestKey),
      defaultShape_(defaultShape),
      parentWindow_(parentWindow) {
  if (gProjectile != nullptr) projectile_ = *gProjectile;
  if (gTargetBlock != nullptr) {
    const Compound& material = gTargetBlock->Material();
    target_ = Celement(material.GetComponentZ(0), material.GetComponentA(0) - material.GetComponentZ(0));
  }
  if (watched != nullptr) {
    watched_.emplace();
    watched_->nucleus = *watched;
  }
  // Seeding comes before the result files are opened because an initial file replaces nucleus_ and
  // may lower lastZ_.
  CreateInitialNuclei(Ex_L, Ex_H, CS, L);
  EvaporationResultFiles out(*this, files);
  if (parentWindow_) User().SetStatusText("Initialization");
  if (mode_ == kRunAbrasionAblation) CreatePrefragments();
  // Only the seed is in the map here, so FirstInitialCrossSection reads its csInit; a value of
  // exactly 1 is taken as the sign of the 1 mb substitute.
  if (mode_ == kRunOneNucleus && CS == kFusionCompoundCS && FirstInitialCrossSection() == 1) {
    User().MessageBox("Initial Fusion CS is equal to 0.\nThe code is using CS = 1 mb.\nCheck the primary beam energy!",
                      "Attention!", mb::kOk | mb::kIconWarning);
  }
  ProcessAll(out);
  out.Close(*this);
  if (parentWindow_) User().SetStatusText("");
}

ManagementAbrationAblation::~ManagementAbrationAblation() = default;

void ManagementAbrationAblation::CreateInitialNuclei(double Ex_L, double Ex_H, double CS, int L) {
  const int Z = nucleus_.GetZ(), N = nucleus_.GetN();
  switch (mode_) {
    case kRunAbrasionAblation:
      // Append skips the admission rules, so this nucleus exists even if the chart does not know
      // it, while the proton-removal one below can be refused.
      Append(Z, N - 1, 0, 0, 0, 0, -1);
      AddInitial(Z - 1, N, 0, 0, 0, -1);
      break;
    case kRunOneNucleus:
      // The cut-off is one percent of the initial cross section, so 50 mb gives 0.5 mb. The
      // negative request codes fail CS > 0 and leave the cut-off at 0.
      if (gEvaporationSettings.NPevaporation <= 8 && CS > 0) limitValue = 0.01 * CS;
      Append(Z, N, L, Ex_L, Ex_H, CS, -1);
      break;
    default:
      ReadInitialFile();
      break;
  }
}

void ManagementAbrationAblation::ReadInitialFile() {
  std::filesystem::path path = gPaths[kEvaporationSettingsFilePath];
  if (path.is_relative() && !gPaths[kCrossSectionFolderPath].empty()) path = gPaths[kCrossSectionFolderPath] / path;
  const std::optional<std::string> text = ReadFileText(path.string(), kCsevFileLimit);
  // Cleared first, so that a failed read leaves an empty nucleus and an empty map, and the run
  // then processes nothing.
  nucleus_ = Celement(0, 0);
  // The setting itself is tested, since an empty name joined to the folder would give a path that
  // is not empty.
  if (gPaths[kEvaporationSettingsFilePath].empty() || !text) {
    ReportRunProblem("Cannot read the file with initial settings " + path.string());
    return;
  }
  int Zmax = 0, Nmax = 0, skipped = 0;
  std::string firstFault;
  std::istringstream file(*text);
  std::string row;
  // Comment and blank lines are counted too, so the number in a fault report matches the line in
  // the file.
  for (int number = 1; std::getline(file, row); ++number) {
    if (row.starts_with("!") || row.find_first_not_of(" \t,\r") == std::string::npos) continue;
    CsevLine v;
    if (const std::string bad = ParseCsevLine(row, v); !bad.empty()) {
      if (skipped++ == 0) firstFault = LineFaultText(path.string(), number, bad);
      continue;
    }
    // A nucleus that is refused or already present is passed over without counting as a skipped
    // line; for duplicates the first line wins.
    if (!AddInitial(v.Z, v.N, v.exLow, v.exHigh, v.crossSection, v.shape)) continue;
    Zmax = std::max(Zmax, v.Z);
    Nmax = std::max(Nmax, v.N);
  }
  if (skipped > 0)
    ReportRunProblem(std::to_string(skipped) + " line(s) of the file with initial settings were skipped.\n" + firstFault);
  // Z and N are maximized separately, so the pair need not occur in the file: lines for (20, 28)
  // and (22, 26) give (22, 28).
  nucleus_ = Celement(Zmax, Nmax);
  lastZ_ = std::min(lastZ_, Zmax);
}

void ManagementAbrationAblation::CreatePrefragments() {
  // Find leaves existing nuclei as they are, so the seeds survive; the gaps are filled with zero
  // cross section, subject to the admission rules.
  for (int Z = nucleus_.GetZ(); Z >= lastZ_; --Z)
    for (int N = nucleus_.GetN(); N >= 1; --N) Find(Z, N, true);
}

void ManagementAbrationAblation::ProcessAll(EvaporationResultFiles& files) {
  const bool fast = mode_ == kRunAbrasionAblation && gOptions != nullptr && gOptions->AAFast != 0;
  if (mode_ == kRunAbrasionAblation) limitValue = 0;
  // FAST ends after a run of empty nuclei in processing order, which workers
  // would overrun.
  if (mode_ == kRunAbrasionAblation && !fast && gNucleusWorkers > 1) {
    ProcessOnWorkers(files, gNucleusWorkers);
    return;
  }
  int statusCounter = 0;
  int emptyRun = 0;
  // The next nucleus is searched afresh on each pass because Run can add daughters to the map.
  while (AbraAbla* a = NextToProcess()) {
    if (RemovedUnrun(*a)) {
      Remove(a);
      continue;
    }
    if (parentWindow_ && EscapePressed()) {
      // Raising lastZ_ above the current Z makes RemovedUnrun true for all that follow, as Z
      // cannot rise while keys fall. The loop then drains the map instead of leaving unprocessed
      // nuclei in it.
      lastZ_ = a->GetZ() + 1;
      gAbortCalculation = 1;
      Remove(a);
      continue;
    }
    a->Run();
    TakeResults(*a, files, statusCounter, fast);
    // Must be read before Remove, which destroys the nucleus.
    emptyRun = a->csRest > 0 ? 0 : emptyRun + 1;
    if (deleteAfterProcessing_) Remove(a);
    if (fast && emptyRun > kFastEmptyRun) break;
  }
}

bool ManagementAbrationAblation::RemovedUnrun(const AbraAbla& a) const {
  // The N part is tested separately: with lowestKey_ 20018, nucleus 21017 is dropped for N = 17
  // although its key is larger.
  return a.GetKey() < lowestKey_ || a.GetN() < lowestKey_ % 1000 || a.GetZ() < lastZ_;
}

void ManagementAbrationAblation::TakeResults(AbraAbla& a, EvaporationResultFiles& files, int& statusCounter,
                                             bool fast) {
  a.AddToTotals(*this);
  // Nuclei with cross section weigh five times as much: at a step of 50 the status line changes on
  // the 11th of them (55 > 50), or on the 51st empty one.
  statusCounter += a.csRest + a.csEvapor > 0 ? 5 : 1;
  if (statusCounter > (fast ? kFastStatusStep : kStatusStep)) {
    statusCounter = 0;
    if (parentWindow_) User().SetStatusText("Calculating " + a.GetText() + " .....  ESC - abort");
  }
  totalLost += a.csLost;
  totalInit += a.csInit;
  totalRest += a.csRest;
  files.WriteRows(a);
  ++processedCount_;
}

AbraAbla* ManagementAbrationAblation::Append(int Z, int N, int L, double Ex_L, double Ex_H, double CS, int shape) {
  // Z and N can be recovered from the key only while N stays below 1000.
  const int key = Z * 1000 + N;
  auto nucleus = std::make_unique<AbraAbla>(*this, Z, N, L, Ex_L, Ex_H, CS, shape);
  nucleus->offChart = !Known(Z, N);
  cursor_ = nucleus.get();
  // An existing nucleus with the same key is destroyed here, so pointers to it become invalid.
  // cursor_ is set beforehand because the move empties the local pointer.
  nuclei_[key] = std::move(nucleus);
  return cursor_;
}

bool ManagementAbrationAblation::AddInitial(int Z, int N, double Ex_L, double Ex_H, double CS, int shape) {
  if (Z < 1 || N < 0 || !Admitted(Z, N)) return false;
  if (nuclei_.count(Z * 1000 + N) != 0) return false;
  Append(Z, N, 0, Ex_L, Ex_H, CS, shape);
  return true;
}

// On failure the cursor stays on its former nucleus, so the result must be checked before cursor_
// is used.
bool ManagementAbrationAblation::Find(int Z, int N, bool create) {
  if (Z < 0 || N < 0) return false;
  const auto it = nuclei_.find(Z * 1000 + N);
  if (it != nuclei_.end()) {
    cursor_ = it->second.get();
    return true;
  }
  return create && AddInitial(Z, N, 0, 0, 0, -1);
}

AbraAbla* ManagementAbrationAblation::Daughter(int Z, int N) {
  if (!onWorkers_) return Find(Z, N, true) ? cursor_ : nullptr;
  // With workers running the map is only searched, never extended, since an insertion would race
  // with other threads' lookups. The reached flag tells a worker that this nucleus really occurs.
  const auto it = nuclei_.find(Z * 1000 + N);
  if (it == nuclei_.end()) return nullptr;
  it->second->reached = true;
  return it->second.get();
}

double ManagementAbrationAblation::GetCrossSection(int A, int Z) const {
  const auto it = nuclei_.find(Z * 1000 + A - Z);
  return it == nuclei_.end() ? 0.0 : it->second->csRest;
}

AbraAbla* ManagementAbrationAblation::First() {
  cursor_ = nuclei_.empty() ? nullptr : nuclei_.rbegin()->second.get();
  return cursor_;
}

AbraAbla* ManagementAbrationAblation::Next() {
  if (cursor_ == nullptr) return nullptr;
  // The position is found again by key, so nuclei added in between do no harm. It relies on the
  // cursor's nucleus still being in the map, which is why Remove clears a matching cursor.
  auto it = nuclei_.find(cursor_->GetKey());
  cursor_ = it == nuclei_.begin() ? nullptr : std::prev(it)->second.get();
  return cursor_;
}

double ManagementAbrationAblation::FindMaxResidue() {
  double largest = 0, sum = 0, nucleons = 0, neutrons = 0;
  cursor_ = nullptr;
  for (const auto& [key, a] : nuclei_) {
    // The map is walked by rising key and the comparison is strict, so equal maxima leave the
    // cursor on the smaller key.
    if (cursor_ == nullptr || a->csRest > largest) {
      largest = a->csRest;
      cursor_ = a.get();
    }
    sum += a->csRest;
    nucleons += (nucleus_.GetA() - a->GetA()) * a->csRest;
    neutrons += (nucleus_.GetN() - a->GetN()) * a->csRest;
  }
  if (mode_ == kRunOneNucleus) {
    // A mean weighted by residue: from A = 100, 30 mb at A = 97 and 10 mb at A = 95 give (3 * 30 +
    // 5 * 10) / 40 = 3.5 nucleons.
    meanEvaporated = sum > 0 ? nucleons / sum : 0;
    meanEvaporatedNeutrons = sum > 0 ? std::min(neutrons / sum, meanEvaporated) : 0;
  }
  return largest;
}

double ManagementAbrationAblation::FirstInitialCrossSection() const {
  return nuclei_.empty() ? 0.0 : nuclei_.rbegin()->second->csInit;
}

bool ManagementAbrationAblation::IsReaction(int Ap, int Zp, int At, int Zt) const {
  // As A = Z + N, A + 999 * Z equals Z * 1000 + N: for A = 40, Z = 18 it is 18022.
  return projectile_.GetZNCode() == Ap + 999 * Zp && target_.GetZNCode() == At + 999 * Zt;
}

void ManagementAbrationAblation::Remove(AbraAbla* nucleus) {
  if (cursor_ == nucleus) cursor_ = nullptr;
  nuclei_.erase(nucleus->GetKey());
}

AbraAbla* ManagementAbrationAblation::NextToProcess() {
  // Daughters always have smaller keys than their parent, so the largest
  // unprocessed key lies below the last one processed.
  auto it = nuclei_.lower_bound(lastProcessedKey_);
  // lower_bound gives the first key not below the last one, so stepping back first makes the
  // search strictly lower. The initial 1 << 30 exceeds the nuclear keys, so the first search
  // starts at the map's end.
  while (it != nuclei_.begin()) {
    --it;
    if (!it->second->processed) {
      lastProcessedKey_ = it->first;
      return it->second.get();
    }
  }
  return nullptr;
}

bool ManagementAbrationAblation::IsWatched(const Celement& nucleus) const {
  return watched_ && watched_->nucleus.GetZ() == nucleus.GetZ() && watched_->nucleus.GetN() == nucleus.GetN();
}

}  // namespace zefa
