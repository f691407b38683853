#pragma once
// TGraph2: the identification plot window. Every calculated nucleus is traced
// through the line to the detector blocks the plot options name and drawn as a
// spot (centre and widths) on the two quantities of the plot kind: energy
// loss, total energy, time of flight, positions, Z, A/Q, A-2Q, A-3Q or range.
// A missing detector is reported and the window closes through a posted
// close request; it never deletes itself during its set-up.

#include <array>
#include <string>
#include <vector>

#include "plot/identification_quantities.h"
#include "plot/window/graph_window.h"

namespace zefa {

class BLOCK;

// The caption of the identification plot's messages.
inline constexpr const char* kAttentionCaption = "\"ZEFA++\" -  Attention!";
// The main window's Plot Options command.
inline constexpr int kCmPlotOptions = 18900;
// The main window's reset after a detector thickness was changed.
inline constexpr int kCmResetAfterThickness = 26277;

class TGraph2 : public TGraph {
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

 private:
  void Fail(const std::string& text, int mainWindowCommand);
  // A dE (dE2) detector the plot needs without thickness gets 100 micrometres; true when one did.
  bool GiveDetectorsThickness();
  // Fills the per-point arrays; -1 when the registry is empty.
  int TraceNuclei();
  // Writes the axis's title and note, sets its calibration; returns its measuring block.
  BLOCK* DescribeAxis(int axis, std::string& note, std::string& title);
  void RequestClose();

  int kind_;
  int count_ = 0;
  int nucleiPerPeriod_ = 0;
  Detectors detectors_;
  std::array<std::vector<double>, kIdQuantityCount> values_;
  std::array<std::vector<double>, kIdQuantityCount> widths_;
  std::vector<double> yields_;
  bool closeRequested_ = false;
};

}  // namespace zefa
