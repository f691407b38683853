#pragma once
// The figures of the angular-straggling and Rutherford-scattering plot of the
// target: plot limits, the zoom end, the marker between the straggling angle
// and the grazing angle, the shares of the straggling core and the Rutherford
// tail, and the messages of a failed build and of the tail's share.
// Angles in degrees, energies in MeV/u, probabilities per degree.

namespace zefa {

class RuthDistr;

struct RutherfordPlotFigures {
  double xMax = 0;  // the total's upper x limit + 1
  double probabilityLow = 0, probabilityHigh = 0;
  double zoomEnd = 0;    // min(1.5 RMS + 2, xMax)
  double zoomValue = 0;  // the total at the zoom end (log-linear)
  double energyLow = 0, energyHigh = 0;
  double markerLow = 0, markerHigh = 0;  // 1.18 RMS .. grazing angle of component 0
  double stragglingShare = 0, tailShare = 0;  // S / (S + R), R / (S + R)
  double integralSum = 0;                      // S + R
};

// For a usable distribution.
RutherfordPlotFigures ComputeRutherfordFigures(RuthDistr& scattering);

// The message of a failed build (statuses -1 to -4, caption "Check settings!");
// null otherwise.
const char* RutherfordStatusMessage(int status);

struct RutherfordShareMessage {
  const char* text;
  const char* caption;
};
// No tail: "Check energy"; a tail share above 0.5: "Error!"; else nothing.
RutherfordShareMessage RutherfordShareWarning(double tailShare);

}  // namespace zefa
