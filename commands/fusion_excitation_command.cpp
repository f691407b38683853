/*
 * Computes a fusion excitation function over a range of energies, shows it in a window and can
 * save it to a file. The dialog's answers become an ExcitationFunctionRequest, the plot function
 * adds the settings taken from globals, and a FusionExcitationReaction built from both supplies
 * the model, title, markers and notes. During the computation one callback drives both the gauge
 * and the window's own progress display. Saving comes before drawing, and a failed save only shows
 * a message, so the plot still appears.
 */
#include "commands/fusion_excitation_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/fusion_excitation_reaction.h"
#include "deexcitation/reaction_new.h"
#include "foundation/paths.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "platform/system/file_text.h"
#include "platform/system/progress_gauge.h"
#include "platform/system/user_channel.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "reactions/fusion_compound.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"

namespace zefa {
namespace {

constexpr std::array<const char*, 5> kExcitationAxisTitles = {
    "Beam energy, MeV/u", "Beam energy, MeV", "Center of mass energy", "Excitation energy", "Compound recoil energy"};
// The remaining time is refreshed at most this often, seconds.
constexpr double kRemainingTimeRefresh = 4;

// The gauge of the run with the remaining time.
class ExcitationFunctionGauge {
 public:
  // The gauge is tied to the object's lifetime, so it is closed on every way out of the
  // computation, an exception included; copying is forbidden because a copy would finish it twice.
  explicit ExcitationFunctionGauge(int points) : points_(points) { gauge_.Start(); }
  ~ExcitationFunctionGauge() { gauge_.Finish(); }
  ExcitationFunctionGauge(const ExcitationFunctionGauge&) = delete;
  ExcitationFunctionGauge& operator=(const ExcitationFunctionGauge&) = delete;

  void Show(int i) {
    // At index 0 no point has been completed, so there is nothing to estimate the remaining time
    // from.
    if (i <= 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // The first update passes at once; later ones are dropped until more than four seconds have
    // gone by since the last one shown.
    if (shown_ && elapsed - lastShown_ <= kRemainingTimeRefresh) return;
    shown_ = true;
    lastShown_ = elapsed;
    gauge_.SetText(ExcitationRemainingText(i, points_, elapsed));
    // Dividing by one more than the number of points keeps the gauge below 100 to the end: with 99
    // points, index 50 shows 50 and index 99 shows 99.
    gauge_.SetValue(i * 100 / (points_ + 1));
  }

 private:
  int points_;
  TMyGauge gauge_{"Excitation function", 300, 200};
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool shown_ = false;
  double lastShown_ = 0;
};

void WriteExcitationFile(const FusionExcitationReaction& reaction, const ExcitationFunctionData& data) {
  std::string path = gExcitationFunctionFile;
  MakeAbsolutePath(path, gPaths[kCrossSectionFolderPath]);
  // All rows are checked before anything is written, so one value that is not finite rejects the
  // whole table and leaves an existing file untouched.
  for (const auto& [energy, crossSection] : data.fileRows) {
    if (std::isfinite(energy) && std::isfinite(crossSection)) continue;
    User().MessageBox(Format("Not saved: the cross section at %g MeV/u is not a finite number.", energy), path,
                      mb::kOk | mb::kIconWarning);
    return;
  }
  if (!WriteFileAtomically(path, ExcitationFunctionFileText(reaction.FileHeader(), data.fileRows)))
    User().MessageBox("Can't open file!", path, mb::kOk | mb::kIconWarning);
}

void SetExcitationFunctionPlot(TMyPlot& plot, ExcitationFunctionData& data, const ExcitationFunctionRequest& request,
                               const FusionExcitationReaction& reaction) {
  plot.SetUnit("mb");
  plot.SetLayout(0, 1000, 1000, 0, 0, 0, request.upper + 0.1, data.values.low, data.values.high, request.residual, true,
                 false);
  std::vector<distribution2*> curves;
  std::vector<const char*> names;
  for (int c = 0; c < kExcitationCurveCount; ++c) {
    curves.push_back(&data.curves[c]);
    names.push_back(data.labels[c].c_str());
  }
  plot.SetCurvesFromDistributions(kExcitationCurveCount, curves.data(), names.data(), data.weights.data(), kLegendBox,
                                  true, kDrawTwoPoint, false);
  const int kind = std::clamp(request.energyKind, 0, int(kExcitationAxisTitles.size()) - 1);
  // The first two titles already carry their unit; the others get it here.
  const std::string xTitle = std::string(kExcitationAxisTitles[kind]) + (kind >= 2 ? " (MeV)" : "");
  plot.SetAxisTitles(xTitle.c_str(), "Cross Section (mb)");
  const double bass = reaction.BassMarker(), beam = reaction.BeamMarker();
  // The marker is given as half width and centre and spans the interval between the Bass and beam
  // values: 4 and 6 give a half width of 1.0001 around 5. The small addition keeps the width above
  // zero when the two coincide.
  plot.SetXMarker(0.5 * std::abs(beam - bass) + 0.0001, 0.5 * (bass + beam));
}

}  // namespace

// The request is taken by value because it is completed here. The point count, capture flag and
// residue text must be set before the reaction is constructed from it.
TGraph* PlotFusionExcitationFunction(QWidget* parent, ExcitationFunctionRequest request, const Celement& residue) {
  if (gProjectile == nullptr || gTargetBlock == nullptr || gFusionCompound == nullptr) return nullptr;
  request.points = std::clamp(gFusionPlotPoints, kFewestFusionPlotPoints, kMostFusionPlotPoints);
  request.capture = gOptions->PCN == 1;
  request.residueText = residue.GetText(0);
  FusionExcitationReaction reaction(request, gOptions->MainMechanism, residue);

  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  graph->show();
  graph->SetTitle(reaction.Title().c_str());
  graph->StartProgress();
  // The gauge lives only inside this lambda, so it is gone before a message about the file can
  // appear.
  ExcitationFunctionData data = [&] {
    const RangeQuestionSeries rangeQuestions;
    ExcitationFunctionGauge gauge(request.points);
    return BuildExcitationFunction(request, reaction.Model(), [&](int i) {
      gauge.Show(i);
      graph->SetProgress(i * 100 / request.points);
    });
  }();
  graph->StopProgress();
  // A file is written only for the residual function, even if one was asked for with the other
  // kind of plot.
  if (request.file && request.residual) WriteExcitationFile(reaction, data);

  graph->CreatePlots(1, false);
  SetExcitationFunctionPlot(graph->Plot(0), data, request, reaction);
  const std::array<std::string, 3> notes = reaction.Notes();
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  return graph;
}

ModelPlotValues FusionEnergyRangePreset() {
  ModelPlotValues values;
  if (gTargetBlock == nullptr || gProjectile == nullptr) return values;
  const ReactionNew reaction(*gProjectile, gTargetBlock->Material(), gProjectile->GetEnergy(), false);
  // The range starts below the lower of the two barriers and ends far above the first: with
  // barrierAtL0 at 100 and bassBarrier at 95 it runs from 76 to 1000. Without a target or
  // projectile the default values are returned instead.
  values.lower = 0.8 * std::min(reaction.barrierAtL0, reaction.bassBarrier);
  values.upper = 10 * reaction.barrierAtL0;
  return values;
}

// Translates the dialog's integer flags into the request; the fields not set here are filled in by
// PlotFusionExcitationFunction or keep their defaults.
TGraph* PlotExcitationFunctionOfAnswers(QWidget* parent, const PlotRangeChoice& range, const ModelPlotValues& values,
                                        const Celement& residue) {
  ExcitationFunctionRequest request;
  request.residual = range.residualFunction != 0;
  request.lower = values.lower;
  request.upper = values.upper;
  request.oneBarn = range.oneBarn != 0;
  request.energyKind = range.energyKind;
  request.file = range.excitationFile != 0;
  request.fissionChannels = gShowFirstChanceFission != 0;
  return PlotFusionExcitationFunction(parent, request, residue);
}

}  // namespace zefa
