#pragma once
// The figures of the optics along the line, from the stripper to the first
// Faraday cup: the envelope of one nucleus at every block, the first-order
// matrix elements (cumulative and the block's own) with the quadrupole fields,
// and the beam sigmas through the cumulative matrices. Each figure holds its
// block markers and finished plots (curves, labels, weights, frame, y range,
// y marker); a plot window only shows them.
//
// Units: path length m, positions mm (cm with the "Dimension" option), angles
// mrad, momentum MeV/c, energy MeV/u, quadrupole fields kG.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "numerics/distribution2.h"
#include "plot/block_plot_position.h"

namespace zefa {

class BLOCK;

// Frame of a plot in thousandths of the plot area.
struct LinePlotFrame {
  double left = 0;
  double top = 1000;
  double right = 1000;
  double bottom = 0;
};

struct LinePlot {
  std::string title;
  std::string yTitle;
  std::vector<std::unique_ptr<distribution2>> curves;
  std::vector<std::string> labels;
  std::vector<double> weights;  // -777: not drawn
  LinePlotFrame frame;
  double yLow = 0;
  double yHigh = 1;
  double markerHalfWidth = -1;  // y marker around 0; negative: none
  // Legend mode, colours, drawing method, symbols.
  std::array<int, 4> drawing{1, 1, 1, 1};
  // Running extremes of the plotted values.
  double min = 1e50;
  double max = -1e50;

  void Extend(double value);
};

struct LineFigure {
  std::string title;
  std::vector<BlockPlotPosition> markers;
  std::vector<LinePlot> plots;
  double lineLength = 0;  // m, path position of the last block
  std::string note;       // third note; empty: none
};

// The blocks plotted: from the stripper along the enabled blocks, up to and
// including the first Faraday cup.
std::vector<BLOCK*> OpticsPlotWalk();

// Options of the matrix-element plot ("MatrixEnvelope").
struct MatrixPlotOptions {
  int xy = 2;         // 0 X and X', 1 Y and Y', 2 both
  bool lRow = false;  // the L row plots
  int matrix = 0;     // 0 global, 1 local, 2 both
  int dimension = 0;  // 0 mm/mrad, 1 cm/mrad
  int diagonal = 0;   // 0 diagonal only, 1 off-diagonal only, 2 all
};
MatrixPlotOptions MatrixPlotOptionsFromSettings();

// The matrix elements (six or nine plots) and the quadrupole field figure.
struct MatrixElementFigures {
  LineFigure elements;
  LineFigure quadrupoles;
};
MatrixElementFigures BuildMatrixElementFigures(const MatrixPlotOptions& options);

// which 2: the optics-optimisation sigmas, otherwise the primary beam's.
LineFigure BuildBeamSigmaFigure(int which);

// From the blocks' envelope records; labFrame turns the transverse values of
// rotated blocks back into the laboratory frame.
LineFigure BuildEnvelopeFigure(const std::string& nucleusText, bool labFrame);

}  // namespace zefa
