#pragma once
// Settings of the peak search ("BI" search) of one- and two-dimensional
// spectra: one record for the program, kept in "bi.ini" in the work
// directory with the spectrum run counter.

#include <string>

namespace zefa {

struct BiSettings {
  // Search window and expected peak widths, in axis units.
  double xmin = -10000;
  double xmax = 10000;
  double xsigma = 10;
  double ymin = -10000;
  double ymax = 10000;
  double ysigma = 10;
  int minbipeak = 4;         // fewest further rows a 2D peak spans
  double level = 10;         // smallest area of a reported peak
  double sigave = 0.8;       // width of the smoothing kernel, channels
  double piklev = 0.01;      // fraction of a peak's height where its flanks end
  int bi_step = 2;           // largest row distance between chained row peaks
  double siglevel = 0.3;     // bound of 2D peak widths relative to the mean widths
  int stepave = 3;           // half-width of the smoothing kernel, channels
  double coefsi = 2.3;       // slope window half-width in sigmas
  int SubstractBackground = 0;  // subtract each row peak's local minimum
};

inline BiSettings gBiSettings;

// The work directory's "bi.ini".
std::string BiSettingsPath();
// Reads the file into gBiSettings and the spectrum run counter (default 100).
// The window keys are written but not read: the window starts at +-10000.
void ReadBiSettings(const std::string& path = BiSettingsPath());
// Writes gBiSettings and the run counter; false when the file cannot be written.
bool WriteBiSettings(const std::string& path = BiSettingsPath());

}  // namespace zefa
