/*
 * Runs the residue calculation in two stages on two models. Calculate checks the irradiation
 * settings, lets PreStage fill the residue list on gRadiationAll, builds gRadiationRun from that
 * list and has MainStage integrate it with the real rates and record the curves. Both stages step
 * through their time grids with IntegrateGrid, which reports failures and polls for Escape. The
 * stages share the global irradiation settings, the current model and the integrators' work limit,
 * so they have to run in this order. Results count as valid only after both stages have succeeded.
 */
#include "tools/nucleardata/radiation_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/escape_poll.h"
#include "foundation/paths.h"
#include "numerics/numerical_error.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "settings/program_options.h"
#include "tools/nucleardata/implant_list.h"
#include "tools/nucleardata/radiation_integrator.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_settings.h"

namespace zefa {

namespace {

// The lowest rate a list row or a detector nuclide gets in the pre-stage, so that a weakly
// implanted one still populates its chain.
constexpr double kPreStageRate = 1e15;
constexpr double kPreStageLambdaMax = 1e9;
constexpr int kPreStageWorkLimit = 200;
constexpr const char* kNothingToImplant = "No implanted isotopes\n in this mode!";
constexpr const char* kUnboundImplant = "MODE=1 => \nImplanted isotope is unbound!";

int ShowRunError(const char* text, int result) {
  User().MessageBox(text, "Error!", mb::kOk | mb::kIconError);
  return result;
}

// The keys of the irradiation with their values, as the options file names them.
std::string IrradiationText() {
  // Seventeen significant digits let a double be read back unchanged, so the message shows the
  // exact values that failed.
  const RadiationIrradiation& irradiation = gRadiationIrradiation;
  char text[160];
  std::snprintf(text, sizeof text, "IrrRate = %.17g, IrrTime = %.17g, DecayTime = %.17g", irradiation.rate,
                irradiation.time, irradiation.decayTime);
  return text;
}

// The format must take one floating-point value and two ints, in that order.
std::string FormatRunText(const char* format, double time, int k, int steps) {
  char text[128];
  std::snprintf(text, sizeof text, format, time, k, steps);
  return text;
}

// Adds the rates of the list rows whose nucleus is in the model (at least
// floor each) to the model and to gImplantListTotalRate; false when the file
// cannot be read (the message names it).
bool AddImplantListRates(Radiation& model, double floor) {
  const std::string path = ImplantListPath();
  const auto rows = ReadImplantRows(path);
  if (!rows) {
    User().MessageBox(ExtractFileName(path, true), "File open error!", mb::kOk | mb::kIconError);
    return false;
  }
  // The total is reset only after the file has been read, so a failed read keeps the previous one.
  // Each stage calls this function, and after a full run the total is that of the main stage.
  gImplantListTotalRate = 0;
  for (const ImplantRow& row : *rows) {
    // Rows beyond the chart limits are skipped before the index lookup.
    if (row.Z > kRadiationMaxZ || row.N > kRadiationMaxN) continue;
    const int index = model.IndexOf(row.Z, row.N);
    if (index < 0) continue;
    // With the pre-stage floor of 1e15 a row of 100 per second counts as 1e15; with the main
    // stage's floor of 0 it keeps its 100 and a negative rate counts as 0.
    const double rate = std::max(row.rate, floor);
    // Rates are added, so several rows of the same nucleus sum up.
    model.Nuclide(index).rate += rate;
    gImplantListTotalRate += rate;
  }
  return true;
}

// Keeps the integrators' work limit and puts it back on every way out.
class WorkLimitGuard {
 public:
  explicit WorkLimitGuard(int limit) : kept_(gIntegrationWorkLimit) { gIntegrationWorkLimit = limit; }
  ~WorkLimitGuard() { gIntegrationWorkLimit = kept_; }
  // Copying is ruled out because a second guard would put the limit back twice.
  WorkLimitGuard(const WorkLimitGuard&) = delete;
  WorkLimitGuard& operator=(const WorkLimitGuard&) = delete;

 private:
  int32_t kept_;
};

}  // namespace

// For an irradiation of 1 s and Nimplant 10, t0 is 1e-5 and the factor is 1000^(1/9) = 2.15, so
// the times run 0, 1e-8, 2.15e-8 and on to 1e-5. The time must be positive for the logarithm,
// which the lower bound set in Calculate ensures.
std::vector<double> PreStageTimes(double irradiationTime, int nimplant) {
  const double t0 = std::min(irradiationTime, 1e-5);
  const int n = std::clamp(nimplant, 5, 25);
  const double f = std::exp(std::log(t0 * 1e8) / (n - 1));
  std::vector<double> times(n + 1, 0.0);
  times[1] = 1e-8;
  for (int k = 2; k <= n; ++k) times[k] = times[k - 1] * f;
  // Repeated multiplication gathers rounding errors, so the last time is set exactly.
  times[n] = t0;
  return times;
}

// For 1 s and ni = 5 the factor is (1e8)^(1/4) = 100, giving 0, 1e-8, 1e-6, 1e-4, 1e-2 and 1. At
// least two points are needed, since the exponent divides by ni - 1.
std::vector<double> IrradiationTimes(double irradiationTime, int ni) {
  ni = std::max(ni, 2);
  const double f = std::exp(std::log(irradiationTime * 1e8) / (ni - 1));
  std::vector<double> times(ni + 1, 0.0);
  times[1] = 1e-8;
  for (int k = 2; k <= ni; ++k) times[k] = times[k - 1] * f;
  times[ni] = irradiationTime;
  return times;
}

// The spacing is logarithmic in the time since the start of the irradiation, not since its end.
// From 1 s to 101 s with nd = 2 the factor is 10.05 and the times are 1, 10.05 and 101.
std::vector<double> DecayTimes(double irradiationTime, double finalTime, int nd) {
  nd = std::max(nd, 1);
  const double f = std::exp(std::log(finalTime / irradiationTime) / nd);
  std::vector<double> times(nd + 1, irradiationTime);
  for (int k = 1; k <= nd; ++k) times[k] = times[k - 1] * f;
  times[nd] = finalTime;
  return times;
}

// Only the flag and the stiffness marks are reset; the residues and curves of the previous run
// stay until a new stage replaces them.
void RadiationResidueRun::Invalidate() {
  valid_ = false;
  implantStiffness = decayStiffness = stiffFromPoint = -1;
}

template <typename OnPoint>
int RadiationResidueRun::IntegrateGrid(std::unique_ptr<RadiationIntegrator>& integrator, bool search, double& t,
                                       const std::vector<double>& times, int firstPoint, int failureBase,
                                       int escapeCode, OnPoint onPoint) {
  for (int k = 1; k < static_cast<int>(times.size()); ++k) {
    const auto accepted = [&](int flag) {
      return search ? integrator->AcceptedInSearch(flag) : RadiationIntegrator::Reached(flag);
    };
    int flag = integrator->Advance(t, times[k]);
    int steps = integrator->Steps();
    // The check on the model number limits the handover to once: after it the integrator is a
    // stiff one, and another refusal ends the run.
    if (!accepted(flag) && integrator->Model() < kRadiationFirstStiffModel) {
      // The caller's pointer itself is replaced, so all later points, and the decay after the
      // irradiation, stay with the stiff method.
      integrator = integrator->StiffSuccessor();
      if (!search) stiffFromPoint = firstPoint + k;
      flag = integrator->Advance(t, times[k]);
      // The step count covers both attempts at this point, which the callers compare with the work
      // limit.
      steps += integrator->Steps();
    }
    if (!accepted(flag)) {
      char text[64];
      std::snprintf(text, sizeof text, "\nReturn Flag is %d", flag);
      User().MessageBox("The rate equations cannot be integrated with " + IrradiationText() + text,
                        "Integrator Error!", mb::kOk | mb::kIconError);
      // The last digit of the code tells the stage and the tens tell the flag: flag 4 during the
      // irradiation gives -12 - 40 = -52.
      return failureBase - 10 * std::abs(flag);
    }
    onPoint(k, steps);
    // Escape is polled after the point has been handed to onPoint, so the point just reached is
    // still recorded.
    if (EscapePressed()) return escapeCode;
  }
  return 1;
}

int RadiationResidueRun::Calculate(const RadiationImplant& implant) {
  // The serial rises before any check, so even a run that is refused makes the results of all
  // earlier runs stale.
  ++gRadiationRunSerial;
  serial_ = gRadiationRunSerial;
  Invalidate();
  RadiationIrradiation& irradiation = gRadiationIrradiation;
  // The negated comparison catches values that are not numbers as well as negative ones; infinity
  // needs its own test.
  for (const double value : {irradiation.rate, irradiation.time, irradiation.decayTime})
    if (!(value >= 0) || !std::isfinite(value))
      return ShowRunError(("The rate, the irradiation time and the decay time\nmust be numbers not below 0!\n" +
                           IrradiationText())
                              .c_str(),
                          kRadiationNegativeInput);
  // The bounds are written back to the global settings. They keep the logarithmic grids growing:
  // 1e-7 s is ten times the first grid time of 1e-8 s, and a positive decay time puts FT after IT.
  irradiation.time = std::max(irradiation.time, 1e-7);
  irradiation.decayTime = std::max(irradiation.decayTime, 1e-7);
  gRadiationRun.reset();
  // The full chart model is built once and reused by later runs, so whatever a stage changes in it
  // has to be reset or put back.
  if (!gRadiationAll) gRadiationAll = std::make_unique<Radiation>();
  SetCurrentRadiation(gRadiationAll.get());
  gRadiationAll->UpdateHalfLifeBounds();
  {
    // The block ends before the main stage, which therefore runs with the normal work limit again.
    const WorkLimitGuard guard(kPreStageWorkLimit);
    const int result = PreStage(implant);
    if (result <= 0) return result;
    gRadiationRun = std::make_unique<Radiation>(residues);
  }
  gRadiationRun->UpdateHalfLifeBounds();
  SetCurrentRadiation(gRadiationRun.get());
  const int result = MainStage(implant);
  if (result <= 0) return result;
  TimeStamp end;
  GetTimeStamp(end);
  ElapsedTime(start, end, elapsed);
  // Reached only when both stages returned 1; every earlier return leaves the results invalid.
  valid_ = true;
  gRadiationRun->CollectResidues();
  return 1;
}

// Works on the full chart and leaves the residue list, the left-out nuclides and the cut mark
// behind for Calculate and the notes. The rates set here serve only to find nuclides; the real
// ones are set afresh on the smaller model by SetMainStageRates.
int RadiationResidueRun::PreStage(const RadiationImplant& implant) {
  GetTimeStamp(start);
  Radiation& model = *gRadiationAll;
  model.ClearRatesAndAmounts();
  residues.clear();
  residuesCut = false;
  leftOut.clear();
  if (implant.mode == 0) {
    if (implant.Z < 1 || implant.Z > kRadiationMaxZ)
      return ShowRunError("Wrong implanted isotope\n 0 < Z <= 100 !", kRadiationWrongNucleus);
    if (implant.N < 0 || implant.N > kRadiationMaxN)
      return ShowRunError("Wrong implanted isotope\n 0 <= N < 200 !", kRadiationWrongNucleus);
    const int index = model.IndexOf(implant.Z, implant.N);
    if (index < 0) return ShowRunError(kUnboundImplant, kRadiationUnbound);
    model.Nuclide(index).rate = 1e30;
  } else if (implant.mode == 1) {
    if (gImplantListRows <= 0) return ShowRunError(kNothingToImplant, kRadiationNothingToImplant);
    if (!AddImplantListRates(model, kPreStageRate)) return kRadiationPreStageFileError;
  } else {
    double total = 0;
    for (const double rate : implant.detectorRates) total += std::max(rate, 0.0);
    // The rates are matched to the model by position, so there must be exactly one for each
    // nuclide. Negative rates add nothing to the total, and a total that is not a number is
    // refused too.
    if (!(total > 0) || static_cast<int>(implant.detectorRates.size()) != model.Count())
      return ShowRunError(kNothingToImplant, kRadiationNothingToImplant);
    for (int i = 0; i < model.Count(); ++i)
      if (implant.detectorRates[i] > 0) model.Nuclide(i).rate = std::max(implant.detectorRates[i], kPreStageRate);
  }

  const std::vector<double> times = PreStageTimes(gRadiationIrradiation.time, gOptions->RadiationNimplant);
  const int n = static_cast<int>(times.size()) - 1;
  model.irradiationEnd = model.finalTime = times[n];
  // The pre-stage only finds the populated nuclides: the Adams method stands in for the stiff ones.
  const int method = gOptions->RadiationModel >= kRadiationFirstStiffModel ? 0 : gOptions->RadiationModel;
  // Error bounds finer than 0.01 are loosened to 0.01, while coarser settings are kept.
  auto integrator = std::make_unique<RadiationIntegrator>(method, model, std::max(gOptions->RadiationRelErr, 0.01),
                                                          std::max(gOptions->RadiationAbsErr, 0.01));
  TMyGauge gauge("Radioactive decay");
  gauge.Start();
  // The limit belongs to the shared chart model, so it is put back after the integration whether
  // that succeeded or not.
  const double keptLambdaMax = model.LambdaMax();
  model.SetLambdaMax(kPreStageLambdaMax);
  double t = 0;
  // The search cuts far lower than the main stage: a setting of 1 becomes 1e-10 here, and the last
  // point uses 0.
  const double threshold = gOptions->RadiationYThreshold * 1e-10;
  int result = IntegrateGrid(integrator, true, t, times, 0, -11, kRadiationPreStageEscape, [&](int k, int steps) {
    model.ApplyThreshold(k == n ? 0 : threshold);
    gauge.SetText(FormatRunText("Init-Implantation: %.02e sec (n=%i,s=%i)", times[k], k, steps));
    gauge.SetValue(100 * (k - 1) / n);
  });
  model.SetLambdaMax(keptLambdaMax);
  if (result > 0) {
    model.CollectResidues(&residues);
    // Implanted nuclides that vanish at once (unbound ones among them) are
    // implanted in the main stage too: they pass their atoms on there. Those
    // whose atoms reach no residue are left out, and the notes name them.
    if (implant.mode != 0)
      for (int i = 0; i < model.Count(); ++i)
        if (model.Nuclide(i).rate > 0 && !(model.amounts[i] > 0))
          (model.LeavesResidue(i) ? residues : leftOut).push_back(model.CodeAt(i));
    // The populated and implanted nuclides and all their descendants, however
    // far the short irradiation carried the chains.
    residuesCut = !model.AddDecayProducts(residues, kRadiationMaxResidues);
    // An implanted nucleus below the shortest half-life vanished: it cannot be implanted in the main stage.
    const bool vanished =
        implant.mode == 0 && std::find(residues.begin(), residues.end(), NuclideCode(implant.Z, implant.N)) == residues.end();
    // So do implants all of which leave no residue.
    if (vanished || (residues.empty() && !leftOut.empty()))
      result = ShowRunError(kUnboundImplant, kRadiationUnbound);
    else if (residues.empty())
      result = kRadiationNoResidue;
    // The closing 0 is added only after the products have been collected and the list tested for
    // being empty, so neither step sees it. MainStage subtracts it again when it counts the
    // residues.
    residues.push_back(0);
  }
  gauge.Finish();
  return result;
}

// Runs after the rates have been cleared, because list and detector rates are added to what is
// there. A single nucleus is looked up again, as its index differs in the smaller model.
int RadiationResidueRun::SetMainStageRates(const RadiationImplant& implant) {
  Radiation& model = *gRadiationRun;
  if (implant.mode == 0) {
    const int index = model.IndexOf(implant.Z, implant.N);
    if (index < 0) return ShowRunError(kUnboundImplant, kRadiationUnbound);
    model.Nuclide(index).rate = gRadiationIrradiation.rate;
  } else if (implant.mode == 1) {
    if (!AddImplantListRates(model, 0)) return kRadiationMainStageFileError;
  } else {
    const Radiation& all = *gRadiationAll;
    for (int i = 0; i < all.Count(); ++i) {
      // The detector rates follow the indices of the full chart, so each nuclide is carried over
      // by its code; those absent from the run model are skipped.
      const int index = model.IndexOfCode(all.CodeAt(i));
      if (implant.detectorRates[i] > 0 && index >= 0) model.Nuclide(index).rate += implant.detectorRates[i];
    }
  }
  return 1;
}

// Needs the residue list of PreStage and the model built from it. It replaces the curves and the
// activity, then integrates the irradiation and the decay with one integrator and one running
// time.
int RadiationResidueRun::MainStage(const RadiationImplant& implant) {
  Radiation& model = *gRadiationRun;
  model.ClearRatesAndAmounts();
  if (const int result = SetMainStageRates(implant); result <= 0) return result;
  const double IT = gRadiationIrradiation.time, FT = IT + gRadiationIrradiation.decayTime;
  model.irradiationEnd = IT;
  model.finalTime = FT;
  nimplant = std::max(gOptions->RadiationNimplant, 2);
  nfinal = std::max(gOptions->RadiationNfinal, 1);
  relErr = gOptions->RadiationRelErr;
  absErr = gOptions->RadiationAbsErr;
  const std::vector<double> irradiationTimes = IrradiationTimes(IT, nimplant);
  const std::vector<double> decayTimes = DecayTimes(IT, FT, nfinal);

  const int points = nimplant + nfinal;
  // The irradiation grid gives up its last time because the decay grid starts with the same IT.
  // With nimplant 5 and nfinal 2 there are 5 + 3 = 8 times, and IT sits at index 5.
  std::vector<double> xs(irradiationTimes.begin(), irradiationTimes.end() - 1);
  xs.insert(xs.end(), decayTimes.begin(), decayTimes.end());
  curves.clear();
  const int residueCount = static_cast<int>(residues.size()) - 1;
  curves.reserve(residueCount);
  for (int r = 0; r < residueCount; ++r) {
    curves.emplace_back(0.0, FT, points, nullptr, std::to_string(residues[r]).c_str());
    curves.back().SetXValues(xs.data());
  }
  activity = std::make_unique<distribution2>(0.0, FT, points, nullptr, "Activity");
  activity->SetXValues(xs.data());

  const double threshold = gOptions->RadiationYThreshold;
  auto integrator = std::make_unique<RadiationIntegrator>(gOptions->RadiationModel, model, relErr, absErr, threshold);
  TMyGauge gauge("Radioactive decay");
  gauge.Start();
  // The end of the irradiation is recorded as its last point.
  const auto record = [&](int p, bool implanting) {
    // The threshold comes first so that the activity and the curves are taken from the same cut
    // amounts.
    model.ApplyThreshold(threshold);
    activity->SetPoint(p, xs[p], model.Activity(implanting));
    for (int r = 0; r < residueCount; ++r)
      curves[r].SetPoint(p, xs[p], std::max(model.amounts[model.IndexOfCode(residues[r])], 0.0));
  };
  double t = 0;
  int result = IntegrateGrid(integrator, false, t, irradiationTimes, 0, -12, kRadiationIrradiationEscape,
                             [&](int k, int steps) {
    // Only the first interval that uses up the work limit is noted, by the index of the grid time
    // at its start.
    if (implantStiffness < 0 && steps >= gIntegrationWorkLimit) implantStiffness = k - 1;
    record(k, true);
    gauge.SetText(FormatRunText("Implantation: %.02e sec  (n=%i,s=%i)", irradiationTimes[k], k, steps));
    gauge.SetValue(100 * (k - 1) / points);
  });
  // Read before the decay changes the amounts. The index exists, since SetMainStageRates has
  // already refused a nucleus missing from the model.
  if (implant.mode == 0) yieldAtIT = model.amounts[model.IndexOf(implant.Z, implant.N)];
  if (result > 0) {
    // The implantation stops at IT, so the equations change abruptly there and the integrator
    // starts anew for the decay.
    integrator->Restart();
    result = IntegrateGrid(integrator, false, t, decayTimes, nimplant, -13, kRadiationDecayEscape,
                           [&](int k, int steps) {
      // The first decay interval, directly after the restart, does not count, so the lowest index
      // noted is 1.
      if (k >= 2 && decayStiffness < 0 && steps >= gIntegrationWorkLimit) decayStiffness = k - 1;
      // Decay point k follows the irradiation points in the curves: with nimplant 5 the first
      // decay step is stored at index 6, and index 5 keeps the value at IT.
      record(nimplant + k, false);
      gauge.SetText(FormatRunText("Decay : %.02e sec  (n=%i,s=%i)", decayTimes[k], k, steps));
      gauge.SetValue(100 * (nimplant + k - 1) / points);
    });
  }
  gauge.Finish();
  return result;
}

}  // namespace zefa
