#pragma once
// TGraph2: the identification plot window. Every calculated nucleus is traced
// through the line to the detector blocks the plot options name and drawn as a
// spot (centre and widths) on the two quantities of the plot kind: energy
// loss, total energy, time of flight, positions, Z, A/Q, A-2Q, A-3Q or range.
// A missing detector is reported and the window closes through a posted
// close request; it never deletes itself during its set-up. Its Monte Carlo
// run samples one cell per selected nucleus (and RF bunch) whose axis
// distributions come from the nucleus's transmission and traces. The window
// follows the line: after an edit its header, axis titles and calibrations are
// those of its detector blocks as they are now; a detector block that left the
// line is named in the header and stops a run, Start reports it and closes the
// window, and Continue reports it and stays paused. Start with no calculated
// nucleus left to sample says so and closes the window.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "beamline/line_copy.h"
#include "plot/identification_quantities.h"
#include "numerics/plot_cell_samplers.h"
#include "plot/window/monte_carlo_window.h"
#include "views/line_follower.h"

namespace zefa {

class BLOCK;

// The caption of the identification plot's messages.
inline constexpr const char* kAttentionCaption = "\"ZEFA++\" -  Attention!";
// The main window's Plot Options command.
inline constexpr int kCmPlotOptions = 18900;
// The main window's reset after a detector thickness was changed.
inline constexpr int kCmResetAfterThickness = 26277;

class TGraph2 : public TMcGraph, private LineFollower {
  Q_OBJECT

 public:
  // kind 0..15 (command - 29010); requestedCount > 0: the nuclei to draw.
  TGraph2(QWidget* parent, int kind, int requestedCount);

  // Builds the plot, or reports what is missing and posts the close request.
  void SetupWindow();

  int Kind() const { return kind_; }
  int PointCount() const { return count_; }
  int NucleiPerPeriod() const { return nucleiPerPeriod_; }
  const Detectors& GetDetectors() const { return detectors_; }
  // The set-up posted its close request.
  bool CloseRequested() const { return closeRequested_; }
  // The run's sampler, made when the run starts.
  const MonteCarloPlot* Sampler() const { return sampler_.get(); }

 protected:
  void PrepareRun() override;
  void AddRateFigures(McRates& rates) const override;
  bool TellWhyItCannotGoOn() override;

 private:
  void Fail(const std::string& text, int mainWindowCommand);
  // A dE (dE2) detector the plot needs without thickness gets 100 micrometres; true when one did.
  bool GiveDetectorsThickness();
  // Fills the per-point arrays; -1 when the registry is empty.
  int TraceNuclei();
  // Writes the axis's title and note, sets its calibration; returns its measuring block.
  BLOCK* DescribeAxis(int axis, std::string& note, std::string& title);
  // The header's detector line, the axis titles and calibrations; the two measuring blocks.
  std::array<BLOCK*, 2> DescribeAxes();
  void RequestClose();
  // The detector blocks on the line as it is now (LineBinding), described anew; the first that
  // left the line is kept in lost_ and named in the header.
  void FollowLine();
  void LineEdited() override;
  // The registry entries a run takes: the header's charge and reaction
  // choices, and only the first entry's nucleus unless all reactions are plotted.
  bool SelectedForRun(int entry) const;

  int kind_;
  int count_ = 0;
  int nucleiPerPeriod_ = 0;
  Detectors detectors_;
  LineBinding line_;  // the line the detector blocks belong to
  std::string lost_;  // the label of a detector block that left the line
  std::array<std::vector<double>, kIdQuantityCount> values_;
  std::array<std::vector<double>, kIdQuantityCount> widths_;
  std::vector<double> yields_;
  bool closeRequested_ = false;
  std::unique_ptr<MonteCarloPlot> sampler_;
  double beamPerRate_ = 0;  // beam intensity over the summed rate of the sampled nuclei
};

}  // namespace zefa
