#pragma once
// The plot windows of the fragment plot: the Monte Carlo window of kind 26
// with the events of a break-up or two-body reaction, the TKE and <d_n> plot
// over the charge splits of a fissioning nucleus, and the two charts of a
// registration-efficiency batch.

#include <array>
#include <memory>
#include <string>

#include "deexcitation/fission_kinematics_mc_settings.h"

class QWidget;

namespace zefa {
class distribution;
class McEventSource;
class ReactionCinematique;
class ReactionCinematiqueDistribution;
class TGraph;
class TMcGraph;
struct FragmentBatch;
}  // namespace zefa

namespace zefa::ui {

struct FragmentPlotSetup {
  FissionKinematicsMCSettings settings;
  bool finalChosen = true;
  int reactionType = 0;
  double beamEnergy = 0;  // MeV/u, or MeV for neutron and gamma beams
  bool heavyIonBeam = true;
  // The user's centre-of-mass angular distribution of the fragment, or null (isotropic).
  distribution* cmAngles = nullptr;
  // A batch run: automatic, stopped after gFragmentBatchEvents, not deleted on close.
  bool batch = false;
};

// Shows the window maximised and starts its run (one left click). Without a
// source the events come from a MonteCarloFissionPlot of the reaction; for the
// excited fragment C* it samples without acceptances. But in a batch, the
// window stays open when the dialogs it was opened from close.
TMcGraph* ShowFragmentPlot(QWidget* parent, ReactionCinematiqueDistribution& reaction, const FragmentPlotSetup& setup,
                           std::unique_ptr<McEventSource> source = nullptr);

// The fragment-plot dialog and window of a two-body reaction with the user's
// angular distribution, as the differential cross-section dialog opens them.
void RunTwoBodyFragmentPlot(QWidget* parent, const ReactionCinematiqueDistribution& reaction, distribution* cmAngles);

// "TKE and <d_n> of fissioning nucleus: ..." for the compound nucleus of the
// reaction; the marker lines stand at the charges of its fragment and residual.
TGraph* ShowTkeSplitPlot(QWidget* parent, const ReactionCinematique& reaction);

// "Fission fragment registration efficiency" and "Final Fission Fragment Yields".
std::array<TGraph*, 2> ShowFragmentBatchCharts(QWidget* parent, const FragmentBatch& batch,
                                               const std::array<std::string, 3>& notes);

}  // namespace zefa::ui
